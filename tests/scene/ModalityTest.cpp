#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "devtools/CollectionTour.h"
#include "devtools/RewardTour.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiDrawOrder.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiToggle.h"
#include "run/Bot.h"
#include "scene/GameScene.h"
#include "screens/OfflineRewardManager.h"
#include "screens/PauseMenu.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using platform::SceneObject;

// The interface's top-level part an object belongs to: a window, the HUD, the lower panel...
const SceneObject* PartOf(const SceneObject* o) {
    while (o && o->parent() && o->parent()->parent()) o = o->parent();
    return o;
}

std::string Path(const SceneObject* o) {
    std::string path = o->name();
    for (const SceneObject* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

bool Within(const SceneObject* o, const SceneObject* ancestor) {
    for (; o; o = o->parent()) {
        if (o == ancestor) return true;
    }
    return false;
}

// The topmost window's backdrop: the last drawn element that takes taps over the screen's whole
// width and most of its height (the stick under the interface takes a little less). Null when no window is
// up.
const SceneObject* TopBackdrop(const platform::Scene& scene) {
    const SceneObject* top = nullptr;
    platform::UiDrawOrder::ForEach(scene, [&](const platform::UiDrawItem& item) {
        if (!item.blocksRaycasts || item.box.max.x - item.box.min.x < 1079.0f ||
            item.box.max.y - item.box.min.y < 1600.0f)
            return;
        for (const auto& c : item.object->components()) {
            const auto* e = dynamic_cast<const platform::UiElement*>(c.get());
            if (e && e->enabled() && e->raycastTarget) top = item.object;
        }
    });
    return top;
}

struct Sight {
    bool window = false;  // a window is up
    bool pauseShown = false;
    std::string stray;  // buttons a player could press outside the window on top
};

// While a window is up, the buttons under it are neither over it nor pressable, the pause button
// among them: a press on any button's centre reaches the button only when it is the window's own.
Sight Look(scene::GameScene& game) {
    const platform::Scene& scene = game.scene();
    Sight s;
    const SceneObject* backdrop = TopBackdrop(scene);
    s.window = backdrop != nullptr;
    s.pauseShown = game.pauseMenu()->PauseButtonShown();
    if (!backdrop) return s;
    const SceneObject* window = PartOf(backdrop);
    platform::UiDrawOrder::ForEach(scene, [&](const platform::UiDrawItem& item) {
        const auto* button = item.object->GetComponent<platform::UiButton>();
        const auto* toggle = item.object->GetComponent<platform::UiToggle>();
        const bool interactable =
            (button && button->IsInteractable()) || (toggle && toggle->IsInteractable());
        if (!interactable) return;
        const platform::Vec2 centre = (item.box.min + item.box.max) * 0.5f;
        // Off the screen (the lower panel while it is down) nothing reaches it.
        if (centre.x < 0.0f || centre.x > 1080.0f || centre.y < 0.0f || centre.y > 1920.0f) return;
        const platform::UiElement* hit = platform::HitTest::Raycast(scene, centre);
        if (!hit || !Within(&hit->gameObject(), item.object) || Within(item.object, window)) return;
        s.stray += " " + Path(item.object) + " (under " + Path(backdrop) + ")";
    });
    return s;
}

TEST(Modality, AWindowUpHidesAndDisablesTheButtonsUnderIt) {
    int windows = 0, checks = 0;
    std::string faults;
    auto check = [&](scene::GameScene& game, const std::string& where) {
        const Sight s = Look(game);
        ++checks;
        if (s.window) ++windows;
        if (!s.stray.empty()) faults += "\n  " + where + ": pressable under the window:" + s.stray;
        if (s.window && s.pauseShown) faults += "\n  " + where + ": the pause button shows over the window";
        return s;
    };

    {
        // Back after a time away, then two plays with their results, as the bot plays them.
        scene::GameSceneOptions o;
        o.randomSeed = 11;
        scene::GameScene game(o);
        OfflineRewardManager::instance->SetAwayMinutes(95);
        run::Bot bot(game, 11u ^ 0x5eedu);
        int plays = 0;
        bool shownInPlay = false;
        for (int i = 0; i < 60 * 400 && plays < 2; ++i) {
            bot.BeforeFrame();
            game.Step(kFrame);
            if (bot.AfterFrame()) ++plays;
            if (i % 10 == 0) shownInPlay |= check(game, "loop frame " + std::to_string(i)).pauseShown;
        }
        EXPECT_EQ(plays, 2);
        EXPECT_TRUE(shownInPlay) << "the pause button never showed";
    }
    const std::map<std::string, bool> pauseAt = {
        {"luckybox_closed", false},
        {"luckybox_coins", false},
        {"entry_window", false},
        {"chestroom_before", false},
        {"chestroom_after", false},
        {"key_flying", true},
        {"title", true},
        {"skins", true},
        {"levelup", false},
        {"consent_1", false},
        {"consent_3", false},
        {"privacy_button", true},
    };
    int named = 0;
    auto tour = [&](auto& t) {
        scene::GameScene game{scene::GameSceneOptions{}};
        for (int i = 0; i < 60 * 120 && !t.done(); ++i) {
            game.Step(kFrame);
            const std::string shot = t.Advance(kFrame);
            if (shot.empty() && i % 10 != 0) continue;
            const Sight s = check(game, shot.empty() ? "tour frame " + std::to_string(i) : shot);
            if (const auto it = pauseAt.find(shot); it != pauseAt.end()) {
                ++named;
                EXPECT_EQ(s.pauseShown, it->second) << shot;
            }
        }
        EXPECT_TRUE(t.done());
    };
    devtools::RewardTour rewards;
    tour(rewards);
    devtools::CollectionTour collection;
    tour(collection);
    EXPECT_EQ(named, static_cast<int>(pauseAt.size()));
    EXPECT_GT(windows, 100) << "of " << checks;
    EXPECT_TRUE(faults.empty()) << faults;
}

}  // namespace
