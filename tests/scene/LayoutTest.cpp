#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/RewardTour.h"
#include "economy/DoubleExtensions.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiDrawOrder.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "save/SavePrefs.h"
#include "scene/GameScene.h"
#include "screens/PauseMenu.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using platform::SceneObject;
using Box = platform::UiRect::Box;

Box BoxOf(const SceneObject& o) {
    return o.GetComponent<platform::UiRect>()->canvasBox();
}

// A caption that has to shrink fills its rectangle: the rectangle must stay clear of the button's
// rounded ends, or a long caption ("3 MORE KEYS WITH VIDEO") touches them.
TEST(Layout, TheRewardWindowsButtonCaptionsStayClearOfTheButtonsEnds) {
    scene::GameScene game{scene::GameSceneOptions{}};
    int checked = 0;
    for (const char* window :
         {"LuckyBoxWindow", "ChestRoomWindow", "GoChestRoomWindow", "BestItemGetWindow"}) {
        SceneObject* root = game.Root("Interface").FindChild(window);
        ASSERT_NE(root, nullptr) << window;
        std::vector<platform::UiButton*> buttons;
        root->GetComponentsInChildren<platform::UiButton>(buttons, true);
        for (const platform::UiButton* button : buttons) {
            const SceneObject& o = button->gameObject();
            const SceneObject* caption = o.FindChild("Caption");
            if (!caption) continue;
            const Box b = BoxOf(o), c = BoxOf(*caption);
            const float ends = o.GetComponent<platform::UiImage>()->cornerRadius;
            EXPECT_GE(c.min.x - b.min.x, ends) << o.name();
            EXPECT_GE(b.max.x - c.max.x, ends) << o.name();
            EXPECT_GT(c.min.y, b.min.y) << o.name();
            EXPECT_LT(c.max.y, b.max.y) << o.name();
            ++checked;
        }
    }
    EXPECT_GE(checked, 6);
}

// The windows and panels of the reward screens, frame by frame through the tour: the key flying to
// the HUD passes under "KEY GET!", never over it, and the chest room shows the coins in hand, whole
// and clear of the screen's top edge, as its chests pay them.
TEST(Layout, TheFlyingKeyPassesUnderItsCaptionAndTheChestRoomShowsTheCoins) {
    scene::GameScene game{scene::GameSceneOptions{}};
    devtools::RewardTour tour;
    int overlaps = 0, roomFrames = 0;
    for (int i = 0; i < 60 * 120 && !tour.done(); ++i) {
        game.Step(kFrame);
        tour.Advance(kFrame);
        int keyAt = -1, captionAt = -1, index = 0;
        Box key, caption;
        const platform::UiText* coins = nullptr;
        platform::UiDrawOrder::ForEach(game.scene(), [&](const platform::UiDrawItem& item) {
            const std::string parent = item.object->parent() ? item.object->parent()->name() : "";
            if (parent == "KeyGetAnimation" && item.object->name() == "Key") keyAt = index, key = item.box;
            if (parent == "KeyGetAnimation" && item.object->name() == "Caption")
                captionAt = index, caption = item.box;
            if (parent == "Coins" && item.object->name() == "Number" && item.alpha > 0.5f) {
                coins = item.object->GetComponent<platform::UiText>();
                EXPECT_LE(item.box.max.y, 1920.0f - 20.0f);
                EXPECT_GE(item.box.min.x, 20.0f);
            }
            ++index;
        });
        if (keyAt >= 0 && captionAt >= 0 && key.Overlaps(caption)) {
            ++overlaps;
            EXPECT_GT(captionAt, keyAt) << "the key is drawn over its caption at frame " << i;
        }
        if (coins) {
            ++roomFrames;
            EXPECT_EQ(coins->text, DoubleExtensions::ToReadableString(SavePrefs::instance->coin)) << i;
        }
    }
    EXPECT_TRUE(tour.done());
    EXPECT_GT(overlaps, 0) << "the key never crossed its caption";
    EXPECT_GT(roomFrames, 60) << "the chest room never showed its coins";
}

}  // namespace
