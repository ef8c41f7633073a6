/*
 * Plays the game without a window and turns the outcome into an exit code. It sets up the scene
 * from the options, then either steps a fixed number of idle frames or lets the bot play until it
 * reports the end or runs out of frames. The code is 2 when the scene has no input, 1 when errors
 * were logged or a play hung, and 0 otherwise.
 */
#include "scene/Headless.h"

#include <iostream>
#include <memory>
#include <sstream>

#include "economy/DoubleExtensions.h"
#include "platform/Log.h"
#include "platform/SqlitePrefStore.h"
#include "play/StateManager.h"
#include "scene/Bot.h"
#include "scene/GameScene.h"

namespace scene {

namespace {

// The names are indexed by the enum's numeric value, so their order must follow the enum: 3 gives
// "Result". A value outside 0 to 4 gives "?".
const char* StateName(StateManager::gameState s) {
    static const char* names[] = {"Title", "Charge", "Main", "Result", "Skin"};
    const int i = static_cast<int>(s);
    return i >= 0 && i < 5 ? names[i] : "?";
}

}  // namespace

int RunHeadless(const HeadlessOptions& options) {
    std::ostream& out = options.out ? *options.out : std::cout;
    platform::LogErrorCounter counter;

    // Declared before the game so that it is destroyed after it; the scene only borrows the
    // pointer.
    std::unique_ptr<platform::SqlitePrefStore> store;
    GameSceneOptions sceneOptions;
    const uint32_t seed = options.seed.value_or(1u);
    sceneOptions.randomSeed = seed;
    sceneOptions.assetRoot = options.assetRoot;
    // A store passed in wins over dataDir, and then dataDirectory stays unset as well. With
    // neither, the scene makes its own in-memory store.
    if (options.prefs) {
        sceneOptions.prefs = options.prefs;
    } else if (!options.dataDir.empty()) {
        store = std::make_unique<platform::SqlitePrefStore>(options.dataDir);
        sceneOptions.prefs = store.get();
        sceneOptions.dataDirectory = options.dataDir;
    }
    const float frameTime = options.frameTime > 0.0f ? options.frameTime : 1.0f / 60.0f;

    GameScene game(sceneOptions);
    if (!game.services().input) {
        platform::Log::Error("headless: the game scene has no touch input; nothing can be played");
        return 2;
    }

    if (!options.bot) {
        for (int i = 0; i < options.idleFrames; ++i) game.Step(frameTime);
        const StateManager* state = game.stateManager();
        out << "idle: " << options.idleFrames << " frames, state "
            << (state ? StateName(state->currentState) : "none") << "\n";
        return counter.errors() > 0 ? 1 : 0;
    }

    // The bot's seed is derived from the run's but differs from it, so seed 1 gives the bot 0x5eec
    // and the same seed gives the same pair again.
    Bot bot(game, seed ^ 0x5eedu);
    // Until the result screen can hand back to the title, a run is one play.
    const int plays = 1;
    if (options.plays > plays) {
        platform::Log::Info("headless: one play per run until the result screen hands back to the title");
    }
    int hung = 0;
    for (int play = 1; play <= plays; ++play) {
        bool ended = false;
        // The bot acts before the step and judges after it, so the end is noticed in the frame
        // that brings it. A limit of zero or less runs no frame and counts as hung.
        for (int frame = 0; frame < options.maxFramesPerPlay && !ended; ++frame) {
            bot.BeforeFrame();
            game.Step(frameTime);
            ended = bot.AfterFrame();
        }
        if (!ended) {
            std::ostringstream line;
            line << "headless: play " << play << " did not end within " << options.maxFramesPerPlay
                 << " frames (bot " << bot.Describe() << ")";
            platform::Log::Error(line.str());
            ++hung;
            break;
        }
        const Bot::PlayReport& r = bot.lastPlay();
        out << "play " << play << ": score " << DoubleExtensions::ToReadableString(r.score) << ", sets "
            << r.setsReached << ", bosses " << r.bossesBroken << ", perfect " << (r.perfect ? "yes" : "no")
            << ", frames " << r.frames << "\n";
        // Let the hand-off to the result run, so its errors count too.
        game.Run(2.0f, frameTime);
    }
    return counter.errors() > 0 || hung > 0 ? 1 : 0;
}

}  // namespace scene
