/*
 * Builds animation controllers from JSON and answers lookups on them. LoadFile, FromAsset and Load
 * differ only in where the JSON comes from; all of them end in FromJson, which parses each state
 * with its events and curves and then checks the keys that states refer to. The first failure
 * abandons the whole controller, its reason passed up through the error string and logged by the
 * loading function. A finished controller is shared as const.
 */
#include "platform/AnimController.h"

#include <algorithm>
#include <fstream>

#include "platform/AddressLoader.h"
#include "platform/Log.h"

namespace platform {

const AnimController::State* AnimController::Find(int key) const {
    for (const auto& s : states) {
        if (s.key == key) return &s;
    }
    return nullptr;
}

// A defaultState wins over file order. The result is null only for a controller without states,
// since FromJson refuses a defaultState that names no state.
const AnimController::State* AnimController::Default() const {
    if (defaultState) return Find(*defaultState);
    return states.empty() ? nullptr : &states.front();
}

// Linear between keys and held flat outside them; an unknown or empty curve gives 0. With keys [0,
// 0] and [0.5, 1], t = 0.25 gives 0 + 1 * (0.25 / 0.5) = 0.5, and t = 2 gives 1. The keys must be
// sorted by time, as ParseState leaves them.
float AnimController::State::CurveValue(const std::string& parameter, float t) const {
    auto it = curves.find(parameter);
    if (it == curves.end() || it->second.empty()) return 0.0f;
    const auto& keys = it->second;
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        // Two keys at one time make a jump: with [0, 0], [0.5, 1], [0.5, 0], t = 0.5 still gives 1
        // and t = 0.6 gives 0.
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

// Returns false so that a parser can report and leave in one statement; a null error drops the
// text.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// Needs the state's duration already filled in, because "end" is turned into a plain number here.
// The value() calls throw on a wrong type, which FromJson catches.
bool ParseEvent(const nlohmann::json& j, const AnimController::State& state, AnimController::Event& e,
                std::string* error) {
    if (!j.is_object())
        return Fail(error, "event of state " + std::to_string(state.key) + " is not an object");
    // A missing time means 0, so the event fires on entry. The const reference keeps the temporary
    // alive.
    const auto& time = j.contains("time") ? j["time"] : nlohmann::json(0);
    if (time.is_string() && time.get<std::string>() == "end") {
        e.time = state.duration;
    } else if (time.is_number()) {
        e.time = time.get<float>();
    } else {
        return Fail(error,
                    "event time of state " + std::to_string(state.key) + " must be a number or \"end\"");
    }
    if (e.time < 0.0f) return Fail(error, "negative event time in state " + std::to_string(state.key));
    e.call = j.value("call", std::string());
    e.intParameter = j.value("int", 0);
    e.floatParameter = j.value("float", 0.0f);
    e.stringParameter = j.value("string", std::string());
    e.deactivate = j.value("deactivate", false);
    e.activate = j.value("activate", std::string());
    return true;
}

bool ParseState(const nlohmann::json& j, AnimController::State& s, std::string* error) {
    if (!j.is_object() || !j.contains("key") || !j["key"].is_number_integer()) {
        return Fail(error, "every state needs an integer \"key\"");
    }
    s.key = j["key"].get<int>();
    s.name = j.value("name", std::string());
    // Must be read before the events, which copy it for "end".
    s.duration = j.value("duration", 0.0f);
    if (s.duration < 0.0f) return Fail(error, "negative duration in state " + std::to_string(s.key));
    s.loop = j.value("loop", false);
    s.speedParameter = j.value("speedParameter", std::string());
    // An explicit null counts as no next state, the same as leaving the field out.
    if (j.contains("next") && !j["next"].is_null()) {
        if (!j["next"].is_number_integer())
            return Fail(error, "\"next\" of state " + std::to_string(s.key) + " is not an int");
        s.next = j["next"].get<int>();
    }
    if (j.contains("events")) {
        if (!j["events"].is_array())
            return Fail(error, "\"events\" of state " + std::to_string(s.key) + " is not a list");
        for (const auto& ej : j["events"]) {
            AnimController::Event e;
            if (!ParseEvent(ej, s, e, error)) return false;
            s.events.push_back(std::move(e));
        }
        // AnimatorHandle stops at the first event not yet due, so a late event placed early would
        // hold back those behind it. The stable sort keeps file order for equal times: a "call"
        // listed before a "deactivate" at the same time still runs first.
        std::stable_sort(s.events.begin(), s.events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    }
    if (j.contains("curves")) {
        if (!j["curves"].is_object())
            return Fail(error, "\"curves\" of state " + std::to_string(s.key) + " is not an object");
        for (const auto& [param, keys] : j["curves"].items()) {
            if (!keys.is_array()) return Fail(error, "curve " + param + " is not a list of [time, value]");
            auto& out = s.curves[param];
            for (const auto& k : keys) {
                if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) {
                    return Fail(error, "curve " + param + " has a key that is not [time, value]");
                }
                out.emplace_back(k[0].get<float>(), k[1].get<float>());
            }
            // Stable, so two keys at one time keep their file order, which decides the direction
            // of the jump in CurveValue.
            std::stable_sort(out.begin(), out.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        }
    }
    return true;
}

}  // namespace

std::optional<AnimController> AnimController::FromJson(const nlohmann::json& json, std::string* error) {
    if (!json.is_object()) {
        Fail(error, "an animator controller must be a JSON object");
        return std::nullopt;
    }
    AnimController c;
    // Covers ParseState and ParseEvent too: a wrong type, such as a string for "loop", throws
    // there and becomes an ordinary refusal here.
    try {
        c.name = json.value("name", std::string());
        c.parameter = json.value("parameter", std::string("No"));
        c.trigger = json.value("trigger", std::string("Change"));
        c.unscaledTime = json.value("unscaledTime", false);
        if (json.contains("defaultState") && !json["defaultState"].is_null())
            c.defaultState = json["defaultState"].get<int>();
        if (!json.contains("states") || !json["states"].is_array()) {
            Fail(error, "an animator controller needs a \"states\" list");
            return std::nullopt;
        }
        for (const auto& sj : json["states"]) {
            State s;
            if (!ParseState(sj, s, error)) return std::nullopt;
            // Find returns the first match, so a second state with the same key could never be
            // reached.
            if (c.Find(s.key)) {
                Fail(error, "two states share the key " + std::to_string(s.key));
                return std::nullopt;
            }
            c.states.push_back(std::move(s));
        }
        // Runs after all states are read, because "next" may name a state further down the list.
        // AnimatorHandle relies on it when it looks up the next state.
        for (const auto& s : c.states) {
            if (s.next && !c.Find(*s.next)) {
                Fail(error, "state " + std::to_string(s.key) + " moves on to the unknown key " +
                                std::to_string(*s.next));
                return std::nullopt;
            }
        }
        if (c.defaultState && !c.Find(*c.defaultState)) {
            Fail(error, "the default state " + std::to_string(*c.defaultState) + " does not exist");
            return std::nullopt;
        }
    } catch (const nlohmann::json::exception& e) {
        Fail(error, std::string("wrong value type: ") + e.what());
        return std::nullopt;
    }
    return c;
}

std::shared_ptr<const AnimController> AnimController::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Error("Animator controller not found: " + path);
        return nullptr;
    }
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
    // Animators keep raw pointers to states inside this object, so it must not change once shared.
    return std::make_shared<const AnimController>(std::move(*controller));
}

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
    // LoadNow does not log, so FromAsset writes the single error line for a failed load.
    return FromAsset(loader.LoadNow(address));
}

}  // namespace platform
