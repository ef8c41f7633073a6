#include "field/BulletBeam.h"

#include <algorithm>

#include "field/BeamAction.h"
#include "field/FlightControl.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/TriggerVolume.h"
#include "platform/motion/TweenService.h"

void BulletBeam::Awake() {
    if (beamRoot) beamRoot->SetActive(false);
    if (hitEffect) hitEffect->SetActive(false);
    flyingChanged_ = FlightControl::FlyingChanged.Subscribe([this] { SetUpdateIdle(false); });
}

void BulletBeam::OnDestroy() {
    scaleTween_.Kill();
    flyingChanged_.Reset();
}

void BulletBeam::BeamActive(bool set) {
    if (beamRoot) beamRoot->SetActive(set);
}

void BulletBeam::BeamColActive(bool set) {
    if (beamCollider) beamCollider->SetEnabled(set);
}

void BulletBeam::HitEffectActive(bool set) {
    if (hitEffect) hitEffect->SetActive(set);
}

void BulletBeam::ResetBeamPos() {
    gameObject().node().localPosition = platform::Vec3(0.0f);
}

void BulletBeam::BeamSetScale(float scale) {
    // A size given at once overrides a size still on its way (a reset during the end-of-play shrink).
    scaleTween_.Kill();
    if (beamScaleRoot) beamScaleRoot->localScale = platform::Vec3(scale);
}

void BulletBeam::BeamChangeMoveScale(float scale, float time) {
    scaleTween_.Kill();
    auto* tweens = services().tweens;
    if (!beamScaleRoot) return;
    if (!tweens) {
        beamScaleRoot->localScale = platform::Vec3(scale);
        return;
    }
    scaleTween_ = tweens->Scale(*beamScaleRoot, platform::Vec3(scale), time);
}

void BulletBeam::SetScale(float scale) {
    bulletBeamScale = scale;
    gameObject().node().localScale = platform::Vec3(scale);
}

void BulletBeam::BeamActionEnable() {
    if (!beamAction.empty() && beamAction[0]) beamAction[0]->ActiveAction();
}

void BulletBeam::Update() {
    const FlightControl* play = FlightControl::current;
    if (!play) return;
    // Only a flight steers; the play says when one starts.
    if (!play->Flying()) {
        SetUpdateIdle(true);
        return;
    }
    if (play->beamHitFlg) return;
    // The shot input's stick steers unless a test or tool has hooked in its own.
    if (stickInput) {
        const platform::Vec2 stick = stickInput();
        Steer(stick.x, stick.y);
    } else if (Joystick) {
        const platform::Vec2 stick = Joystick();
        Steer(stick.x, stick.y);
    }
}

void BulletBeam::Steer(float jx, float jy) {
    platform::Placement& pos = gameObject().node().localPosition;
    // min/max rather than clamp: a negative limit from the scene pins the beam instead of being UB.
    const float x = std::min(std::max(pos.x - jy, -moveLimitX), moveLimitX);
    const float y = std::min(std::max(pos.y + jx, -moveLimitY), moveLimitY);
    pos = platform::Vec3(x, y, 0.0f);
}
