#include "app/GameHost.h"

#include <ctime>

#include "bridges/DesktopCommonPlugin.h"
#include "devtools/DebugManager.h"
#include "devtools/Replay.h"
#include "devtools/ReplayClock.h"
#include "devtools/ReplayDriver.h"
#include "devtools/ReplayRecorder.h"
#include "platform/assets/DataAssetLoader.h"
#include "platform/bridge/DeviceServices.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/store/FileAccess.h"
#include "platform/store/MemoryPrefStore.h"
#include "platform/store/SqlitePrefStore.h"
#include "platform/ui/Input.h"
#include "run/Bot.h"
#include "run/GameStart.h"
#include "run/ReplayRun.h"
#include "save/PrefKeys.h"
#include "save/SavePrefs.h"
#include "scene/GameScene.h"
#include "screens/OfflineRewardManager.h"

namespace app {

namespace {

// The calling thread's CPU time: a frame preempted by the rasteriser's threads is not charged for
// the wait.
double ThreadCpuMs() {
#ifdef __EMSCRIPTEN__
    // The browser has no thread CPU clock: the call fails every time, each a trip into JavaScript,
    // five a step. The costs read 0 there either way.
    return 0.0;
#else
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
#endif
}

}  // namespace

void GameHost::StopBot() {
    bot_.reset();
}

GameHost::GameHost() = default;
// The scene goes before the store its components save into.
GameHost::~GameHost() {
    driver_.reset();
    recorder_.reset();
    bot_.reset();
    game_.reset();
}

bool GameHost::Build(const AppOptions& options, const std::string& assetRoot, const std::string& saveDir) {
    scene::GameSceneOptions o;
    o.assetRoot = assetRoot;
    if (!saveDir.empty()) {
        auto store = std::make_unique<platform::SqlitePrefStore>(saveDir);
        if (!store->IsOpen())
            platform::Log::Warning("The save file could not be opened: progress will not be kept");
        prefs_ = std::move(store);
        o.prefs = prefs_.get();
        // A folder kept read-only is not written, not even the analytics beside the save.
        if (platform::MayWrite(saveDir)) o.dataDirectory = saveDir;
    }
    if (options.shots == "seasoned") {
        // A player some way in: upgrades strong enough for a shot to drill through a boss planet.
        auto store = std::make_unique<platform::MemoryPrefStore>();
        store->SetInt(prefkey::kPlayCount, 12);
        store->SetInt(prefkey::kLevel, 24);
        for (const char* key :
             {prefkey::kStrengthLevel, prefkey::kSpeedLevel, prefkey::kStaminaLevel, prefkey::kOfflineLevel})
            store->SetInt(key, 40);
        prefs_ = std::move(store);
        o.prefs = prefs_.get();
    }
    if (options.shots == "desktop") {
        // A returning player whose best is within reach of one play, so the two markers meet.
        auto store = std::make_unique<platform::MemoryPrefStore>();
        store->SetInt(prefkey::kPlayCount, 3);
        store->SetString(prefkey::kHighScore, "10");
        prefs_ = std::move(store);
        o.prefs = prefs_.get();
    }
    if (options.seed) o.randomSeed = *options.seed;
    // Decided before the scene is built: the language manager takes it once, when it is created.
    o.systemLanguage = SystemLanguageOf(options);
    o.consentRegion = options.consentRegion;
    if (options.dev) {
        o.devTools = true;
        if (!saveDir.empty()) o.capturesDirectory = saveDir + "/captures";
    }
    if (options.shots == "tour" || options.shots == "seasoned") {
        // The tour must see an advertisement: let one follow the very first result.
        platform::DataAssetLoader assets(o.assetRoot);
        const auto shipped = DesktopCommonPlugin::LoadSettings(assets);
        DesktopPluginSettings plugin = shipped ? *shipped : DesktopPluginSettings{};
        plugin.interstitialFirstPlay = 1;
        plugin.interstitialEvery = 1;
        o.plugin = plugin;
    }
    run::GameStartRequest request;
    request.recordPath = options.recordPath;
    request.offlineMinutes = options.offlineMinutes;
    request.frameClock = frameClock_;
    std::string error;
    std::optional<run::StartedGame> started = run::StartGame(o, request, error);
    if (!started) {
        platform::Log::Error(error);
        return false;
    }
    clock_ = std::move(started->replayClock);
    game_ = std::move(started->game);
    recorder_ = std::move(started->recorder);
    if (options.bot) {
        // The same seed mix as the headless runner, so a capture replays what a headless run played.
        bot_ = std::make_unique<run::Bot>(*game_, static_cast<uint32_t>(o.randomSeed) ^ 0x5eedu);
    }
    return true;
}

bool GameHost::BuildReplay(const Replay& replay, const std::string& assetRoot) {
    replay_ = std::make_unique<Replay>(replay);
    run::ReplayGame g = run::ReplayGameFor(*replay_, assetRoot);
    prefs_ = std::move(g.store);
    clock_ = std::move(g.clock);
    game_ = std::make_unique<scene::GameScene>(g.options);
    if (!game_->services().input) return false;
    driver_ = std::make_unique<ReplayDriver>(*replay_, *game_->services().input, game_->services().device,
                                             game_->plugin());
    return true;
}

bool GameHost::replayOver() const {
    return driver_ && (driver_->done() || replayDiffers_);
}

int GameHost::ReplayResult(std::string& line) const {
    if (!driver_) return 0;
    if (replayDiffers_) {
        line = "replay: the state differs at " + driver_->Describe();
        return run::kReplayDiffers;
    }
    line = "replay: " + std::to_string(driver_->frame()) + " frames, " +
           std::to_string(driver_->hashesChecked()) + " state hashes the same";
    return run::kReplaySame;
}

void GameHost::PressDebug(int button, int status) {
    if (!DebugManager::instance) return;
    const auto b = static_cast<DebugManager::Button>(button);
    if (recorder_) recorder_->Dev(b, status);
    DebugManager::instance->Press(b, status);
}

void GameHost::NoteAdClosed(bool video) {
    if (recorder_) recorder_->Ad(video ? Replay::Ad::Kind::CancelVideo : Replay::Ad::Kind::CloseInterstitial);
}

void GameHost::Leave() {
    if (platform::DeviceServices* d = device()) d->NotifyQuit();
}

bool GameHost::FinishRecording() {
    if (!recorder_ || !game_) return true;
    const bool ok = recorder_->Finish(game_->scene());
    recorder_.reset();
    return ok;
}

void GameHost::Step(double realSeconds) {
    lastCost_ = {};
    if (!game_) return;
    if (driver_) {
        // A replay steps by the recorded frame times, whatever the display does meanwhile.
        if (replayOver()) return;
        const float dt = driver_->BeforeFrame();
        elapsed_ += dt;
        clock_->Advance(dt);
        game_->Step(dt);
        if (!driver_->AfterFrame(game_->scene())) replayDiffers_ = true;
        return;
    }
    // The bot is a player too: it waits while the game stands still.
    if (game_->frozen()) return;
    elapsed_ += realSeconds;
    const double t0 = ThreadCpuMs();
    if (bot_) bot_->BeforeFrame();
    const double t1 = ThreadCpuMs();
    const float dt = static_cast<float>(realSeconds);
    if (recorder_) recorder_->BeforeFrame(dt);
    if (clock_) clock_->Advance(dt);
    const double t2 = ThreadCpuMs();
    game_->Step(dt);
    const double t3 = ThreadCpuMs();
    if (recorder_) recorder_->AfterFrame(game_->scene());
    const double t4 = ThreadCpuMs();
    const bool ended = bot_ && bot_->AfterFrame();
    lastCost_.gameMs = t3 - t2;
    if (bot_) lastCost_.botMs = (t1 - t0) + (ThreadCpuMs() - t4);
    if (ended) {
        ++playsEnded_;
        const auto& r = bot_->lastPlay();
        platform::Log::Info("bot: play " + std::to_string(playsEnded_) + " ended, score " +
                            std::to_string(static_cast<long long>(r.score)) + ", sets " +
                            std::to_string(r.setsReached) + ", bosses " + std::to_string(r.bossesBroken));
    }
}

int GameHost::targetFrameRate() const {
    const platform::Time* time = game_ ? game_->services().time : nullptr;
    // -1 is "the platform's default", which on desktop is 60.
    return time && time->targetFrameRate > 0 ? time->targetFrameRate : 60;
}

const platform::Scene* GameHost::scene() const {
    return game_ ? &game_->scene() : nullptr;
}
platform::Input* GameHost::input() const {
    return game_ ? game_->services().input : nullptr;
}
platform::AudioSystem* GameHost::audio() const {
    return game_ ? game_->services().audio : nullptr;
}
platform::DeviceServices* GameHost::device() const {
    return game_ ? game_->services().device : nullptr;
}
DesktopCommonPlugin* GameHost::plugin() const {
    return game_ ? game_->plugin() : nullptr;
}

}  // namespace app
