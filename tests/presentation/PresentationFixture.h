#pragma once

#include <gtest/gtest.h>

#include "economy/StatusManager.h"
#include "platform/assets/DataAssetLoader.h"
#include "platform/core/EngineRuntime.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Scene.h"
#include "platform/store/MemoryPrefStore.h"
#include "play/GameManager.h"
#include "play/StateManager.h"
#include "save/SavePrefs.h"
#include "support/LogCapture.h"

// A scene on the engine services and the shipped assets, with the save store, the economy and the
// play controller's instances, so the presentation parts can be driven frame by frame.
class PresentationFixture : public ::testing::Test {
protected:
    PresentationFixture() {
        platform::Services s = runtime.MakeServices();
        s.prefs = &prefs;
        s.assets = &assets;
        scene = std::make_unique<platform::Scene>(s);
        loop = std::make_unique<platform::FrameLoop>(*scene);
        platform::SceneObject& core = scene->CreateObject("Core");
        save = &core.AddComponent<SavePrefs>();
        status = &core.AddComponent<StatusManager>();
        state = &core.AddComponent<StateManager>();
        game = &core.AddComponent<GameManager>();
        // Its instance and flags are what the presentation reads; its own play flow stays out.
        game->SetEnabled(false);
    }

    void SetLevels(int strength, int speed, int stamina) {
        save->strengthLevel = strength;
        save->speedLevel = speed;
        save->staminaLevel = stamina;
    }

    void Frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) loop->RunFrame(dt);
    }

    platform::SceneObject& Object(const std::string& name) { return scene->CreateObject(name); }

    testsupport::LogCapture log;
    platform::EngineRuntime runtime;
    platform::MemoryPrefStore prefs;
    platform::DataAssetLoader assets;
    std::unique_ptr<platform::Scene> scene;
    std::unique_ptr<platform::FrameLoop> loop;
    SavePrefs* save = nullptr;
    StatusManager* status = nullptr;
    StateManager* state = nullptr;
    GameManager* game = nullptr;
};
