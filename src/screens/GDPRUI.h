#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace platform {
class AnimatorHandle;
class SceneObject;
class UiToggle;
}  // namespace platform

// The consent dialog: a few pages driven by one state, asking for analytics and personalised
// advertising. It opens by itself at the first start where the plug-in says consent is needed, and
// again from the collection screen's privacy button; the answers go to the plug-in through the ads
// bridge and into the save store.
class GDPRUI : public platform::Component {
public:
    enum class GDPRUIState : int {
        Disable = 0,
        Pop1 = 1,
        Pop2 = 2,
        Pop3 = 3,
        Pop4 = 4,
        Pop3Hold = 5,
        Out = 6
    };

    void UIGDPRChange(GDPRUIState state);
    void OnGoToPop2();
    void OnGoToPop3();
    void OnBackToPop3();
    void SwitchA(bool isOn);
    void SwitchB(bool isOn);
    void Confirm();
    void Accept();

    GDPRUIState currentState() const { return _currentState; }
    int settingA() const { return _settingA; }

    void Awake() override;
    void OnDestroy() override;

    // Scene references.
    platform::AnimatorHandle* GDPRUIAnimator = nullptr;
    std::array<platform::SceneObject*, 2> On{};   // [0] analytics agreed, [1] advertising agreed
    std::array<platform::SceneObject*, 2> Off{};  // [0] analytics refused, [1] advertising refused
    // Switched on means refused.
    platform::UiToggle* analyticToggle = nullptr;
    platform::UiToggle* adToggle = nullptr;

private:
    void PlayButton();
    void ShowSetting(int index, bool refused);

    int _settingA = 0;
    int _settingB = 0;
    GDPRUIState _currentState = GDPRUIState::Disable;
    platform::Event<>::Token consentToken_;
};
