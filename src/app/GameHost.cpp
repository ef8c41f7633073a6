#include "app/GameHost.h"

#include "bridges/DesktopCommonPlugin.h"
#include "platform/DataAssetLoader.h"
#include "platform/Log.h"
#include "platform/MemoryPrefStore.h"
#include "platform/SqlitePrefStore.h"
#include "platform/Time.h"
#include "scene/Bot.h"
#include "scene/GameScene.h"
#include "screens/OfflineRewardManager.h"

namespace app {

GameHost::GameHost() = default;
// The scene goes before the store its components save into.
GameHost::~GameHost() {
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
        o.dataDirectory = saveDir;
    }
    if (options.shots == "seasoned") {
        // A player some way in: upgrades strong enough for a shot to drill through a boss planet.
        auto store = std::make_unique<platform::MemoryPrefStore>();
        store->SetInt("playCount", 12);
        store->SetInt("level", 24);
        for (const char* key : {"strengthLevel", "speedLevel", "staminaLevel", "offlineLevel"})
            store->SetInt(key, 40);
        prefs_ = std::move(store);
        o.prefs = prefs_.get();
    }
    if (options.shots == "desktop") {
        // A returning player whose best is within reach of one play, so the two markers meet.
        auto store = std::make_unique<platform::MemoryPrefStore>();
        store->SetInt("playCount", 3);
        store->SetString("highScore", "10");
        prefs_ = std::move(store);
        o.prefs = prefs_.get();
    }
    if (options.seed) o.randomSeed = *options.seed;
    if (options.shots == "tour" || options.shots == "seasoned") {
        // The tour must see an advertisement: let one follow the very first result.
        platform::DataAssetLoader assets(o.assetRoot);
        const auto shipped = DesktopCommonPlugin::LoadSettings(assets);
        DesktopPluginSettings plugin = shipped ? *shipped : DesktopPluginSettings{};
        plugin.interstitialFirstPlay = 1;
        plugin.interstitialEvery = 1;
        o.plugin = plugin;
    }
    game_ = std::make_unique<scene::GameScene>(o);
    // Before the first frame, where the offline earnings take their measure.
    if (options.offlineMinutes && OfflineRewardManager::instance) {
        OfflineRewardManager::instance->SetAwayMinutes(*options.offlineMinutes);
    }
    if (options.bot) {
        // The same seed mix as the headless runner, so a capture replays what a headless run played.
        bot_ = std::make_unique<scene::Bot>(*game_, static_cast<uint32_t>(o.randomSeed) ^ 0x5eedu);
    }
    return true;
}

void GameHost::Step(double realSeconds) {
    elapsed_ += realSeconds;
    if (!game_) return;
    // The bot is a player too: it waits while the game stands still.
    if (game_->frozen()) return;
    if (bot_) bot_->BeforeFrame();
    game_->Step(static_cast<float>(realSeconds));
    if (bot_ && bot_->AfterFrame()) {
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
