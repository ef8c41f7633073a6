#pragma once

#include <array>

#include "platform/core/Component.h"

namespace platform {
class AnimatorHandle;
class SceneObject;
class UiImage;
}  // namespace platform

// The hints of the guided play: a dark backdrop and one animated hint per step.
class TutorialUI : public platform::Component {
public:
    enum class UITutorialPattern : int {
        Disable = 0,
        PowerSwipe = 1,
        CircleRelease = 2,
        BeamMove = 3,
        ActionTap = 4
    };

    void UITutorialChange(UITutorialPattern state);
    UITutorialPattern current() const { return current_; }

    platform::AnimatorHandle* TutorialAnimator = nullptr;
    platform::UiImage* BgBlack = nullptr;
    // The hint shown for each pattern (none for Disable); the animator carries their timing.
    std::array<platform::SceneObject*, 5> hints{};

private:
    UITutorialPattern current_ = UITutorialPattern::Disable;
};
