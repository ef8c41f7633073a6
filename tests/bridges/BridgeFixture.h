#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridges/AdManager.h"
#include "bridges/CommonNativeManager.h"
#include "bridges/DesktopCommonPlugin.h"
#include "platform/bridge/DeviceServices.h"
#include "platform/bridge/NativeBridgeHost.h"
#include "platform/core/Scene.h"
#include "support/LogCapture.h"

namespace bridgetest {

// A plug-in class that writes down every call, so a test can check the exact native traffic.
class RecordingClass : public platform::NativeBridgeClass {
public:
    struct Call {
        bool isStatic;
        std::string method;
        platform::NativeArgs args;
        bool operator==(const Call&) const = default;
    };

    std::unique_ptr<platform::NativeBridgeInstance> NewInstance() override {
        ++instancesMade;
        struct Obj : platform::NativeBridgeInstance {
            RecordingClass& owner;
            explicit Obj(RecordingClass& o) : owner(o) {}
            std::optional<bool> Invoke(std::string_view method, const platform::NativeArgs& args) override {
                owner.calls.push_back({false, std::string(method), args});
                return false;
            }
        };
        return std::make_unique<Obj>(*this);
    }
    std::optional<bool> InvokeStatic(std::string_view method, const platform::NativeArgs& args) override {
        calls.push_back({true, std::string(method), args});
        auto it = answers.find(std::string(method));
        return it == answers.end() ? false : it->second;
    }

    int instancesMade = 0;
    std::vector<Call> calls;
    std::map<std::string, bool> answers;
};

// A scene with the device services, the shared plug-in object and the ads bridge, as the game
// builds them. The host outlives the scene.
struct BridgeScene {
    platform::NativeBridgeHost host;
    platform::DeviceServices device;
    testsupport::LogCapture log;
    std::unique_ptr<platform::Scene> scene;

    platform::Services MakeServices() {
        platform::Services s;
        s.bridge = &host;
        s.device = &device;
        return s;
    }

    void Build(bool withAds = true) {
        scene.reset();
        scene = std::make_unique<platform::Scene>(MakeServices());
        scene->CreateObject("CommonNativeManager").AddComponent<CommonNativeManager>();
        if (withAds) scene->CreateObject("AdManager").AddComponent<AdManager>();
    }

    // One frame's worth of native traffic.
    void Pump(float seconds = 1.0f / 60.0f) { host.Pump(seconds); }
    void PumpFor(float seconds, float step = 0.1f) {
        for (float t = 0.0f; t < seconds; t += step) host.Pump(step);
    }
};

}  // namespace bridgetest
