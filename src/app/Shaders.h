#pragma once

#include <string>

namespace app::shaders {

extern const char* const kSkyVertex;
// The parts of the sky one program draws in one pass, as bits: the title sky, the space sky's base
// and its five layers.
constexpr int kSkyTitle = 1;
constexpr int kSkySpace = 2;
constexpr int SkyLayer(int layer) {
    return 4 << layer;
}
constexpr int kSkyLayers = 5;
std::string SkyFragment(int parts);
extern const char* const kMeshVertex;
// The mesh programs: the full one draws every body; each of the others draws only its own bodies
// (the same arithmetic with the other bodies' left out).
enum class MeshShader : int { Full, Plain, Rock, Gold, Planet, Ring, Glow, Count };
std::string MeshFragment(MeshShader shader);
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kTrailVertex;
extern const char* const kTrailFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace app::shaders
