#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/bridge/NativeBridgeClass.h"

namespace platform {

// The game's handle on one plug-in object, made by NativeBridgeHost::CreateObject from a fully
// qualified class name. Methods are called by name with int and string arguments; a call to a
// method the class lacks is logged and answers false, as a failed call on the phone would.
class NativeBridgeObject {
public:
    NativeBridgeObject(std::string className, std::shared_ptr<NativeBridgeClass> cls,
                       std::unique_ptr<NativeBridgeInstance> instance);
    NativeBridgeObject(const NativeBridgeObject&) = delete;
    NativeBridgeObject& operator=(const NativeBridgeObject&) = delete;

    const std::string& className() const { return className_; }

    template <typename... A>
    void Call(std::string_view method, A&&... args) {
        Invoke(false, method, Pack(std::forward<A>(args)...));
    }
    template <typename... A>
    bool CallBool(std::string_view method, A&&... args) {
        return Invoke(false, method, Pack(std::forward<A>(args)...));
    }
    template <typename... A>
    void CallStatic(std::string_view method, A&&... args) {
        Invoke(true, method, Pack(std::forward<A>(args)...));
    }
    template <typename... A>
    bool CallStaticBool(std::string_view method, A&&... args) {
        return Invoke(true, method, Pack(std::forward<A>(args)...));
    }

    bool Invoke(bool isStatic, std::string_view method, const NativeArgs& args);

private:
    template <typename... A>
    static NativeArgs Pack(A&&... args) {
        static_assert(((std::is_same_v<std::decay_t<A>, int> || std::is_convertible_v<A, std::string>)&&...),
                      "only int and string arguments cross the bridge");
        NativeArgs packed;
        packed.reserve(sizeof...(A));
        (packed.emplace_back(ToArg(std::forward<A>(args))), ...);
        return packed;
    }
    static NativeArg ToArg(int value) { return NativeArg(std::in_place_type<int>, value); }
    template <typename S>
    static NativeArg ToArg(S&& text) {
        return NativeArg(std::in_place_type<std::string>, std::string(std::forward<S>(text)));
    }

    std::string className_;
    // Declared before the instance so the class outlives its object.
    std::shared_ptr<NativeBridgeClass> class_;
    std::unique_ptr<NativeBridgeInstance> instance_;
};

}  // namespace platform
