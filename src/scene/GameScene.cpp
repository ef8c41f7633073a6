/*
 * Builds one complete game and drives it frame by frame. The constructor gathers the engine
 * services into one bundle, gives it to the runtime and the scene, then runs the build steps,
 * which fill the scene through this object. After that each frame goes through Step, which runs
 * the frame loop unless the pause menu holds it. Root and Find search the live scene on every
 * call, while the interface texts are loaded once and kept.
 */
#include "scene/GameScene.h"

#include <algorithm>

#include "bridges/LocalizationManager.h"
#include "platform/assets/DataAssetLoader.h"
#include "platform/audio/AudioSystem.h"
#include "platform/bridge/DeviceServices.h"
#include "platform/bridge/NativeBridgeHost.h"
#include "platform/core/Clock.h"
#include "platform/core/EngineRuntime.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Random.h"
#include "platform/store/MemoryPrefStore.h"
#include "platform/ui/Input.h"
#include "play/GameManager.h"
#include "play/StateManager.h"
#include "scene/LocalizationTable.h"
#include "scene/SceneParts.h"
#include "screens/PauseMenu.h"

namespace scene {

GameScene::GameScene(GameSceneOptions options) : options_(std::move(options)) {
    // The bundle holds plain pointers. The objects behind them belong to members, except a store
    // or clock from the options: that stays the caller's and must outlive this object, since
    // components may reach it while being destroyed.
    platform::Services s;
    if (options_.prefs) {
        s.prefs = options_.prefs;
    } else {
        ownPrefs_ = std::make_unique<platform::MemoryPrefStore>();
        s.prefs = ownPrefs_.get();
    }
    if (options_.clock) {
        s.clock = options_.clock;
    } else {
        ownClock_ = std::make_unique<platform::SystemClock>();
        s.clock = ownClock_.get();
    }
    assets_ = std::make_unique<platform::DataAssetLoader>(options_.assetRoot);
    assets_->SetReplacements(options_.dataReplacements);
    s.assets = assets_.get();
    random_ = std::make_unique<platform::Random>(options_.randomSeed);
    s.random = random_.get();
    culture_ = std::make_unique<platform::Culture>(options_.culture);
    s.culture = culture_.get();

    device_ = std::make_unique<platform::DeviceServices>();
    device_->SetSystemLanguage(options_.systemLanguage);
    s.device = device_.get();
    input_ = std::make_unique<platform::Input>();
    s.input = input_.get();
    audio_ = std::make_unique<platform::AudioSystem>();
    s.audio = audio_.get();
    bridge_ = std::make_unique<platform::NativeBridgeHost>();
    s.bridge = bridge_.get();

    // The settings come from the first source that has them: the options, then the file read
    // through assets_, then the struct's defaults. So assets_ must exist by now, as must bridge_
    // and s.clock, which Install takes.
    DesktopPluginSettings plugin;
    if (options_.plugin) {
        plugin = *options_.plugin;
    } else if (auto fromFile = DesktopCommonPlugin::LoadSettings(*assets_)) {
        plugin = *fromFile;
    }
    if (!options_.dataDirectory.empty()) plugin.dataDirectory = options_.dataDirectory;
    if (options_.consentRegion) plugin.consentRegion = true;
    plugin_ = DesktopCommonPlugin::Install(*bridge_, plugin, s.clock);

    runtime_ = std::make_unique<platform::EngineRuntime>(options_.assetRoot);
    runtime_->Install(s);

    scene_ = std::make_unique<platform::Scene>(s);
    scene_->SetDrawsNothing(options_.simulationOnly);
    loop_ = std::make_unique<platform::FrameLoop>(*scene_);

    BuildFoundation(*this);
    BuildField(*this);
    BuildPresentation(*this);
    BuildInterface(*this);
    pause_ = &scene_->CreateObject("PauseMenu").AddComponent<PauseMenu>();
    pause_->followsBackground = !options_.replaying;
    pause_->buttonPlace = &BuildPauseButtonPlace(*this);
    BuildCollection(*this);
    BuildRewards(*this);
    BuildScreens(*this);
    BuildConsent(*this);
    if (options_.devTools) BuildDevTools(*this);
    BuildLocalization(*this);
}

GameScene::~GameScene() {
    // Components go before the services they use; pending tweens may hold callbacks into them.
    loop_.reset();
    runtime_->tweens.KillAll();
    scene_.reset();
}

void GameScene::Step(float realDeltaTime) {
    // A frame not run is time not passed: game time, real-time waits, physics and sound all hold.
    if (pause_ && pause_->FreezesGame()) return;
    loop_->RunFrame(realDeltaTime);
}

bool GameScene::frozen() const {
    return pause_ && pause_->FreezesGame();
}

void GameScene::Run(float seconds, float frameTime) {
    // Negating the test catches NaN along with zero and negative values.
    if (!(frameTime > 0.0f)) frameTime = 1.0f / 60.0f;
    // Adding 0.5 before the cast rounds to the nearest frame: 0.04 s at 1/60 is 2.4 frames, 2.9
    // after adding, so 2 run. Steps held by the pause menu count too, so the loop ends even while
    // the game stays frozen.
    const int frames = std::max(1, static_cast<int>(seconds / frameTime + 0.5f));
    for (int i = 0; i < frames; ++i) Step(frameTime);
}

std::string GameScene::AssetPath(const std::string& relative) const {
    if (options_.assetRoot.empty()) return relative;
    const char last = options_.assetRoot.back();
    return options_.assetRoot + (last == '/' ? "" : "/") + relative;
}

// The result keeps the language read at this moment. After a language change, call this again
// instead of reusing an older UiTexts.
UiTexts GameScene::texts() {
    const int language =
        LocalizationManager::instance ? static_cast<int>(LocalizationManager::instance->GetLanguage()) : 0;
    return UiTexts(localization(), language);
}

const std::shared_ptr<const LocalizationTable>& GameScene::localization() {
    // Load returns a table even when the file fails, so a bad file is read and logged once, not on
    // every call.
    if (!localization_) {
        localization_ =
            LocalizationTable::Load(options_.localizationFile.empty() ? AssetPath("scene/localization.json")
                                                                      : options_.localizationFile);
    }
    return localization_;
}

platform::SceneObject& GameScene::Root(const std::string& name) {
    for (const auto& root : scene_->roots()) {
        if (root->name() == name) return *root;
    }
    return scene_->CreateObject(name);
}

GameManager* GameScene::gameManager() const {
    return Find<GameManager>();
}
StateManager* GameScene::stateManager() const {
    return Find<StateManager>();
}

}  // namespace scene
