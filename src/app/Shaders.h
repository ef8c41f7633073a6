#pragma once

#include <string>

namespace app::shaders {

extern const char* const kSkyVertex;
// Sky passes: 0 title, 1 space base, 2..6 space layers 0..4.
std::string SkyFragment(int pass);
constexpr int kSkyPasses = 7;
extern const char* const kMeshVertex;
// The full mesh shader with noise surfaces, or the plain one for solids.
std::string MeshFragment(bool plain);
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kTrailVertex;
extern const char* const kTrailFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace app::shaders
