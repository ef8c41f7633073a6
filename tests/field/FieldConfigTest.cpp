/*
 * Checks that the shipped field description loads with the parts a play relies on, and that a
 * damaged one is refused with a pointer to the faulty place. Each bad document is the shipped one
 * with a single spot spoilt. Parsing throws on bad content, while loading by asset name reports
 * the error and returns null.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "field/FieldConfig.h"
#include "platform/assets/DataAssetLoader.h"
#include "support/LogCapture.h"

namespace {

// Reads the asset from the source tree. An unreadable file makes the parse throw, which fails the
// calling test.
nlohmann::json Shipped() {
    std::ifstream in(std::string(STARVANE_SOURCE_ASSET_DIR) + "/scene/field.json");
    return nlohmann::json::parse(in);
}

TEST(FieldConfig, TheShippedFieldHasEverythingAPlayNeeds) {
    const FieldConfig c = FieldConfig::FromJson(Shipped());
    // These two are asserted because the loop below indexes ten slots.
    ASSERT_EQ(c.layout.size(), 10u);
    ASSERT_EQ(c.slots.size(), 10u);
    EXPECT_EQ(c.planets.size(), 16u);
    EXPECT_EQ(c.backPlanets.size(), 5u);
    EXPECT_GE(c.caves.size(), 3u);
    EXPECT_TRUE(c.marker.BossDummyFlg);
    int goldSlots = 0, random = 0, side = 0, in3 = 0, inOut = 0;
    for (int j = 0; j < 10; ++j) {
        bool gold = false;
        for (const auto& t : c.slots[static_cast<size_t>(j)].targets) {
            gold |= t.GoldFlg;
            random += t.RandomFlg;
            side += t.SideObjectFlg;
            in3 += t.CreateIn3Flg;
            inOut += t.CreateInOutFlg;
        }
        // Gold is counted once per slot however many gold targets it holds, whereas the other
        // flags are counted per target. Nine of the ten slots must offer gold.
        goldSlots += gold;
    }
    EXPECT_EQ(goldSlots, 9);
    EXPECT_GT(random, 0);
    EXPECT_GT(side, 0);
    EXPECT_GT(in3, 0);
    EXPECT_GT(inOut, 0);
}

TEST(FieldConfig, ABadFieldIsRefusedNamingTheField) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
        std::string pointer;
    };
    // A wrong count is reported at the array, an absent member at the path where it should stand,
    // and a bad value at the value itself. Each erase leaves the list one short: erase(15) turns
    // sixteen boss planets into fifteen.
    const std::vector<Case> cases = {
        {"nine slots", [](auto& j) { j["slots"].erase(9); }, "/slots"},
        {"layout without a position", [](auto& j) { j["layout"][3].erase("position"); },
         "/layout/3/position"},
        {"a flag nobody knows", [](auto& j) { j["slots"][2]["targets"][0]["flags"] = {"GoldenFlg"}; },
         "/slots/2/targets/0/flags/0"},
        {"an unknown kind", [](auto& j) { j["slots"][1]["targets"][0]["kind"] = "comet"; },
         "/slots/1/targets/0/kind"},
        {"a mesh nobody draws", [](auto& j) { j["kinds"]["rock"]["mesh"] = "asteroid"; }, "/kinds/rock/mesh"},
        {"a position of two numbers",
         [](auto& j) {
             j["caves"][0]["position"] = {1, 2};
         },
         "/caves/0/position"},
        {"a boss without BossFlg",
         [](auto& j) {
             j["setEnd"]["planets"][4] = {{"mesh", "planet"}};
         },
         "/setEnd/planets/4"},
        {"fifteen boss planets", [](auto& j) { j["setEnd"]["planets"].erase(15); }, "/setEnd/planets"},
        {"four background planets", [](auto& j) { j["backPlanets"].erase(0); }, "/backPlanets"},
        {"a text for a number", [](auto& j) { j["height"] = "high"; }, "/height"},
        {"a zero radius", [](auto& j) { j["slots"][0]["targets"][1]["radius"] = 0; },
         "/slots/0/targets/1/radius"},
        {"no track start", [](auto& j) { j["track"].erase("start"); }, "/track/start"},
    };
    for (const Case& c : cases) {
        // Parsed afresh for each case, so one case's damage cannot reach the next.
        nlohmann::json doc = Shipped();
        c.spoil(doc);
        try {
            FieldConfig::FromJson(doc);
            // Reached only when nothing was thrown. It records the failure without ending the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const platform::DataAssetError& e) {
            EXPECT_EQ(e.pointer(), c.pointer) << c.what << ": " << e.what();
        }
    }
}

TEST(FieldConfig, AMissingFileGivesOneErrorLineAndNoField) {
    testsupport::LogCapture log;
    platform::DataAssetLoader loader("/nonexistent");
    EXPECT_EQ(FieldConfig::Load(loader), nullptr);
    EXPECT_TRUE(log.Contains(platform::Log::Level::Error, "scene/field"));
}

}  // namespace
