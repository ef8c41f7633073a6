#pragma once

#include "platform/core/Component.h"

class ChestRoomWindow;
namespace platform {
class AnimatorHandle;
class UiImage;
class UiText;
}  // namespace platform

// Announces the chest room's best reward over the room when a skin or an action comes out.
class BestItemGetWindow : public platform::Component {
public:
    enum class WindowState : int { Disable = 0, In = 1, Hold = 2, Out = 3 };

    void OpenSkinImage();
    void OpenActionImage();
    void WindowChange(WindowState state);
    void OKButton();
    WindowState windowState() const { return windowState_; }

    platform::AnimatorHandle* WindowAnimator = nullptr;
    ::ChestRoomWindow* ChestRoomWindow = nullptr;
    platform::UiImage* skinImage = nullptr;
    platform::UiImage* actionImage = nullptr;
    platform::UiText* skinTxt = nullptr;
    platform::UiText* actionTxt = nullptr;

private:
    void Open(bool skin);

    WindowState windowState_ = WindowState::Disable;
};
