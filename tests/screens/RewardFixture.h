#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "bridges/DesktopCommonPlugin.h"
#include "platform/audio/AudioChannel.h"
#include "platform/audio/SoundClip.h"
#include "platform/bridge/NativeBridgeHost.h"
#include "platform/core/SceneObject.h"
#include "platform/store/MemoryPrefStore.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "presentation/AudioManager.h"
#include "save/SavePrefs.h"
#include "scene/GameScene.h"
#include "screens/ChestRoomWindow.h"
#include "screens/LuckyBoxWindow.h"
#include "screens/UIManager.h"
#include "support/GameFixture.h"

namespace rewardtest {

// The whole game on a memory store, with quick videos whose outcome the test chooses, driven by
// fixed frames of 1/100 s and touches on the buttons where they show.
class RewardFixture : public testsupport::GameFixture<100> {
protected:
    using VideoMode = DesktopPluginSettings::VideoMode;

    void Build(VideoMode video = VideoMode::Ready) {
        scene::GameSceneOptions options;
        DesktopPluginSettings plugin;
        plugin.video = video;
        plugin.videoSeconds = 0.5f;
        plugin.videoLoadSeconds = 0.3f;
        plugin.interstitialEvery = 0;
        options.plugin = plugin;
        game.reset();  // the old game goes before the new one comes up
        StartGame(options);
        Run(0.5f);  // Start runs and the first video loads
        ASSERT_NE(UIManager::instance, nullptr);
        ASSERT_NE(UIManager::instance->LuckyBoxWindow, nullptr);
        ASSERT_NE(UIManager::instance->ChestRoomWindow, nullptr);
    }

    // The game dies where it stands: nothing runs on the way out and the store keeps only what was
    // committed. The next start is built on it.
    void CrashAndRestart(VideoMode video = VideoMode::Ready) {
        const auto committed = prefs.Committed();
        game.reset();
        prefs.DeleteAll();
        for (const auto& [key, value] : committed) {
            if (const int* i = std::get_if<int>(&value))
                prefs.SetInt(key, *i);
            else
                prefs.SetString(key, std::get<std::string>(value));
        }
        prefs.Save();
        Build(video);
    }
    // A video answer from the plug-in, through the bridge as the plug-in sends one, whether or not a
    // video was asked for.
    void PluginAnswers(const std::string& answer) {
        game->services().bridge->QueueMessage(plugin().settings().messageTarget, "FinishedPlayingMovieAd",
                                              answer);
    }

    // A button that shows and takes taps now.
    static bool Offered(const platform::UiButton* b) {
        return b && b->gameObject().activeInHierarchy() && b->IsInteractable();
    }
    // A finger down and up on the middle of a button, one frame each.
    void Tap(const platform::UiButton* b) {
        ASSERT_NE(b, nullptr);
        GameFixture::Tap(b->gameObject().GetComponent<platform::UiRect>()->canvasCenter());
    }
    // The button named `name` under `root`, looked up as a player would find it: by what it is.
    static platform::UiButton* ButtonOf(platform::SceneObject& root, const std::string& name) {
        platform::SceneObject* o = FindDeep(root, name);
        return o ? o->GetComponent<platform::UiButton>() : nullptr;
    }
    static platform::SceneObject* FindDeep(platform::SceneObject& root, const std::string& name) {
        if (root.name() == name) return &root;
        for (const auto& c : root.children()) {
            if (auto* found = FindDeep(*c, name)) return found;
        }
        return nullptr;
    }

    // A sound effect sounding now, on a one-shot or a looping channel.
    bool Playing(AudioManager::SE se) const {
        const std::string& name = AudioManager::instance->AudioList ? ClipName(se) : std::string();
        auto playing = [&](const std::vector<platform::AudioChannel*>& pool) {
            return std::any_of(pool.begin(), pool.end(), [&](const platform::AudioChannel* c) {
                return c && c->isPlaying() && c->clip() && c->clip()->name() == name;
            });
        };
        return playing(AudioManager::instance->SEShotSource) || playing(AudioManager::instance->SELoopSource);
    }
    static std::string ClipName(AudioManager::SE se) {
        static const char* names[] = {"Beam1", "Beam2", "Beam3", "Beam4",    "Button",  "Charge",
                                      "Coin",  "Hit_l", "Hit_m", "IronBall", "LevelUp", "Perfect",
                                      "Stamp", "Roll",  "Open1", "Open2",    "Charge0", "Move"};
        return names[static_cast<int>(se)];
    }

    LuckyBoxWindow& box() { return *UIManager::instance->LuckyBoxWindow; }
    ChestRoomWindow& room() { return *UIManager::instance->ChestRoomWindow; }
    SavePrefs& save() { return *SavePrefs::instance; }
    DesktopCommonPlugin& plugin() { return *game->plugin(); }
};

}  // namespace rewardtest
