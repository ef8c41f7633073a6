/*
 * Checks how BackgroundManager picks the title background from the player's level, and how boss
 * breaks recolour the surfaces and fade the sky's space layers. The fixture wires a manager to its
 * own materials and settings, then activates it. Tests call the manager, run frames so its tweens
 * advance, and read the results back from the materials. Frames default to a sixtieth of a second,
 * and tests run one frame past a tween's length before checking its end value.
 */
#include <cmath>

#include "data/SpaceColor.h"
#include "platform/graphics/MaterialHandle.h"
#include "platform/graphics/Renderer.h"
#include "presentation/BackgroundManager.h"
#include "presentation/BackgroundSettings.h"
#include "presentation/PresentationFixture.h"

namespace {

// Tweens end on start + (end - start) x 1, which may miss the end value by a rounding step.
bool Near(const platform::Rgba& a, const platform::Rgba& b) {
    // Compares each channel, alpha included, within 1e-5.
    auto close = [](float x, float y) { return std::abs(x - y) < 1e-5f; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

class BackgroundTest : public PresentationFixture {
protected:
    BackgroundTest() {
        platform::SceneObject& obj = Object("Background");
        // Kept inactive while the references are filled in, because the manager resets the sky
        // when activated and needs the material by then.
        obj.SetActive(false);
        bg = &obj.AddComponent<BackgroundManager>();
        bg->SpaceColor = SpaceColor::Load(assets);
        // The manager's handle and the fixture's refer to the same material, so what the manager
        // writes can be read through sky.
        bg->skyboxMat = sky;
        sky.SetFloat(BackgroundManager::kChangeSpace, 0.7f);  // whatever the material was saved with
        auto surface = [&](const char* name) {
            auto& r = obj.CreateChild(name).AddComponent<platform::Renderer>();
            r.sharedMaterial = platform::MaterialHandle::Create(name);
            return &r;
        };
        bg->MeteoriteMesh = surface("Meteorite");
        bg->CaveMesh = surface("Cave");
        bg->CaveAdditionalMesh = surface("CaveAdditional");
        for (size_t i = 0; i < 4; ++i) {
            auto& s = obj.CreateChild("Bg" + std::to_string(i)).AddComponent<BackgroundSettings>();
            // Red differs by 0.1 per background, so a sky colour identifies the background it came
            // from.
            s.skyboxColor = platform::Rgba{0.1f * static_cast<float>(i), 0.5f, 0.5f, 1.0f};
            bg->BackGroundObject[i] = &s;
        }
        obj.SetActive(true);
    }

    float Select(int i) const {
        return sky.GetFloat(BackgroundManager::kSelectSpace[static_cast<size_t>(i)]);
    }
    platform::Rgba Meteorite() const { return bg->MeteoriteMesh->sharedMaterial.GetColor("_BaseColor"); }

    // Breaks `count` boss planets in a row, as the targets report them.
    void BreakBosses(int from, int count) {
        // k counts bosses from zero, so k = 3 is the fourth. No frame runs between the calls; the
        // 0.5 is the length of the colour tween in seconds.
        for (int k = from; k < from + count; ++k) bg->ChangeSpaceColors(k, 0.5f);
    }

    platform::MaterialHandle sky = platform::MaterialHandle::Create("Sky", "sky");
    BackgroundManager* bg = nullptr;
};

TEST_F(BackgroundTest, TitleBackgroundFollowsTheLevel) {
    EXPECT_FLOAT_EQ(sky.GetFloat(BackgroundManager::kChangeSpace), 0.0f);  // reset when created
    // One background per ten levels, wrapping after four: 39 / 10 = 3 shows 3, 40 / 10 = 4 wraps
    // to 0, and 55 gives 5, which wraps to 1.
    const std::pair<int, int> cases[] = {{1, 0},  {9, 0},  {10, 1}, {25, 2},
                                         {39, 3}, {40, 0}, {55, 1}, {200, 0}};
    for (const auto& [level, shown] : cases) {
        save->level = level;
        bg->SetBackGround();
        SCOPED_TRACE(level);
        EXPECT_EQ(bg->SetBackGroundNum, shown);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(bg->BackGroundObject[i]->gameObject().activeSelf(), i == size_t(shown));
        EXPECT_EQ(sky.GetColor(BackgroundManager::kSkyColor),
                  bg->BackGroundObject[size_t(shown)]->skyboxColor);
    }
}

TEST_F(BackgroundTest, SpaceBlendTweensOverGameTimeAndSnapsTheLayersBack) {
    bg->ChangeSpacebox(2, 0.1f);
    Frames(10);
    EXPECT_FLOAT_EQ(Select(2), 1.0f);
    bg->ChangeSkybox(1.0f, 1.0f);
    // No frame has run yet: the layer selection snaps back to 0 at once, while the blend itself
    // takes a second.
    EXPECT_FLOAT_EQ(Select(0), 1.0f);
    EXPECT_FLOAT_EQ(Select(2), 0.0f);
    Frames(30);
    const float half = sky.GetFloat(BackgroundManager::kChangeSpace);
    EXPECT_GT(half, 0.0f);
    EXPECT_LT(half, 1.0f);
    EXPECT_FLOAT_EQ(bg->move, half);
    Frames(31);
    EXPECT_FLOAT_EQ(sky.GetFloat(BackgroundManager::kChangeSpace), 1.0f);

    // A reset half way through a blend-in still ends on the title sky within 0.1 s.
    bg->ChangeSkybox(1.0f, 0.0f);
    sky.SetFloat(BackgroundManager::kChangeSpace, 0.0f);
    bg->ChangeSkybox(1.0f, 1.0f);
    Frames(20);
    // The blend-in has about 40 frames left here. The reset must drop it, or it would raise the
    // value again during the 60 frames that follow.
    bg->resetSkybox();
    Frames(7);
    EXPECT_FLOAT_EQ(sky.GetFloat(BackgroundManager::kChangeSpace), 0.0f);
    Frames(60);
    EXPECT_FLOAT_EQ(sky.GetFloat(BackgroundManager::kChangeSpace), 0.0f);
    EXPECT_FLOAT_EQ(Select(0), 1.0f);
}

TEST_F(BackgroundTest, ThemesStepWithEveryBossInTheShuffledOrder) {
    // Entry k + 1 belongs to boss k, so the first is the opening theme for k = -1. The order
    // repeats after ten: k = 9 gives 0 again and k = 10 gives 3.
    const int expected[] = {0, 3, 7, 5, 9, 1, 4, 6, 8, 2, 0, 3};
    for (int k = -1; k <= 10; ++k) EXPECT_EQ(bg->ThemeAfter(k), expected[k + 1]);

    const auto& colors = *bg->SpaceColor;
    BreakBosses(0, 1);
    Frames(15);  // a quarter second: on its way
    EXPECT_FALSE(Near(Meteorite(), colors.MeteoriteColors[3]));
    Frames(16);
    EXPECT_TRUE(Near(Meteorite(), colors.MeteoriteColors[3]));
    EXPECT_TRUE(Near(bg->CaveMesh->sharedMaterial.GetColor("_BaseColor"), colors.CaveColors[3]));
    EXPECT_TRUE(
        Near(bg->CaveAdditionalMesh->sharedMaterial.GetColor("_BaseColor"), colors.CaveAdditionalColors[3]));
    EXPECT_TRUE(Near(sky.GetColor(BackgroundManager::kSpaceColor), colors.SpaceColors[3]));

    // Nine colour changes start in the same frame, and the last call must win: k = 9 leads to
    // theme 0.
    BreakBosses(1, 9);  // the tenth boss
    Frames(31);
    EXPECT_TRUE(Near(Meteorite(), colors.MeteoriteColors[0]));
    BreakBosses(10, 1);
    Frames(31);
    EXPECT_TRUE(Near(Meteorite(), colors.MeteoriteColors[3]));

    bg->resetSkybox();
    Frames(7);
    EXPECT_TRUE(Near(Meteorite(), colors.MeteoriteColors[0]));
    EXPECT_EQ(bg->countNum, 0);
}

TEST_F(BackgroundTest, EveryFourthBossCrossFadesTheSpaceLayer) {
    // Passing -1 recolours for the opening without counting as a boss.
    bg->ChangeSkyboxColor(-1, 1.0f);  // the opening step never moves the layer
    EXPECT_EQ(bg->countNum, 0);
    BreakBosses(0, 3);
    EXPECT_EQ(bg->countNum, 0);
    BreakBosses(3, 1);  // 4th boss: layer 1 over 1 s
    EXPECT_EQ(bg->countNum, 1);
    Frames(30);
    EXPECT_GT(Select(1), 0.0f);
    EXPECT_LT(Select(1), 1.0f);
    Frames(31);
    EXPECT_FLOAT_EQ(Select(1), 1.0f);
    EXPECT_FLOAT_EQ(Select(0), 0.0f);

    // An odd step selects the layer of its own number and an even step selects layer 0. The 20th
    // boss is step 5, beyond the five layers 0 to 4, so every layer ends at 0.
    const int layers[] = {0, 3, 0, -1};  // 8th, 12th, 16th, 20th boss; layer 5 does not exist
    for (int i = 0; i < 4; ++i) {
        BreakBosses(4 + 4 * i, 4);
        Frames(61);
        for (int l = 0; l < 5; ++l)
            EXPECT_FLOAT_EQ(Select(l), l == layers[i] ? 1.0f : 0.0f) << "boss " << 8 + 4 * i;
    }
    // With the flag off, the 24th boss brings layer 0 back and leaves the step count at 5.
    bg->spaceFlg = false;
    BreakBosses(20, 4);
    EXPECT_EQ(bg->countNum, 5);
    Frames(61);
    EXPECT_FLOAT_EQ(Select(0), 1.0f);
}

}  // namespace
