/*
 * Turns the field's JSON document into a FieldConfig and stops at the first bad value with a
 * DataAssetError that carries the value's JSON pointer. Each step down the document makes a Node
 * that pairs a value with its path, and the typed readers on Node check a value before converting
 * it. Optional keys leave the struct's default in place, while required ones go through At, which
 * fails when the key is missing. Targets are layered: the struct defaults first, then the named
 * kind, then the target's own keys. FromJson checks list sizes before it reads entries by index.
 */
#include "field/FieldConfig.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/assets/DataAssetLoader.h"

namespace {

using Json = nlohmann::json;

// A node and where it is, so every complaint names its field.
struct Node {
    // Only a reference, so the document has to outlive every Node made from it.
    const Json& json;
    std::string pointer;

    [[noreturn]] void Fail(const std::string& what) const {
        throw platform::DataAssetError(pointer.empty() ? "/" : pointer, what);
    }
    // False for anything but an object. A key that is present with the value null still counts, so
    // "scale": null fails as "expected a number" instead of keeping the default.
    bool Has(const char* name) const { return json.is_object() && json.contains(name); }
    Node At(const char* name) const {
        if (!json.is_object()) Fail("expected an object");
        // The absent child has no value to refer to, so a temporary Node borrows the parent's
        // value and adds the child's name to the path. The error then reads "/setEnd/planets" and
        // not just "/setEnd".
        if (!json.contains(name)) Node{json, pointer + "/" + name}.Fail("missing");
        return Node{json.at(name), pointer + "/" + name};
    }
    Node At(size_t i) const { return Node{json.at(i), pointer + "/" + std::to_string(i)}; }
    size_t ArraySize() const {
        if (!json.is_array()) Fail("expected an array");
        // A list this long is no field of ours: every entry is built and moved every frame.
        if (json.size() > kMaxEntries) Fail("more than " + std::to_string(kMaxEntries) + " entries");
        return json.size();
    }
    static constexpr size_t kMaxEntries = 1000;
    // The field is a few hundred units across; a value beyond this is a typo, and beyond the float
    // range it could not even be converted.
    float Float() const {
        if (!json.is_number()) Fail("expected a number");
        const double v = json.get<double>();
        // Written as a negated comparison so that NaN, for which every comparison is false, is
        // refused too.
        if (!(std::fabs(v) <= kMaxMagnitude)) Fail("must be between -1e+06 and 1e+06");
        return static_cast<float>(v);
    }
    float Positive() const {
        const float v = Float();
        // Tested after the narrowing to float: 1e-50 is positive as a double but becomes 0 as a
        // float, and is refused here.
        if (!(v > 0.0f)) Fail("must be above 0");
        return v;
    }
    int Int() const {
        if (!json.is_number_integer()) Fail("expected an integer");
        // Unsigned values are compared in their own type. Read as int64_t, 18446744073709551615
        // would turn into -1 and pass the range check.
        if (json.is_number_unsigned() ? json.get<uint64_t>() > 1000000u
                                      : std::llabs(json.get<int64_t>()) > 1000000) {
            Fail("must be between -1000000 and 1000000");
        }
        return json.get<int>();
    }
    int Count() const {
        const int v = Int();
        if (v < 0) Fail("must be at least 0");
        return v;
    }
    static constexpr double kMaxMagnitude = 1e6;
    bool Bool() const {
        if (!json.is_boolean()) Fail("expected true or false");
        return json.get<bool>();
    }
    std::string String() const {
        if (!json.is_string()) Fail("expected a string");
        return json.get<std::string>();
    }
    platform::Vec3 Vec3() const {
        if (ArraySize() != 3) Fail("expected [x, y, z]");
        // The explicit size_t picks the index overload; a plain 0 could also convert to a null
        // const char* and make the call ambiguous.
        return {At(size_t{0}).Float(), At(size_t{1}).Float(), At(size_t{2}).Float()};
    }
};

// Reads a key through the given Node reader when it is there. Otherwise `out` keeps what it held,
// which is the struct's default or, for a target, the value its kind has set.
template <typename T>
void Optional(const Node& n, const char* name, T& out, T (Node::*read)() const) {
    if (n.Has(name)) out = (n.At(name).*read)();
}

void OptionalMesh(const Node& n, platform::DrawKind& out) {
    if (!n.Has("mesh")) return;
    const Node mesh = n.At("mesh");
    const std::string name = mesh.String();
    const std::optional<platform::DrawKind> kind = platform::DrawKindNamed(name);
    if (!kind) mesh.Fail("unknown mesh \"" + name + "\"");
    out = *kind;
}

// Flags are only ever switched on. A target adds to the flags of its kind and cannot clear one,
// and naming a flag twice changes nothing.
void ApplyFlag(FieldConfig::Target& t, const Node& flag) {
    const std::string name = flag.String();
    if (name == "RandomFlg") {
        t.RandomFlg = true;
    } else if (name == "BossDummyFlg") {
        t.BossDummyFlg = true;
    } else if (name == "BossFlg") {
        t.BossFlg = true;
    } else if (name == "GoldFlg") {
        t.GoldFlg = true;
    } else if (name == "SideObjectFlg") {
        t.SideObjectFlg = true;
    } else if (name == "CreateInOutFlg") {
        t.CreateInOutFlg = true;
    } else if (name == "CreateIn3Flg") {
        t.CreateIn3Flg = true;
    } else {
        flag.Fail("unknown flag \"" + name + "\"");
    }
}

// Fields of a target or of a kind it starts from; later calls override earlier ones.
void ReadTargetFields(const Node& n, FieldConfig::Target& t) {
    Optional(n, "name", t.name, &Node::String);
    OptionalMesh(n, t.mesh);
    Optional(n, "variant", t.variant, &Node::Count);
    Optional(n, "ringed", t.ringed, &Node::Bool);
    Optional(n, "material", t.material, &Node::String);
    Optional(n, "position", t.position, &Node::Vec3);
    Optional(n, "euler", t.euler, &Node::Vec3);
    Optional(n, "scale", t.scale, &Node::Positive);
    Optional(n, "radius", t.radius, &Node::Float);
    Optional(n, "glow", t.glow, &Node::Bool);
    if (n.Has("flags")) {
        const Node flags = n.At("flags");
        for (size_t i = 0; i < flags.ArraySize(); ++i) ApplyFlag(t, flags.At(i));
    }
    // The default of 0.5 passes, and a kind's radius has been through this same check before the
    // target's own keys are read. A failing radius therefore comes from `n` itself, and At finds
    // the key to blame.
    if (!(t.radius > 0.0f)) n.At("radius").Fail("must be above 0");
}

// With a kind of radius 2 and flag GoldFlg, a target that gives radius 3 and flag RandomFlg ends
// with radius 3 and both flags. A "kind" key inside a kind is not followed.
FieldConfig::Target ReadTarget(const Node& n, const Json& kinds) {
    FieldConfig::Target t;
    if (n.Has("kind")) {
        const Node kind = n.At("kind");
        const std::string name = kind.String();
        if (!kinds.is_object() || !kinds.contains(name)) kind.Fail("unknown kind \"" + name + "\"");
        // The path restarts at "/kinds/", so a bad value in a kind is reported where it is written
        // and not at the target that uses it. A kind that no target names is never checked.
        ReadTargetFields(Node{kinds.at(name), "/kinds/" + name}, t);
    }
    ReadTargetFields(n, t);
    return t;
}

std::vector<FieldConfig::Target> ReadTargets(const Node& list, const Json& kinds) {
    std::vector<FieldConfig::Target> out;
    for (size_t i = 0; i < list.ArraySize(); ++i) out.push_back(ReadTarget(list.At(i), kinds));
    return out;
}

FieldConfig::Placement ReadPlacement(const Node& n) {
    FieldConfig::Placement p;
    p.position = n.At("position").Vec3();
    Optional(n, "euler", p.euler, &Node::Vec3);
    return p;
}

}  // namespace

FieldConfig FieldConfig::FromJson(const nlohmann::json& doc) {
    const Node root{doc, ""};
    if (!doc.is_object()) root.Fail("expected an object");
    // Static, because `kinds` is a reference and needs an object that outlives this statement when
    // the document has no "kinds".
    static const Json kNoKinds = Json::object();
    const Json& kinds = root.Has("kinds") ? doc.at("kinds") : kNoKinds;

    FieldConfig c;
    Optional(root, "height", c.height, &Node::Positive);
    Optional(root, "depth", c.depth, &Node::Float);
    Optional(root, "groupCount", c.groupCount, &Node::Int);
    // The default is 3, so another number can only come from the document, and At("groupCount")
    // finds it. The checks of setEnd's slot and of endOfPath rely on their defaults in the same
    // way.
    if (c.groupCount != 3) root.At("groupCount").Fail("the play rotates exactly 3 groups");

    const Node layout = root.At("layout");
    if (layout.ArraySize() != kSlots) layout.Fail("expected " + std::to_string(kSlots) + " slot placements");
    for (size_t i = 0; i < kSlots; ++i) c.layout.push_back(ReadPlacement(layout.At(i)));

    const Node slots = root.At("slots");
    if (slots.ArraySize() != kSlots) slots.Fail("expected " + std::to_string(kSlots) + " slots");
    for (size_t i = 0; i < kSlots; ++i) {
        Slot slot;
        slot.targets = ReadTargets(slots.At(i).At("targets"), kinds);
        c.slots.push_back(std::move(slot));
    }

    const Node setEnd = root.At("setEnd");
    Optional(setEnd, "slot", c.setEndSlot, &Node::Int);
    if (c.setEndSlot < 0 || c.setEndSlot >= kSlots) setEnd.At("slot").Fail("not a slot number");
    c.planets = ReadTargets(setEnd.At("planets"), kinds);
    // The rotation picks entry (n - 1) mod 16 for the n-th planet set; a shorter list would leave
    // planet sets without an end.
    if (c.planets.size() < kPlanetRotation) {
        setEnd.At("planets").Fail("needs " + std::to_string(kPlanetRotation) + " boss planets");
    }
    for (size_t i = 0; i < c.planets.size(); ++i) {
        // PlanetStatus calls NextSet on a break only when BossFlg is set. The flag may come from
        // the planet's kind, as the check runs on the merged target.
        if (!c.planets[i].BossFlg) setEnd.At("planets").At(i).Fail("a boss planet needs BossFlg");
    }
    c.marker = ReadTarget(setEnd.At("marker"), kinds);
    // BossDummyFlg is what makes PlanetStatus end the set when the beam enters, without any
    // damage.
    if (!c.marker.BossDummyFlg) setEnd.At("marker").Fail("the set-end marker needs BossDummyFlg");
    c.endMeteorites = ReadTargets(setEnd.At("meteorites"), kinds);

    const Node back = root.At("backPlanets");
    if (back.ArraySize() != kBackPlanets)
        back.Fail("expected " + std::to_string(kBackPlanets) + " background planets");
    for (size_t i = 0; i < kBackPlanets; ++i) {
        const Node n = back.At(i);
        Decoration d;
        OptionalMesh(n, d.mesh);
        Optional(n, "variant", d.variant, &Node::Count);
        Optional(n, "material", d.material, &Node::String);
        d.position = n.At("position").Vec3();
        Optional(n, "scale", d.scale, &Node::Positive);
        c.backPlanets.push_back(d);
    }

    // The "caves" key is required, but its list may be empty.
    const Node caves = root.At("caves");
    for (size_t i = 0; i < caves.ArraySize(); ++i) {
        const Node n = caves.At(i);
        Cave cave;
        cave.placement = ReadPlacement(n);
        cave.targets = ReadTargets(n.At("targets"), kinds);
        c.caves.push_back(std::move(cave));
    }

    const Node track = root.At("track");
    c.trackStart = track.At("start").Vec3();
    Optional(track, "endOfPath", c.endOfPath, &Node::String);
    if (c.endOfPath != "Stop" && c.endOfPath != "Loop" && c.endOfPath != "Reverse") {
        track.At("endOfPath").Fail("expected Stop, Loop or Reverse");
    }
    return c;
}

std::shared_ptr<const FieldConfig> FieldConfig::Load(platform::DataAssetLoader& loader,
                                                     const std::string& path) {
    return loader.Load<FieldConfig>(path, [](const nlohmann::json& doc) { return FromJson(doc); });
}
