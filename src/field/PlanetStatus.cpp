/*
 * Runs one target from its remake to its break. RandomMake restores it and rolls its values, the
 * trigger callbacks hold the beam and take hit points, and Update breaks the target once planetHP
 * is below 0. Update sleeps unless a break is due, so each change of planetHP has to be followed
 * by NoteHitPoints. The beam's speed, its hold flag and the set's end go through
 * FlightControl::current, which may be null.
 */
#include "field/PlanetStatus.h"

#include "economy/StatusManager.h"
#include "field/BulletBeam.h"
#include "field/FlightControl.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/graphics/Renderer.h"
#include "platform/motion/TriggerVolume.h"

namespace {

// Random placement ranges around the slot, in the slot's local units.
constexpr float kNearRange = 15.0f;
constexpr float kFarRange = 50.0f;
constexpr int kNearSets = 3;

// Without a time service the step is 0, so the countdowns stand still.
float StepTime(const platform::Services& services) {
    return services.time ? services.time->deltaTime() : 0.0f;
}

void HitEffect(bool set) {
    if (FlightControl::current && FlightControl::current->beam)
        FlightControl::current->beam->HitEffectActive(set);
}

}  // namespace

void PlanetStatus::Awake() {
    meshRenderer = gameObject().GetComponent<platform::Renderer>();
    planetCollider = gameObject().GetComponent<platform::TriggerVolume>();
}

void PlanetStatus::SetVisible(bool renderer, bool collider) {
    if (meshRenderer) meshRenderer->SetEnabled(renderer);
    if (!planetCollider) return;
    // A volume that leaves ends its contacts without a word.
    if (!collider) beamContacts_ = 0;
    planetCollider->SetEnabled(collider);
}

void PlanetStatus::GrowFxActive(bool set) {
    if (growFx) growFx->SetActive(set);
}

void PlanetStatus::RandomMake(int count, bool goldActive) {
    timeleft = 0.0f;
    if (DieFlg) gameObject().scene().NoteStandingChange();
    DieFlg = false;
    GrowFxActive(true);
    SetVisible(true, true);

    StatusManager* status = StatusManager::instance;
    // A boss planet leaves here with its scene position and scale; the meteorite rolls below do
    // not apply to it.
    if (BossFlg) {
        if (status) {
            planetHP = status->GetPlanetHp(count);
            planetScore = status->GetPlanetScore(count);
        }
        NoteHitPoints();
        return;
    }

    float scale = gameObject().node().localScale.x;
    float bonus = 1.0f;
    if (status) {
        scale = status->GetMeteoriteScale();
        // The scale is rolled first because the bonus comes from it, and the bonus then feeds hit
        // points, score and coins.
        bonus = status->GetMeteoriteScaleBonus(scale);
        planetHP = status->GetMeteoriteHp(bonus, count);
        planetScore = status->GetMeteoriteScore(bonus, count);
    }
    if (RandomFlg) {
        float range = kFarRange;
        // With CreateIn3Flg alone, sets 1 to 3 use 15 and set 4 uses 50. If CreateInOutFlg or
        // GoldFlg is also set, set 4 still gets 15 through the second branch.
        if (CreateIn3Flg && count <= kNearSets) {
            range = kNearRange;
        } else if (CreateInOutFlg || GoldFlg) {
            range = kNearRange;
        }
        if (platform::Random* random = services().random) {
            const float x = random->Range(-range, range);
            const float y = random->Range(-range, range);
            const float z = random->Range(-range, range);
            gameObject().node().localPosition = {x, y, z};
        }
    }
    // A side object keeps its scene scale, yet its hit points and score still follow the rolled
    // one.
    if (!SideObjectFlg) gameObject().node().localScale = platform::Vec3(scale);
    if (GoldFlg) {
        if (goldActive) {
            if (status) dropCoin = status->GetDropCoin(bonus, count);
        } else {
            SetVisible(false, false);
            GrowFxActive(false);
        }
    }

    // Only the renderer goes off. The collider enabled at the top stays on, as the marker has to
    // notice the beam.
    if (BossDummyFlg && meshRenderer) meshRenderer->SetEnabled(false);
    NoteHitPoints();
}

void PlanetStatus::OnTriggerEnter(platform::TriggerVolume& other) {
    FlightControl* game = FlightControl::current;
    if (other.tag() == beamTag) {
        ++beamContacts_;
        if (BossDummyFlg) {
            // The marker ends its set once, however long the beam stays inside.
            if (planetCollider) {
                // Done before NextSet, so that a remake of this marker during that call would not
                // have its collider switched off again afterwards.
                beamContacts_ = 0;
                planetCollider->SetEnabled(false);
            }
            if (game) game->NextSet();
            return;
        }
        hitPos = other.ClosestPointOnBounds(gameObject().node().position());
        if (game) game->beamSpeedChange(0.0f);
        HitEffect(true);
        if (game) game->beamHitFlg = true;
        BeamContact.Raise(*this, Contact::Entered);
        return;
    }
    if (other.tag() == actionTag) {
        if (BossDummyFlg) return;
        hitPos = other.ClosestPointOnBounds(gameObject().node().position());
        // One action hit takes three beam ticks' worth: with a power of 10 it removes 30.
        if (game) planetHP -= 3.0f * game->setBeamPower;
        NoteHitPoints();
    }
}

void PlanetStatus::OnTriggerStay(platform::TriggerVolume& other) {
    // Most lasting contacts are with other targets: without the beam inside, the other is not
    // even looked at.
    if (beamContacts_ == 0 || BossDummyFlg || other.tag() != beamTag) return;
    FlightControl* game = FlightControl::current;
    HitEffect(true);
    if (game) {
        game->beamHitFlg = true;
        game->beamSpeedChange(0.0f);
    }
    const float dt = StepTime(services());
    if (BossFlg) {
        SEHitTime -= dt;
        if (SEHitTime <= 0.0f) {
            SEHitTime = 0.1f;
            BeamContact.Raise(*this, Contact::BossGrinding);
        }
    }
    // RandomMake sets timeleft to 0, so the first stay does damage at once and later ticks follow
    // about a second apart. With 25 hit points and a power of 10 the ticks leave 15, 5 and -5, and
    // the third one breaks the target. Exactly 0 is not yet a break. Leaving the beam does not
    // reset the countdown.
    timeleft -= dt;
    if (timeleft <= 0.0f) {
        timeleft = 1.0f;
        if (game) planetHP -= game->setBeamPower;
        NoteHitPoints();
        if (BossFlg) BeamContact.Raise(*this, Contact::BossDamageTick);
    }
}

void PlanetStatus::OnTriggerExit(platform::TriggerVolume& other) {
    if (other.tag() != beamTag) return;
    // The count may already have been cleared when the collider was switched off, so it must not
    // drop below 0.
    if (beamContacts_ > 0) --beamContacts_;
    if (BossDummyFlg) return;
    if (FlightControl* game = FlightControl::current) {
        game->beamHitFlg = false;
        game->beamSpeedChange(game->setBeamSpeed);
    }
    HitEffect(false);
}

void PlanetStatus::Update() {
    CheckBreak();
    NoteHitPoints();
}

void PlanetStatus::NoteHitPoints() {
    // Idle unless a break is pending; after the break DieFlg puts Update back to sleep until a
    // remake.
    SetUpdateIdle(!(planetHP < 0.0f) || DieFlg);
}

void PlanetStatus::CheckBreak() {
    if (!(planetHP < 0.0f) || DieFlg) return;
    FlightControl* game = FlightControl::current;
    // Set before any call out of this object, so that the same break is not counted twice.
    DieFlg = true;
    gameObject().scene().NoteStandingChange();
    // BreakPlanet switches the collider off, which ends the contact without an OnTriggerExit. The
    // hold flag, the beam's speed and the hit effect therefore have to be released in this method.
    if (game) game->beamHitFlg = false;
    BreakPlanet();
    BreakScorePopUp(hitPos);
    StatusManager* status = StatusManager::instance;
    if (status) status->addCurrentScore(planetScore);
    if (GoldFlg) {
        if (status) status->addDropCoin(dropCoin);
        BreakCoinPopUp(hitPos);
    }
    if (game) game->beamSpeedChange(game->setBeamSpeed);
    int bossesBefore = -1;
    if (BossFlg && game) {
        game->NextSet();
        // Read before the increment: after two broken bosses listeners get 2 and the count becomes
        // 3. NextSet has run by then and still saw the old count.
        bossesBefore = game->planetBreakCount;
        game->planetBreakCount += 1;
    }
    TargetBroke.Raise(*this, bossesBefore);
    HitEffect(false);
}

void PlanetStatus::BreakPlanet() {
    SetVisible(false, false);
    GrowFxActive(false);
    BreakEffect.Raise(*this);
}

void PlanetStatus::BreakScorePopUp(platform::Vec3 pos) {
    ScorePopUp.Raise(*this, pos);
}

void PlanetStatus::BreakCoinPopUp(platform::Vec3 pos) {
    CoinPopUp.Raise(*this, pos);
}
