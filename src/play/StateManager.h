#pragma once

#include "platform/Component.h"

// Holds the game state every part of the game consults. Nothing checks transitions: the state is
// whatever was written last.
class StateManager : public platform::Component {
public:
    enum class gameState : int { Title = 0, Charge = 1, Main = 2, Result = 3, Skin = 4 };

    static inline StateManager* instance = nullptr;

    void ChangeState(gameState state) { currentState = state; }
    gameState GetCurrentState() const { return currentState; }

    gameState currentState = gameState::Title;

    void Awake() override;
    void OnDestroy() override;
};
