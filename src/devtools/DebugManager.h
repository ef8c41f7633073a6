#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameContext.h"

namespace platform {
class SceneObject;
class UiGroupAlpha;
class UiText;
}  // namespace platform

// The developer panel over the saved state: it shows the live beam parameters, the level, the two
// level bonuses and the play count, and its buttons change the save through the save store's and
// the economy's own operations, then refresh what shows them. Nothing in play depends on it.
class DebugManager : public platform::Component {
public:
    static inline platform::InstanceSlot<DebugManager> instance;

    // Every button of the panel, so a front end (or a replay) can press one by name.
    enum class Button : int {
        DebugOn = 0,
        btAddCoin,
        btGetAllItem,
        btLostAllItem,
        LevelUp,
        LevelDown,
        StatusChangeUp,  // takes a status number
        StatusChangeDown,
        AllReset,
        SetHighScore,
        DisableGauge,
        DisableAction,
    };
    static std::string_view ButtonName(Button button);
    static std::optional<Button> ButtonFromName(std::string_view name);
    static bool TakesStatus(Button button) {
        return button == Button::StatusChangeUp || button == Button::StatusChangeDown;
    }
    // Presses a button; `status` is the argument of the two status buttons.
    void Press(Button button, int status = 0);

    void DebugOn();
    void btAddCoin();
    void btGetAllItem();
    void btLostAllItem();
    void LevelUp();
    void LevelDown();
    void StatusChangeUp(int status);
    void StatusChangeDown(int status);
    void AllReset();
    void SetHighScore();
    void DisableGauge();
    void DisableAction();
    bool shown() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Scene references.
    platform::SceneObject* debugGrp = nullptr;
    platform::UiText* powerNum = nullptr;
    platform::UiText* sizeNum = nullptr;
    platform::UiText* speedNum = nullptr;
    platform::UiText* lifetimeNum = nullptr;
    platform::UiText* countNum = nullptr;
    platform::UiText* cPowerNum = nullptr;
    platform::UiText* cSizeNum = nullptr;
    platform::UiText* cSpeedNum = nullptr;
    platform::UiText* cLifetimeNum = nullptr;
    platform::UiText* levelNum = nullptr;
    platform::UiText* strengthNum = nullptr;
    platform::UiText* earningsNum = nullptr;
    platform::UiText* playCountNum = nullptr;
    platform::UiGroupAlpha* gaugeGroup = nullptr;
    platform::UiText* gaugeText = nullptr;
    platform::UiGroupAlpha* actionGroup = nullptr;
    platform::UiText* actionText = nullptr;
    double setHighScoreNum = 0;

    // Two decimals, as the panel shows every beam value.
    static std::string F2(float value);

private:
    void StatusButtonCheck() const;
    void RefreshLevel() const;
    static void Switch(platform::UiGroupAlpha* group, platform::UiText* caption, const char* on,
                       const char* off);
};
