#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/bridge/NativeBridgeClass.h"
#include "platform/bridge/NativeBridgeObject.h"

namespace platform {

class NativeBridgeReceiver;

// The native side of the game as the engine sees it: plug-in classes registered by their fully
// qualified name, objects made from them, and the plug-in's messages to named scene objects,
// held until the frame loop pumps them so they always arrive between frames.
//
// The host must outlive the scene whose receivers it serves and the objects it made.
class NativeBridgeHost {
public:
    struct Message {
        std::string objectName;
        std::string method;
        std::string argument;
    };

    // A later registration under the same name replaces the earlier one for objects made after it.
    void RegisterClass(const std::string& className, std::shared_ptr<NativeBridgeClass> implementation);
    bool HasClass(const std::string& className) const;
    // nullptr, with an error line, when no implementation of the class is registered.
    std::unique_ptr<NativeBridgeObject> CreateObject(const std::string& className);

    // Called by plug-in implementations, from any point of the frame.
    void QueueMessage(std::string objectName, std::string method, std::string argument = {});
    size_t PendingMessageCount() const { return queue_.size(); }

    // Gives every registered class the real time that passed, then delivers the messages queued
    // so far. Messages queued while delivering wait for the next pump.
    void Pump(float realDeltaSeconds);

    void AddReceiver(NativeBridgeReceiver& receiver);
    void RemoveReceiver(NativeBridgeReceiver& receiver);

private:
    void Deliver(const Message& message);

    std::map<std::string, std::shared_ptr<NativeBridgeClass>> classes_;
    std::deque<Message> queue_;
    std::vector<NativeBridgeReceiver*> receivers_;
    // The classes a pump advances, kept between pumps so a pump with nothing queued allocates nothing.
    std::vector<std::shared_ptr<NativeBridgeClass>> advancing_;
};

}  // namespace platform
