#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/bridge/DeviceServices.h"
#include "run/Bot.h"

namespace platform {
class PrefStore;
}

namespace run {

// A run of the real game scene with no window: frames are driven at a fixed step and nothing reads
// the wall clock, so a run is reproducible from its seed. With the bot, the game is played through
// touches only, as a person would play it. The clock the game reads starts at the wall clock's time
// and then moves with the frames, so time away is measured in the run's own time.
struct HeadlessOptions {
    bool bot = false;
    int plays = 1;                 // plays the bot finishes before the run ends
    std::optional<uint32_t> seed;  // random seeds of the game and of the bot; fixed when absent
    std::string dataDir;           // empty: an in-memory preference store, nothing is written
    std::string assetRoot = STARVANE_SOURCE_ASSET_DIR;
    platform::PrefStore* prefs = nullptr;  // a store of the caller's, used instead of dataDir's
    float frameTime = 1.0f / 60.0f;        // real seconds per frame
    int idleFrames = 600;                  // without the bot: frames run before the run ends
    // A play that has not ended after this many frames counts as a hang (about 10 minutes of play).
    int maxFramesPerPlay = 60 * 60 * 10;
    std::ostream* out = nullptr;  // one line per play; std::cout when null
    // Starts as if the player had been away this many minutes (the stored end time is set back).
    std::optional<int> offlineMinutes;
    bool consentRegion = false;  // the plug-in asks for consent: the dialog opens at the first start
    platform::DeviceServices::SystemLanguage systemLanguage =
        platform::DeviceServices::SystemLanguage::English;
    bool devTools = false;  // build the developer tools (no keys reach them headless but a replay's)
    // Records the run as a replay into this file; empty: no recording.
    std::string recordPath;
    // The UTC start time a recording plays from (ms since 1970); unset: now.
    std::optional<int64_t> clockMs;
    // Asked between frames: a non-zero answer (the signal that asked for it) ends the run there,
    // with the game left as a player leaves it, and becomes the exit code 128 + signal.
    std::function<int()> stopRequested;
};

// Builds the game scene, runs it and returns the process exit code: 0 when every play ended and no
// error line was logged, 1 when an error was logged or a play hung, 2 when the scene could not run.
// Every way out of a run that played leaves the game as a player leaves it (the device's quit).
int RunHeadless(const HeadlessOptions& options);

// The line a bot's play is reported by: what the flight made first (comparable across versions),
// then what the player holds after collecting it. Every front end that runs the bot prints it.
std::string PlayLine(int play, const Bot::PlayReport& report);

// The rewards of a run of plays, and the summary line that ends the run.
struct RewardTally {
    int keys = 0, boxes = 0, boxesOpened = 0, rooms = 0, chests = 0;
    void Add(const Bot::PlayReport& report);
    std::string Line() const;
};

}  // namespace run
