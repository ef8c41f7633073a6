/*
 * Switches on the planet whose index matches the counter held by GameManager, or the first one
 * without a manager, then steps that counter and wraps it at the end.
 */
#include "presentation/BackPlanetActivate.h"

#include "platform/core/SceneObject.h"
#include "play/GameManager.h"

void BackPlanetActivate::ActivePlanet() {
    GameManager* game = GameManager::instance;
    const int shown = game ? game->backPlanetCount : 0;
    for (size_t i = 0; i < backPlanets.size(); ++i) {
        if (backPlanets[i]) backPlanets[i]->SetActive(static_cast<int>(i) == shown);
    }
    if (!game) return;
    game->backPlanetCount += 1;
    if (game->backPlanetCount >= static_cast<int>(backPlanets.size())) game->backPlanetCount = 0;
}
