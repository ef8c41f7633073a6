#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "presentation/BeamParticleSet.h"

class ChargeBeam;

// Picks the beam's colour set from the player's status total and applies it to the flying beam and
// to the current charge effect.
class BeamColorSet : public platform::Component {
public:
    void SetColor(int color);
    void CheckBeamColor();
    void SetChargeBeam(::ChargeBeam* set) { ChargeBeam = set; }
    void DebugChangeColor();

    // Colour set for a status total against the four thresholds.
    static int ColorForLevel(int total, const int thresholds[4]);

    std::vector<BeamParticleSet> BeamFx;
    int setColorNo = 0;
    ::ChargeBeam* ChargeBeam = nullptr;
};
