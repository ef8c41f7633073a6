#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "field/FlightControl.h"
#include "platform/core/Event.h"
#include "platform/core/GameContext.h"
#include "platform/motion/Tween.h"

class PlanetGroup;
class BulletBeam;
class ChargeBeam;
class MoveManager;
class StagePool;
class planetCreate;

// Runs one play from its set-up to its end: the three target groups taking turns along the track,
// the beam's parameters from the statuses and the release, the lifespan and the speed.
class GameManager : public FlightControl {
public:
    enum class BeamStatus : int { power = 0, scale = 1, speed = 2, lifespan = 3 };

    static inline platform::InstanceSlot<GameManager> instance;
    // A second after the lifespan has run out the result is due; the result screen takes it from here.
    static inline platform::GameEvent<> OnResultCheck;

    // What the play tells the screens, the sound, the camera and the sky, each at the moment it
    // happens.
    enum class PlayCamera { Follow, Result };
    enum class Sky { Reset, Background, Open, OpenColor };
    static inline platform::GameEvent<> Started;                // the level is known: show it
    static inline platform::GameEvent<> PlayReset;              // the shot input starts over
    static inline platform::GameEvent<> ShotFired;              // the beam leaves
    static inline platform::GameEvent<> PlayEnded;              // the lifespan ran out
    static inline platform::GameEvent<bool> ActionButtonShown;  // the action button is offered or not
    static inline platform::GameEvent<bool> JoystickShown;      // steering is offered or not
    static inline platform::GameEvent<PlayCamera> CameraChanged;
    static inline platform::GameEvent<Sky> SkyChanged;
    static inline platform::GameEvent<::ChargeBeam*> ChargeBeamStored;

    void Reset();
    void SetParameter();
    // Fires with the shot input's gauge points at this moment (each 0 to 1).
    void ShotBeam(float circlePoint, float pullPoint);
    void setStatus(float circlePoint, float pullPoint);
    void beamSpeedChange(float speed) override;
    void beamStop();
    void NextSet() override;
    bool Flying() const override;
    void SetGroupPos();
    void SetPlanetsPosition(int TrackNo);
    void ChangeTrack();
    float GetBeamStatus(BeamStatus status) const;
    float GetCountBeamLifespan() const { return countBeamLifespan; }
    float GetCurrentLifespan() const { return countBeamLifespan; }
    float GetBeamActionPower() const { return setBeamPower * 3.0f; }
    void AddPlanetBreakCount() { planetBreakCount += 1; }
    int GetPlanetCreateCount() const { return planetCreateCount; }
    void setChargeBeam(::ChargeBeam* set);

    // Scene references (the groups and the beam are in FlightControl).
    ::ChargeBeam* ChargeBeam = nullptr;  // stored by the player model loader when a beam effect arrives
    ::MoveManager* MoveManager = nullptr;
    ::StagePool* StagePool = nullptr;
    std::shared_ptr<const ::planetCreate> planetCreate;

    // Group placement: the group of stage s stands at (0, height, depth - 500 s).
    float height = 100.0f;
    float depth = -500.0f;

    // Beam parameters from the statuses.
    float calcBeamPower = 0.0f;
    float calcBeamScale = 3.0f;
    float calcBeamSpeed = 100.0f;
    float calcBeamLifespan = 30.0f;
    float beamLifespanDownSpeed = 1.0f;

    // The current shot; setBeamSpeed is lowered to the speed limit during the flight.
    float setBeamScale = 0.0f;
    float setbeamLifespan = 0.0f;
    float setFullSpeedLifespan = 0.0f;
    bool beamDownSpeedFlg = false;
    float countBeamLifespan = 0.0f;
    float changeBeamSpeed = 0.0f;

    // Which group is behind the beam (under and ahead are in FlightControl).
    int32_t previousTrack = 2;
    int32_t stageCount = 1;

    bool beamStart = false;
    int32_t planetEnableCount = 0;  // sets with a planet filled since the last reset
    int32_t backPlanetCount = 0;    // background planet rotation

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    platform::Subscriptions listening_;  // the facts of the play this manager shows
    void PlaceGroups();
    void PlaceGroup(int track, int stage);
    void ApplyLimits();

    platform::Tween speedTween_;  // the cap's or the stop's speed tween
    bool missingRowsLogged_ = false;
};
