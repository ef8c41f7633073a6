#include <gtest/gtest.h>

#include "platform/MemoryPrefStore.h"
#include "play/GameManager.h"
#include "play/StateManager.h"
#include "scene/GameScene.h"

namespace {

TEST(GameScene, BuildsTheManagersAndReleasesThemWithTheScene) {
    {
        scene::GameScene game;
        ASSERT_NE(game.gameManager(), nullptr);
        EXPECT_EQ(GameManager::instance, game.gameManager());
        EXPECT_EQ(StateManager::instance, game.stateManager());
        EXPECT_EQ(StateManager::instance->currentState, StateManager::gameState::Title);
        game.Run(0.5f);
    }
    EXPECT_EQ(GameManager::instance, nullptr);
    EXPECT_EQ(StateManager::instance, nullptr);
}

TEST(GameScene, UsesTheStoreItIsGiven) {
    platform::MemoryPrefStore store;
    scene::GameSceneOptions options;
    options.prefs = &store;
    scene::GameScene game(options);
    EXPECT_EQ(game.services().prefs, &store);
    EXPECT_EQ(&game.Root("Field"), &game.Root("Field"));
}

}  // namespace
