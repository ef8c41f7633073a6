/*
 * Routes a call by name to the plug-in class or to its instance and folds the optional answer into
 * a plain bool, logging calls that nothing took.
 */
#include "platform/bridge/NativeBridgeObject.h"

#include "platform/core/Log.h"

namespace platform {

NativeBridgeObject::NativeBridgeObject(std::string className, std::shared_ptr<NativeBridgeClass> cls,
                                       std::unique_ptr<NativeBridgeInstance> instance)
    : className_(std::move(className)), class_(std::move(cls)), instance_(std::move(instance)) {}

bool NativeBridgeObject::Invoke(bool isStatic, std::string_view method, const NativeArgs& args) {
    std::optional<bool> result;
    if (isStatic) {
        if (class_) result = class_->InvokeStatic(method, args);
    } else if (instance_) {
        result = instance_->Invoke(method, args);
    }
    // Tests whether there is an answer, not what it is: a method that returned false passes
    // through unlogged, while a null class or instance is reported here.
    if (!result) {
        Log::Warning("Native call failed: " + className_ +
                     (isStatic ? " has no static method " : " has no method ") + std::string(method) +
                     " taking " + std::to_string(args.size()) + " argument(s)");
        return false;
    }
    return *result;
}

}  // namespace platform
