/*
 * Works in two stages: ParseNode turns JSON into a tree of checked, read-only nodes, and
 * Instantiate walks that tree to create objects and components. Checks belong in the first stage,
 * since the second takes the values as they are. While it walks, Instantiate fills a Parts record
 * with the emitters, trails and role lists it meets. The two template functions parse once and
 * return a callable that builds a fresh copy on each call, then add the components a player model
 * or a beam effect needs and wire them from Parts.
 */
#include "presentation/ContentBuilder.h"

#include <optional>

#include "data/JsonFields.h"
#include "platform/assets/AddressLoader.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/MaterialHandle.h"
#include "platform/graphics/ParticleEmitter.h"
#include "platform/graphics/RenderView.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TrailView.h"
#include "platform/motion/AnimController.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/motion/TriggerVolume.h"
#include "presentation/ChargeBeam.h"
#include "presentation/ModelPoser.h"

// One parsed descriptor node. An empty optional means the object gets no such component. The
// initial values here are also the defaults for many fields the descriptor leaves out. Nodes are
// held as shared pointers to const, so one parsed tree can serve any number of builds.
struct ContentBuilder::Node {
    struct Mesh {
        platform::DrawKind kind = platform::DrawKind::Cube;
        int variant = 0;
        platform::BlendMode blend = platform::BlendMode::Opaque;
        std::string material;  // shared material by name; empty: the node's own
        std::string shader = "lit";
        platform::Rgba color;
        float emission = 0.0f;
    };
    struct Emitter {
        std::string slot;  // colour slot of the beam colour sets; empty: keeps its own colour
        platform::ParticleEmitter::StartColor start;
        float rate = 10.0f;
        int burst = 0;
        float lifetime = 1.0f;
        float speed = 5.0f;
        float size = 1.0f;
        float cone = 25.0f;
        float duration = 1.0f;
        bool looping = true;
        int max = 200;
    };
    struct Trail {
        platform::ColorGradient gradient;
        float width = 1.0f;
        float time = 0.5f;
    };
    struct View {
        float fov = 60.0f;
        int priority = 10;
    };
    struct Volume {
        platform::TriggerVolume::Shape shape = platform::TriggerVolume::Shape::Sphere;
        float radius = 0.5f;
        platform::Vec3 size{1.0f};
        bool enabled = true;
    };

    std::string name = "Node";
    std::string tag;
    std::string role;
    bool active = true;
    platform::Vec3 position{0.0f};
    platform::Vec3 rotation{0.0f};
    platform::Vec3 scale{1.0f};
    std::optional<Mesh> mesh;
    std::optional<Emitter> emitter;
    std::optional<Trail> trail;
    std::optional<Volume> volume;
    std::optional<View> view;
    std::vector<std::shared_ptr<const Node>> children;
};

namespace {

using Node = ContentBuilder::Node;

// Reads a vector given as [x, y, z] or as one number: "scale": 2 gives (2, 2, 2), while [1, 2] is
// refused. j must be the same JSON object that f wraps, because the array test looks at j directly
// while f supplies the values and the error position.
platform::Vec3 Vector(const nlohmann::json& j, const JsonFields& f, const char* name,
                      platform::Vec3 fallback) {
    if (!f.Has(name)) return fallback;
    const JsonFields v = f.Field(name);
    // A single number is a uniform value (scales mostly).
    if (!j[name].is_array()) return platform::Vec3(v.AsFloat());
    const std::vector<float> c = f.List<float>(name, [](const JsonFields& e) { return e.AsFloat(); });
    if (c.size() != 3) v.Fail("expected [x, y, z] or a number");
    return {c[0], c[1], c[2]};
}

float OptFloat(const JsonFields& f, const char* name, float fallback) {
    return f.Has(name) ? f.Float(name) : fallback;
}
int OptInt(const JsonFields& f, const char* name, int fallback) {
    return f.Has(name) ? f.Int(name) : fallback;
}
// The range applies only to a value that is present; the fallback is returned unchecked, so it has
// to be valid by itself.
float OptFloatIn(const JsonFields& f, const char* name, float fallback, float min,
                 float max = JsonFields::kFloatMax) {
    return f.Has(name) ? f.FloatIn(name, min, max) : fallback;
}
int OptIntIn(const JsonFields& f, const char* name, int fallback, int min, int max) {
    return f.Has(name) ? f.IntIn(name, min, max) : fallback;
}

// Far beyond any effect or prop of ours: a count above these is a typo or a runaway export, and
// honouring it would spend the memory and frames of a play that never gets going.
constexpr int kMaxParticles = 100000;
// Counts the direct children of one node, not the whole tree.
constexpr size_t kMaxChildren = 1000;
// The root is depth 0, so a node at depth 64 is still accepted and one at 65 is refused. The limit
// also bounds the recursion of ParseNode and Instantiate.
constexpr int kMaxDepth = 64;
bool OptBool(const JsonFields& f, const char* name, bool fallback) {
    return f.Has(name) ? f.Bool(name) : fallback;
}
std::string OptString(const JsonFields& f, const char* name, std::string fallback) {
    return f.Has(name) ? f.String(name) : std::move(fallback);
}

// The slot names a descriptor may use. Keep this list in step with AddToSlot: a name added only
// here would pass the check and then land in no colour list.
const char* const kSlots[] = {"LightColor",   "BaseColor",   "DarkColor",
                              "MainGradient", "SubGradient", "AccentGradient"};

// Checks one node and then its children by recursion. pointer is the node's place in the document
// and grows with each level, for example /root/children/0/children/2, so an error can name the
// exact field. Nothing is created in the scene here, so a throw at any depth leaves only the
// partial node tree to be freed by its shared pointers.
std::shared_ptr<const Node> ParseNode(const nlohmann::json& j, const std::string& pointer, int depth = 0) {
    const JsonFields f(j, pointer);
    if (!j.is_object()) f.Fail("expected a node object");
    if (depth > kMaxDepth) f.Fail("nodes nested more than " + std::to_string(kMaxDepth) + " deep");
    auto n = std::make_shared<Node>();
    n->name = OptString(f, "name", "Node");
    n->tag = OptString(f, "tag", "");
    n->role = OptString(f, "role", "");
    n->active = OptBool(f, "active", true);
    n->position = Vector(j, f, "position", platform::Vec3(0.0f));
    n->rotation = Vector(j, f, "rotation", platform::Vec3(0.0f));
    n->scale = Vector(j, f, "scale", platform::Vec3(1.0f));
    if (f.Has("mesh")) {
        const JsonFields m = f.Field("mesh");
        Node::Mesh mesh;
        const std::string kind = m.String("kind");
        const std::optional<platform::DrawKind> drawn = platform::DrawKindNamed(kind);
        // An unknown name yields an empty optional, so this must come before the dereference
        // below.
        if (!drawn) m.Field("kind").Fail("unknown mesh kind \"" + kind + "\"");
        mesh.kind = *drawn;
        mesh.variant = OptIntIn(m, "variant", 0, 0, 1000);
        const std::string blend = OptString(m, "blend", "opaque");
        const std::optional<platform::BlendMode> mode = platform::BlendModeNamed(blend);
        if (!mode) m.Field("blend").Fail("expected \"opaque\" or \"additive\"");
        mesh.blend = *mode;
        mesh.material = OptString(m, "material", "");
        mesh.shader = OptString(m, "shader", "lit");
        if (m.Has("color")) mesh.color = m.Color("color");
        mesh.emission = OptFloatIn(m, "emission", 0.0f, 0.0f);
        n->mesh = mesh;
    }
    if (f.Has("emitter")) {
        const JsonFields e = f.Field("emitter");
        Node::Emitter em;
        em.slot = OptString(e, "slot", "");
        // Checked here because AddToSlot ignores names it does not know, and a misspelt slot would
        // otherwise just leave the emitter out of the beam colours.
        if (!em.slot.empty()) {
            bool known = false;
            for (const char* s : kSlots) known = known || em.slot == s;
            if (!known) e.Field("slot").Fail("unknown colour slot \"" + em.slot + "\"");
        }
        // A gradient switches the start colour's mode, while a plain colour only sets its value.
        // With both given, the mode stays Gradient.
        if (e.Has("gradient")) {
            em.start.mode = platform::ParticleEmitter::StartColor::Mode::Gradient;
            em.start.gradient = e.Gradient("gradient");
        }
        if (e.Has("color")) em.start.color = e.Color("color");
        // Each field passes its current value as the fallback, so the defaults live only in
        // Node::Emitter: with no "rate" it stays 10.
        em.rate = OptFloatIn(e, "rate", em.rate, 0.0f, static_cast<float>(kMaxParticles));
        em.burst = OptIntIn(e, "burst", em.burst, 0, kMaxParticles);
        em.lifetime = OptFloatIn(e, "lifetime", em.lifetime, 0.0f);
        // The one float here without a range, so a negative speed is accepted.
        em.speed = OptFloat(e, "speed", em.speed);
        em.size = OptFloatIn(e, "size", em.size, 0.0f);
        em.cone = OptFloatIn(e, "cone", em.cone, 0.0f, 360.0f);
        em.duration = OptFloatIn(e, "duration", em.duration, 0.0f);
        em.looping = OptBool(e, "looping", em.looping);
        em.max = OptIntIn(e, "max", em.max, 0, kMaxParticles);
        n->emitter = em;
    }
    if (f.Has("trail")) {
        const JsonFields t = f.Field("trail");
        Node::Trail tr;
        if (t.Has("gradient")) tr.gradient = t.Gradient("gradient");
        tr.width = OptFloatIn(t, "width", tr.width, 0.0f);
        tr.time = OptFloatIn(t, "time", tr.time, 0.0f);
        n->trail = tr;
    }
    if (f.Has("volume")) {
        const JsonFields v = f.Field("volume");
        Node::Volume vol;
        const std::string shape = OptString(v, "shape", "sphere");
        if (shape == "box") {
            vol.shape = platform::TriggerVolume::Shape::Box;
        } else if (shape != "sphere") {
            // Reached only by a name that is neither shape; "sphere" needs no assignment because
            // it is the default.
            v.Field("shape").Fail("expected \"sphere\" or \"box\"");
        }
        vol.radius = OptFloatIn(v, "radius", vol.radius, 0.0f);
        // Vector needs the raw JSON of the volume itself, not of the node, to tell an array from a
        // single number.
        vol.size = Vector(j["volume"], v, "size", vol.size);
        vol.enabled = OptBool(v, "enabled", vol.enabled);
        n->volume = vol;
    }
    if (f.Has("view")) {
        const JsonFields v = f.Field("view");
        Node::View view;
        // Kept below 180 degrees, where the tangent of the half angle used by a perspective
        // projection has no finite value.
        view.fov = OptFloatIn(v, "fov", view.fov, 1.0f, 179.0f);
        view.priority = OptInt(v, "priority", view.priority);
        n->view = view;
    }
    if (f.Has("children")) {
        // The key is known to exist at this point. Indexing a const JSON object with a missing key
        // is undefined, so the Has test must stay in front.
        const nlohmann::json& list = j["children"];
        if (!list.is_array()) f.Field("children").Fail("expected an array");
        // Tested before the loop, so an oversized list is refused without parsing any of its
        // entries.
        if (list.size() > kMaxChildren)
            f.Field("children").Fail("more than " + std::to_string(kMaxChildren) + " entries");
        for (size_t i = 0; i < list.size(); ++i) {
            n->children.push_back(ParseNode(list[i], pointer + "/children/" + std::to_string(i), depth + 1));
        }
    }
    return n;
}

// Files an emitter under its colour slot. An empty slot matches none of the names, so that emitter
// is left out of the colour lists and keeps its own start colour. The set stores plain pointers;
// the emitters belong to their scene objects.
void AddToSlot(BeamParticleSet& set, const std::string& slot, platform::ParticleEmitter* e) {
    if (slot == "LightColor") set.LightColor.push_back(e);
    if (slot == "BaseColor") set.BaseColor.push_back(e);
    if (slot == "DarkColor") set.DarkColor.push_back(e);
    if (slot == "MainGradient") set.MainGradient.push_back(e);
    if (slot == "SubGradient") set.SubGradient.push_back(e);
    if (slot == "AccentGradient") set.AccentGradient.push_back(e);
}

// Entry point for whole descriptors, whose node tree sits under "root". The type and key are
// tested first because the const lookup below requires both, and the error path starts at /root to
// match.
std::shared_ptr<const Node> ParseRoot(const nlohmann::json& descriptor) {
    if (!descriptor.is_object() || !descriptor.contains("root")) {
        throw platform::DataAssetError("/root", "missing");
    }
    return ParseNode(descriptor["root"], "/root");
}

// The descriptor's own name names the instance, so a scene dump shows which skin is on.
std::string NameOf(const nlohmann::json& descriptor) {
    // A missing or non-string name is not an error here: it gives an empty string, and the
    // templates then leave the root node's own name in place.
    auto it = descriptor.find("name");
    return it != descriptor.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// pointer is put in front of the error positions, for a node that sits inside a larger document.
std::shared_ptr<const ContentBuilder::Node> ContentBuilder::Parse(const nlohmann::json& node,
                                                                  const std::string& pointer) {
    return ParseNode(node, pointer);
}

// Creates one object with its components, then its children by recursion, adding to the same parts
// throughout. The caller's parts are appended to, not cleared, so pass a fresh one for each
// separate build. The pointers collected there refer to objects in the scene and are valid only as
// long as those objects exist.
platform::SceneObject& ContentBuilder::Instantiate(const Node& n, platform::SceneObject& parent,
                                                   const Context& ctx, Parts& parts) {
    platform::SceneObject& obj = parent.CreateChild(n.name);
    // Components go on while the object is inactive, so their Awake sees every field set.
    obj.SetActive(false);
    if (!n.tag.empty()) obj.SetTag(n.tag);
    obj.node().localPosition = n.position;
    obj.node().localEulerAngles = n.rotation;
    obj.node().localScale = n.scale;
    if (n.mesh) {
        auto& r = obj.AddComponent<platform::Renderer>();
        r.kind = n.mesh->kind;
        r.variant = n.mesh->variant;
        r.blend = n.mesh->blend;
        // A shared material is used as the library returns it: the node's colour and emission are
        // not applied, since that would change every other mesh using it. Without a material name
        // or a library, the node gets a material of its own that carries both values.
        if (!n.mesh->material.empty() && ctx.materials) {
            r.sharedMaterial = ctx.materials->Get(n.mesh->material, n.mesh->shader);
        } else {
            r.sharedMaterial = platform::MaterialHandle::Create(n.name, n.mesh->shader);
            r.sharedMaterial.SetColor("_BaseColor", n.mesh->color);
            r.sharedMaterial.SetFloat("_Emission", n.mesh->emission);
        }
    }
    if (n.emitter) {
        auto& e = obj.AddComponent<platform::ParticleEmitter>();
        e.startColor = n.emitter->start;
        e.emissionRate = n.emitter->rate;
        e.burstCount = n.emitter->burst;
        e.startLifetime = n.emitter->lifetime;
        e.startSpeed = n.emitter->speed;
        e.startSize = n.emitter->size;
        e.coneAngle = n.emitter->cone;
        e.duration = n.emitter->duration;
        e.looping = n.emitter->looping;
        e.maxParticles = n.emitter->max;
        e.ReserveParticles();  // while the scene is built, not at the effect's first show
        // Every emitter goes into this list, including those without a slot that AddToSlot passes
        // over.
        parts.emitters.push_back(&e);
        AddToSlot(parts.particles, n.emitter->slot, &e);
    }
    if (n.trail) {
        auto& t = obj.AddComponent<platform::TrailView>();
        t.colorGradient = n.trail->gradient;
        t.width = n.trail->width;
        t.time = n.trail->time;
        t.ReservePoints();
        parts.particles.trail.push_back(&t);
    }
    if (n.volume) {
        auto& v = obj.AddComponent<platform::TriggerVolume>();
        v.shape = n.volume->shape;
        v.radius = n.volume->radius;
        v.size = n.volume->size;
        // Switches only this component; the object's own active flag is set separately at the end.
        v.SetEnabled(n.volume->enabled);
    }
    if (n.view) {
        auto& v = obj.AddComponent<platform::RenderView>();
        v.fieldOfView = n.view->fov;
        v.priority = n.view->priority;
    }
    // Several nodes may share a role. They are listed in tree order, a parent ahead of its
    // descendants, because this runs before the recursion.
    if (!n.role.empty()) parts.roles[n.role].push_back(&obj);
    // Children are built while this object is still off, so each one sets its own flag before its
    // parent does, and the root comes last.
    for (const auto& child : n.children) Instantiate(*child, obj, ctx, parts);
    obj.SetActive(n.active);
    return obj;
}

// The temporary pointer from Parse lives until the end of the full expression, which keeps the
// tree alive while Instantiate reads it.
platform::SceneObject& ContentBuilder::Build(const nlohmann::json& node, platform::SceneObject& parent,
                                             const Context& ctx, Parts& parts) {
    return Instantiate(*Parse(node), parent, ctx, parts);
}

// Loads at once, on the calling thread of control, and reports both kinds of failure the same way:
// an asset that did not load and a descriptor that is not a valid controller are each logged with
// the address and give nullptr. Callers must therefore accept a missing controller.
std::shared_ptr<const platform::AnimController> ContentBuilder::LoadController(
    platform::AddressLoader& loader, const std::string& address) {
    const platform::LoadedAsset asset = loader.LoadNow(address);
    if (!asset.ok) {
        platform::Log::Error("Animator controller \"" + address + "\" not loaded (" + asset.error + ")");
        return nullptr;
    }
    std::string error;
    auto controller = platform::AnimController::FromJson(asset.descriptor, &error);
    if (!controller) {
        platform::Log::Error("Animator controller \"" + address + "\" refused: " + error);
        return nullptr;
    }
    return std::make_shared<const platform::AnimController>(std::move(*controller));
}

// Parsing happens here, so bad content throws when the template is made and not when it is used.
// The returned callable holds copies of the shared tree, the name and the context. The context's
// library and loader are plain pointers, so both must outlive the template.
platform::Template ContentBuilder::ModelTemplate(const nlohmann::json& descriptor, Context ctx) {
    auto root = ParseRoot(descriptor);
    const std::string name = NameOf(descriptor);
    return [root, ctx, name](platform::SceneObject& parent) -> platform::SceneObject& {
        Parts parts;
        platform::SceneObject& obj = Instantiate(*root, parent, ctx, parts);
        if (!name.empty()) obj.SetName(name);
        // The root may be marked inactive in the descriptor, so its state is remembered and put
        // back. It is switched off in between so that the poser has its body set before it becomes
        // active.
        const bool wasActive = obj.activeSelf();
        obj.SetActive(false);
        obj.AddComponent<platform::AnimatorHandle>();
        auto& poser = obj.AddComponent<ModelPoser>();
        poser.body = obj.FindChild("Body");
        obj.SetActive(wasActive);
        return obj;
    };
}

// Follows the same pattern as ModelTemplate: the tree and the animator's address are read once, up
// front. The controller itself is loaded inside the callable, on each build, so a bad address
// shows up as a logged error then and does not throw here.
platform::Template ContentBuilder::FxTemplate(const nlohmann::json& descriptor, Context ctx) {
    const JsonFields f(descriptor, "");
    auto root = ParseRoot(descriptor);
    const std::string animator = f.Has("animator") ? f.String("animator") : "";
    const std::string name = NameOf(descriptor);
    return [root, ctx, animator, name](platform::SceneObject& parent) -> platform::SceneObject& {
        Parts parts;
        platform::SceneObject& obj = Instantiate(*root, parent, ctx, parts);
        if (!name.empty()) obj.SetName(name);
        const bool wasActive = obj.activeSelf();
        obj.SetActive(false);
        auto& anim = obj.AddComponent<platform::AnimatorHandle>();
        // A failed load passes nullptr on, and the rest of the effect is still built.
        if (!animator.empty() && ctx.loader) anim.SetController(LoadController(*ctx.loader, animator));
        auto& charge = obj.AddComponent<ChargeBeam>();
        // Indexing the map creates an empty list for a role no node has, so ChargeBeam simply
        // finds nothing to scale for it.
        charge.chargeFx = parts.roles["chargeFx"];
        charge.chargeInFx = parts.roles["chargeInFx"];
        charge.chargeOutFx = parts.roles["chargeOutFx"];
        charge.groundFx = parts.roles["groundFx"];
        // Must be set before the push below, which stores a copy of the particle set; a later
        // change to parts would not reach the ChargeBeam.
        parts.particles.BeamColor = ctx.beamColor;
        charge.BeamFx.push_back(parts.particles);
        obj.SetActive(wasActive);
        return obj;
    };
}
