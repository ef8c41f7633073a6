/*
 * Runs the real game scene frame by frame without a window and turns the outcome into report lines
 * and an exit code. RunHeadless picks the preference store, hands the options to StartGame, then
 * repeats one `step` lambda that moves clock, game and recorder in a fixed order. Without the bot
 * it runs idle frames; with it, the bot acts around each step, and each finished play is printed
 * by PlayLine and summed in a RewardTally. Once the game has its input, every exit goes through
 * `finish`, which closes the recording before the device hears of the quit.
 */
#include "run/Headless.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

#include "devtools/ReplayClock.h"
#include "devtools/ReplayRecorder.h"
#include "economy/DoubleExtensions.h"
#include "platform/bridge/DeviceServices.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/store/FileAccess.h"
#include "platform/store/SqlitePrefStore.h"
#include "play/StateManager.h"
#include "run/Bot.h"
#include "run/GameStart.h"
#include "save/SavePrefs.h"
#include "scene/GameScene.h"
#include "screens/OfflineRewardManager.h"

namespace run {

namespace {

const char* StateName(StateManager::gameState s) {
    // Indexed by the enum's value, so the order here must follow gameState and the bound below
    // must match the table's length; a value outside it gives "?" instead of a read past the end.
    static const char* names[] = {"Title", "Charge", "Main", "Result", "Skin"};
    const int i = static_cast<int>(s);
    return i >= 0 && i < 5 ? names[i] : "?";
}

}  // namespace

std::string PlayLine(int play, const Bot::PlayReport& r) {
    std::ostringstream line;
    line << "play " << play << ": score " << DoubleExtensions::ToReadableString(r.score) << ", sets "
         << r.setsReached << ", bosses " << r.bossesBroken << ", perfect " << (r.perfect ? "yes" : "no")
         << ", frames " << r.frames;
    // These figures are read from the live save, not from the report, so they are right for a play
    // only if the line is made before the next one starts. With no save instance they are left
    // out.
    if (const SavePrefs* save = SavePrefs::instance) {
        line << ", coins after " << DoubleExtensions::ToReadableString(save->coin)
             << (r.tripled ? " (x3)" : "") << ", level " << save->level << ", statuses "
             << save->strengthLevel << "/" << save->speedLevel << "/" << save->staminaLevel << "/"
             << save->offlineLevel << ", upgrades " << r.upgrades;
    }
    // Only when the result passed through them, so a plain play's line reads as before.
    if (r.key || r.luckyBox || r.chestRoom) {
        line << ", rewards";
        if (r.key) line << " key";
        if (r.luckyBox) line << (r.boxOpened ? " lucky-box-opened" : " lucky-box");
        if (r.chestRoom) line << " chest-room (" << r.chestsOpened << " chests)";
    }
    return line.str();
}

// Rooms count plays while chests count what was opened: a play with a chest room and 3 opened
// chests adds 1 to `rooms` and 3 to `chests`.
void RewardTally::Add(const Bot::PlayReport& r) {
    keys += r.key ? 1 : 0;
    boxes += r.luckyBox ? 1 : 0;
    boxesOpened += r.boxOpened ? 1 : 0;
    rooms += r.chestRoom ? 1 : 0;
    chests += r.chestsOpened;
}

std::string RewardTally::Line() const {
    std::ostringstream line;
    line << "rewards: " << keys << " keys, " << boxes << " lucky boxes (" << boxesOpened << " opened), "
         << rooms << " chest rooms (" << chests << " chests)";
    return line.str();
}

int RunHeadless(const HeadlessOptions& options) {
    std::ostream& out = options.out ? *options.out : std::cout;
    // Made before the game is built, so that errors logged while it starts also turn the exit code
    // to 1.
    platform::LogErrorCounter counter;

    // Declared ahead of `started` and so destroyed after it: the game gets only a raw pointer to
    // the store. The same holds for `clock` below.
    std::unique_ptr<platform::SqlitePrefStore> store;
    scene::GameSceneOptions sceneOptions;
    const uint32_t seed = options.seed.value_or(1u);
    sceneOptions.randomSeed = seed;
    sceneOptions.assetRoot = options.assetRoot;
    // A caller's store wins over `dataDir`, and then no data directory is set either.
    if (options.prefs) {
        sceneOptions.prefs = options.prefs;
    } else if (!options.dataDir.empty()) {
        store = std::make_unique<platform::SqlitePrefStore>(options.dataDir);
        sceneOptions.prefs = store.get();
        // A folder kept read-only is not written, not even the analytics beside the save.
        if (platform::MayWrite(options.dataDir)) sceneOptions.dataDirectory = options.dataDir;
    }
    sceneOptions.devTools = options.devTools;
    sceneOptions.consentRegion = options.consentRegion;
    sceneOptions.systemLanguage = options.systemLanguage;
    // Zero, a negative number or NaN falls back to 1/60 s, so time moves forward.
    const float frameTime = options.frameTime > 0.0f ? options.frameTime : 1.0f / 60.0f;
    platform::ManualClock clock(platform::SystemClock().UtcNow());
    sceneOptions.clock = &clock;
    const auto frameDuration = std::chrono::duration_cast<platform::Clock::TimePoint::duration>(
        std::chrono::duration<double>(frameTime));

    // A recording plays on a clock that moves with the frames by the very time each frame hands
    // on, so its replay sees the same time.
    GameStartRequest request;
    request.recordPath = options.recordPath;
    request.clockMs = options.clockMs;
    request.offlineMinutes = options.offlineMinutes;
    std::string error;
    std::optional<StartedGame> started = StartGame(sceneOptions, request, error);
    if (!started) {
        platform::Log::Error("headless: " + error);
        return 2;
    }
    scene::GameScene& game = *started->game;
    ReplayClock* replayClock = started->replayClock.get();
    ReplayRecorder* recorder = started->recorder.get();
    if (!game.services().input) {
        platform::Log::Error("headless: the game scene has no touch input; nothing can be played");
        return 2;
    }
    // A replay clock moves before the game's step, the order RunReplay uses, so both see the same
    // time in the same frame. The manual clock moves after the step, so the first frame still sees
    // the start time. Only one of the two moves in a run.
    auto step = [&] {
        if (recorder) recorder->BeforeFrame(frameTime);
        if (replayClock) replayClock->Advance(frameTime);
        game.Step(frameTime);
        if (!replayClock) clock.Advance(frameDuration);
        if (recorder) recorder->AfterFrame(game.scene());
    };
    // The recording ends with the last frame's state; leaving comes after it, as it comes after the
    // last frame a replay plays.
    auto finish = [&](int code) {
        // A recording that fails to finish turns 0 into 1 but does not hide another code, such as
        // 130 after signal 2.
        if (recorder && !recorder->Finish(game.scene())) code = code == 0 ? 1 : code;
        if (platform::DeviceServices* device = game.services().device) device->NotifyQuit();
        return code;
    };
    int stopSignal = 0;
    auto stopped = [&] {
        // The first non-zero answer is kept and the caller is not asked again, so the printed
        // signal and the exit code agree.
        if (stopSignal == 0 && options.stopRequested) stopSignal = options.stopRequested();
        return stopSignal != 0;
    };
    auto stoppedLine = [&](int plays) {
        out << "headless: stopped by signal " << stopSignal << " after " << plays << " play(s)\n";
        return finish(128 + stopSignal);
    };

    if (!options.bot) {
        for (int i = 0; i < options.idleFrames; ++i) {
            if (stopped()) return stoppedLine(0);
            step();
        }
        const StateManager* state = game.stateManager();
        out << "idle: " << options.idleFrames << " frames, state "
            << (state ? StateName(state->GetCurrentState()) : "none") << "\n";
        return finish(counter.errors() > 0 ? 1 : 0);
    }

    // The bot's seed follows from the game's but differs from it: seed 1 gives 0x5eec. One seed
    // thus fixes both.
    Bot bot(game, seed ^ 0x5eedu);
    int hung = 0;
    RewardTally tally;
    for (int play = 1; play <= options.plays; ++play) {
        bool ended = false;
        for (int frame = 0; frame < options.maxFramesPerPlay && !ended; ++frame) {
            // The play under way is not counted: a stop during play 3 reports 2.
            if (stopped()) return stoppedLine(play - 1);
            bot.BeforeFrame();
            step();
            ended = bot.AfterFrame();
        }
        if (!ended) {
            std::ostringstream line;
            line << "headless: play " << play << " did not end within " << options.maxFramesPerPlay
                 << " frames (bot " << bot.Describe() << ")";
            platform::Log::Error(line.str());
            ++hung;
            // The next play would begin in a game still stuck in this one, so the run ends here.
            // The tally of the finished plays is still printed.
            break;
        }
        const Bot::PlayReport& r = bot.lastPlay();
        out << PlayLine(play, r) << "\n";
        tally.Add(r);
    }
    out << tally.Line() << "\n";
    return finish(counter.errors() > 0 || hung > 0 ? 1 : 0);
}

}  // namespace run
