#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {
class Scene;
}
class DesktopCommonPlugin;

namespace devtools {

// What the tour looks at each frame, read from the running game by the front end.
struct TourView {
    const platform::Scene* scene = nullptr;
    double elapsed = 0.0;  // game seconds since the start
    const DesktopCommonPlugin* plugin = nullptr;
};

// The screenshot tour: while the bot plays, each picture is taken the first time the game shows
// what it is meant to show (held for a few frames, so fades have settled), and the tour says which
// ones it never saw. The new player's tour follows the guided first play; the seasoned player's
// one flies a strong shot through boss planets and then watches an advertisement.
class ShotTour {
public:
    enum class Set { NewPlayer, Seasoned };

    struct Shot {
        std::string name;
        std::function<bool(const TourView&)> showing;
        int holdFrames = 1;  // consecutive frames the condition must hold first
        int seen = 0;
        bool taken = false;
    };

    explicit ShotTour(Set set);
    // Advances the watch by one frame; returns the shot to take now, or nullptr.
    Shot* Check(const TourView& game);
    bool done() const;
    std::vector<std::string> missing() const;
    int taken() const;

private:
    std::vector<Shot> shots_;
};

}  // namespace devtools
