#pragma once

#include <functional>
#include <string>
#include <vector>

namespace devtools {

// A scripted visit of the collection screen and the consent dialog for screenshots: the title with
// the collection button, the skin pages, the action pages, the level-up panel after a level gained,
// and each page of the consent dialog (the settings refused on the confirmation page). Each step
// acts on the running game and then waits; a step with a name is photographed when its wait is over.
class CollectionTour {
public:
    struct Step {
        std::string shot;   // empty: no picture
        float wait = 0.0f;  // real seconds after the action
        std::function<void()> action;
    };

    CollectionTour();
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
