/*
 * Checks how JSON sheets become typed records and how bad ones are refused. Each test writes files
 * under its own temporary root, points a DataAssetLoader at it and loads through the record type's
 * Load. A good file gives a record that the loader keeps; a bad one gives null and an error naming
 * the file and the field at fault. Because a loader remembers its results, a test that rewrites a
 * file makes a new loader before reading it again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/BeamColor.h"
#include "data/Economy.h"
#include "data/StatusParameter.h"
#include "data/skinList.h"
#include "platform/assets/DataAssetLoader.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using platform::Log;

namespace {

// A throwaway asset root with files written by each test.
class DataAssetLoaderTest : public ::testing::Test {
protected:
    // The process id and test name keep roots apart when tests run in parallel processes. Only
    // Sheets is created here; a test that writes to another folder must create it first, since
    // opening a file for writing does not make its directory.
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("starvane-assets-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root_ / "Sheets");
    }
    void TearDown() override { fs::remove_all(root_); }
    // Takes the path without its extension and replaces earlier content. The temporary stream
    // closes at the end of the statement, so the text is on disk before a loader looks for it.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(root_ / (path + ".json")) << text;
    }

    fs::path root_;
};

// A complete valid row that the refusal test damages by exact text search, so its compact spacing
// matters. Color stands last, which lets it be cut out together with the comma before it.
const char* kSkinRow =
    R"({"no":0,"page":1,"pageNum":1,"unlockPattern":"Level","unlockLevel":1,"imageName":"Icon/Skin_00",)"
    R"("prefabName":"Model/Skin_00","skinName":"Scout","Color":"white"})";

TEST_F(DataAssetLoaderTest, ParsesOnceAndSharesTheRecord) {
    Write("Sheets/skinList", std::string(R"({"sheets":[{"name":"a","list":[)") + kSkinRow + "]}]}");
    platform::DataAssetLoader loader(root_.string());
    const auto first = skinList::Load(loader);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->rows().size(), 1u);
    EXPECT_EQ(first->rows()[0].prefabName, "Model/Skin_00");
    // With the file gone, the second request can succeed only from what the loader kept, and it
    // must return the very same record.
    fs::remove(root_ / "Sheets/skinList.json");
    EXPECT_EQ(skinList::Load(loader), first) << "a second request must not read the file again";
}

TEST_F(DataAssetLoaderTest, RefusesBadAssetsWithOneLineNamingFileAndField) {
    struct Case {
        const char* name;
        std::string text;  // empty: no file at all
        std::string expected;
    };
    const std::string row = kSkinRow;
    auto withRow = [](std::string r) {
        return std::string(R"({"sheets":[{"name":"","list":[)") + r + "]}]}";
    };
    std::string badType = row;
    // The lengths given to replace and erase are those of the searched text: 15 characters here, 6
    // for the number, 16 for the Color field and 8 for the page. Changing the row's text means
    // changing these too.
    badType.replace(badType.find("\"unlockLevel\":1"), 15, "\"unlockLevel\":\"1\"");
    badType.replace(badType.find("\"no\":0"), 6, "\"no\":1");
    std::string missing = row;
    missing.erase(missing.find(",\"Color\":\"white\""), 16);
    std::string fractional = row;
    // The closing quote in the search text keeps it from matching pageNum.
    fractional.replace(fractional.find("\"page\":1"), 8, "\"page\":1.5");
    const std::vector<Case> cases = {
        {"absent", "", "file not found"},
        {"malformed", "{\"sheets\": [", "malformed JSON"},
        {"wrong type", withRow(row + "," + badType),
         "field /sheets/0/list/1/unlockLevel: expected an integer"},
        {"missing field", withRow(missing), "field /sheets/0/list/0/Color: missing"},
        {"fraction for an int", withRow(fractional), "field /sheets/0/list/0/page: expected an integer"},
        {"not a list", R"({"sheets":{}})", "field /sheets: expected an array"},
    };
    for (const auto& c : cases) {
        // Clears the file left by the previous case, so that a case with empty text really finds
        // none.
        fs::remove(root_ / "Sheets/skinList.json");
        if (!c.text.empty()) Write("Sheets/skinList", c.text);
        platform::DataAssetLoader loader(root_.string());
        testsupport::LogCapture log;
        EXPECT_EQ(skinList::Load(loader), nullptr) << c.name;
        // The failure is remembered as well: the second request answers null again without adding
        // a second error line.
        EXPECT_EQ(skinList::Load(loader), nullptr) << c.name;
        ASSERT_EQ(log.Count(Log::Level::Error), 1u) << c.name << ": one line, also when asked twice";
        EXPECT_NE(log.lines()[0].text.find("Sheets/skinList.json"), std::string::npos) << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find(c.expected), std::string::npos)
            << c.name << ": " << log.lines()[0].text;
    }
}

TEST_F(DataAssetLoaderTest, AnEconomyNumberOutOfItsRangeOrMissingRefusesTheSheet) {
    std::ifstream in(std::string(STARVANE_SOURCE_ASSET_DIR) + "/Sheets/economy.json");
    const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Makes a copy of the shipped sheet with one spot changed, so the rest stays valid and the
    // single error must concern that spot. The search text has to match the shipped file's spacing
    // and value; after a change of balance there, the EXPECT names the text no longer found.
    auto with = [&shipped](const std::string& from, const std::string& to) {
        std::string text = shipped;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // Expectations ending in a colon and space pin the field but leave the reason open. The last
    // case removes the trailing comma with the field, so the JSON still parses and the field is
    // reported missing.
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        // A video that pays less than the plain result would take coins away.
        {with("\"videoRate\": 3", "\"videoRate\": 0.5"), "field /economy/videoRate: "},
        {with("\"basePrice\": 200", "\"basePrice\": -1"), "field /economy/basePrice: "},
        {with("\"priceExponent\": 2.5", "\"priceExponent\": \"steep\""), "field /economy/priceExponent: "},
        {with("\"offlineMaxMinutes\": 270", "\"offlineMaxMinutes\": 4.5"),
         "field /economy/offlineMaxMinutes: expected an integer"},
        {with("\"dropCoinRate\": 0.3,", ""), "field /economy/dropCoinRate: missing"},
    };
    for (const auto& c : cases) {
        Write("Sheets/economy", c.text);
        platform::DataAssetLoader loader(root_.string());
        testsupport::LogCapture log;
        EXPECT_EQ(Economy::Load(loader), nullptr) << c.expected;
        ASSERT_EQ(log.Count(Log::Level::Error), 1u) << c.expected;
        EXPECT_NE(log.lines()[0].text.find("Sheets/economy.json"), std::string::npos) << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find(c.expected), std::string::npos) << log.lines()[0].text;
    }
}

TEST_F(DataAssetLoaderTest, ColoursAndGradientsKeepTheirFields) {
    const char* grad =
        R"({"colorKeys":[{"time":0,"r":1,"g":0.5,"b":0}],"alphaKeys":[{"time":1,"alpha":0.25}]})";
    // BaseColor has three components on purpose and the other two colours have four, so both
    // accepted lengths are covered.
    std::string set = std::string(R"({"LightColor":[1,0,0,0.5],"BaseColor":[0,1,0],"DarkColor":[0,0,1,1],)") +
                      "\"MainGradient\":" + grad + ",\"SubGradient\":" + grad +
                      ",\"AccentGradient\":" + grad + ",\"TrailGradient\":" + grad + "}";
    fs::create_directories(root_ / "params");
    // The game indexes five colour sets.
    Write("params/BeamColor",
          "{\"BeamColorList\":[" + set + "," + set + "," + set + "," + set + "," + set + "]}");
    platform::DataAssetLoader loader(root_.string());
    const auto beam = BeamColor::Load(loader);
    ASSERT_TRUE(beam);
    ASSERT_EQ(beam->BeamColorList.size(), 5u);
    const auto& s = beam->BeamColorList[0];
    EXPECT_EQ(s.LightColor, (platform::Rgba{1, 0, 0, 0.5f}));
    // A colour given without alpha is opaque: [0,1,0] reads as 0, 1, 0, 1.
    EXPECT_EQ(s.BaseColor, (platform::Rgba{0, 1, 0, 1}));
    ASSERT_EQ(s.TrailGradient.colorKeys.size(), 1u);
    EXPECT_FLOAT_EQ(s.TrailGradient.colorKeys[0].g, 0.5f);
    EXPECT_FLOAT_EQ(s.TrailGradient.alphaKeys[0].alpha, 0.25f);

    Write("params/BeamColor", "{\"BeamColorList\":[" + std::string(R"({"LightColor":[1,0]})") + "]}");
    // A new loader is needed because the first one still holds the good record and would return
    // it.
    platform::DataAssetLoader again(root_.string());
    testsupport::LogCapture log;
    EXPECT_EQ(BeamColor::Load(again), nullptr);
    EXPECT_TRUE(log.Contains(Log::Level::Error, "field /BeamColorList/0/LightColor: expected a colour"));

    // 1e300 is valid JSON and fits a double, but it is far above the largest float, about 3.4e38.
    // The error path goes down to the component, index 1, whereas a wrong component count is
    // reported on the colour itself.
    Write("params/BeamColor", "{\"BeamColorList\":[" + std::string(R"({"LightColor":[1,1e300,0]})") + "]}");
    platform::DataAssetLoader huge(root_.string());
    EXPECT_EQ(BeamColor::Load(huge), nullptr);
    EXPECT_TRUE(log.Contains(Log::Level::Error, "field /BeamColorList/0/LightColor/1: number out of"));
}

}  // namespace
