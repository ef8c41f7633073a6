/*
 * Builds whole game scenes and checks what they set up, which store they use and which asset
 * values they play from. The managers are reached through static instance pointers, so each test
 * lets one scene go before another is built. The last test runs scenes on a private copy of the
 * assets and compares the level in play with the level stored.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/store/MemoryPrefStore.h"
#include "play/GameManager.h"
#include "play/StateManager.h"
#include "save/SavePrefs.h"
#include "scene/GameScene.h"
#include "support/LogCapture.h"

namespace {

TEST(GameScene, BuildsTheManagersAndReleasesThemWithTheScene) {
    {
        scene::GameScene game;
        ASSERT_NE(game.gameManager(), nullptr);
        EXPECT_EQ(GameManager::instance, game.gameManager());
        EXPECT_EQ(StateManager::instance, game.stateManager());
        EXPECT_EQ(StateManager::instance->GetCurrentState(), StateManager::gameState::Title);
        game.Run(0.5f);
    }
    // The block above has ended, so the scene's destructor has already run.
    EXPECT_EQ(GameManager::instance, nullptr);
    EXPECT_EQ(StateManager::instance, nullptr);
}

TEST(GameScene, UsesTheStoreItIsGiven) {
    platform::MemoryPrefStore store;
    scene::GameSceneOptions options;
    // Only the address is handed over: the store is declared before the scene so that it outlives
    // it.
    options.prefs = &store;
    scene::GameScene game(options);
    EXPECT_EQ(game.services().prefs, &store);
    EXPECT_EQ(&game.Root("Field"), &game.Root("Field"));
}

// The developer's switch in the foundation's scene values plays from its own numbers and leaves
// the real save alone; a value of the wrong type refuses the file, naming the field.
TEST(GameScene, TheDeveloperSaveSwitchComesFromTheSceneValues) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going side by side out of each other's copy.
    const fs::path root = fs::temp_directory_path() / ("starvane-assets-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::copy(STARVANE_SOURCE_ASSET_DIR, root, fs::copy_options::recursive);
    // The shipped values with the developer switch and level as given.
    auto values = [](nlohmann::json debug, int level) {
        nlohmann::json doc = nlohmann::json::parse(
            std::ifstream(std::string(STARVANE_SOURCE_ASSET_DIR) + "/scene/foundation.json"));
        // Taken as JSON, not bool, so that a value of the wrong type can be written too.
        doc["save"]["Debug"] = debug;
        doc["save"]["DebugLevel"] = level;
        return doc.dump();
    };
    auto build = [&](const std::string& values) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the scene reads it.
        std::ofstream(root / "scene" / "foundation.json") << values;
        platform::MemoryPrefStore store;
        store.SetInt("level", 3);
        store.Save();
        scene::GameSceneOptions options;
        options.prefs = &store;
        options.assetRoot = root.string();
        scene::GameScene game(options);
        // Read while the scene still lives: first the level in play, then the one in the store.
        return std::pair{SavePrefs::instance->level, store.GetInt("level", 0)};
    };
    // Switch on: level 7 is played while the store keeps its 3.
    EXPECT_EQ(build(values(true, 7)), std::pair(7, 3));
    EXPECT_EQ(build(values(false, 7)), std::pair(3, 3));
    {
        testsupport::LogCapture log;
        // The refused file's level 7 goes unused as well, so the stored 3 is played.
        EXPECT_EQ(build(values("yes", 7)), std::pair(3, 3));
        EXPECT_TRUE(log.Contains(platform::Log::Level::Error, "field /save/Debug: expected true or false"));
    }
    fs::remove_all(root);
}

}  // namespace
