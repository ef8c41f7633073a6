#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace render {

// What one frame shows, gathered read-only from the game's state and handed to the GL side. Keeping
// it plain data lets the drawing be timed apart from the gathering (--stats) and keeps GL out of the
// code that knows the game.
enum class MeshKind : int {
    Meteorite0 = 0,  // four rock shapes
    Meteorite1,
    Meteorite2,
    Meteorite3,
    GoldMeteorite,
    Planet,  // boss planets: one sphere, the surface style picks one of sixteen looks
    PlanetRing,
    Cave,  // a rock arch the track passes through
    BackgroundPlanet,
    Fragment,  // break-effect shards
    Cube,      // player-model parts, markers
    Sphere,
    Cylinder,
    Cone,
    Count
};

struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    float style = 0.0f;     // surface look: planet style 0..15, rock seed, ...
    float emissive = 0.0f;  // 0 lit, 1 self-lit
};

struct Particle {
    glm::vec3 position{0.0f};
    float size = 1.0f;
    glm::vec4 color{1.0f};
};

struct TrailStrip {
    std::vector<glm::vec3> points;  // head (newest) first
    std::vector<glm::vec4> colors;  // one per point
    float width = 0.5f;
};

struct SkyState {
    glm::vec4 skyColor{0.36f, 0.55f, 0.85f, 1.0f};
    glm::vec4 spaceColor{0.05f, 0.04f, 0.15f, 1.0f};
    float changeSpace1 = 0.0f;
    std::array<float, 5> selectSpace{1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
};

// The game's world has +X right, +Y up and +Z forward from the camera; the view matrix takes it to
// GL's eye space (looking down -Z).
struct CameraState {
    glm::vec3 position{0.0f, 4.0f, -14.0f};
    glm::mat4 view{1.0f};
    float fovYDegrees = 60.0f;
    float nearClip = 0.3f;
    float farClip = 5000.0f;
};

struct RenderFrame {
    float time = 0.0f;  // seconds, for animated shading only
    SkyState sky;
    CameraState camera;
    // Toward the light: high and behind the camera, which looks down -Z along the track.
    glm::vec3 lightDirection{0.35f, 0.8f, 0.55f};
    std::array<std::vector<MeshInstance>, static_cast<size_t>(MeshKind::Count)> meshes;
    std::array<std::vector<MeshInstance>, static_cast<size_t>(MeshKind::Count)> glowMeshes;  // additive
    std::vector<Particle> particles;  // additive, camera-facing
    std::vector<TrailStrip> trails;

    void Clear() {
        for (auto& m : meshes) m.clear();
        for (auto& m : glowMeshes) m.clear();
        particles.clear();
        trails.clear();
    }
    std::vector<MeshInstance>& of(MeshKind k) { return meshes[static_cast<size_t>(k)]; }
};

}  // namespace render
