#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameContext.h"

// Holds the game state every part of the game consults. Nothing checks transitions: the state is
// whatever was changed to last, and ChangeState is the one way to change it.
class StateManager : public platform::Component {
public:
    enum class gameState : int { Title = 0, Charge = 1, Main = 2, Result = 3, Skin = 4 };

    static inline platform::InstanceSlot<StateManager> instance;
    // Raised on every change: what works in one state alone sleeps through the others until told.
    static inline platform::GameEvent<> Changed;

    void ChangeState(gameState state) {
        if (state == currentState_) return;
        currentState_ = state;
        Changed.Raise();
    }
    gameState GetCurrentState() const { return currentState_; }

    void Awake() override;
    void OnDestroy() override;

private:
    gameState currentState_ = gameState::Title;
};
