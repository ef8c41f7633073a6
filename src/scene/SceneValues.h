#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Types.h"
#include "presentation/ContentBuilder.h"

namespace platform {
class DataAssetLoader;
}

namespace scene {

// The scene values in assets/scene/*.json, read through the data loader like every other data
// asset: every field is required and checked for its type and range, so a bad value refuses the
// file with one line naming file and field instead of quietly building the game from defaults.

// The developer's save switch and its values: the "save" section of scene/foundation.
struct SaveValues {
    bool Debug = false;
    int32_t DebugLevel = 1, DebugStrengthLevel = 1, DebugSpeedLevel = 1, DebugStaminaLevel = 1,
            DebugOfflineLevel = 1, DebugSetSkin = 0, DebugSetAction = 0;
    double DebugCoin = 100, DebugHighScore = 0;
};
std::shared_ptr<const SaveValues> LoadSaveValues(platform::DataAssetLoader& assets,
                                                 const std::string& path = "scene/foundation");

// The developer panel's tuned values (scene/devtools): the high score its button submits, within
// what the save itself takes.
struct DevToolValues {
    double setHighScoreNum = 1000000;
};
std::shared_ptr<const DevToolValues> LoadDevToolValues(platform::DataAssetLoader& assets,
                                                       const std::string& path = "scene/devtools");

// The interface's layout, colours and timings (scene/interface), by JSON pointer.
class InterfaceValues {
public:
    using Value = std::variant<int, float, platform::Vec2, platform::Rgba>;

    // The value at `pointer`; asking for a pointer the file's rules do not name is a programming
    // error (std::logic_error).
    int Int(const char* pointer) const { return Get<int>(pointer); }
    float Float(const char* pointer) const { return Get<float>(pointer); }
    platform::Vec2 Point(const char* pointer) const { return Get<platform::Vec2>(pointer); }
    platform::Rgba Color(const char* pointer) const { return Get<platform::Rgba>(pointer); }

    std::map<std::string, Value> values;

private:
    template <typename T>
    T Get(const char* pointer) const;
};
std::shared_ptr<const InterfaceValues> LoadInterfaceValues(platform::DataAssetLoader& assets,
                                                           const std::string& path = "scene/interface");

// The lucky box's and the chest room's odds, prizes and stage views (scene/rewards).
struct RewardValues {
    int luckyBoxSpawnCount = 5;
    std::array<float, 3> coinRandomPercent = {0.8f, 1.0f, 1.3f};
    int luckyBoxSkinPercent = 70;
    platform::Vec2 luckyBoxStageCenter{0.0f, 270.0f}, luckyBoxStageSize{900.0f, 700.0f};

    std::array<float, 8> chestCoinPercent = {5.0f, 7.5f, 10.0f, 12.5f, 15.0f, 20.0f, 25.0f, 37.5f};
    std::array<int, 3> keySpawnLimit = {2, 3, 4};
    int chestSkinPercent = 70;
    float inDelayTime = 0.1f;
    platform::Vec2 chestStageCenter{0.0f, -60.0f}, chestStageSize{1080.0f, 820.0f};
};
std::shared_ptr<const RewardValues> LoadRewardValues(platform::DataAssetLoader& assets,
                                                     const std::string& path = "scene/rewards");

// The presentation's props and settings (scene/presentation). Descriptor trees are checked when
// the file is read, so building them cannot fail.
struct PresentationValues {
    using Tree = std::shared_ptr<const ContentBuilder::Node>;  // null: none

    std::string beamColor = "params/BeamColor";
    std::string spaceColor = "params/SpaceColor";
    std::string playerAnimator = "params/PlayerAnimator";

    float moveLimitX = 3.0f, moveLimitY = 3.0f;
    Tree beamRoot;

    struct Camera {
        std::string name;
        bool follow = false;
        platform::Vec3 position{0.0f}, rotation{0.0f};
        float fov = 60.0f;
        float blend = 0.0f;
        bool shakes = false;  // trembles on its own while live
        float shakeAmplitude = 0.0f, shakeFrequency = 0.0f;
    };
    std::vector<Camera> cameras;
    struct Shake {
        std::string name;
        float amplitude = 0.0f, duration = 0.0f, frequency = 0.0f;
        platform::Vec3 direction{0.0f};
    };
    std::vector<Shake> shakes;

    struct EffectPool {
        float time = 1.0f;
        Tree node;
    };
    EffectPool breakFx, breakPlanetFx;

    Tree luckyBoxStage, chestRoomStage;

    struct Background {
        platform::Rgba skyboxColor{};
        Tree node;
    };
    std::vector<Background> backgrounds;
    std::vector<int> colorOrder;

    std::string skyMaterial = "Sky", skyShader = "sky";
    std::vector<std::pair<std::string, platform::Rgba>> skyColors;
    std::vector<std::pair<std::string, float>> skyFloats;

    std::string meteoriteMaterial = "Meteorite", caveMaterial = "Cave",
                caveAdditionalMaterial = "CaveAdditional";

    platform::Vec3 playerPosition{0.0f};
};
std::shared_ptr<const PresentationValues> LoadPresentationValues(
    platform::DataAssetLoader& assets, const std::string& path = "scene/presentation");

}  // namespace scene
