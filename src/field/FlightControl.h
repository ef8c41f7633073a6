#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameContext.h"

class BulletBeam;
class PlanetGroup;

// The play as the field's objects see it while a shot flies: which groups stand on the track, the
// beam and its power and speed, whether a target holds it, and the two calls a target makes into
// the play. The play controller is the one implementation; the field reaches it through `current`
// and never includes the play.
class FlightControl : public platform::Component {
public:
    static inline platform::InstanceSlot<FlightControl> current;

    // A target's calls: its set is done (a boss broke or the marker was reached), and the beam's
    // speed (0 while a target holds it, the shot's speed again when it lets go).
    virtual void NextSet() = 0;
    virtual void beamSpeedChange(float speed) = 0;
    // The shot is in flight (the game is in its main state): only then does the beam steer.
    virtual bool Flying() const = 0;
    // Raised whenever Flying() may have changed, so the field can sleep while nothing flies.
    static inline platform::GameEvent<> FlyingChanged;

    // Scene references.
    std::array<PlanetGroup*, 3> setPlanetGroup{};
    BulletBeam* beam = nullptr;

    // The current shot; setBeamSpeed is lowered to the speed limit during the flight.
    float setBeamPower = 0.0f;
    float setBeamSpeed = 0.0f;
    bool beamHitFlg = false;  // a target holds the beam

    // Which group is under and ahead of the beam.
    int32_t currentTrack = 0;
    int32_t nextTrack = 1;

    int32_t planetCreateCount = 0;  // set number: groups filled since the last reset
    int32_t planetBreakCount = 0;   // boss planets broken in this play
};
