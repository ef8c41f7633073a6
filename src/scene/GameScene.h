#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridges/DesktopCommonPlugin.h"
#include "platform/bridge/Culture.h"
#include "platform/bridge/DeviceServices.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"

class GameManager;
class StateManager;
class PauseMenu;

namespace platform {
class MemoryPrefStore;
class DataAssetLoader;
class NativeBridgeHost;
class Input;
class AudioSystem;
class SystemClock;
struct EngineRuntime;
class FrameLoop;
}  // namespace platform

namespace scene {

class LocalizationTable;
class UiTexts;

// How a run of the game is set up. The window, the headless runner, the bot and every integration
// test build the same game and differ only here.
struct GameSceneOptions {
    platform::PrefStore* prefs = nullptr;  // null: a fresh in-memory store owned by the scene
    platform::Clock* clock = nullptr;      // null: the system clock
    uint64_t randomSeed = 1;  // seeds the general random source (and through it the gold shuffle)
    std::string assetRoot = STARVANE_SOURCE_ASSET_DIR;
    // Data files that stand in for the shipped ones of the same name (platform::DataAssetLoader).
    std::string dataReplacements;
    std::string dataDirectory;  // where run-time files (the desktop plug-in's analytics) go; empty: none
    platform::Culture culture = platform::Culture::Invariant();
    // The desktop plug-in; unset: assets/scene/plugin.json (or its defaults). A non-empty
    // dataDirectory above replaces the settings' own.
    std::optional<DesktopPluginSettings> plugin;
    // The desktop plug-in answers that consent must be asked, whatever its settings say (a tester's
    // switch to see the consent dialog's first start).
    bool consentRegion = false;
    // The developer tools (debug panel, capture and preview keys); off in a player's game.
    bool devTools = false;
    // Where the capture keys write their pictures; empty: nowhere.
    std::string capturesDirectory;
    // The run plays a replay: the pause menu never opens by itself.
    bool replaying = false;
    // The interface texts in three languages; empty: assets/scene/localization.json.
    std::string localizationFile;
    // What the device says its language is; the interface language follows it from the start.
    platform::DeviceServices::SystemLanguage systemLanguage =
        platform::DeviceServices::SystemLanguage::English;
    // Nobody watches or listens (the balance simulator): the parts that only move pictures never
    // run their frames and no particle is made. Every rule, screen and button plays as in the
    // full game.
    bool simulationOnly = false;
};

// The composition root: owns the engine services, the scene and the frame, and builds the whole game
// in a few steps (SceneParts.h). Step advances one frame of the game.
class GameScene {
public:
    explicit GameScene(GameSceneOptions options = {});
    ~GameScene();
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    // One frame of realDeltaTime seconds of real time; nothing at all while the pause menu holds the game.
    void Step(float realDeltaTime);
    bool frozen() const;
    PauseMenu* pauseMenu() const { return pause_; }
    // Frames of frameTime until `seconds` of real time have passed (at least one frame).
    void Run(float seconds, float frameTime = 1.0f / 60.0f);

    platform::Scene& scene() { return *scene_; }
    platform::Services& services() { return scene_->services(); }
    const GameSceneOptions& options() const { return options_; }
    // File under the asset root, e.g. AssetPath("scene/field.json").
    std::string AssetPath(const std::string& relative) const;

    // A named object at the top of the scene, made on first use. The build steps hang their parts
    // under these ("Field", "Presentation", "Interface", ...) so each can find the others'.
    platform::SceneObject& Root(const std::string& name);

    // The first component of type T anywhere in the scene, active or not; nullptr if none.
    template <typename T>
    T* Find() const {
        for (const auto& root : scene_->roots()) {
            if (T* found = root->GetComponentInChildren<T>(true)) return found;
        }
        return nullptr;
    }

    GameManager* gameManager() const;
    StateManager* stateManager() const;
    // The interface texts, read on first use (LocalizationTable.h).
    const std::shared_ptr<const LocalizationTable>& localization();
    // Those texts in the language the language manager chose (English before it exists).
    UiTexts texts();
    // The desktop stand-in of the phone's plug-in (overlay, video mode, analytics keys).
    DesktopCommonPlugin* plugin() const { return plugin_.get(); }

private:
    GameSceneOptions options_;
    // Services the scene owns when the options bring none. Declared before the scene, so the
    // components, which may reach them while being destroyed, go first.
    std::unique_ptr<platform::MemoryPrefStore> ownPrefs_;
    std::unique_ptr<platform::SystemClock> ownClock_;
    std::unique_ptr<platform::DataAssetLoader> assets_;
    std::unique_ptr<platform::Random> random_;
    std::unique_ptr<platform::Culture> culture_;
    std::unique_ptr<platform::DeviceServices> device_;
    std::unique_ptr<platform::Input> input_;
    std::unique_ptr<platform::AudioSystem> audio_;
    std::unique_ptr<platform::NativeBridgeHost> bridge_;
    std::shared_ptr<DesktopCommonPlugin> plugin_;
    std::unique_ptr<platform::EngineRuntime> runtime_;
    std::unique_ptr<platform::Scene> scene_;
    std::unique_ptr<platform::FrameLoop> loop_;
    PauseMenu* pause_ = nullptr;  // owned by the scene
    std::shared_ptr<const LocalizationTable> localization_;
};

}  // namespace scene
