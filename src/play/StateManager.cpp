/*
 * Publishes the latest awakened manager as instance; only that one clears it.
 */
#include "play/StateManager.h"

void StateManager::Awake() {
    instance = this;
}

void StateManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}
