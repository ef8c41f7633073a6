#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// Arguments cross the bridge as 32-bit ints or strings, nothing else.
using NativeArg = std::variant<int, std::string>;
using NativeArgs = std::vector<NativeArg>;

// One object of a plug-in class: its instance methods.
class NativeBridgeInstance {
public:
    virtual ~NativeBridgeInstance() = default;
    // Runs the method. std::nullopt means the class has no method of that name taking these
    // arguments; a method without a result answers false.
    virtual std::optional<bool> Invoke(std::string_view method, const NativeArgs& args) = 0;
};

// A registered implementation of a plug-in class: how to make its objects, its class (static)
// methods, and the real time it is given to run its own timers.
class NativeBridgeClass {
public:
    virtual ~NativeBridgeClass() = default;
    virtual std::unique_ptr<NativeBridgeInstance> NewInstance() = 0;
    virtual std::optional<bool> InvokeStatic(std::string_view method, const NativeArgs& args) = 0;
    // Called by the host's Pump before the queued messages go out, so a timer that ends here
    // is answered in the same frame.
    virtual void Advance(float /*realDeltaSeconds*/) {}
};

// Reads argument i as an int or a string; nullptr when it is missing or of the other kind.
inline const int* NativeIntArg(const NativeArgs& args, size_t i) {
    return i < args.size() ? std::get_if<int>(&args[i]) : nullptr;
}
inline const std::string* NativeStringArg(const NativeArgs& args, size_t i) {
    return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

}  // namespace platform
