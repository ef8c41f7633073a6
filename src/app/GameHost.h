#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/AppOptions.h"

namespace platform {
class Input;
class AudioSystem;
class DeviceServices;
class PrefStore;
class Scene;
}  // namespace platform

namespace scene {
class Bot;
class GameScene;
}  // namespace scene
class DesktopCommonPlugin;

namespace app {

// Owns the game for the front end: builds the scene with the user's save store and the run's seed,
// steps it one frame at a time, and lets the renderer read it.
class GameHost {
public:
    GameHost();
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // `saveDir` empty: an in-memory store (captures and measurements never touch the player's save).
    bool Build(const AppOptions& options, const std::string& assetRoot, const std::string& saveDir);
    // One frame of the game with this much real time passed.
    void Step(double realSeconds);
    // The frame rate the game asked for; 60 when it leaves it to the platform.
    int targetFrameRate() const;
    double elapsed() const { return elapsed_; }
    int playsEnded() const { return playsEnded_; }

    scene::GameScene* game() const { return game_.get(); }
    const platform::Scene* scene() const;
    platform::Input* input() const;
    platform::AudioSystem* audio() const;
    platform::DeviceServices* device() const;
    DesktopCommonPlugin* plugin() const;

private:
    std::unique_ptr<platform::PrefStore> prefs_;
    std::unique_ptr<scene::GameScene> game_;
    std::unique_ptr<scene::Bot> bot_;  // plays through touches when the run asks for it
    int playsEnded_ = 0;
    double elapsed_ = 0.0;
};

}  // namespace app
