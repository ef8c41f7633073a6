#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Types.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/ui/UiImage.h"

// Slides an interface panel to the place its animator's state asks for ("No" = 0 home, 1 out of
// the way, ...). The screens only set the parameter and fire "Change"; this is the visible motion.
// Real time, so a panel still moves during slow motion and frozen time.
class PanelPlacement : public platform::Component {
public:
    platform::AnimatorHandle* animator = nullptr;
    std::string parameter = "No";          // read at the first frame with each animator
    std::map<int, platform::Vec3> places;  // local position per state
    float settleSeconds = 0.35f;           // about how long a move takes

    void LateUpdate() override;

private:
    platform::AnimatorHandle::CachedParam<int> parameter_;
};

// Shows a value (a gauge's point) as an image's fill amount each frame.
class FillFrom : public platform::Component {
public:
    std::function<float()> source;
    platform::UiImage* image = nullptr;

    void LateUpdate() override;
};

// A quick burst on activation: the object swells and fades over its lifetime, then hides itself,
// so deactivating and activating it again restarts it.
class UiBurst : public platform::Component {
public:
    float lifetime = 0.6f;  // real seconds
    float growth = 0.8f;    // extra scale reached at the end

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    float age_ = 0.0f;
    std::vector<platform::UiImage*> images_;  // kept between frames: a burst allocates once
};
