/*
 * Turns a recorded run into JSON lines and reads such lines back into a Replay. Each writer
 * returns complete lines ending in a newline, so a recorder can append them as the run goes, while
 * ToText joins the same pieces for a whole Replay. Parse takes a header, then save keys, then
 * events and hashes in frame order, then one end line. Its helpers throw Bad on a missing or unfit
 * value, and Parse turns that into a failed result with the line number. Writers and reader share
 * the name tables and field names, so a change on one side needs the same change on the other.
 */
#include "devtools/Replay.h"

#include <cmath>
#include <fstream>
#include <istream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "devtools/ReplayClock.h"

namespace {

using json = nlohmann::ordered_json;
using Fed = platform::Input::Fed;
using Key = platform::Input::Key;

// The header stores the format version under this key, so the first line shows both that the text
// is a replay and which version it has.
constexpr const char* kMagic = "starvane-replay";
// No play comes near these; a larger number is damage, not a long play.
constexpr int64_t kMaxFrame = 100000000;
// Touch coordinates may lie this far either side of zero, the limit included.
constexpr float kMaxPosition = 1.0e6f;
constexpr int kMaxFinger = 1000;

// In the order of Input::Fed::Kind.
constexpr std::array<std::string_view, 7> kTouchNames = {"down",   "move", "up",   "up-here",
                                                         "cancel", "key",  "clear"};

// One row serves both directions: KeyName when writing, KeyFromName when reading. The name is what
// recordings contain, so renaming a row makes Parse refuse older recordings that use it, and a new
// key needs a row before it can be recorded.
struct Named {
    Key key;
    std::string_view name;
};

// clang-format off
constexpr Named kKeyNames[] = {
    {Key::A, "A"}, {Key::B, "B"}, {Key::C, "C"}, {Key::D, "D"}, {Key::E, "E"}, {Key::F, "F"}, {Key::G, "G"}, {Key::H, "H"}, {Key::I, "I"}, {Key::J, "J"}, {Key::K, "K"}, {Key::L, "L"}, {Key::M, "M"}, {Key::N, "N"}, {Key::O, "O"}, {Key::P, "P"}, {Key::Q, "Q"}, {Key::R, "R"}, {Key::S, "S"}, {Key::T, "T"}, {Key::U, "U"}, {Key::V, "V"}, {Key::W, "W"}, {Key::X, "X"}, {Key::Y, "Y"}, {Key::Z, "Z"},
    {Key::Num0, "0"}, {Key::Num1, "1"}, {Key::Num2, "2"}, {Key::Num3, "3"}, {Key::Num4, "4"}, {Key::Num5, "5"}, {Key::Num6, "6"}, {Key::Num7, "7"}, {Key::Num8, "8"}, {Key::Num9, "9"},
    {Key::F1, "F1"}, {Key::F2, "F2"}, {Key::F3, "F3"}, {Key::F4, "F4"}, {Key::F5, "F5"}, {Key::F6, "F6"}, {Key::F7, "F7"}, {Key::F8, "F8"}, {Key::F9, "F9"}, {Key::F10, "F10"}, {Key::F11, "F11"}, {Key::F12, "F12"},
    {Key::Space, "Space"}, {Key::Escape, "Escape"}, {Key::Enter, "Enter"}, {Key::Backspace, "Backspace"}, {Key::Tab, "Tab"}, {Key::Left, "Left"}, {Key::Right, "Right"}, {Key::Up, "Up"}, {Key::Down, "Down"},
};
// clang-format on

json HashJson(const StateHash& hash) {
    // The ordered JSON type keeps insertion order, so the parts are written in the order of
    // StateHash::Part. ReadHash looks them up by name and does not depend on that order.
    json h = json::object();
    for (size_t i = 0; i < StateHash::kParts; ++i) {
        h[std::string(StateHash::PartName(static_cast<StateHash::Part>(i)))] = StateHash::Hex(hash.parts[i]);
    }
    return h;
}

// Thrown while reading one line; Parse turns it into the one error line.
struct Bad {
    // Holds the complaint alone; Parse puts the line number in front.
    std::string what;
};

// The returned reference points into `line`, so it must not outlive it. A field that is present
// but null passes here and is left to the caller's type check.
const json& Need(const json& line, const char* name) {
    auto it = line.find(name);
    if (it == line.end()) throw Bad{std::string("no \"") + name + "\""};
    return *it;
}

// Reads a whole number with both limits included. A value written with a fraction, such as 5.0, is
// refused. The unsigned test has to come first, because the library's integer test is also true
// for unsigned values.
int64_t Integer(const json& line, const char* name, int64_t lo, int64_t hi) {
    const json& v = Need(line, name);
    int64_t out = 0;
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        // Refused before the cast: 9223372036854775808 is one more than an int64_t holds and would
        // turn negative.
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            throw Bad{std::string("\"") + name + "\" out of range"};
        out = static_cast<int64_t>(u);
    } else if (v.is_number_integer()) {
        out = v.get<int64_t>();
    } else {
        throw Bad{std::string("\"") + name + "\" is not a whole number"};
    }
    if (out < lo || out > hi) throw Bad{std::string("\"") + name + "\" out of range: " + std::to_string(out)};
    return out;
}

// Checks the limits in double, before narrowing to float. Whole numbers are accepted too, so a
// frame time may be written as 1.
float Real(const json& line, const char* name, float lo, float hi) {
    const json& v = Need(line, name);
    if (!v.is_number()) throw Bad{std::string("\"") + name + "\" is not a number"};
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) throw Bad{std::string("\"") + name + "\" out of range"};
    return static_cast<float>(d);
}

std::string Text(const json& line, const char* name) {
    const json& v = Need(line, name);
    if (!v.is_string()) throw Bad{std::string("\"") + name + "\" is not text"};
    return v.get<std::string>();
}

// Each part known to StateHash must be there with a readable value, so a comparison later never
// uses a part left at its default. Names it does not know are ignored.
StateHash ReadHash(const json& line) {
    const json& h = Need(line, "hash");
    if (!h.is_object()) throw Bad{"\"hash\" is not an object"};
    StateHash out;
    for (size_t i = 0; i < StateHash::kParts; ++i) {
        const std::string name(StateHash::PartName(static_cast<StateHash::Part>(i)));
        auto it = h.find(name);
        if (it == h.end() || !it->is_string()) throw Bad{"hash has no \"" + name + "\""};
        const auto value = StateHash::FromHex(it->get<std::string>());
        if (!value) throw Bad{"hash \"" + name + "\" is not 16 hex digits"};
        out.parts[i] = *value;
    }
    return out;
}

}  // namespace

// The view points at a string literal in the table, so it stays valid for the whole run.
std::string_view Replay::KeyName(Key key) {
    for (const Named& n : kKeyNames) {
        if (n.key == key) return n.name;
    }
    return {};
}

// The match is exact, including upper and lower case: "space" does not find Space.
std::optional<Key> Replay::KeyFromName(std::string_view name) {
    for (const Named& n : kKeyNames) {
        if (n.name == name) return n.key;
    }
    return std::nullopt;
}

// Writes the opening of a recording: the header, then one line for each save key in the map's
// sorted order, so equal saves give equal text. Parse needs the header first and the save keys
// before any event or hash.
std::string Replay::HeaderLines(uint64_t seed, int64_t clockMs, bool devTools,
                                const std::map<std::string, platform::PrefStore::Value>& save) {
    std::string out =
        json{{kMagic, kVersion}, {"seed", seed}, {"clock", clockMs}, {"dev", devTools}}.dump() + "\n";
    for (const auto& [key, value] : save) {
        json line{{"t", "save"}, {"key", key}};
        // The field name carries the type: "int" for a number and "str" for text. Parse chooses by
        // it, so the number 5 and the text "5" come back as different values.
        if (const int* i = std::get_if<int>(&value))
            line["int"] = *i;
        else
            line["str"] = std::get<std::string>(value);
        out += line.dump() + "\n";
    }
    return out;
}

std::string Replay::EventLine(const Event& event) {
    // "t" is set empty here only to hold the first place in the line; each branch below fills in
    // the real type.
    json line{{"t", ""}, {"f", event.frame}};
    std::visit(
        [&line](const auto& w) {
            using T = std::decay_t<decltype(w)>;
            if constexpr (std::is_same_v<T, FrameTime>) {
                line["t"] = "dt";
                // The float is widened to double and written with enough digits to get the same
                // float back: 0.1f becomes 0.10000000149011612. A replay therefore adds up exactly
                // the same frame times.
                line["s"] = w.seconds;
            } else if constexpr (std::is_same_v<T, Fed>) {
                // The enum value is the index into kTouchNames, and Parse casts the index back, so
                // the table and the enum must change together.
                line["t"] = std::string(kTouchNames[static_cast<size_t>(w.kind)]);
                if (w.kind == Fed::Kind::Key) {
                    line["key"] = std::string(KeyName(w.key));
                } else if (w.kind != Fed::Kind::Clear) {
                    line["id"] = w.fingerId;
                    // Only these three kinds store a position. "up-here" and "cancel" store just
                    // the finger, and Parse asks for the same fields.
                    if (w.kind == Fed::Kind::Begin || w.kind == Fed::Kind::Move || w.kind == Fed::Kind::End) {
                        line["x"] = w.position.x;
                        line["y"] = w.position.y;
                    }
                }
            } else if constexpr (std::is_same_v<T, Pause>) {
                line["t"] = "pause";
                line["on"] = w.paused;
            } else if constexpr (std::is_same_v<T, Ad>) {
                line["t"] = w.kind == Ad::Kind::CancelVideo ? "ad-cancel" : "ad-close";
            } else {
                line["t"] = "dev";
                line["button"] = std::string(DebugManager::ButtonName(w.button));
                // Parse asks the same TakesStatus, so a status is written exactly when it will be
                // read. For other buttons it comes back as 0.
                if (DebugManager::TakesStatus(w.button)) line["status"] = w.status;
            }
        },
        event.what);
    return line.dump() + "\n";
}

std::string Replay::MarkLine(const Mark& mark) {
    return json{{"t", "hash"}, {"f", mark.frame}, {"hash", HashJson(mark.hash)}}.dump() + "\n";
}

// The end line also shows that the recording was finished, since Parse refuses a text without one.
std::string Replay::EndLine(int frame, const StateHash& hash) {
    return json{{"t", "end"}, {"f", frame}, {"hash", HashJson(hash)}}.dump() + "\n";
}

std::string Replay::ToText() const {
    std::string out = HeaderLines(seed, clockMs, devTools, save);
    // Events and marks interleave by frame as a recording writes them: a frame's events come
    // before the hash taken after that frame ran.
    size_t m = 0;
    // An event's frame counts the frames already run, so a hash with the same number belongs
    // before it. With events at 59 and 60 and a hash at 60, the order is event 59, hash 60, event
    // 60.
    for (const Event& e : events) {
        while (m < marks.size() && marks[m].frame <= e.frame) out += MarkLine(marks[m++]);
        out += EventLine(e);
    }
    while (m < marks.size()) out += MarkLine(marks[m++]);
    return out + EndLine(endFrame, endHash);
}

// Goes line by line and keeps the order rules as it reads: nothing after the end, no save key
// after an event or hash, no frame going backwards. The checks that need the whole text come after
// the loop. A Replay is returned only if all of them pass.
std::optional<Replay> Replay::Parse(std::istream& in, std::string& error) {
    Replay r;
    std::string text;
    int lineNo = 0;
    bool ended = false;
    // Shared by events, hashes and the end line, so the order holds across the three kinds.
    int lastFrame = 0;
    try {
        while (std::getline(in, text)) {
            ++lineNo;
            if (ended) throw Bad{"text after the end line"};
            // The newline that closes the last line does not produce an empty line here, so a
            // normal recording passes.
            if (text.empty()) throw Bad{"empty line"};
            json line;
            try {
                line = json::parse(text);
            } catch (const json::exception&) {
                // A recording stopped mid-write leaves its last line without an end.
                if (in.eof() && lineNo > 1) throw Bad{"cut short in the middle of a line"};
                throw Bad{lineNo == 1 ? "not a replay (not JSON lines)" : "not a JSON object"};
            }
            if (!line.is_object()) throw Bad{"not a JSON object"};
            if (lineNo == 1) {
                if (!line.contains(kMagic)) throw Bad{"not a replay (no \"starvane-replay\" version)"};
                r.version = static_cast<int>(Integer(line, kMagic, 0, std::numeric_limits<int>::max()));
                if (r.version != kVersion) {
                    throw Bad{"replay format version " + std::to_string(r.version) +
                              "; this game reads version " + std::to_string(kVersion)};
                }
                // The seed may use all 64 bits, and Integer stops at the int64_t maximum, so it is
                // checked by hand. 18446744073709551615 is a valid seed.
                const json& seed = Need(line, "seed");
                if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<int64_t>() >= 0)) {
                    throw Bad{"\"seed\" is not a whole number of 0 or more"};
                }
                r.seed = seed.get<uint64_t>();
                r.clockMs = Integer(line, "clock", 0, ReplayClock::kMaxStartMs);
                const json& dev = Need(line, "dev");
                if (!dev.is_boolean()) throw Bad{"\"dev\" is not true or false"};
                r.devTools = dev.get<bool>();
                continue;
            }
            const std::string type = Text(line, "t");
            if (type == "save") {
                // The save is part of how the run starts, so it has to be complete before anything
                // happens in it.
                if (!r.events.empty() || !r.marks.empty()) throw Bad{"a save key after the first event"};
                const std::string key = Text(line, "key");
                if (key.empty()) throw Bad{"an empty save key"};
                // If a line has both fields, "int" wins. If a key is repeated, its later line
                // replaces the earlier one.
                if (line.contains("int")) {
                    r.save[key] = static_cast<int>(Integer(line, "int", std::numeric_limits<int32_t>::min(),
                                                           std::numeric_limits<int32_t>::max()));
                } else {
                    r.save[key] = Text(line, "str");
                }
                continue;
            }
            const int frame = static_cast<int>(Integer(line, "f", 0, kMaxFrame));
            // Equal frames are fine, as several events can arrive before one frame. Going
            // backwards is not, because ReplayDriver walks the lists forwards only.
            if (frame < lastFrame)
                throw Bad{"frame " + std::to_string(frame) + " comes after frame " +
                          std::to_string(lastFrame)};
            lastFrame = frame;
            if (type == "hash") {
                // Hashes belong to frames 60, 120, 180 and so on. Frame 0 is a multiple too but is
                // refused, as no frame has run by then.
                if (frame == 0 || frame % kHashEvery != 0)
                    throw Bad{"a hash at frame " + std::to_string(frame)};
                if (!r.marks.empty() && r.marks.back().frame >= frame) throw Bad{"two hashes for one frame"};
                r.marks.push_back({frame, ReadHash(line)});
                continue;
            }
            if (type == "end") {
                r.endFrame = frame;
                r.endHash = ReadHash(line);
                ended = true;
                continue;
            }
            Event e;
            e.frame = frame;
            if (type == "dt") {
                e.what = FrameTime{Real(line, "s", 0.0f, 10.0f)};
                // Tested on the stored float: a tiny positive number such as 1e-60 passes Real's
                // limits and becomes 0 when narrowed.
                if (!(std::get<FrameTime>(e.what).seconds > 0.0f)) throw Bad{"a frame time of 0"};
            } else if (type == "pause") {
                const json& on = Need(line, "on");
                if (!on.is_boolean()) throw Bad{"\"on\" is not true or false"};
                e.what = Pause{on.get<bool>()};
            } else if (type == "ad-cancel" || type == "ad-close") {
                e.what = Ad{type == "ad-cancel" ? Ad::Kind::CancelVideo : Ad::Kind::CloseInterstitial};
            } else if (type == "dev") {
                // The header decides this, so the "dev" flag must be read before any event.
                if (!r.devTools)
                    throw Bad{"a developer button in a replay recorded without the developer tools"};
                const auto button = DebugManager::ButtonFromName(Text(line, "button"));
                if (!button) throw Bad{"unknown developer button"};
                Dev d{*button, 0};
                if (DebugManager::TakesStatus(*button))
                    d.status = static_cast<int>(Integer(line, "status", 0, 3));
                e.what = d;
            } else {
                // What no branch above took is looked up as a touch or key name, so an unknown
                // type is also reported from here.
                size_t kind = 0;
                while (kind < kTouchNames.size() && kTouchNames[kind] != type) ++kind;
                if (kind == kTouchNames.size()) throw Bad{"unknown line type \"" + type + "\""};
                Fed fed;
                fed.kind = static_cast<Fed::Kind>(kind);
                // Fed has a frame of its own, kept equal to the event's.
                fed.frame = frame;
                if (fed.kind == Fed::Kind::Key) {
                    const auto key = KeyFromName(Text(line, "key"));
                    if (!key) throw Bad{"unknown key"};
                    fed.key = *key;
                } else if (fed.kind != Fed::Kind::Clear) {
                    fed.fingerId = static_cast<int>(Integer(line, "id", 0, kMaxFinger));
                    if (fed.kind == Fed::Kind::Begin || fed.kind == Fed::Kind::Move ||
                        fed.kind == Fed::Kind::End) {
                        fed.position = {Real(line, "x", -kMaxPosition, kMaxPosition),
                                        Real(line, "y", -kMaxPosition, kMaxPosition)};
                    }
                }
                e.what = fed;
            }
            r.events.push_back(std::move(e));
        }
        if (lineNo == 0) throw Bad{"empty file"};
        if (!ended) throw Bad{"cut short: no end line"};
        for (const Mark& m : r.marks) {
            if (m.frame > r.endFrame) throw Bad{"a hash past the end"};
        }
        if (!r.events.empty() && r.events.back().frame > r.endFrame) throw Bad{"an event past the end"};
        // A recording writes a hash every kHashEvery frames, so the end frame is bounded by the file's
        // own length: a damaged end could not otherwise be told from a very long run.
        const size_t expected = static_cast<size_t>(r.endFrame / kHashEvery);
        // With endFrame 150, 150 / 60 gives 2, for the hashes at 60 and 120. Since hashes are
        // multiples of 60, strictly ascending and not past the end, the right count means that
        // none is missing.
        if (r.marks.size() != expected) {
            throw Bad{"the end at frame " + std::to_string(r.endFrame) + " needs " +
                      std::to_string(expected) + " hash lines, the file has " +
                      std::to_string(r.marks.size())};
        }
    } catch (const Bad& bad) {
        // For a check made after the loop, the number is that of the last line read.
        error = "line " + std::to_string(lineNo) + ": " + bad.what;
        return std::nullopt;
    } catch (const json::exception& e) {
        error = "line " + std::to_string(lineNo) + ": " + e.what();
        return std::nullopt;
    }
    // The loop also stops when the stream fails, so an end line already read is not enough to
    // accept the text.
    if (in.bad()) {
        error = "read error";
        return std::nullopt;
    }
    return r;
}

std::optional<Replay> Replay::Load(const std::string& path, std::string& error) {
    // Binary mode hands over the bytes unchanged on each platform. A carriage return left at the
    // end of a line does no harm, since JSON counts it as white space.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    auto r = Parse(in, error);
    if (!r) error = path + ": " + error;
    return r;
}
