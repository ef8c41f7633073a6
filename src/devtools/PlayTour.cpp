#include "devtools/PlayTour.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bridges/AdManager.h"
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
bool BossAhead(const platform::Scene& scene) {
    const GameManager* gm = GameManager::instance;
    if (!gm || !gm->beam || !gm->beamStart || gm->beamHitFlg) return false;
    const platform::Vec3 at = gm->beam->gameObject().node().position();
    std::vector<PlanetStatus*> targets;
    for (const auto& root : scene.roots()) root->GetComponentsInChildren<PlanetStatus>(targets);
    for (const PlanetStatus* t : targets) {
        if (!t->BossFlg || t->DieFlg) continue;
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

// Each picture waits at most this long for what it shows; the next one starts watching a frame
// after it is taken.
constexpr double kLongestWait = 300.0;

PlayTour::PlayTour(Player player, const platform::Scene& scene, const DesktopCommonPlugin* plugin)
    : ScriptedTour(Drawing::AtShotsCatchingUp) {
    auto shot = [this](const char* name, int holdFrames, std::function<bool()> showing) {
        UntilHeld(std::move(showing), holdFrames, kLongestWait, std::string("The tour never saw: ") + name);
        Shot(name).Next();
    };
    if (player == Player::Seasoned) {
        const platform::Scene* s = &scene;
        shot("boss_ahead", 1, [s] { return BossAhead(*s); });
        shot("boss_break", 3, BossBreaking);
        // The result's triple-coins offer, asked for as the result screen will ask for it.
        Until(
            [] {
                return InState(State::Result) && AdManager::instance && AdManager::instance->CanShowVideoAd();
            },
            kLongestWait, "The tour never saw a result that could offer the video");
        Call([] { AdManager::instance->ShowVideoAd(AdManager::RewardType::GameX3); });
        shot("ad_overlay", 1, [plugin] {
            return plugin && plugin->overlay().kind != DesktopCommonPlugin::Overlay::Kind::None &&
                   plugin->overlay().secondsLeft < plugin->overlay().totalSeconds - 0.5f;
        });
        return;
    }
    // A new player's bot taps within a few frames, so the title is caught on the first one.
    shot("title", 1, [] { return InState(State::Title); });
    shot("tutorial_hint", 40, TutorialHint);
    shot("charge", 20, Charging);
    shot("flight_popups", 8, PopUpsShowing);
    shot("result", 120, [] { return InState(State::Result); });
}

}  // namespace devtools
