#pragma once

#include <array>

#include "platform/core/Component.h"

class ChestRoomWindow;
namespace platform {
class AnimatorHandle;
class SceneNode;
}  // namespace platform

// Opens when a result brings the third key: the three keys leave the top HUD and line up in the
// window, and its one button leads into the chest room, where they are spent.
class GoChestRoomWindow : public platform::Component {
public:
    enum class WindowState : int { Disable = 0, In = 1, Hold = 2, Out = 3 };

    void WindowChange(WindowState state);
    void MoveKey();
    void ChestRoomButton();
    WindowState windowState() const { return windowState_; }

    platform::AnimatorHandle* WindowAnimator = nullptr;
    std::array<platform::SceneNode*, 3> keyTransform{};
    std::array<platform::SceneNode*, 3> defaultPosition{};
    ::ChestRoomWindow* ChestRoomWindow = nullptr;

private:
    WindowState windowState_ = WindowState::Disable;
};
