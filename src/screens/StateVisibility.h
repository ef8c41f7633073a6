#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/motion/AnimatorHandle.h"

namespace platform {
class SceneObject;
}  // namespace platform

// Shows the parts of a screen that belong to the state its animator was last sent to ("No"), and
// hides the rest: the screens only set the parameter, this is what appears.
class StateVisibility : public platform::Component {
public:
    platform::AnimatorHandle* animator = nullptr;
    std::string parameter = "No";  // read at the first Apply with each animator
    // Each part is shown exactly while "No" is one of its states.
    std::vector<std::pair<platform::SceneObject*, std::set<int>>> parts;

    void Apply();
    void LateUpdate() override { Apply(); }

private:
    platform::AnimatorHandle::CachedParam<int> parameter_;
};

// Shows one part while the game is in one of the listed states (a title-screen button that must
// leave with the title and come back with it); it sits on an object that stays active.
class GameStateVisibility : public platform::Component {
public:
    platform::SceneObject* part = nullptr;
    std::set<int> states;  // StateManager::gameState values

    void Apply();
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    platform::Event<>::Token stateChanged_;
};

// Lays its object's active children out in rows of `columns` cells, left to right and top to
// bottom, centred on the object (what a page's grid layout does for its items).
class GridLayout : public platform::Component {
public:
    int columns = 3;
    float cellWidth = 300.0f;
    float cellHeight = 300.0f;

    void Arrange();
    void LateUpdate() override { Arrange(); }
};
