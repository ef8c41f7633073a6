/*
 * Connects the game to plug-in classes held by name and carries their messages back to scene
 * objects. CreateObject wraps a fresh instance together with its class; messages come back through
 * QueueMessage, which only stores them. Pump then advances the classes and hands each waiting
 * message to Deliver, which searches the receivers that added themselves for active objects of the
 * given name.
 */
#include "platform/bridge/NativeBridgeHost.h"

#include <algorithm>

#include "platform/bridge/NativeBridgeReceiver.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace platform {

void NativeBridgeHost::RegisterClass(const std::string& className,
                                     std::shared_ptr<NativeBridgeClass> implementation) {
    classes_[className] = std::move(implementation);
}

bool NativeBridgeHost::HasClass(const std::string& className) const {
    return classes_.count(className) > 0;
}

std::unique_ptr<NativeBridgeObject> NativeBridgeHost::CreateObject(const std::string& className) {
    auto it = classes_.find(className);
    if (it == classes_.end() || !it->second) {
        Log::Error("Native class not found: " + className);
        return nullptr;
    }
    return std::make_unique<NativeBridgeObject>(className, it->second, it->second->NewInstance());
}

void NativeBridgeHost::QueueMessage(std::string objectName, std::string method, std::string argument) {
    queue_.push_back({std::move(objectName), std::move(method), std::move(argument)});
}

void NativeBridgeHost::Pump(float realDeltaSeconds) {
    // Copied: a class may register another while it advances (taken out of the member, so a pump
    // from inside an advance works on a list of its own).
    std::vector<std::shared_ptr<NativeBridgeClass>> classes = std::move(advancing_);
    classes.clear();
    for (const auto& [name, cls] : classes_) {
        if (cls) classes.push_back(cls);
    }
    for (const auto& cls : classes) cls->Advance(realDeltaSeconds);
    // Dropping the pointers keeps the buffer for the next pump but no hold on the classes, so one
    // replaced in the map is not kept alive by this list.
    classes.clear();
    advancing_ = std::move(classes);

    if (queue_.empty()) return;
    std::deque<Message> due;
    // Swapping leaves queue_ empty before handlers run, so a message they queue neither disturbs
    // the loop below nor goes out in it.
    due.swap(queue_);
    for (const Message& message : due) Deliver(message);
}

void NativeBridgeHost::Deliver(const Message& message) {
    // A handler may destroy receivers (even its own object), so walk a copy and skip the gone.
    const std::vector<NativeBridgeReceiver*> receivers = receivers_;
    bool objectFound = false;
    bool handled = false;
    for (NativeBridgeReceiver* receiver : receivers) {
        // Compares addresses only, so a receiver that removed itself during an earlier handler is
        // skipped without being dereferenced.
        if (std::find(receivers_.begin(), receivers_.end(), receiver) == receivers_.end()) continue;
        const SceneObject& object = receiver->gameObject();
        if (object.name() != message.objectName || !object.activeInHierarchy()) continue;
        objectFound = true;
        // Receive stands left of the || so it runs even when handled is already true; the other
        // way round, a second object of the same name would miss the message.
        handled = receiver->Receive(message.method, message.argument) || handled;
    }
    if (!objectFound) {
        Log::Warning("Native message " + message.method + " lost: no active object named " +
                     message.objectName);
    } else if (!handled) {
        Log::Warning("Native message " + message.method + " has no receiver on " + message.objectName);
    }
}

void NativeBridgeHost::AddReceiver(NativeBridgeReceiver& receiver) {
    if (std::find(receivers_.begin(), receivers_.end(), &receiver) == receivers_.end())
        receivers_.push_back(&receiver);
}

void NativeBridgeHost::RemoveReceiver(NativeBridgeReceiver& receiver) {
    receivers_.erase(std::remove(receivers_.begin(), receivers_.end(), &receiver), receivers_.end());
}

}  // namespace platform
