/*
 * Builds the visual side of the play under one Presentation root: the beam, cameras, effect pools,
 * offscreen stages, background and player. BuildPresentation loads one set of values and one build
 * context, and passes both through the part builders. Each builder instantiates descriptor trees,
 * finds the pieces it needs by role and stores them in a manager component. The beam comes first,
 * because the cameras take it as their subject and the player looks up its colour set. The track's
 * follower and the game manager are looked up too, so they have to exist beforehand to be
 * connected.
 */
#include <algorithm>
#include <string>

#include "data/BeamColor.h"
#include "data/JsonFields.h"
#include "data/PlayerAnimator.h"
#include "data/SpaceColor.h"
#include "field/BeamAction.h"
#include "field/BulletBeam.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/MaterialHandle.h"
#include "platform/graphics/ParticleEmitter.h"
#include "platform/graphics/RenderView.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/ShakeSource.h"
#include "platform/motion/PathFollower.h"
#include "platform/motion/TriggerVolume.h"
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
#include "scene/SceneValues.h"

namespace scene {

namespace {

using platform::SceneObject;
using Values = PresentationValues;

// Gives the first object registered for a role, or null when the role is unknown or its list is
// empty. Descriptors may leave roles out, so callers test the result before using it; further
// objects with the same role are ignored.
SceneObject* First(const ContentBuilder::Parts& parts, const char* role) {
    auto it = parts.roles.find(role);
    return it == parts.roles.end() || it->second.empty() ? nullptr : it->second.front();
}

// Builds a checked descriptor tree under `parent`; nothing when there is none.
SceneObject* BuildTree(const Values::Tree& node, SceneObject& parent, const ContentBuilder::Context& ctx,
                       ContentBuilder::Parts& parts) {
    // The caller decides what a null result means: pools and backgrounds put an empty object in
    // its place, while the stages store the null.
    if (!node) return nullptr;
    return &ContentBuilder::Instantiate(*node, parent, ctx, parts);
}

// With a library, parts asking for the same name go through the same lookup. Without one, each
// call creates a material of its own, so recolouring one no longer reaches the others.
platform::MaterialHandle SharedMaterial(GameScene& game, const std::string& name, const std::string& shader) {
    if (auto* lib = game.services().materials) return lib->Get(name, shader);
    return platform::MaterialHandle::Create(name, shader);
}

void BuildBeam(GameScene& game, const Values& values, const ContentBuilder::Context& ctx, SceneObject& root) {
    // The beam rides the track's follower; without a track it waits under the presentation.
    SceneObject* parent = &root;
    if (auto* follower = game.Find<platform::PathFollower>()) parent = &follower->gameObject();

    SceneObject& obj = parent->CreateChild("Beam");
    // Kept inactive until every field is filled, so that BulletBeam and BeamColorSet do not wake
    // half set up. The other builders here that switch their object off first do so for the same
    // reason.
    obj.SetActive(false);
    ContentBuilder::Parts parts;
    // Without a tree, parts stays empty, the lookups below find nothing and the beam is still
    // created, with those references unset.
    BuildTree(values.beamRoot, obj, ctx, parts);

    auto& beam = obj.AddComponent<BulletBeam>();
    beam.moveLimitX = values.moveLimitX;
    beam.moveLimitY = values.moveLimitY;
    if (SceneObject* s = First(parts, "beamScaleRoot")) beam.beamScaleRoot = &s->node();
    beam.beamRoot = First(parts, "beamRoot");
    beam.hitEffect = First(parts, "hitEffect");
    if (SceneObject* c = First(parts, "beamCollider"))
        beam.beamCollider = c->GetComponent<platform::TriggerVolume>();
    if (SceneObject* a = First(parts, "beamAction")) {
        // Switched off around AddComponent as well, so that enableRoot and attackCol are set
        // before BeamAction can wake.
        a->SetActive(false);
        auto& action = a->AddComponent<BeamAction>();
        action.enableRoot = First(parts, "enableRoot");
        if (SceneObject* c = First(parts, "attackCol"))
            action.attackCol = c->GetComponent<platform::TriggerVolume>();
        a->SetActive(true);
        beam.beamAction = {&action};
    }

    auto& colors = obj.AddComponent<BeamColorSet>();
    // Works on a copy, so the colour table is attached to the particles handed to BeamColorSet and
    // the collected parts stay as they were.
    ContentBuilder::Parts beamParts = parts;
    beamParts.particles.BeamColor = ctx.beamColor;
    colors.BeamFx.push_back(beamParts.particles);

    obj.SetActive(true);
    // BuildCameras reads this pointer to find its subject, so the beam has to be built before the
    // cameras.
    if (auto* gm = game.gameManager()) gm->beam = &beam;
}

void BuildCameras(GameScene& game, const Values& values, SceneObject& root) {
    SceneObject& obj = root.CreateChild("Cameras");
    obj.SetActive(false);
    auto& manager = obj.AddComponent<CameraManager>();
    auto& rig = obj.AddComponent<CameraRig>();
    manager.rig = &rig;

    SceneObject* follower = nullptr;
    if (auto* f = game.Find<platform::PathFollower>()) follower = &f->gameObject();

    // CineCamera, rig.views, rig.blendTimes and rig.framesSubject are parallel lists: each turn of
    // the loop adds one entry to each of them. Skipping an entry in one would pair a camera with
    // another one's blend time or framing.
    manager.CineCamera.clear();
    for (const Values::Camera& c : values.cameras) {
        // Needs both the flag and a track. Without a track, a camera marked to follow is placed
        // under Cameras and does not frame the beam.
        const bool follows = c.follow && follower;
        SceneObject& cam = (follows ? *follower : obj).CreateChild(c.name);
        cam.node().localPosition = c.position;
        cam.node().localEulerAngles = c.rotation;
        auto& view = cam.AddComponent<platform::RenderView>();
        view.fieldOfView = c.fov;
        if (c.shakes) {
            // A set-up that trembles on its own (the charge with the finger down): a source that
            // keeps restarting while the set-up is live.
            auto& tremble = cam.AddComponent<platform::ShakeSource>();
            tremble.amplitude = c.shakeAmplitude;
            tremble.frequency = c.shakeFrequency;
            // A billion seconds is more than thirty years, so the tremble does not run out during
            // a session.
            tremble.duration = 1e9f;
            cam.AddComponent<CameraTremble>().source = &tremble;
            rig.shakes.push_back(&tremble);
        }
        // Every camera starts switched off; the CameraChange call at the end makes the first
        // choice.
        cam.SetActive(false);
        manager.CineCamera.push_back(&cam);
        rig.views.push_back(&view);
        rig.blendTimes.push_back(c.blend);
        // The cameras riding the track keep the beam's head in the picture.
        rig.framesSubject.push_back(follows);
    }

    // The subject stays unset when there is no game manager or it has no beam yet.
    if (auto* gm = game.gameManager(); gm && gm->beam) rig.subject = &gm->beam->gameObject();

    manager.ImpulseSource.clear();
    for (const Values::Shake& s : values.shakes) {
        SceneObject& src = obj.CreateChild(s.name);
        auto& shake = src.AddComponent<platform::ShakeSource>();
        shake.amplitude = s.amplitude;
        shake.duration = s.duration;
        shake.frequency = s.frequency;
        shake.direction = s.direction;
        manager.ImpulseSource.push_back(&shake);
        // The rig's list already holds the trembling cameras' sources, so an index into
        // ImpulseSource is not the same index here. With one trembling camera, the first impulse
        // is entry 1 of rig.shakes.
        rig.shakes.push_back(&shake);
    }
    obj.SetActive(true);
    // Called after the object is awake and all the lists are complete, since the change picks from
    // them.
    manager.CameraChange(CameraManager::CameraPattern::Start);
}

// N is deduced from the array, so the manager's declaration alone sets the pool size.
template <size_t N>
void BuildPool(const Values::EffectPool& values, SceneObject& parent, const ContentBuilder::Context& ctx,
               std::array<PlanetBreakFxSet*, N>& pool) {
    for (size_t i = 0; i < N; ++i) {
        // Fresh for each copy: with shared parts, First would return the first copy's emitter for
        // every slot.
        ContentBuilder::Parts parts;
        SceneObject* fx = BuildTree(values.node, parent, ctx, parts);
        // An empty object takes the place of a missing tree, so each slot holds a valid set,
        // though one without an emitter.
        if (!fx) fx = &parent.CreateChild("BreakFx");
        fx->SetActive(false);
        auto& set = fx->AddComponent<PlanetBreakFxSet>();
        if (SceneObject* e = First(parts, "boxBreakFx"))
            set.boxBreakFx = e->GetComponent<platform::ParticleEmitter>();
        pool[i] = &set;
    }
}

void BuildEffects(const Values& values, const ContentBuilder::Context& ctx, SceneObject& root) {
    SceneObject& obj = root.CreateChild("Effects");
    obj.SetActive(false);
    auto& fx = obj.AddComponent<FxManager>();
    fx.breakFxTime = values.breakFx.time;
    fx.breakPlanetFxTime = values.breakPlanetFx.time;
    BuildPool(values.breakFx, obj, ctx, fx.breakFx);
    BuildPool(values.breakPlanetFx, obj, ctx, fx.breakPlanetFx);
    obj.SetActive(true);
}

// Both stage pointers are set before DisableAllObject hides them. Either is null when the values
// have no tree for that stage, and the call is made all the same.
void BuildStages(const Values& values, const ContentBuilder::Context& ctx, SceneObject& root) {
    SceneObject& obj = root.CreateChild("OffscreenStages");
    auto& manager = obj.AddComponent<OutRenderManager>();
    ContentBuilder::Parts parts;
    manager.LuckyBox = BuildTree(values.luckyBoxStage, obj, ctx, parts);
    manager.ChestRoom = BuildTree(values.chestRoomStage, obj, ctx, parts);
    manager.DisableAllObject();
}

void BuildBackground(GameScene& game, const Values& values, const ContentBuilder::Context& ctx,
                     SceneObject& root) {
    SceneObject& obj = root.CreateChild("Background");
    obj.SetActive(false);
    auto& bg = obj.AddComponent<BackgroundManager>();
    obj.AddComponent<LightingManager>();
    if (auto* loader = game.services().assets) {
        bg.SpaceColor = SpaceColor::Load(*loader, values.spaceColor);
    }

    // The stored colours and numbers are applied by property name, so a name has to match one in
    // the chosen sky shader to have an effect.
    bg.skyboxMat = SharedMaterial(game, values.skyMaterial, values.skyShader);
    for (const auto& [name, color] : values.skyColors) bg.skyboxMat.SetColor(name, color);
    for (const auto& [name, value] : values.skyFloats) bg.skyboxMat.SetFloat(name, value);

    // One hidden renderer per surface family stands for all of them: the targets share its material
    // by name, so recolouring it recolours every meteorite and cave.
    auto holder = [&](const std::string& material, const char* name) {
        SceneObject& o = obj.CreateChild(std::string(name) + "Material");
        auto& r = o.AddComponent<platform::Renderer>();
        r.SetEnabled(false);
        r.sharedMaterial = SharedMaterial(game, material, "lit");
        return &r;
    };
    bg.MeteoriteMesh = holder(values.meteoriteMaterial, "Meteorite");
    bg.CaveMesh = holder(values.caveMaterial, "Cave");
    bg.CaveAdditionalMesh = holder(values.caveAdditionalMaterial, "CaveAdditional");

    // Copied as a whole or not at all: a list of another length leaves the manager's default order
    // untouched, which avoids a half-replaced order and writing past its end.
    if (values.colorOrder.size() == bg.colorOrder.size()) {
        std::copy(values.colorOrder.begin(), values.colorOrder.end(), bg.colorOrder.begin());
    }

    // Stops at the shorter of the two lists. Surplus backgrounds are not built, and slots without
    // values keep their initial content.
    for (size_t i = 0; i < values.backgrounds.size() && i < bg.BackGroundObject.size(); ++i) {
        ContentBuilder::Parts parts;
        SceneObject* o = BuildTree(values.backgrounds[i].node, obj, ctx, parts);
        if (!o) o = &obj.CreateChild("Background" + std::to_string(i));
        auto& settings = o->AddComponent<BackgroundSettings>();
        settings.skyboxColor = values.backgrounds[i].skyboxColor;
        // Just the first background is shown at the start; with three of them, 0 is on while 1 and
        // 2 wait switched off.
        o->SetActive(i == 0);
        bg.BackGroundObject[i] = &settings;
    }
    obj.SetActive(true);
}

void BuildPlayer(GameScene& game, const Values& values, const ContentBuilder::Context& ctx,
                 SceneObject& root) {
    SceneObject& obj = root.CreateChild("Player");
    obj.node().localPosition = values.playerPosition;
    obj.SetActive(false);
    auto& manager = obj.AddComponent<PlayerAnimationManager>();
    if (auto* loader = game.services().assets) {
        manager.PlayerAnimator = PlayerAnimator::Load(*loader, values.playerAnimator);
    }
    manager.beamColor = ctx.beamColor;
    // Finds the set that BuildBeam added; if the player were built first, this would be null.
    manager.BeamColorSet = game.Find<BeamColorSet>();
    obj.SetActive(true);
}

}  // namespace

void BuildPresentation(GameScene& game) {
    // Refused values (logged by the loader, and stopped before the start by the data check)
    // leave every part with its defaults and no props.
    std::shared_ptr<const Values> loaded;
    if (auto* loader = game.services().assets) loaded = LoadPresentationValues(*loader);
    // The conditional yields a temporary, either a copy of the loaded values or a default set, and
    // binding it to this reference keeps it alive until the function ends.
    const Values& doc = loaded ? *loaded : Values{};
    SceneObject& root = game.Root("Presentation");

    // The same context goes to every builder that instantiates trees. The material library and
    // address loader are passed on as they are, null included, and beamColor stays at its default
    // without an asset loader.
    ContentBuilder::Context ctx;
    ctx.materials = game.services().materials;
    ctx.loader = game.services().addressLoader;
    if (auto* loader = game.services().assets) {
        ctx.beamColor = BeamColor::Load(*loader, doc.beamColor);
    }

    // The beam has to stay ahead of the cameras and the player, which both look for what it leaves
    // behind.
    BuildBeam(game, doc, ctx, root);
    BuildCameras(game, doc, root);
    BuildEffects(doc, ctx, root);
    BuildStages(doc, ctx, root);
    BuildBackground(game, doc, ctx, root);
    BuildPlayer(game, doc, ctx, root);
}

}  // namespace scene
