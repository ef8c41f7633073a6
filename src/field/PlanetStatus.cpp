#include "field/PlanetStatus.h"

#include "economy/StatusManager.h"
#include "field/BulletBeam.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TriggerVolume.h"
#include "platform/UiRect.h"
#include "play/GameManager.h"
#include "presentation/AudioManager.h"
#include "presentation/BackgroundManager.h"
#include "presentation/CameraManager.h"
#include "presentation/CameraRig.h"
#include "presentation/FxManager.h"
#include "screens/UIManager.h"

namespace {

// Random placement ranges around the slot, in the slot's local units.
constexpr float kNearRange = 15.0f;
constexpr float kFarRange = 50.0f;
constexpr int kNearSets = 3;

float StepTime(const platform::Services& services) {
    return services.time ? services.time->deltaTime() : 0.0f;
}

void HitEffect(bool set) {
    if (GameManager::instance && GameManager::instance->beam)
        GameManager::instance->beam->HitEffectActive(set);
}

void Shake(CameraManager::ImpulsePattern pattern) {
    if (CameraManager::instance) CameraManager::instance->CameraShake(pattern);
}

void Sound(AudioManager::SE se, float volume) {
    if (AudioManager::instance) AudioManager::instance->PlaySE(se, AudioManager::SEPattern::Shot, volume);
}

// The pop-up point for a world point: projected by the main camera, then taken into the pop-up
// area's own space (a screen-space overlay, so canvas and screen coincide).
bool PopUpPoint(const UIManager& ui, platform::Vec3 world, platform::Vec3& spawn) {
    const CameraRig* rig = CameraManager::instance ? CameraManager::instance->rig : nullptr;
    if (!rig || !ui.PopUpUI) return false;
    const platform::Vec3 screen = rig->WorldToScreen(world + ui.offset);
    const platform::Vec2 local = ui.PopUpUI->CanvasToLocal({screen.x, screen.y});
    spawn = {local.x, local.y, 0.0f};
    return true;
}

}  // namespace

void PlanetStatus::Awake() {
    meshRenderer = gameObject().GetComponent<platform::Renderer>();
    planetCollider = gameObject().GetComponent<platform::TriggerVolume>();
}

void PlanetStatus::SetVisible(bool renderer, bool collider) {
    if (meshRenderer) meshRenderer->SetEnabled(renderer);
    if (planetCollider) planetCollider->SetEnabled(collider);
}

void PlanetStatus::GrowFxActive(bool set) {
    if (growFx) growFx->SetActive(set);
}

void PlanetStatus::RandomMake(int count, bool goldActive) {
    timeleft = 0.0f;
    DieFlg = false;
    GrowFxActive(true);
    SetVisible(true, true);

    StatusManager* status = StatusManager::instance;
    if (BossFlg) {
        if (status) {
            planetHP = status->GetPlanetHp(count);
            planetScore = status->GetPlanetScore(count);
        }
        return;
    }

    float scale = gameObject().node().localScale.x;
    float bonus = 1.0f;
    if (status) {
        scale = status->GetMeteoriteScale();
        bonus = status->GetMeteoriteScaleBonus(scale);
        planetHP = status->GetMeteoriteHp(bonus, count);
        planetScore = status->GetMeteoriteScore(bonus, count);
    }
    if (RandomFlg) {
        float range = kFarRange;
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
    if (!SideObjectFlg) gameObject().node().localScale = platform::Vec3(scale);
    if (GoldFlg) {
        if (goldActive) {
            if (status) dropCoin = status->GetDropCoin(bonus, count);
        } else {
            SetVisible(false, false);
            GrowFxActive(false);
        }
    }

    if (BossDummyFlg && meshRenderer) meshRenderer->SetEnabled(false);
}

void PlanetStatus::OnTriggerEnter(platform::TriggerVolume& other) {
    GameManager* game = GameManager::instance;
    if (other.tag() == beamTag) {
        if (BossDummyFlg) {
            // The marker ends its set once, however long the beam stays inside.
            if (planetCollider) planetCollider->SetEnabled(false);
            if (game) game->NextSet();
            return;
        }
        hitPos = other.ClosestPointOnBounds(gameObject().node().position());
        if (game) game->beamSpeedChange(0.0f);
        HitEffect(true);
        if (game) game->beamHitFlg = true;
        Shake(BossFlg ? CameraManager::ImpulsePattern::Hit : CameraManager::ImpulsePattern::MiniHit2);
        return;
    }
    if (other.tag() == actionTag) {
        if (BossDummyFlg) return;
        hitPos = other.ClosestPointOnBounds(gameObject().node().position());
        if (game) planetHP -= 3.0f * game->setBeamPower;
    }
}

void PlanetStatus::OnTriggerStay(platform::TriggerVolume& other) {
    if (BossDummyFlg || other.tag() != beamTag) return;
    GameManager* game = GameManager::instance;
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
            Sound(AudioManager::SE::IronBall, 0.4f);
        }
    }
    timeleft -= dt;
    if (timeleft <= 0.0f) {
        timeleft = 1.0f;
        if (game) planetHP -= game->setBeamPower;
        if (BossFlg) Shake(CameraManager::ImpulsePattern::KeepShake);
    }
}

void PlanetStatus::OnTriggerExit(platform::TriggerVolume& other) {
    if (BossDummyFlg || other.tag() != beamTag) return;
    if (GameManager* game = GameManager::instance) {
        game->beamHitFlg = false;
        game->beamSpeedChange(game->setBeamSpeed);
    }
    HitEffect(false);
}

void PlanetStatus::Update() {
    CheckBreak();
}

void PlanetStatus::CheckBreak() {
    if (!(planetHP < 0.0f) || DieFlg) return;
    GameManager* game = GameManager::instance;
    DieFlg = true;
    if (game) game->beamHitFlg = false;
    BreakPlanet();
    BreakScorePopUp(hitPos);
    StatusManager* status = StatusManager::instance;
    if (status) status->addCurrentScore(planetScore);
    if (GoldFlg) {
        if (status) status->addPossessionCoin(dropCoin);
        BreakCoinPopUp(hitPos);
    }
    if (game) game->beamSpeedChange(game->setBeamSpeed);
    if (BossFlg) {
        Shake(CameraManager::ImpulsePattern::Impact);
        if (game) {
            game->NextSet();
            // The colours move on by the bosses broken before this one.
            if (BackgroundManager::instance)
                BackgroundManager::instance->ChangeSpaceColors(game->planetBreakCount, 0.5f);
            game->planetBreakCount += 1;
        }
        Sound(AudioManager::SE::Hit_l, 1.0f);
    } else {
        Sound(AudioManager::SE::Hit_m, 0.4f);
    }
    HitEffect(false);
}

void PlanetStatus::BreakPlanet() {
    SetVisible(false, false);
    GrowFxActive(false);
    FxManager* fx = FxManager::instance;
    if (!fx) return;
    const platform::SceneNode& node = gameObject().node();
    const platform::MaterialHandle material =
        meshRenderer ? meshRenderer->sharedMaterial : platform::MaterialHandle{};
    if (BossFlg) {
        fx->SetBreakPlanetFx(node.position(), node.localScale, material);
    } else {
        fx->SetBreakFx(node.position(), node.localScale, material);
    }
}

void PlanetStatus::BreakScorePopUp(platform::Vec3 pos) {
    UIManager* ui = UIManager::instance;
    platform::Vec3 spawn;
    if (!ui || !PopUpPoint(*ui, pos, spawn)) return;
    ui->BreakScorePopPoolSelection(planetScore, spawn);
}

void PlanetStatus::BreakCoinPopUp(platform::Vec3 pos) {
    UIManager* ui = UIManager::instance;
    if (!ui) return;
    platform::Vec3 spawn;
    if (PopUpPoint(*ui, pos, spawn)) ui->BreakCoinPopPoolSelection(dropCoin, spawn);
    ui->CoinFxActive(pos);
}
