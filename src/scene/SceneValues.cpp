/*
 * Turns three scene documents into typed value structs, stopping at the first field that is
 * missing, of the wrong kind or out of range. Each loader hands DataAssetLoader a parsing
 * callback, which fills a fresh struct through JsonFields and returns it by value. Interface
 * values are driven by a rule table and stored under the same JSON pointer they are later asked
 * for, while rewards and presentation go field by field into named members. The readers count on
 * Fail not returning: the lines after a check use the value as good.
 */
#include "scene/SceneValues.h"

#include <stdexcept>

#include "data/JsonFields.h"
#include "platform/assets/DataAssetLoader.h"

namespace scene {

namespace {

using platform::Rgba;
using platform::Vec2;
using platform::Vec3;

// The field at a JSON pointer of plain member names ("/layout/topUI/title"), read through the
// typed fields so every step of the way is named when something is missing.
JsonFields At(const JsonFields& node, const std::string& pointer) {
    // The recursion ends here: an empty remainder means the last named field has been reached.
    if (pointer.empty()) return node;
    // The search starts at 1 to skip the leading slash. For "/layout/topUI/title" next is 7, so
    // the name is "layout" and "/topUI/title" goes to the next call; at "/title" no slash is
    // found, the name is "title" and the remainder is empty.
    const size_t next = pointer.find('/', 1);
    const std::string name = pointer.substr(1, next == std::string::npos ? std::string::npos : next - 1);
    return At(node.Field(name.c_str()), next == std::string::npos ? std::string() : pointer.substr(next));
}

Vec2 ReadPoint(const JsonFields& f) {
    // A third coordinate is allowed (and ignored): the interface is flat.
    const size_t n = f.Size();
    // The size is settled first, so that At(0) and At(1) below have elements to read.
    if (n < 2 || n > 3) f.Fail("expected a point [x, y]");
    return {f.At(0).AsFloat(), f.At(1).AsFloat()};
}

Vec3 ReadVector(const JsonFields& f) {
    // Stricter than ReadPoint: exactly three numbers, since every coordinate is used. No range is
    // set on them.
    if (f.Size() != 3) f.Fail("expected [x, y, z]");
    return {f.At(0).AsFloat(), f.At(1).AsFloat(), f.At(2).AsFloat()};
}

// How each interface value is read: its kind and, for numbers, the range the game can live with.
enum class Kind { Int, Float, Point, Color };
// One row of the table below. A row that leaves out min and above accepts 0 and up; Point and
// Color rows use neither.
struct Rule {
    // Serves twice: as the path into the document and as the key in InterfaceValues::values, so
    // the game must ask with exactly this spelling.
    const char* pointer;
    Kind kind;
    double min = 0;      // Int, Float
    bool above = false;  // the value must be strictly above min (durations the play waits for)
};

// clang-format off
const Rule kInterfaceRules[] = {
    {"/audio/shotChannels", Kind::Int, 1},
    {"/audio/loopChannels", Kind::Int, 1},
    {"/circleGauge/mainSweepSeconds", Kind::Float, 0, true},
    {"/circleGauge/tutorialSweepSeconds", Kind::Float, 0, true},
    {"/highScoreWindow/alphaPower", Kind::Float, 0},
    {"/actionButton/enableColor", Kind::Color},
    {"/actionButton/disableColor", Kind::Color},
    {"/popUp/offset", Kind::Point},
    {"/popUp/lifetime", Kind::Float, 0, true},
    {"/popUp/riseDistance", Kind::Float, 0},
    {"/layout/topUI/title", Kind::Point},
    {"/layout/topUI/skin", Kind::Point},
    {"/layout/lowerPanel/default", Kind::Point},
    {"/layout/lowerPanel/down", Kind::Point},
    {"/layout/levelBarHalfWidth", Kind::Float, 0, true},
    {"/layout/markerHeight", Kind::Float, 0, true},
    {"/layout/powerGauge", Kind::Point},
    {"/layout/circleGauge", Kind::Point},
    {"/layout/actionButton", Kind::Point},
    {"/layout/perfectText", Kind::Point},
    {"/colors/panel", Kind::Color},
    {"/colors/bar", Kind::Color},
    {"/colors/barFill", Kind::Color},
    {"/colors/coin", Kind::Color},
    {"/colors/currentMarker", Kind::Color},
    {"/colors/highMarker", Kind::Color},
    {"/colors/power", Kind::Color},
    {"/colors/circle", Kind::Color},
    {"/colors/perfect", Kind::Color},
    {"/colors/action", Kind::Color},
    {"/colors/stamina", Kind::Color},
};
// clang-format on

float ReadFloat(const JsonFields& f, const Rule& rule) {
    // Interface values stay well inside the canvas; a huge one is a typo, not a layout.
    constexpr float kMax = 1e6f;
    // The strict form takes only a lower bound, so a duration of 0 is refused but nothing limits
    // it upwards; the other form accepts min itself and checks both ends.
    const float v = rule.above ? f.AsFloatAbove(static_cast<float>(rule.min))
                               : f.AsFloatIn(static_cast<float>(rule.min), kMax);
    // Needed for the strict rules, whose upper end has not been checked yet: a lifetime of 2000000
    // is caught here.
    if (v > kMax) f.Fail("must be at most 1e+06");
    return v;
}

// Must run before items() is used: nlohmann's items() also walks arrays and single values, giving
// them indices or an empty text as keys. The result refers to the argument, so callers passing a
// temporary have to copy it, as the loader below does.
const JsonFields& Object(const JsonFields& f) {
    if (!f.json().is_object()) f.Fail("expected an object");
    return f;
}

// Reads a required descriptor tree. The field's own pointer goes along with its JSON, so the
// parser knows where in the document the tree sits.
PresentationValues::Tree ReadTree(const JsonFields& parent, const char* name) {
    const JsonFields f = parent.Field(name);
    return ContentBuilder::Parse(f.json(), f.pointer());
}

}  // namespace

// Finds the value by pointer and demands the exact type it was stored as. Nothing is converted:
// Float("/audio/shotChannels") throws, because that rule stores an int.
template <typename T>
T InterfaceValues::Get(const char* pointer) const {
    auto it = values.find(pointer);
    if (it == values.end() || !std::holds_alternative<T>(it->second)) {
        throw std::logic_error(std::string("interface value ") + pointer + " is not read from the file");
    }
    return std::get<T>(it->second);
}
// The template's body is in this source file while the header's inline accessors call it from
// elsewhere, so each type has to be instantiated here. A new alternative in InterfaceValues::Value
// needs its own line, or its accessor will not link.
template int InterfaceValues::Get<int>(const char*) const;
template float InterfaceValues::Get<float>(const char*) const;
template Vec2 InterfaceValues::Get<Vec2>(const char*) const;
template Rgba InterfaceValues::Get<Rgba>(const char*) const;

// Walks the rule table rather than the document, so every rule must find its field and the
// finished map holds one entry per rule. A new interface value needs a row in the table before the
// game can ask for it.
std::shared_ptr<const InterfaceValues> LoadInterfaceValues(platform::DataAssetLoader& assets,
                                                           const std::string& path) {
    return assets.Load<InterfaceValues>(path, [](const nlohmann::json& doc) {
        const JsonFields root(doc, "");
        InterfaceValues v;
        for (const Rule& rule : kInterfaceRules) {
            const JsonFields f = At(root, rule.pointer);
            switch (rule.kind) {
                case Kind::Int:
                    // The upper end of 64 is shared by all Int rules; with a min of 1 the channel
                    // counts may run from 1 to 64. The assigned type also decides which accessor
                    // will find the value later.
                    v.values[rule.pointer] = f.AsIntIn(static_cast<int>(rule.min), 64);
                    break;
                case Kind::Float:
                    v.values[rule.pointer] = ReadFloat(f, rule);
                    break;
                case Kind::Point:
                    v.values[rule.pointer] = ReadPoint(f);
                    break;
                case Kind::Color:
                    v.values[rule.pointer] = f.AsColor();
                    break;
            }
        }
        return v;
    });
}

namespace {

// Reads a list whose length is part of the type. A shorter or longer list is refused rather than
// padded or cut, so a coinRandomPercent of two numbers fails instead of leaving a zero prize.
template <typename T, size_t N, typename Read>
std::array<T, N> Fixed(const JsonFields& f, Read read) {
    if (f.Size() != N) f.Fail("expected " + std::to_string(N) + " numbers");
    std::array<T, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = read(f.At(i));
    return out;
}

// A window's stage view: where on the canvas, and a size that shows something.
void ReadStageView(const JsonFields& f, Vec2& center, Vec2& size) {
    // Bounds both the centre, on either side of zero, and the size.
    constexpr float kCanvas = 1e4f;
    const JsonFields c = f.Field("center");
    const JsonFields s = f.Field("size");
    if (c.Size() != 2) c.Fail("expected a point [x, y]");
    if (s.Size() != 2) s.Fail("expected a size [width, height]");
    center = {c.At(0).AsFloatIn(-kCanvas, kCanvas), c.At(1).AsFloatIn(-kCanvas, kCanvas)};
    // Width and height start at 1, so a view can never be empty or inverted.
    size = {s.At(0).AsFloatIn(1, kCanvas), s.At(1).AsFloatIn(1, kCanvas)};
}

}  // namespace

// Reads the lucky box first, then the chest room. The struct's defaults do not stand in for
// missing fields, since every field is read without asking whether it is there.
std::shared_ptr<const RewardValues> LoadRewardValues(platform::DataAssetLoader& assets,
                                                     const std::string& path) {
    return assets.Load<RewardValues>(path, [](const nlohmann::json& doc) {
        const JsonFields root(doc, "");
        RewardValues v;
        // Multipliers and shares of a prize: zero pays nothing, and far above a few hundred percent
        // a typo would hand out the economy.
        auto percent = [](const JsonFields& f) { return f.AsFloatIn(0, 1000); };
        const JsonFields box = root.Field("luckyBox");
        v.luckyBoxSpawnCount = box.IntIn("spawnCount", 1, 1000);
        v.coinRandomPercent = Fixed<float, 3>(box.Field("coinRandomPercent"), percent);
        v.luckyBoxSkinPercent = box.IntIn("skinPercent", 0, 100);
        // The box's view is a section of its own at the root, whereas the chest room's view sits
        // inside "chestRoom".
        ReadStageView(root.Field("luckyBoxStageView"), v.luckyBoxStageCenter, v.luckyBoxStageSize);

        const JsonFields room = root.Field("chestRoom");
        v.chestCoinPercent = Fixed<float, 8>(room.Field("coinPercent"), percent);
        // Whole numbers from 1 to 1000, so none of the three limits can be zero.
        v.keySpawnLimit = Fixed<int, 3>(room.Field("keySpawnLimit"),
                                        [](const JsonFields& f) { return f.AsIntIn(1, 1000); });
        v.chestSkinPercent = room.IntIn("skinPercent", 0, 100);
        // The chests open one after the other this far apart; the room must not stall.
        v.inDelayTime = room.FloatIn("inDelayTime", 0, 10);
        ReadStageView(room.Field("stageView"), v.chestStageCenter, v.chestStageSize);
        return v;
    });
}

// Reads the whole presentation in one pass. Materials, shaders and parameter sets are kept as
// plain strings that nothing here opens, while descriptor trees are parsed on the spot, so a bad
// tree stops the load.
std::shared_ptr<const PresentationValues> LoadPresentationValues(platform::DataAssetLoader& assets,
                                                                 const std::string& path) {
    return assets.Load<PresentationValues>(path, [](const nlohmann::json& doc) {
        const JsonFields root(doc, "");
        PresentationValues v;

        const JsonFields paths = root.Field("assets");
        v.beamColor = paths.String("beamColor");
        v.spaceColor = paths.String("spaceColor");
        v.playerAnimator = paths.String("playerAnimator");

        const JsonFields beam = root.Field("beam");
        v.moveLimitX = beam.FloatIn("moveLimitX", 0);
        v.moveLimitY = beam.FloatIn("moveLimitY", 0);
        v.beamRoot = ReadTree(beam, "root");

        v.cameras = root.List<PresentationValues::Camera>("cameras", [](const JsonFields& c) {
            PresentationValues::Camera cam;
            cam.name = c.String("name");
            // Among a camera's fields only "follow" and "shake" may be left out; without "follow"
            // the camera keeps the default of false.
            if (c.Has("follow")) cam.follow = c.Bool("follow");
            cam.position = ReadVector(c.Field("position"));
            cam.rotation = ReadVector(c.Field("rotation"));
            // A perspective view collapses at 0 and at 180 degrees, so the range stops short of
            // both.
            cam.fov = c.FloatIn("fov", 1, 179);
            cam.blend = c.FloatIn("blend", 0);
            // The section's presence is the switch: once it is there, amplitude and frequency are
            // both required. Without it shakes stays false and both numbers stay 0.
            if (c.Has("shake")) {
                const JsonFields s = c.Field("shake");
                cam.shakes = true;
                cam.shakeAmplitude = s.FloatIn("amplitude", 0);
                cam.shakeFrequency = s.FloatAbove("frequency", 0);
            }
            return cam;
        });
        // Amplitude and duration may be 0, but frequency must be above it. The direction is kept
        // at the length written, not normalized.
        v.shakes = root.List<PresentationValues::Shake>("shakes", [](const JsonFields& s) {
            PresentationValues::Shake shake;
            shake.name = s.String("name");
            shake.amplitude = s.FloatIn("amplitude", 0);
            shake.duration = s.FloatIn("duration", 0);
            shake.frequency = s.FloatAbove("frequency", 0);
            shake.direction = ReadVector(s.Field("direction"));
            return shake;
        });

        // Both break effects share this shape. Holding root by reference is fine because the
        // lambda is used only inside this callback, while root is alive.
        auto pool = [&root](const char* name) {
            const JsonFields f = root.Field(name);
            PresentationValues::EffectPool p;
            p.time = f.FloatAbove("time", 0);
            p.node = ReadTree(f, "node");
            return p;
        };
        v.breakFx = pool("breakFx");
        v.breakPlanetFx = pool("breakPlanetFx");

        const JsonFields stages = root.Field("stages");
        v.luckyBoxStage = ReadTree(stages, "LuckyBox");
        v.chestRoomStage = ReadTree(stages, "ChestRoom");

        v.backgrounds = root.List<PresentationValues::Background>("backgrounds", [](const JsonFields& b) {
            PresentationValues::Background bg;
            bg.skyboxColor = b.Color("skyboxColor");
            bg.node = ReadTree(b, "node");
            return bg;
        });
        // The count is checked after the list is built, and the field is fetched again so that the
        // failure points at the list itself.
        if (v.backgrounds.size() != 4) root.Field("backgrounds").Fail("expected 4 backgrounds");

        // Theme numbers index the background colours, ten of them.
        v.colorOrder = root.List<int>("colorOrder", [](const JsonFields& f) { return f.AsIntIn(0, 9); });
        // Ten entries from 0 to 9 are required, but a number may appear more than once.
        if (v.colorOrder.size() != 10) root.Field("colorOrder").Fail("expected 10 theme numbers");

        const JsonFields sky = root.Field("sky");
        v.skyMaterial = sky.String("material");
        v.skyShader = sky.String("shader");
        const JsonFields colors = Object(sky.Field("colors"));
        // The names are not fixed here: whatever keys the object has are taken. nlohmann::json
        // keeps object members sorted by key, so the pairs come out in that order, not in the
        // order written.
        for (const auto& item : colors.json().items()) {
            // Going back through Field, instead of using the item's value directly, keeps the key
            // in the path that a failure reports.
            v.skyColors.emplace_back(item.key(), colors.Field(item.key().c_str()).AsColor());
        }
        const JsonFields floats = Object(sky.Field("floats"));
        for (const auto& item : floats.json().items()) {
            // Unlike the interface numbers, every sky float has to lie between 0 and 1, ends
            // included.
            v.skyFloats.emplace_back(item.key(), floats.Field(item.key().c_str()).AsFloatIn(0, 1));
        }

        const JsonFields surfaces = root.Field("surfaces");
        v.meteoriteMaterial = surfaces.String("meteorite");
        v.caveMaterial = surfaces.String("cave");
        v.caveAdditionalMaterial = surfaces.String("caveAdditional");

        const JsonFields player = root.Field("player");
        v.playerPosition = ReadVector(player.Field("position"));
        return v;
    });
}

}  // namespace scene
