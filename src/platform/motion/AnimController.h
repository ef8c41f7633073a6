#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class AddressLoader;
struct LoadedAsset;

// An animation controller as data: states keyed by an int parameter, each with a duration, timed
// events and optional float curves. The trigger moves the animator to the state whose key equals
// the key parameter. Files live in assets/content/animators/<Name>.json and are addressed as
// "Animator/<Name>".
//
// File format (every field but "states" is optional):
//   {
//     "name": "UIResult",
//     "parameter": "No",          // int parameter holding the wanted state's key (default "No")
//     "trigger": "Change",        // trigger that moves to that state (default "Change")
//     "defaultState": 0,          // key entered when the animator starts (default: first state)
//     "unscaledTime": false,      // play in real time, on through a time scale of 0
//     "states": [
//       { "key": 1, "name": "In", "duration": 0.5,
//         "loop": false,          // start over at the end instead of stopping or moving on
//         "next": 2,              // key entered by the animation itself at the end
//         "speedParameter": "run",// float parameter multiplying the state's pace (0 pauses it)
//         "events": [
//           { "time": 0.4, "call": "LevelStatusUpdate" },        // handler registered by the owner
//           { "time": 0.2, "call": "Step", "int": 3, "float": 0.5, "string": "x" },
//           { "time": "end", "deactivate": true },               // deactivates the animator's object
//           { "time": 0, "activate": "Glow" }                    // activates the child named Glow
//         ],
//         "curves": { "point": [[0, 0], [0.5, 1]] }              // float parameter, linear keys
//       }
//     ]
//   }
struct AnimController {
    struct Event {
        float time = 0.0f;  // seconds into the state; "end" is the state's duration
        std::string call;   // handler name, empty for none
        int intParameter = 0;
        float floatParameter = 0.0f;
        std::string stringParameter;
        bool deactivate = false;
        std::string activate;  // child object to activate
    };
    struct State {
        int key = 0;
        std::string name;
        float duration = 0.0f;
        bool loop = false;
        std::optional<int> next;
        std::string speedParameter;  // empty: the state plays at its own pace
        std::vector<Event> events;   // sorted by time
        std::map<std::string, std::vector<std::pair<float, float>>> curves;
        float CurveValue(const std::string& parameter, float t) const;
        // A curve's value at t (0 for a curve without keys).
        static float CurveAt(const std::vector<std::pair<float, float>>& keys, float t);
    };

    std::string name;
    std::string parameter = "No";
    std::string trigger = "Change";
    std::optional<int> defaultState;
    bool unscaledTime = false;
    std::vector<State> states;

    const State* Find(int key) const;
    const State* Default() const;

    // Refuses bad data with a reason (no partial controllers): `error` names the field and the rule,
    // `pointer` is the field alone (a JSON pointer, "/" for the whole file). A number that its int
    // or float would not hold is refused, never converted.
    static std::optional<AnimController> FromJson(const nlohmann::json& json, std::string* error = nullptr,
                                                  std::string* pointer = nullptr);
    // Reads and parses a file; logs one error line and returns null on failure.
    static std::shared_ptr<const AnimController> LoadFile(const std::string& path);
    // Resolves "Animator/<Name>" at once through the address loader (for the composition root,
    // which builds before the first frame); logs one error line and returns null on failure.
    static std::shared_ptr<const AnimController> Load(AddressLoader& loader, const std::string& address);
    // Turns a completed load into a controller; logs one error line and returns null on failure.
    static std::shared_ptr<const AnimController> FromAsset(const LoadedAsset& asset);
};

}  // namespace platform
