#pragma once

namespace platform {

class PrefStore;
class DataAssetLoader;
class AddressLoader;
class Clock;
class Random;
struct Culture;
class Time;
class TweenService;
class TriggerWorld;
class Input;
class AudioSystem;
class DeviceServices;
class NativeBridgeHost;
class MaterialLibrary;

// Everything a component may need from the engine, owned by whoever builds the scene (the app or a
// test fixture). A null entry is a service the current run does not provide.
struct Services {
    PrefStore* prefs = nullptr;
    DataAssetLoader* assets = nullptr;
    AddressLoader* addressLoader = nullptr;
    Clock* clock = nullptr;
    Random* random = nullptr;
    Culture* culture = nullptr;
    Time* time = nullptr;
    TweenService* tweens = nullptr;
    TriggerWorld* triggers = nullptr;
    Input* input = nullptr;
    AudioSystem* audio = nullptr;
    DeviceServices* device = nullptr;
    NativeBridgeHost* bridge = nullptr;
    MaterialLibrary* materials = nullptr;
};

}  // namespace platform
