/*
 * Watches a game being played and picks the frames to keep as pictures. The constructor fills
 * shots_ with named conditions for one kind of player, and the front end calls Check once per
 * frame with a fresh TourView. The conditions read the game's global instances and the view, and
 * answer false while an object they need is absent. Shots are independent of each other, so they
 * may be taken in another order than the list's.
 */
#include "devtools/ShotTour.h"

#include <cmath>
#include <vector>

#include "bridges/DesktopCommonPlugin.h"
#include "field/BulletBeam.h"
#include "field/PlanetStatus.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "play/GameManager.h"
#include "play/StateManager.h"
#include "presentation/FxManager.h"
#include "presentation/PlanetBreakFxSet.h"
#include "screens/PopUISet.h"
#include "screens/TutorialUI.h"
#include "screens/UIManager.h"

namespace devtools {

namespace {

using State = StateManager::gameState;

bool InState(State s) {
    return StateManager::instance && StateManager::instance->GetCurrentState() == s;
}

bool Charging() {
    const UIManager* ui = UIManager::instance;
    return ui && ui->UIMainStateSet == UIManager::UIMainState::CircleGaugeActive && ui->GetPullPoint() > 0.3f;
}

bool TutorialHint() {
    const UIManager* ui = UIManager::instance;
    return ui && ui->TutorialUI && ui->TutorialUI->current() != TutorialUI::UITutorialPattern::Disable;
}

bool PopUpsShowing() {
    const UIManager* ui = UIManager::instance;
    if (!ui || !InState(State::Main)) return false;
    int shown = 0;
    for (const PopUISet* p : ui->PopScoreSet) shown += p && p->gameObject().activeInHierarchy() ? 1 : 0;
    return shown >= 2;
}

// A boss planet close ahead of the flying beam, before it is hit.
bool BossAhead(const TourView& g) {
    const GameManager* gm = GameManager::instance;
    if (!gm || !gm->beam || !gm->beamStart || gm->beamHitFlg || !g.scene) return false;
    const platform::Vec3 at = gm->beam->gameObject().node().position();
    std::vector<PlanetStatus*> targets;
    for (const auto& root : g.scene->roots()) root->GetComponentsInChildren<PlanetStatus>(targets);
    for (const PlanetStatus* t : targets) {
        if (!t->BossFlg || t->DieFlg) continue;
        // With the beam at z = -100, a boss at -130 gives d.z = -30 and counts; one at -150 gives
        // -50 and is still too far, and one at -90 is already behind. Height is not tested.
        const platform::Vec3 d = t->gameObject().node().position() - at;
        // The track runs towards -z: ahead, and near enough to fill part of the view.
        if (d.z < 0.0f && d.z > -45.0f && std::abs(d.x) < 25.0f) return true;
    }
    return false;
}

bool BossBreaking() {
    const FxManager* fx = FxManager::instance;
    if (!fx) return false;
    for (const PlanetBreakFxSet* set : fx->breakPlanetFx) {
        if (set && set->gameObject().activeInHierarchy()) return true;
    }
    return false;
}

}  // namespace

ShotTour::ShotTour(Set set) {
    if (set == Set::Seasoned) {
        shots_.push_back({"boss_ahead", [](const TourView& g) { return BossAhead(g); }, 1});
        shots_.push_back({"boss_break", [](const TourView&) { return BossBreaking(); }, 3});
        shots_.push_back({"ad_overlay",
                          [](const TourView& g) {
                              const DesktopCommonPlugin* p = g.plugin;
                              // The overlay has to have run for more than half a second: of 5
                              // seconds, 4.4 left counts and 4.5 does not.
                              return p && p->overlay().kind != DesktopCommonPlugin::Overlay::Kind::None &&
                                     p->overlay().secondsLeft < p->overlay().totalSeconds - 0.5f;
                          },
                          1});
        return;
    }
    // A new player's bot taps within a few frames, so the title is caught on the first one.
    shots_.push_back(
        {"title", [](const TourView& g) { return g.elapsed > 0.0 && InState(State::Title); }, 1});
    shots_.push_back({"tutorial_hint", [](const TourView&) { return TutorialHint(); }, 40});
    shots_.push_back({"charge", [](const TourView&) { return Charging(); }, 20});
    shots_.push_back({"flight_popups", [](const TourView&) { return PopUpsShowing(); }, 8});
    // The longest hold of the set: 120 frames are two seconds at 60 a second, and leaving the
    // result state earlier starts the count again.
    shots_.push_back({"result", [](const TourView&) { return InState(State::Result); }, 120});
}

ShotTour::Shot* ShotTour::Check(const TourView& game) {
    for (Shot& s : shots_) {
        if (s.taken) continue;
        // One frame without the condition starts the count over: a hold of 8 that was seen for 7
        // frames and then lost needs 8 new ones.
        s.seen = s.showing(game) ? s.seen + 1 : 0;
        if (s.seen >= s.holdFrames) {
            s.taken = true;
            // At most one shot comes out per call. Those further down are not tested this frame
            // and keep their seen count, so a second one that is due follows on the next call if
            // its condition still holds. The pointer leads into shots_, which is not resized after
            // the constructor.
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

}  // namespace devtools
