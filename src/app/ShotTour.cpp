/*
 * Decides when a running game shows something worth a screenshot. Every shot pairs a condition
 * with a number of successive Check calls it must hold for, which lets transitions settle before
 * the picture. A shot is handed out once; done, taken and missing report progress from the same
 * taken flags.
 */
#include "app/ShotTour.h"

#include "app/GameHost.h"
#include "bridges/DesktopCommonPlugin.h"
#include "play/StateManager.h"

namespace app {

namespace {

using State = StateManager::gameState;

bool InState(State s) { return StateManager::instance && StateManager::instance->currentState == s; }

}  // namespace

ShotTour::ShotTour() {
    shots_.push_back({"title", [](const GameHost& g) { return g.elapsed() > 1.5 && InState(State::Title); }, 30});
    shots_.push_back({"flight", [](const GameHost&) { return InState(State::Main); }, 150});
    shots_.push_back({"result", [](const GameHost&) { return InState(State::Result); }, 120});
    shots_.push_back({"ad_overlay",
                      [](const GameHost& g) {
                          const DesktopCommonPlugin* p = g.plugin();
                          // Waits for half a second of countdown: an overlay of 5 seconds
                          // qualifies once less than 4.5 remain.
                          return p && p->overlay().kind != DesktopCommonPlugin::Overlay::Kind::None &&
                                 p->overlay().secondsLeft < p->overlay().totalSeconds - 0.5f;
                      },
                      1});
}

ShotTour::Shot* ShotTour::Check(const GameHost& game) {
    for (Shot& s : shots_) {
        if (s.taken) continue;
        s.seen = s.showing(game) ? s.seen + 1 : 0;
        if (s.seen >= s.holdFrames) {
            s.taken = true;
            // Returning here leaves the later shots' counters untouched in this call, so a single
            // call yields one shot at most.
            return &s;
        }
    }
    return nullptr;
}

bool ShotTour::done() const {
    for (const Shot& s : shots_) {
        if (!s.taken) return false;
    }
    return true;
}

int ShotTour::taken() const {
    int n = 0;
    for (const Shot& s : shots_) n += s.taken ? 1 : 0;
    return n;
}

std::vector<std::string> ShotTour::missing() const {
    std::vector<std::string> out;
    for (const Shot& s : shots_) {
        if (!s.taken) out.push_back(s.name);
    }
    return out;
}

}  // namespace app
