#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/graphics/Renderer.h"

namespace platform {
class DataAssetLoader;
}

// The scene values of the play field (assets/scene/field.json): the template layout of a group's
// ten slots, the targets in each slot with their flags, the set ends, caves, background planets and
// the start of the track. The composition root builds the field from it.
struct FieldConfig {
    struct Target {
        std::string name;
        platform::DrawKind mesh = platform::DrawKind::Meteorite;  // what the renderer draws
        int variant = 0;
        bool ringed = false;                 // a boss planet that wears a ring
        std::string material = "Meteorite";  // shared material by name; the colour themes tint some
        platform::Vec3 position{0.0f};
        platform::Vec3 euler{0.0f};
        float scale = 1.0f;   // the scene scale, kept by side objects
        float radius = 0.5f;  // trigger sphere, local units
        bool glow = false;
        bool RandomFlg = false;
        bool BossDummyFlg = false;
        bool BossFlg = false;
        bool GoldFlg = false;
        bool SideObjectFlg = false;
        bool CreateInOutFlg = false;
        bool CreateIn3Flg = false;
    };
    struct Placement {
        platform::Vec3 position{0.0f};
        platform::Vec3 euler{0.0f};
    };
    struct Slot {
        std::vector<Target> targets;
    };
    struct Cave {
        Placement placement;
        std::vector<Target> targets;
    };
    struct Decoration {
        platform::DrawKind mesh = platform::DrawKind::BackgroundPlanet;
        int variant = 0;
        std::string material = "BackPlanet";
        platform::Vec3 position{0.0f};
        float scale = 1.0f;
    };

    static constexpr int kSlots = 10;
    static constexpr int kBackPlanets = 5;
    static constexpr size_t kPlanetRotation = 16;

    float height = 100.0f;
    float depth = -500.0f;
    int groupCount = 3;
    std::vector<Placement> layout;  // the template: kSlots placements
    std::vector<Slot> slots;        // kSlots; the same targets in every group
    int setEndSlot = kSlots - 1;
    std::vector<Target> planets;        // boss planets of each set end (the rotation uses 16)
    Target marker;                      // the invisible set-end marker
    std::vector<Target> endMeteorites;  // stand at the end of a meteorite set
    std::vector<Decoration> backPlanets;
    std::vector<Cave> caves;
    platform::Vec3 trackStart{0.0f, 100.0f, -740.0f};  // world point where every play's track begins
    std::string endOfPath = "Stop";

    // Throws platform::DataAssetError naming the field ("/slots/3/targets/0/flags/1") on a bad value.
    static FieldConfig FromJson(const nlohmann::json& doc);
    // The asset "scene/field" through the loader; nullptr (with one error line naming the file and
    // the field) when it is missing or bad.
    static std::shared_ptr<const FieldConfig> Load(platform::DataAssetLoader& loader,
                                                   const std::string& path = "scene/field");
};
