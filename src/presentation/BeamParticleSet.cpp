/*
 * Hands one entry of the colour asset to an effect: ChangeColor checks the index, then sends flat
 * colours through SetConstant and gradients through SetGradient, skipping null emitters and
 * trails.
 */
#include "presentation/BeamParticleSet.h"

#include <string>

#include "data/BeamColor.h"
#include "platform/core/Log.h"
#include "platform/graphics/ParticleEmitter.h"
#include "platform/graphics/TrailView.h"

namespace {

void SetConstant(const std::vector<platform::ParticleEmitter*>& emitters, const platform::Rgba& color) {
    for (auto* e : emitters) {
        if (e) e->SetStartColor(color);
    }
}

void SetGradient(const std::vector<platform::ParticleEmitter*>& emitters, const platform::ColorGradient& g) {
    for (auto* e : emitters) {
        if (e) e->SetStartGradient(g);
    }
}

}  // namespace

void BeamParticleSet::ChangeColor(int color) const {
    // The asset is tested before its list is read, and negative numbers are ruled out before the
    // cast to size_t, which would turn them into huge indexes.
    if (!BeamColor || color < 0 || static_cast<size_t>(color) >= BeamColor->BeamColorList.size()) {
        platform::Log::Warning("BeamParticleSet: no beam colour set " + std::to_string(color));
        return;
    }
    const auto& set = BeamColor->BeamColorList[static_cast<size_t>(color)];
    SetConstant(LightColor, set.LightColor);
    SetConstant(BaseColor, set.BaseColor);
    SetConstant(DarkColor, set.DarkColor);
    SetGradient(MainGradient, set.MainGradient);
    SetGradient(SubGradient, set.SubGradient);
    SetGradient(AccentGradient, set.AccentGradient);
    for (auto* t : trail) {
        if (t) t->colorGradient = set.TrailGradient;
    }
}
