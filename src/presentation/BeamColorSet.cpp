#include "presentation/BeamColorSet.h"

#include "economy/StatusManager.h"
#include "presentation/ChargeBeam.h"

int BeamColorSet::ColorForLevel(int total, const int thresholds[4]) {
    // The colour numbers do not follow the thresholds in order; the designers ranked the sets
    // by look, not by index.
    if (total < thresholds[0]) return 1;
    if (total < thresholds[1]) return 2;
    if (total < thresholds[2]) return 0;
    if (total < thresholds[3]) return 4;
    return 3;
}

void BeamColorSet::CheckBeamColor() {
    StatusManager* status = StatusManager::instance;
    if (!status) return;
    int thresholds[4];
    for (int i = 0; i < 4; ++i) thresholds[i] = status->GetBeamColorChangeLevel(i);
    const int color = ColorForLevel(status->Get3TotalLevel(), thresholds);
    SetColor(color);
    setColorNo = color;
}

void BeamColorSet::SetColor(int color) {
    for (const auto& set : BeamFx) set.ChangeColor(color);
    if (ChargeBeam) ChargeBeam->SetColor(color);
}

void BeamColorSet::DebugChangeColor() {
    setColorNo = setColorNo >= 4 ? 0 : setColorNo + 1;
    SetColor(setColorNo);
}
