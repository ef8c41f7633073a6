/*
 * Builds an animator controller from JSON: states with timed events and parameter curves, refused
 * as a whole at the first bad value. LoadFile and FromAsset each obtain the JSON and go through
 * FromJson, which parses state by state and then checks the keys that states refer to. The parsing
 * helpers throw a Refusal naming the field; FromJson catches it and turns it into an error text,
 * which the loaders log before returning null.
 */
#include "platform/motion/AnimController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>

#include "platform/assets/AddressLoader.h"
#include "platform/core/Log.h"

namespace platform {

// The pointer leads into `states`, so it holds only until that vector changes. Null means no state
// has the key.
const AnimController::State* AnimController::Find(int key) const {
    for (const auto& s : states) {
        if (s.key == key) return &s;
    }
    return nullptr;
}

const AnimController::State* AnimController::Default() const {
    // An explicit default wins over the first listed state. If its key matched nothing the answer
    // would be null, which FromJson rules out for the controllers it builds.
    if (defaultState) return Find(*defaultState);
    return states.empty() ? nullptr : &states.front();
}

float AnimController::State::CurveValue(const std::string& parameter, float t) const {
    auto it = curves.find(parameter);
    return it == curves.end() ? 0.0f : CurveAt(it->second, t);
}

// Linear between keys and flat outside them. The keys must be sorted by time, as ParseState leaves
// them. Keys (0, 1) and (2, 5) at t = 0.5 give 1 + 4 * 0.25 = 2.
float AnimController::State::CurveAt(const std::vector<std::pair<float, float>>& keys, float t) {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        // The first key at or after t ends the segment. Two keys at one time therefore make a
        // step: exactly at that time the earlier one counts, just after it the later one.
        if (t <= keys[i].first) {
            const auto& [t0, v0] = keys[i - 1];
            const auto& [t1, v1] = keys[i];
            const float span = t1 - t0;
            return span > 0.0f ? v0 + (v1 - v0) * ((t - t0) / span) : v1;
        }
    }
    return keys.back().second;
}

namespace {

using json = nlohmann::json;

// A refused value: where it is (a JSON pointer) and the rule it broke.
struct Refusal {
    std::string pointer;
    std::string what;
};

// Marked noreturn so that functions returning a value may end in a refusal without a return
// statement.
[[noreturn]] void Refuse(const std::string& pointer, std::string what) {
    throw Refusal{pointer, std::move(what)};
}

// A whole number that an int holds. A larger one, a fraction or 1e308 would not survive the
// conversion (that is undefined behaviour, not a clamp).
int WholeNumber(const json& v, const std::string& pointer) {
    // Unsigned comes first because is_number_integer is also true for unsigned values, and a huge
    // one read as int64_t would wrap. 3000000000 fails the limit here and falls through to the
    // range refusal.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max()))
            return static_cast<int>(v.get<uint64_t>());
    } else if (v.is_number_integer()) {
        const int64_t i = v.get<int64_t>();
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
            return static_cast<int>(i);
    } else {
        // Besides text and null, 2.0 ends here too, since the JSON library stores it as floating
        // point.
        Refuse(pointer, "expected a whole number");
    }
    Refuse(pointer, "out of range for a whole number (" + v.dump() + ")");
}

// A number a float holds, at most `max` in size.
float Number(const json& v, const std::string& pointer, float max = std::numeric_limits<float>::max()) {
    if (!v.is_number()) Refuse(pointer, "expected a number");
    const double d = v.get<double>();
    // Compared as a double, before the cast, because converting a value beyond float's range is
    // undefined. Negative numbers pass, so callers that need zero or more test for it themselves.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(max))
        Refuse(pointer, "out of range (" + v.dump() + ")");
    return static_cast<float>(d);
}

// Only a missing field yields the fallback. One that is present, even as null, goes to `read`
// together with its extended pointer, so a refusal names the exact field.
template <typename T, typename Read>
T Optional(const json& object, const char* name, const std::string& pointer, T fallback, Read read) {
    auto it = object.find(name);
    return it == object.end() ? fallback : read(*it, pointer + "/" + name);
}

std::string Text(const json& object, const char* name, const std::string& pointer,
                 std::string fallback = {}) {
    return Optional(object, name, pointer, std::move(fallback), [](const json& v, const std::string& p) {
        if (!v.is_string()) Refuse(p, "expected text");
        return v.get<std::string>();
    });
}

bool Flag(const json& object, const char* name, const std::string& pointer) {
    return Optional(object, name, pointer, false, [](const json& v, const std::string& p) {
        if (!v.is_boolean()) Refuse(p, "expected true or false");
        return v.get<bool>();
    });
}

// No state of ours lasts near this; a longer one is damage.
constexpr float kMaxSeconds = 1.0e6f;

// The state must already have its key and duration: the key appears in the messages, and the
// duration resolves "end".
AnimController::Event ParseEvent(const json& j, const AnimController::State& state, const std::string& at) {
    if (!j.is_object()) Refuse(at, "event of state " + std::to_string(state.key) + " is not an object");
    AnimController::Event e;
    const auto time = j.find("time");
    if (time != j.end() && time->is_string() && time->get<std::string>() == "end") {
        // Stored as a plain number, so "end" in a 1.2 second state becomes 1.2 and sorts with the
        // other times.
        e.time = state.duration;
    } else if (time == j.end() || time->is_number()) {
        e.time = time == j.end() ? 0.0f : Number(*time, at + "/time", kMaxSeconds);
    } else {
        Refuse(at + "/time",
               "event time of state " + std::to_string(state.key) + " must be a number or \"end\"");
    }
    if (e.time < 0.0f) Refuse(at + "/time", "negative event time in state " + std::to_string(state.key));
    e.call = Text(j, "call", at);
    e.intParameter = Optional(j, "int", at, 0, WholeNumber);
    // The lambda is needed because `read` is called with two arguments, and Number's default for
    // `max` is lost when the function is passed as a pointer.
    e.floatParameter =
        Optional(j, "float", at, 0.0f, [](const json& v, const std::string& p) { return Number(v, p); });
    e.stringParameter = Text(j, "string", at);
    e.deactivate = Flag(j, "deactivate", at);
    e.activate = Text(j, "activate", at);
    return e;
}

AnimController::State ParseState(const json& j, const std::string& at) {
    if (!j.is_object()) Refuse(at, "a state must be an object");
    if (!j.contains("key")) Refuse(at + "/key", "every state needs an integer \"key\"");
    AnimController::State s;
    s.key = WholeNumber(j["key"], at + "/key");
    s.name = Text(j, "name", at);
    // Read before the events, which may take their time from it.
    s.duration = Optional(j, "duration", at, 0.0f,
                          [](const json& v, const std::string& p) { return Number(v, p, kMaxSeconds); });
    if (s.duration < 0.0f) Refuse(at + "/duration", "negative duration in state " + std::to_string(s.key));
    s.loop = Flag(j, "loop", at);
    s.speedParameter = Text(j, "speedParameter", at);
    // A null "next" means the same as none. The key may belong to a state further down the list,
    // so FromJson checks that it exists.
    if (j.contains("next") && !j["next"].is_null()) s.next = WholeNumber(j["next"], at + "/next");
    if (j.contains("events")) {
        const json& events = j["events"];
        if (!events.is_array())
            Refuse(at + "/events", "\"events\" of state " + std::to_string(s.key) + " is not a list");
        for (size_t i = 0; i < events.size(); ++i)
            s.events.push_back(ParseEvent(events[i], s, at + "/events/" + std::to_string(i)));
        // Stable, so events at the same time keep their listed order: times 0.5, 0, 0.5 become 0
        // and then the two at 0.5 as written.
        std::stable_sort(s.events.begin(), s.events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    }
    if (j.contains("curves")) {
        if (!j["curves"].is_object())
            Refuse(at + "/curves", "\"curves\" of state " + std::to_string(s.key) + " is not an object");
        for (const auto& [param, keys] : j["curves"].items()) {
            const std::string curve = at + "/curves/" + param;
            if (!keys.is_array()) Refuse(curve, "curve " + param + " is not a list of [time, value]");
            // Creates the curve even if its list is empty; CurveAt reads such a curve as 0.
            auto& out = s.curves[param];
            for (size_t i = 0; i < keys.size(); ++i) {
                const json& k = keys[i];
                // The pointer goes down to the single number: "/states/0/curves/x/2/1" is the
                // value of the third key of curve x in the first state.
                const std::string key = curve + "/" + std::to_string(i);
                if (!k.is_array() || k.size() != 2)
                    Refuse(key, "curve " + param + " has a key that is not [time, value]");
                const float time = Number(k[0], key + "/0", kMaxSeconds);
                if (time < 0.0f) Refuse(key + "/0", "negative key time in curve " + param);
                out.emplace_back(time, Number(k[1], key + "/1"));
            }
            // CurveAt's search depends on this order. Stability matters as well, because the
            // listed order of keys at one time decides which way a step goes.
            std::stable_sort(out.begin(), out.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        }
    }
    return s;
}

}  // namespace

// On success `error` and `pointer` are left untouched; on failure each is written if it is not
// null. No half-built controller gets out, since the result is returned only after the last check.
std::optional<AnimController> AnimController::FromJson(const nlohmann::json& json, std::string* error,
                                                       std::string* pointer) {
    try {
        if (!json.is_object()) Refuse("/", "an animator controller must be a JSON object");
        AnimController c;
        c.name = Text(json, "name", "");
        c.parameter = Text(json, "parameter", "", "No");
        c.trigger = Text(json, "trigger", "", "Change");
        c.unscaledTime = Flag(json, "unscaledTime", "");
        if (json.contains("defaultState") && !json["defaultState"].is_null())
            c.defaultState = WholeNumber(json["defaultState"], "/defaultState");
        if (!json.contains("states") || !json["states"].is_array())
            Refuse("/states", "an animator controller needs a \"states\" list");
        const auto& states = json["states"];
        for (size_t i = 0; i < states.size(); ++i) {
            const std::string at = "/states/" + std::to_string(i);
            State s = ParseState(states[i], at);
            // Looked up before the state is added, so Find sees only the earlier ones and a match
            // is a true duplicate.
            if (c.Find(s.key)) Refuse(at + "/key", "two states share the key " + std::to_string(s.key));
            c.states.push_back(std::move(s));
        }
        // This needs a second pass because a state may move on to one listed after it: state 1
        // with "next" 2 is valid although 2 is read later.
        for (size_t i = 0; i < c.states.size(); ++i) {
            const State& s = c.states[i];
            if (s.next && !c.Find(*s.next)) {
                Refuse("/states/" + std::to_string(i) + "/next", "state " + std::to_string(s.key) +
                                                                     " moves on to the unknown key " +
                                                                     std::to_string(*s.next));
            }
        }
        if (c.defaultState && !c.Find(*c.defaultState))
            Refuse("/defaultState",
                   "the default state " + std::to_string(*c.defaultState) + " does not exist");
        return c;
    } catch (const Refusal& r) {
        if (error) *error = r.pointer == "/" ? r.what : "field " + r.pointer + ": " + r.what;
        if (pointer) *pointer = r.pointer;
    } catch (const nlohmann::json::exception& e) {
        // The library's exceptions bring no field pointer of ours, so the root is reported.
        if (error) *error = std::string("wrong value type: ") + e.what();
        if (pointer) *pointer = "/";
    }
    return std::nullopt;
}

std::shared_ptr<const AnimController> AnimController::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Error("Animator controller not found: " + path);
        return nullptr;
    }
    // The false turns exceptions off, so malformed text comes back as a discarded value, tested
    // next.
    const auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) {
        Log::Error("Animator controller is not valid JSON: " + path);
        return nullptr;
    }
    std::string error;
    auto controller = FromJson(json, &error);
    if (!controller) {
        Log::Error("Animator controller " + path + " refused: " + error);
        return nullptr;
    }
    // Pointing to const lets several users hold one controller without any of them changing it
    // through this pointer.
    return std::make_shared<const AnimController>(std::move(*controller));
}

// Takes a descriptor that is already parsed, so only a failed load or a refused structure can give
// null here.
std::shared_ptr<const AnimController> AnimController::FromAsset(const LoadedAsset& asset) {
    if (!asset.ok) {
        Log::Error("Animator controller \"" + asset.address + "\" not loaded: " + asset.error);
        return nullptr;
    }
    std::string error;
    auto controller = FromJson(asset.descriptor, &error);
    if (!controller) {
        Log::Error("Animator controller \"" + asset.address + "\" refused: " + error);
        return nullptr;
    }
    return std::make_shared<const AnimController>(std::move(*controller));
}

std::shared_ptr<const AnimController> AnimController::Load(AddressLoader& loader,
                                                           const std::string& address) {
    // FromAsset checks the load result, so a failed load is logged and returned as null there.
    return FromAsset(loader.LoadNow(address));
}

}  // namespace platform
