/*
 * Runs a play from the shot to its result and recycles three target groups along the depth axis.
 * SetParameter reads the statuses into the calc values, ShotBeam scales those into the set values,
 * and Update counts the lifespan down, applies the limits once and ends the play. NextSet rotates
 * the tracks, moves the freed group to the far end and refills it. Screen changes go out as static
 * events, and Reset puts tracks, counters and beam back to their starting state.
 */
#include "play/GameManager.h"

#include "data/planetCreate.h"
#include "economy/StatusManager.h"
#include "field/BulletBeam.h"
#include "field/MoveManager.h"
#include "field/Planet.h"
#include "field/PlanetGroup.h"
#include "field/SetSelectPlanet.h"
#include "field/StagePool.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/motion/PathFollower.h"
#include "platform/motion/TweenService.h"
#include "play/StateManager.h"
#include "save/SavePrefs.h"

namespace {

constexpr float kGroupSpacing = 500.0f;
constexpr float kMainStateDelay = 1.0f;
constexpr float kCapTweenTime = 1.0f;
constexpr float kStopSpeedTime = 0.5f;
constexpr float kStopScaleTime = 1.3f;

constexpr float kFollowCameraDelay = 0.3f;
constexpr float kSkyDelay = 1.0f;
constexpr float kResultCheckDelay = 1.0f;

void SetState(StateManager::gameState state) {
    if (StateManager::instance) StateManager::instance->ChangeState(state);
}

void ShowActionButton(bool set) {
    GameManager::ActionButtonShown.Raise(set);
}

void ShowJoystick(bool set) {
    GameManager::JoystickShown.Raise(set);
}

void Camera(GameManager::PlayCamera view) {
    GameManager::CameraChanged.Raise(view);
}

void ResetSky() {
    GameManager::SkyChanged.Raise(GameManager::Sky::Reset);
    GameManager::SkyChanged.Raise(GameManager::Sky::Background);
}

}  // namespace

void GameManager::Awake() {
    instance = this;
    current = this;
    // The next shot must already fly with the new statuses.
    listening_.Add(SavePrefs::StatusChanged, [this] {
        if (instance == this) SetParameter();
    });
    // Flying() is read from the state, so each state change is passed on, even one that leaves its
    // answer the same.
    listening_.Add(StateManager::Changed, [] { FlyingChanged.Raise(); });
    if (platform::Time* time = services().time) {
        time->vSyncCount = 0;
        time->targetFrameRate = 60;
    }
}

void GameManager::OnDestroy() {
    // The tween's callbacks capture this object, so the tween has to end before the object does.
    speedTween_.Kill();
    listening_.Clear();
    // Cleared only while they still point here, so another manager that has since taken over keeps
    // its place.
    if (instance == this) instance = nullptr;
    if (current == this) current = nullptr;
}

void GameManager::Start() {
    SkyChanged.Raise(Sky::Reset);
    PlaceGroups();
    SetPlanetsPosition(currentTrack);
    SetPlanetsPosition(nextTrack);
    if (MoveManager) MoveManager->SetStartPlanetPos();
    SetParameter();
    Started.Raise();
    ShowActionButton(false);
    // Zeroes planetCreateCount after the two fills above and fills both tracks again, so the first
    // play begins with the sheet's first row.
    Reset();
    SkyChanged.Raise(Sky::Background);
}

void GameManager::Update() {
    // Between shots there is nothing to count down; ShotBeam wakes it.
    if (!beamStart) {
        SetUpdateIdle(true);
        return;
    }
    const platform::Time* time = services().time;
    const float dt = time ? time->deltaTime() : 0.0f;
    // With beamLifespanDownSpeed at 2, a lifespan of 10 runs out in about 5 seconds.
    countBeamLifespan -= dt * beamLifespanDownSpeed;

    if (countBeamLifespan < 0.0f) {
        SetState(StateManager::gameState::Result);
        ShowJoystick(false);
        PlayEnded.Raise();
        beamStop();
        Camera(PlayCamera::Result);
        if (platform::TweenService* tweens = services().tweens) {
            // The callback captures nothing, so it does not depend on this object still existing
            // when it fires.
            tweens->DelayedCall(kResultCheckDelay, platform::TimeBase::Real, [] { OnResultCheck.Raise(); });
        }
        beamStart = false;
    }

    // Once per play a strong shot settles at the limits after its first tenth of lifespan. Not after
    // the play has ended in this very frame: the cap's speed tween would outlive the stop.
    if (!beamDownSpeedFlg && beamStart && countBeamLifespan < setFullSpeedLifespan) {
        beamDownSpeedFlg = true;
        ApplyLimits();
    }
}

void GameManager::Reset() {
    planetBreakCount = 0;
    backPlanetCount = 0;
    ResetSky();

    beamDownSpeedFlg = false;
    ShowActionButton(false);
    PlayReset.Raise();

    // Both counters have to be zero before the SetPlanetsPosition calls below, which count them up
    // to choose the rows.
    planetCreateCount = 0;
    planetEnableCount = 0;

    if (beam) beam->BeamSetScale(0.0f);
    beamHitFlg = false;
    ShowJoystick(false);

    // Has to match PlaceGroups, which puts tracks 0, 1 and 2 on stages 1, 2 and 3. The previous
    // track is the spare that the first NextSet fills, so at the start that is track 2.
    previousTrack = 2;
    currentTrack = 0;
    nextTrack = 1;
    PlaceGroups();

    if (beam) beam->ResetBeamPos();
    SetPlanetsPosition(currentTrack);
    SetPlanetsPosition(nextTrack);
    if (MoveManager) MoveManager->SetStartPlanetPos();

    beamStart = false;
    countBeamLifespan = setbeamLifespan;

    // A stop or cap tween of the last play must not move the beam at the title.
    speedTween_.Kill();
    if (beam) beam->HitEffectActive(false);
    // Goes through beamSpeedChange so that the path follower stops too, not just the stored speed.
    beamSpeedChange(0.0f);
    stageCount = 1;
    if (beam) beam->BeamActive(false);
}

void GameManager::SetParameter() {
    StatusManager* status = StatusManager::instance;
    if (!status) return;
    // Only the calc values change here. A shot already in flight keeps the set values that
    // setStatus worked out when it was fired.
    calcBeamPower = status->GetStatus(StatusManager::Status::strength) * 10.0f;
    calcBeamScale = status->GetStatus(StatusManager::Status::size);
    calcBeamSpeed = status->GetStatus(StatusManager::Status::speed);
    calcBeamLifespan = status->GetStatus(StatusManager::Status::stamina);
}

void GameManager::ShotBeam(float circlePoint, float pullPoint) {
    ShotFired.Raise();
    // Has to come before the rest: the scale, speed and lifespan used below are its results.
    setStatus(circlePoint, pullPoint);

    ShowActionButton(true);
    if (beam) {
        beam->BeamColActive(true);
        beam->BeamSetScale(setBeamScale);
    }

    countBeamLifespan = setbeamLifespan;
    beamSpeedChange(setBeamSpeed);

    platform::TweenService* tweens = services().tweens;
    // These run on real time and even if the play is reset in between, as the release timing does.
    if (tweens) {
        tweens->DelayedCall(kMainStateDelay, platform::TimeBase::Real,
                            [] { SetState(StateManager::gameState::Main); });
    }

    ShowJoystick(true);
    if (beam) beam->BeamActive(true);
    beamStart = true;
    SetUpdateIdle(false);

    if (tweens) {
        tweens->DelayedCall(kFollowCameraDelay, platform::TimeBase::Real, [] { Camera(PlayCamera::Follow); });
        tweens->DelayedCall(kSkyDelay, platform::TimeBase::Real, [] { SkyChanged.Raise(Sky::Open); });
        tweens->DelayedCall(kSkyDelay, platform::TimeBase::Real, [] { SkyChanged.Raise(Sky::OpenColor); });
    }
}

void GameManager::setStatus(float circlePoint, float pullPoint) {
    StatusManager* status = StatusManager::instance;
    // One factor scales all four values: a strength of 4 gives a calcBeamPower of 40, and a factor
    // of 1.5 turns that into a setBeamPower of 60. Without a StatusManager the factor is 1.
    const float f = status ? status->BeamStatusCalc(circlePoint, pullPoint) : 1.0f;
    setBeamPower = calcBeamPower * f;
    setBeamScale = calcBeamScale * f;
    setBeamSpeed = calcBeamSpeed * f;
    setbeamLifespan = calcBeamLifespan * f;
    const float fullPowerTimeRate = status ? status->fullPowerTimeRate : 0.1f;
    // Compared with the lifespan that remains, not the time elapsed: a lifespan of 20 at a rate of
    // 0.1 gives 18, which the countdown passes once a tenth is used up.
    setFullSpeedLifespan = setbeamLifespan - setbeamLifespan * fullPowerTimeRate;
}

void GameManager::ApplyLimits() {
    const StatusManager* status = StatusManager::instance;
    const float speedLimit = status ? status->beamSpeedLimit : 200.0f;
    const float scaleLimit = status ? status->beamScaleLimit : 3.0f;
    platform::TweenService* tweens = services().tweens;
    if (setBeamSpeed > speedLimit) {
        // Drops at once, so GetBeamStatus already reports the limit while changeBeamSpeed is still
        // easing down to it.
        setBeamSpeed = speedLimit;
        speedTween_.Kill();
        if (tweens) {
            speedTween_ =
                tweens->To<float>([this] { return changeBeamSpeed; }, [this](float v) { beamSpeedChange(v); },
                                  speedLimit, kCapTweenTime);
        }
    }
    // setBeamScale keeps its value; only the beam's size settles.
    if (setBeamScale > scaleLimit && beam) beam->BeamChangeMoveScale(scaleLimit, kCapTweenTime);
}

void GameManager::beamSpeedChange(float speed) {
    // Stored even when there is no follower, because the speed tweens read it back as their
    // current value.
    changeBeamSpeed = speed;
    if (MoveManager && MoveManager->follower) MoveManager->follower->speed = speed;
}

void GameManager::beamStop() {
    if (beam) beam->BeamColActive(false);
    ShowActionButton(false);
    // A cap tween still running would go on writing the speed alongside the stop tween.
    speedTween_.Kill();
    if (platform::TweenService* tweens = services().tweens) {
        speedTween_ = tweens->To<float>([this] { return changeBeamSpeed; },
                                        [this](float v) { beamSpeedChange(v); }, 0.0f, kStopSpeedTime);
    }
    if (beam) beam->BeamChangeMoveScale(0.0f, kStopScaleTime);
}

bool GameManager::Flying() const {
    return StateManager::instance &&
           StateManager::instance->GetCurrentState() == StateManager::gameState::Main;
}

void GameManager::NextSet() {
    // Has to run first: the calls after it work on the new nextTrack, the group that was the
    // previous one until now.
    ChangeTrack();
    SetGroupPos();
    SetPlanetsPosition(nextTrack);
    if (MoveManager) MoveManager->SetPlanetPos();
}

void GameManager::SetGroupPos() {
    stageCount += 1;
    // The next group sits one stage past the current one. The first NextSet raises stageCount to 2
    // and puts track 2 on stage 3; the second puts track 0 on stage 4.
    PlaceGroup(nextTrack, stageCount + 1);
}

void GameManager::SetPlanetsPosition(int TrackNo) {
    if (TrackNo < 0 || TrackNo >= static_cast<int>(setPlanetGroup.size()) || !setPlanetGroup[TrackNo]) {
        platform::Log::Error("GameManager: no target group on track " + std::to_string(TrackNo));
        return;
    }
    PlanetGroup& group = *setPlanetGroup[static_cast<size_t>(TrackNo)];

    planetCreateCount += 1;
    // A play that outruns the sheet keeps using its last row rather than filling an empty set.
    ::planetCreate::Param row;
    const std::vector<::planetCreate::Param>* rows = planetCreate ? &planetCreate->rows() : nullptr;
    if (rows && !rows->empty()) {
        // The count starts at 1, so the first set reads index 0. With 30 rows, the 31st set and
        // those after it read index 29.
        const size_t index = static_cast<size_t>(planetCreateCount - 1);
        row = index < rows->size() ? (*rows)[index] : rows->back();
    } else if (!missingRowsLogged_) {
        missingRowsLogged_ = true;
        platform::Log::Error("GameManager: the planetCreate sheet has no rows; every set is a meteorite set");
    }
    // Counted before SetPlanet is called, so the first set with a planet passes 1. Sets without
    // one leave the number as it was.
    if (row.planet) planetEnableCount += 1;

    group.RandomMeteoriteShuffle();
    if (group.SetSelectPlanet) group.SetSelectPlanet->SetPlanet(planetEnableCount, row.planet);
    group.ActiveCave(row.cave);

    // The pool's first group is the layout for each set. Slots with no counterpart in it keep the
    // position and angles they have.
    const PlanetGroup* layout = StagePool ? StagePool->planetGroups[0] : nullptr;
    const size_t slots = group.planets.size();
    for (size_t j = 0; j < slots; ++j) {
        Planet* slot = group.planets[j];
        if (!slot) continue;
        if (layout && j < layout->planets.size() && layout->planets[j]) {
            const platform::SceneNode& from = layout->planets[j]->gameObject().node();
            platform::SceneNode& to = slot->gameObject().node();
            to.localPosition = from.localPosition;
            to.localEulerAngles = from.localEulerAngles;
        }
        // The last slot is never gold: with 10 slots, GetGoldMeteoriteFlg is asked for indices 0
        // to 8 only.
        const bool gold = j + 1 < slots && group.GetGoldMeteoriteFlg(static_cast<int>(j)) <= 4;
        slot->planetRemake(planetCreateCount, gold);
    }
}

void GameManager::ChangeTrack() {
    // Saved before it is overwritten. Previous, current and next go from 2, 0, 1 to 0, 1, 2, so
    // the three stay distinct.
    const int32_t oldPrevious = previousTrack;
    previousTrack = currentTrack;
    currentTrack = nextTrack;
    nextTrack = oldPrevious;
}

float GameManager::GetBeamStatus(BeamStatus status) const {
    switch (status) {
        case BeamStatus::power:
            return setBeamPower;
        case BeamStatus::scale:
            return setBeamScale;
        case BeamStatus::speed:
            return setBeamSpeed;
        case BeamStatus::lifespan:
            return setbeamLifespan;
    }
    return 0.0f;
}

void GameManager::setChargeBeam(::ChargeBeam* set) {
    ChargeBeam = set;
    // A null set clears the pointer without raising the event, so listeners are handed only a
    // non-null object.
    if (set) ChargeBeamStored.Raise(set);
}

void GameManager::PlaceGroups() {
    for (int i = 0; i < 3; ++i) PlaceGroup(i, i + 1);
}

void GameManager::PlaceGroup(int track, int stage) {
    if (track < 0 || track >= static_cast<int>(setPlanetGroup.size())) return;
    PlanetGroup* group = setPlanetGroup[static_cast<size_t>(track)];
    if (!group) return;
    // Higher stages lie further towards negative z: with depth 0, stage 1 is at -500 and stage 3
    // at -1500.
    group->gameObject().node().localPosition = {0.0f, height,
                                                depth - kGroupSpacing * static_cast<float>(stage)};
}
