#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "data/BeamColor.h"
#include "data/JsonFields.h"
#include "data/PlayerAnimator.h"
#include "data/SpaceColor.h"
#include "field/BeamAction.h"
#include "field/BulletBeam.h"
#include "platform/Log.h"
#include "platform/MaterialHandle.h"
#include "platform/ParticleEmitter.h"
#include "platform/PathFollower.h"
#include "platform/RenderView.h"
#include "platform/Renderer.h"
#include "platform/SceneObject.h"
#include "platform/ShakeSource.h"
#include "platform/TriggerVolume.h"
#include "play/GameManager.h"
#include "presentation/BackgroundManager.h"
#include "presentation/BackgroundSettings.h"
#include "presentation/BeamColorSet.h"
#include "presentation/CameraManager.h"
#include "presentation/CameraRig.h"
#include "presentation/CameraTremble.h"
#include "presentation/ContentBuilder.h"
#include "presentation/FxManager.h"
#include "presentation/LightingManager.h"
#include "presentation/OutRenderManager.h"
#include "presentation/PlanetBreakFxSet.h"
#include "presentation/PlayerAnimationManager.h"
#include "scene/GameScene.h"
#include "scene/SceneParts.h"

namespace scene {

namespace {

using nlohmann::json;
using platform::SceneObject;

// The scene values of the presentation; a missing or unreadable file leaves every part with its
// defaults and no props, and says so once.
json ReadValues(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        platform::Log::Error("Presentation values missing: " + path);
        return json::object();
    }
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        platform::Log::Error("Presentation values unreadable: " + path);
        return json::object();
    }
    return doc;
}

const json& Section(const json& doc, const char* name) {
    static const json empty = json::object();
    auto it = doc.find(name);
    return it == doc.end() ? empty : *it;
}

std::string AssetPath(const json& doc, const char* name, const char* fallback) {
    const json& assets = Section(doc, "assets");
    auto it = assets.find(name);
    return it != assets.end() && it->is_string() ? it->get<std::string>() : fallback;
}

SceneObject* First(const ContentBuilder::Parts& parts, const char* role) {
    auto it = parts.roles.find(role);
    return it == parts.roles.end() || it->second.empty() ? nullptr : it->second.front();
}

// Builds a descriptor tree under `parent`, or nothing (logged) when it is bad.
SceneObject* BuildTree(const json& node, SceneObject& parent, const ContentBuilder::Context& ctx,
                       ContentBuilder::Parts& parts, const std::string& where) {
    if (node.is_null()) return nullptr;
    try {
        return &ContentBuilder::Instantiate(*ContentBuilder::Parse(node, where), parent, ctx, parts);
    } catch (const platform::DataAssetError& e) {
        platform::Log::Error("presentation.json" + e.pointer() + ": " + e.what());
        return nullptr;
    }
}

platform::MaterialHandle SharedMaterial(GameScene& game, const std::string& name, const std::string& shader) {
    if (auto* lib = game.services().materials) return lib->Get(name, shader);
    return platform::MaterialHandle::Create(name, shader);
}

float Float(const json& j, const char* name, float fallback) {
    auto it = j.find(name);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

platform::Vec3 Vector(const json& j, const char* name, platform::Vec3 fallback) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_array() || it->size() != 3) return fallback;
    for (const auto& c : *it) {
        if (!c.is_number()) return fallback;
    }
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

platform::Rgba Color(const json& j, platform::Rgba fallback) {
    try {
        return JsonFields(j, "").AsColor();
    } catch (const platform::DataAssetError&) {
        return fallback;
    }
}

void BuildBeam(GameScene& game, const json& doc, const ContentBuilder::Context& ctx, SceneObject& root) {
    const json& values = Section(doc, "beam");
    // The beam rides the track's follower; without a track it waits under the presentation.
    SceneObject* parent = &root;
    if (auto* follower = game.Find<platform::PathFollower>()) parent = &follower->gameObject();

    SceneObject& obj = parent->CreateChild("Beam");
    obj.SetActive(false);
    ContentBuilder::Parts parts;
    BuildTree(Section(values, "root"), obj, ctx, parts, "/beam/root");

    auto& beam = obj.AddComponent<BulletBeam>();
    beam.moveLimitX = Float(values, "moveLimitX", beam.moveLimitX);
    beam.moveLimitY = Float(values, "moveLimitY", beam.moveLimitY);
    if (SceneObject* s = First(parts, "beamScaleRoot")) beam.beamScaleRoot = &s->node();
    beam.beamRoot = First(parts, "beamRoot");
    beam.hitEffect = First(parts, "hitEffect");
    if (SceneObject* c = First(parts, "beamCollider")) beam.beamCollider = c->GetComponent<platform::TriggerVolume>();
    if (SceneObject* a = First(parts, "beamAction")) {
        a->SetActive(false);
        auto& action = a->AddComponent<BeamAction>();
        action.enableRoot = First(parts, "enableRoot");
        if (SceneObject* c = First(parts, "attackCol")) action.attackCol = c->GetComponent<platform::TriggerVolume>();
        a->SetActive(true);
        beam.beamAction = {&action};
    }

    auto& colors = obj.AddComponent<BeamColorSet>();
    ContentBuilder::Parts beamParts = parts;
    beamParts.particles.BeamColor = ctx.beamColor;
    colors.BeamFx.push_back(beamParts.particles);

    obj.SetActive(true);
    if (auto* gm = game.gameManager()) gm->beam = &beam;
}

void BuildCameras(GameScene& game, const json& doc, SceneObject& root) {
    SceneObject& obj = root.CreateChild("Cameras");
    obj.SetActive(false);
    auto& manager = obj.AddComponent<CameraManager>();
    auto& rig = obj.AddComponent<CameraRig>();
    manager.rig = &rig;

    SceneObject* follower = nullptr;
    if (auto* f = game.Find<platform::PathFollower>()) follower = &f->gameObject();

    manager.CineCamera.clear();
    const json& cams = Section(doc, "cameras");
    for (size_t i = 0; cams.is_array() && i < cams.size(); ++i) {
        const json& c = cams[i];
        const bool follows = c.value("follow", false) && follower;
        SceneObject& cam = (follows ? *follower : obj).CreateChild(c.value("name", "CM_" + std::to_string(i)));
        cam.node().localPosition = Vector(c, "position", platform::Vec3(0.0f));
        cam.node().localEulerAngles = Vector(c, "rotation", platform::Vec3(0.0f));
        auto& view = cam.AddComponent<platform::RenderView>();
        view.fieldOfView = Float(c, "fov", view.fieldOfView);
        if (c.contains("shake") && c["shake"].is_object()) {
            // A set-up that trembles on its own (the charge with the finger down): a source that
            // keeps restarting while the set-up is live.
            auto& tremble = cam.AddComponent<platform::ShakeSource>();
            tremble.amplitude = Float(c["shake"], "amplitude", 0.05f);
            tremble.frequency = Float(c["shake"], "frequency", tremble.frequency);
            tremble.duration = 1e9f;
            cam.AddComponent<CameraTremble>().source = &tremble;
            rig.shakes.push_back(&tremble);
        }
        cam.SetActive(false);
        manager.CineCamera.push_back(&cam);
        rig.views.push_back(&view);
        rig.blendTimes.push_back(Float(c, "blend", rig.defaultBlendTime));
    }

    manager.ImpulseSource.clear();
    const json& shakes = Section(doc, "shakes");
    for (size_t i = 0; shakes.is_array() && i < shakes.size(); ++i) {
        const json& s = shakes[i];
        SceneObject& src = obj.CreateChild(s.value("name", "Impulse_" + std::to_string(i)));
        auto& shake = src.AddComponent<platform::ShakeSource>();
        shake.amplitude = Float(s, "amplitude", shake.amplitude);
        shake.duration = Float(s, "duration", shake.duration);
        shake.frequency = Float(s, "frequency", shake.frequency);
        shake.direction = Vector(s, "direction", shake.direction);
        manager.ImpulseSource.push_back(&shake);
        rig.shakes.push_back(&shake);
    }
    obj.SetActive(true);
    manager.CameraChange(CameraManager::CameraPattern::Start);
}

template <size_t N>
void BuildPool(const json& values, SceneObject& parent, const ContentBuilder::Context& ctx,
               std::array<PlanetBreakFxSet*, N>& pool, const std::string& where) {
    for (size_t i = 0; i < N; ++i) {
        ContentBuilder::Parts parts;
        SceneObject* fx = BuildTree(Section(values, "node"), parent, ctx, parts, where + "/node");
        if (!fx) fx = &parent.CreateChild("BreakFx");
        fx->SetActive(false);
        auto& set = fx->AddComponent<PlanetBreakFxSet>();
        if (SceneObject* e = First(parts, "boxBreakFx")) set.boxBreakFx = e->GetComponent<platform::ParticleEmitter>();
        pool[i] = &set;
    }
}

void BuildEffects(const json& doc, const ContentBuilder::Context& ctx, SceneObject& root) {
    SceneObject& obj = root.CreateChild("Effects");
    obj.SetActive(false);
    auto& fx = obj.AddComponent<FxManager>();
    const json& small = Section(doc, "breakFx");
    const json& big = Section(doc, "breakPlanetFx");
    fx.breakFxTime = Float(small, "time", fx.breakFxTime);
    fx.breakPlanetFxTime = Float(big, "time", fx.breakPlanetFxTime);
    BuildPool(small, obj, ctx, fx.breakFx, "/breakFx");
    BuildPool(big, obj, ctx, fx.breakPlanetFx, "/breakPlanetFx");
    obj.SetActive(true);
}

void BuildStages(const json& doc, const ContentBuilder::Context& ctx, SceneObject& root) {
    SceneObject& obj = root.CreateChild("OffscreenStages");
    auto& manager = obj.AddComponent<OutRenderManager>();
    const json& stages = Section(doc, "stages");
    ContentBuilder::Parts parts;
    manager.LuckyBox = BuildTree(Section(stages, "LuckyBox"), obj, ctx, parts, "/stages/LuckyBox");
    manager.ChestRoom = BuildTree(Section(stages, "ChestRoom"), obj, ctx, parts, "/stages/ChestRoom");
    manager.DisableAllObject();
}

void BuildBackground(GameScene& game, const json& doc, const ContentBuilder::Context& ctx, SceneObject& root) {
    SceneObject& obj = root.CreateChild("Background");
    obj.SetActive(false);
    auto& bg = obj.AddComponent<BackgroundManager>();
    obj.AddComponent<LightingManager>();
    if (auto* loader = game.services().assets) {
        bg.SpaceColor = SpaceColor::Load(*loader, AssetPath(doc, "spaceColor", "params/SpaceColor"));
    }

    const json& sky = Section(doc, "sky");
    bg.skyboxMat = SharedMaterial(game, sky.value("material", "Sky"), sky.value("shader", "sky"));
    if (sky.contains("colors") && sky["colors"].is_object()) {
        for (const auto& [name, value] : sky["colors"].items()) bg.skyboxMat.SetColor(name, Color(value, {}));
    }
    if (sky.contains("floats") && sky["floats"].is_object()) {
        for (const auto& [name, value] : sky["floats"].items()) {
            if (value.is_number()) bg.skyboxMat.SetFloat(name, value.get<float>());
        }
    }

    // One hidden renderer per surface family stands for all of them: the targets share its material
    // by name, so recolouring it recolours every meteorite and cave.
    const json& surfaces = Section(doc, "surfaces");
    auto holder = [&](const char* key, const char* fallback) {
        SceneObject& o = obj.CreateChild(std::string(fallback) + "Material");
        auto& r = o.AddComponent<platform::Renderer>();
        r.SetEnabled(false);
        r.sharedMaterial = SharedMaterial(game, surfaces.value(key, fallback), "lit");
        return &r;
    };
    bg.MeteoriteMesh = holder("meteorite", "Meteorite");
    bg.CaveMesh = holder("cave", "Cave");
    bg.CaveAdditionalMesh = holder("caveAdditional", "CaveAdditional");

    const json& order = Section(doc, "colorOrder");
    if (order.is_array() && order.size() == bg.colorOrder.size()) {
        for (size_t i = 0; i < order.size(); ++i) {
            if (order[i].is_number_integer()) bg.colorOrder[i] = order[i].get<int>();
        }
    }

    const json& bgs = Section(doc, "backgrounds");
    for (size_t i = 0; bgs.is_array() && i < bgs.size() && i < bg.BackGroundObject.size(); ++i) {
        ContentBuilder::Parts parts;
        SceneObject* o = BuildTree(Section(bgs[i], "node"), obj, ctx, parts, "/backgrounds/" + std::to_string(i));
        if (!o) o = &obj.CreateChild("Background" + std::to_string(i));
        auto& settings = o->AddComponent<BackgroundSettings>();
        settings.skyboxColor = Color(Section(bgs[i], "skyboxColor"), settings.skyboxColor);
        o->SetActive(i == 0);
        bg.BackGroundObject[i] = &settings;
    }
    obj.SetActive(true);
}

void BuildPlayer(GameScene& game, const json& doc, const ContentBuilder::Context& ctx, SceneObject& root) {
    const json& values = Section(doc, "player");
    SceneObject& obj = root.CreateChild("Player");
    obj.node().localPosition = Vector(values, "position", platform::Vec3(0.0f));
    obj.SetActive(false);
    auto& manager = obj.AddComponent<PlayerAnimationManager>();
    if (auto* loader = game.services().assets) {
        manager.PlayerAnimator = PlayerAnimator::Load(*loader, AssetPath(doc, "playerAnimator", "params/PlayerAnimator"));
    }
    manager.beamColor = ctx.beamColor;
    manager.BeamColorSet = game.Find<BeamColorSet>();
    manager.spawnSavedOnStart = values.value("spawnSavedOnStart", false);
    obj.SetActive(true);
}

}  // namespace

void BuildPresentation(GameScene& game) {
    const json doc = ReadValues(game.AssetPath("scene/presentation.json"));
    SceneObject& root = game.Root("Presentation");

    ContentBuilder::Context ctx;
    ctx.materials = game.services().materials;
    ctx.loader = game.services().addressLoader;
    if (auto* loader = game.services().assets) {
        ctx.beamColor = BeamColor::Load(*loader, AssetPath(doc, "beamColor", "params/BeamColor"));
    }

    BuildBeam(game, doc, ctx, root);
    BuildCameras(game, doc, root);
    BuildEffects(doc, ctx, root);
    BuildStages(doc, ctx, root);
    BuildBackground(game, doc, ctx, root);
    BuildPlayer(game, doc, ctx, root);
}

}  // namespace scene
