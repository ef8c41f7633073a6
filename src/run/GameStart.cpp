#include "run/GameStart.h"

#include <map>

#include "devtools/ReplayClock.h"
#include "devtools/ReplayRecorder.h"
#include "platform/store/PrefStore.h"
#include "save/SavePrefs.h"
#include "screens/OfflineRewardManager.h"

namespace run {

StartedGame::StartedGame() = default;
StartedGame::StartedGame(StartedGame&&) noexcept = default;
StartedGame& StartedGame::operator=(StartedGame&&) noexcept = default;
StartedGame::~StartedGame() = default;

std::optional<StartedGame> StartGame(scene::GameSceneOptions options, const GameStartRequest& request,
                                     std::string& error) {
    StartedGame started;
    const bool recording = !request.recordPath.empty();
    // The save as the game will find it when it wakes: everything in the store before it is built.
    std::map<std::string, platform::PrefStore::Value> startSave;
    int64_t startMs = 0;
    if (recording) {
        startMs = request.clockMs.value_or(ReplayClock::NowMs());
        started.replayClock = std::make_unique<ReplayClock>(startMs);
        options.clock = started.replayClock.get();
        if (options.prefs) startSave = options.prefs->Snapshot();
    } else if (request.frameClock) {
        started.replayClock = std::make_unique<ReplayClock>(ReplayClock::NowMs());
        options.clock = started.replayClock.get();
    }
    started.game = std::make_unique<scene::GameScene>(options);
    // Before the first frame, where the offline earnings take their measure.
    if (request.offlineMinutes && OfflineRewardManager::instance) {
        OfflineRewardManager::instance->SetAwayMinutes(*request.offlineMinutes);
    }
    if (recording) {
        // The time away is part of the save the replay starts from.
        if (request.offlineMinutes && SavePrefs::instance)
            startSave["endTime"] = SavePrefs::instance->endTime;
        started.recorder = std::make_unique<ReplayRecorder>();
        if (!started.recorder->Open(request.recordPath, options.randomSeed, startMs, options.devTools,
                                    startSave, error)) {
            return std::nullopt;
        }
        scene::GameScene& game = *started.game;
        if (game.services().input) started.recorder->Attach(*game.services().input, game.services().device);
    }
    return started;
}

}  // namespace run
