#pragma once

#include <functional>
#include <string>
#include <vector>

namespace devtools {

// A scripted visit of the reward windows for screenshots: the lucky box closed, shaking and open
// with each kind of prize, a key flying to the HUD, the chest-room entry window and the room before
// and after chests are opened. Each step acts on the running game and then waits; a step with a
// name is photographed when its wait is over.
class RewardTour {
public:
    struct Step {
        std::string shot;   // empty: no picture
        float wait = 0.0f;  // real seconds after the action
        std::function<void()> action;
    };

    RewardTour();
    // Advances by one frame of `dt` real seconds; returns the name of the picture to take now, or "".
    std::string Advance(float dt);
    bool done() const { return next_ >= steps_.size() && waiting_ <= 0.0f; }

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
    float waiting_ = 0.0f;
    std::string pending_;
};

}  // namespace devtools
