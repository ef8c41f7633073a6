/*
 * Builds the play field's object tree from a loaded FieldConfig and wires it into GameManager.
 * BuildField makes the managers and the track first, then a set of target groups, then an inactive
 * group that carries placements alone. BuildGroup fills each slot and cave through BuildTarget,
 * and gives one chosen slot the extra set-end objects from BuildSetEnd. Components refer to each
 * other by plain pointers into the tree, so those pointers last only as long as the objects do.
 * Without a layout the build stops after the managers and the track.
 */
#include <string>

#include "data/planetCreate.h"
#include "field/FieldConfig.h"
#include "field/MoveManager.h"
#include "field/Planet.h"
#include "field/PlanetGroup.h"
#include "field/PlanetStatus.h"
#include "field/SetSelectPlanet.h"
#include "field/StagePool.h"
#include "platform/assets/DataAssetLoader.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/MaterialHandle.h"
#include "platform/graphics/Renderer.h"
#include "platform/motion/PathFollower.h"
#include "platform/motion/TriggerVolume.h"
#include "play/GameManager.h"
#include "play/PlayEnd.h"
#include "play/StateManager.h"
#include "presentation/BackPlanetActivate.h"
#include "scene/GameScene.h"
#include "scene/SceneParts.h"

// The field's objects:
//   Field / GameManager, StateManager, PlayEnd
//   Field / Stage / Group0..2 (PlanetGroup) / Slot0..9 (Planet) / targets (Renderer, TriggerVolume,
//   PlanetStatus)
//                                           / Slot9 / SetEnd (SetSelectPlanet) / Planet0..15, Marker,
//                                                     Meteorites (BackPlanetActivate) / meteorites,
//                                                     BackPlanet0..4
//                                           / Cave0..n (Planet) / cave pieces
//   Field / StagePool (StagePool) / Layout (inactive PlanetGroup) / Slot0..9
//   Field / Track (MoveManager) / StartPos, Follower (PathFollower; the beam hangs below it)
namespace scene {

namespace {

// Goes on everything BuildTarget makes, so the marker, meteorites and cave pieces carry it as well
// as the planets. The background planets do not.
const char* const kTargetTag = "Planet";

// Without a material library the handle comes back empty, and the objects are still built.
platform::MaterialHandle Material(GameScene& game, const std::string& name) {
    if (platform::MaterialLibrary* materials = game.services().materials) return materials->Get(name);
    return {};
}

// Makes one complete target under the parent and returns its status component, through which
// callers reach the object. It leaves the object active; callers that want it hidden switch it off
// themselves.
PlanetStatus& BuildTarget(GameScene& game, platform::SceneObject& parent, const FieldConfig::Target& def,
                          const std::string& fallbackName) {
    // A name in the layout wins; the fallback, such as "Planet3", is used only when that name is
    // empty.
    platform::SceneObject& object = parent.CreateChild(def.name.empty() ? fallbackName : def.name);
    object.SetTag(kTargetTag);
    platform::SceneNode& node = object.node();
    node.localPosition = def.position;
    node.localEulerAngles = def.euler;
    node.localScale = platform::Vec3(def.scale);

    platform::Renderer& renderer = object.AddComponent<platform::Renderer>();
    renderer.kind = def.mesh;
    renderer.variant = def.variant;
    renderer.ringed = def.ringed;
    renderer.sharedMaterial = Material(game, def.material);
    platform::TriggerVolume& volume = object.AddComponent<platform::TriggerVolume>();
    volume.shape = platform::TriggerVolume::Shape::Sphere;
    volume.radius = def.radius;

    // The target looks its renderer and volume up when it is made, so it comes after them.
    PlanetStatus& target = object.AddComponent<PlanetStatus>();
    // The flags are set after the component is made, so its own set-up on creation cannot depend
    // on them.
    target.RandomFlg = def.RandomFlg;
    target.BossDummyFlg = def.BossDummyFlg;
    target.BossFlg = def.BossFlg;
    target.GoldFlg = def.GoldFlg;
    target.SideObjectFlg = def.SideObjectFlg;
    target.CreateInOutFlg = def.CreateInOutFlg;
    target.CreateIn3Flg = def.CreateIn3Flg;
    // Only glowing targets get the child and the growFx pointer; for the others growFx keeps its
    // default.
    if (def.glow) {
        platform::SceneObject& glow = object.CreateChild("Glow");
        platform::Renderer& halo = glow.AddComponent<platform::Renderer>();
        halo.kind = platform::DrawKind::Halo;
        halo.sharedMaterial = Material(game, def.GoldFlg ? "GoldGlow" : "Glow");
        // Relative to the target, since the glow is its child: a target at scale 2 shows a halo at
        // 2.6.
        glow.node().localScale = platform::Vec3(1.3f);
        target.growFx = &glow;
    }
    return target;
}

SetSelectPlanet& BuildSetEnd(GameScene& game, platform::SceneObject& slot, const FieldConfig& config) {
    platform::SceneObject& end = slot.CreateChild("SetEnd");
    SetSelectPlanet& select = end.AddComponent<SetSelectPlanet>();
    // Planets are added in layout order, so PlanetList[i] comes from config.planets[i]. Each
    // starts switched off.
    for (size_t i = 0; i < config.planets.size(); ++i) {
        PlanetStatus& planet = BuildTarget(game, end, config.planets[i], "Planet" + std::to_string(i));
        planet.gameObject().SetActive(false);
        select.PlanetList.push_back(&planet);
    }
    // The marker is built like the planets but kept out of PlanetList, so walking that list does
    // not meet it.
    PlanetStatus& marker = BuildTarget(game, end, config.marker, "Marker");
    marker.gameObject().SetActive(false);
    select.DummyPlanet = &marker;

    // Built inactive, so the first meteorite set's activation shows the first background planet.
    platform::SceneObject& meteorites = end.CreateChild("Meteorites");
    meteorites.SetActive(false);
    for (size_t i = 0; i < config.endMeteorites.size(); ++i) {
        BuildTarget(game, meteorites, config.endMeteorites[i], "Meteorite" + std::to_string(i));
    }
    BackPlanetActivate& back = meteorites.AddComponent<BackPlanetActivate>();
    for (size_t i = 0; i < config.backPlanets.size(); ++i) {
        // Background planets are scenery: they get a renderer but no trigger volume, tag or
        // PlanetStatus.
        const FieldConfig::Decoration& d = config.backPlanets[i];
        platform::SceneObject& planet = meteorites.CreateChild("BackPlanet" + std::to_string(i));
        planet.node().localPosition = d.position;
        planet.node().localScale = platform::Vec3(d.scale);
        platform::Renderer& renderer = planet.AddComponent<platform::Renderer>();
        renderer.kind = d.mesh;
        renderer.variant = d.variant;
        renderer.sharedMaterial = Material(game, d.material);
        // Switched off on its own account, so activating the parent alone does not reveal it.
        planet.SetActive(false);
        back.backPlanets.push_back(&planet);
    }
    select.Meteorites = &meteorites;
    return select;
}

// The index goes only into the name. Each group is built from the same layout, slots and caves,
// and they differ in nothing else here.
PlanetGroup& BuildGroup(GameScene& game, platform::SceneObject& stage, const FieldConfig& config, int index) {
    platform::SceneObject& object = stage.CreateChild("Group" + std::to_string(index));
    PlanetGroup& group = object.AddComponent<PlanetGroup>();
    // The layout and slot tables are indexed without a check, so both must hold at least kSlots
    // entries.
    for (int j = 0; j < FieldConfig::kSlots; ++j) {
        platform::SceneObject& slotObject = object.CreateChild("Slot" + std::to_string(j));
        slotObject.node().localPosition = config.layout[static_cast<size_t>(j)].position;
        slotObject.node().localEulerAngles = config.layout[static_cast<size_t>(j)].euler;
        Planet& slot = slotObject.AddComponent<Planet>();
        const auto& targets = config.slots[static_cast<size_t>(j)].targets;
        for (size_t t = 0; t < targets.size(); ++t) {
            BuildTarget(game, slotObject, targets[t], "Target" + std::to_string(t));
        }
        // At most one slot gets the set-end objects. If setEndSlot matches no index from 0 to
        // kSlots - 1, none does and the group's pointer keeps its default.
        if (j == config.setEndSlot) group.SetSelectPlanet = &BuildSetEnd(game, slotObject, config);
        // Called after the slot's own targets and any set-end objects are attached, so they all
        // exist by the time it runs. A target added later would miss this call.
        slot.ReserveTargets();
        group.planets.push_back(&slot);
    }
    for (size_t c = 0; c < config.caves.size(); ++c) {
        const FieldConfig::Cave& def = config.caves[c];
        platform::SceneObject& caveObject = object.CreateChild("Cave" + std::to_string(c));
        caveObject.node().localPosition = def.placement.position;
        caveObject.node().localEulerAngles = def.placement.euler;
        Planet& cave = caveObject.AddComponent<Planet>();
        for (size_t t = 0; t < def.targets.size(); ++t) {
            BuildTarget(game, caveObject, def.targets[t], "Piece" + std::to_string(t));
        }
        cave.ReserveTargets();
        // Caves start switched off, unlike the slots, and are listed apart from them in CaveGroup.
        caveObject.SetActive(false);
        group.CaveGroup.push_back(&cave);
    }
    return group;
}

// The match is exact and case-sensitive: "Loop" loops, while "loop", an empty name or any other
// word means Stop.
platform::PathFollower::EndOfPath EndOfPathFrom(const std::string& name) {
    if (name == "Loop") return platform::PathFollower::EndOfPath::Loop;
    if (name == "Reverse") return platform::PathFollower::EndOfPath::Reverse;
    return platform::PathFollower::EndOfPath::Stop;
}

}  // namespace

// Order matters here: GameManager gets its track before the layout is checked, so that link is in
// place even when the function returns early.
void BuildField(GameScene& game) {
    platform::SceneObject& field = game.Root("Field");
    platform::SceneObject& managers = field.CreateChild("GameManager");
    managers.AddComponent<StateManager>();
    GameManager& gm = managers.AddComponent<GameManager>();
    managers.AddComponent<PlayEnd>();

    platform::DataAssetLoader* assets = game.services().assets;
    std::shared_ptr<const FieldConfig> config = assets ? FieldConfig::Load(*assets) : nullptr;
    // Loaded separately from the field layout, so it is assigned even if that layout turns out to
    // be missing.
    if (assets) gm.planetCreate = ::planetCreate::Load(*assets);

    platform::SceneObject& track = field.CreateChild("Track");
    MoveManager& move = track.AddComponent<MoveManager>();
    platform::SceneObject& start = track.CreateChild("StartPos");
    platform::SceneObject& followerObject = track.CreateChild("Follower");
    platform::PathFollower& follower = followerObject.AddComponent<platform::PathFollower>();
    move.startPos = &start.node();
    move.follower = &follower;
    gm.MoveManager = &move;

    // Also reached when there is no asset loader. The stage and the pool are not built, so their
    // pointers in GameManager keep their defaults.
    if (!config) {
        platform::Log::Error("BuildField: no field layout; the play has no targets");
        return;
    }
    gm.height = config->height;
    gm.depth = config->depth;
    // Moving the track carries StartPos and Follower along, as both are its children.
    track.node().localPosition = config->trackStart;
    follower.endOfPath = EndOfPathFrom(config->endOfPath);

    platform::SceneObject& stage = field.CreateChild("Stage");
    // The smaller of the two limits wins: a groupCount of 5 with room for 3 builds 3 groups. With
    // fewer groups than room, the remaining entries are left as they were.
    for (int i = 0; i < config->groupCount && i < static_cast<int>(gm.setPlanetGroup.size()); ++i) {
        gm.setPlanetGroup[static_cast<size_t>(i)] = &BuildGroup(game, stage, *config, i);
    }

    platform::SceneObject& poolObject = field.CreateChild("StagePool");
    StagePool& pool = poolObject.AddComponent<StagePool>();
    platform::SceneObject& layout = poolObject.CreateChild("Layout");
    layout.SetActive(false);  // read for its placements only
    // Uses the same layout entries as the stage groups, so slot j here has the same local
    // placement as slot j there. These slots get no targets, and ReserveTargets is not called on
    // them.
    PlanetGroup& templateGroup = layout.AddComponent<PlanetGroup>();
    for (int j = 0; j < FieldConfig::kSlots; ++j) {
        platform::SceneObject& slot = layout.CreateChild("Slot" + std::to_string(j));
        slot.node().localPosition = config->layout[static_cast<size_t>(j)].position;
        slot.node().localEulerAngles = config->layout[static_cast<size_t>(j)].euler;
        templateGroup.planets.push_back(&slot.AddComponent<Planet>());
    }
    // Only the first entry is filled here; it points at the placement group, not at one of the
    // stage's groups.
    pool.planetGroups[0] = &templateGroup;
    gm.StagePool = &pool;
}

}  // namespace scene
