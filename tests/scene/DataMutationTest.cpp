#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/assets/DataAssetLoader.h"
#include "run/DataCheck.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Every shipped data file damaged in each way a hand edit or a bad export damages one, and read by
// the start's check: each must be refused, naming the file and, where a field was damaged, that
// field. `field` is a value of that file whose rule forbids -1, `required` a field it must have
// (the same one unless that is optional), `list` a list of it with a bound and `extra` how many
// entries past the bound to add.
struct File {
    const char* path;
    const char* field;
    const char* list = nullptr;
    int extra = 0;
    const char* required = nullptr;
    const char* address = nullptr;  // content: the address the refusal names instead of the path
};
const File kFiles[] = {
    // The runaway export that once wrote a flag list of 200,001 entries into the save.
    {"Sheets/skinList", "/sheets/0/list/0/unlockLevel", "/sheets/0/list", 200000},
    {"Sheets/actionList", "/sheets/0/list/0/unlockLevel", "/sheets/0/list", 1100},
    {"Sheets/levelUpScore", "/sheets/0/list/0/level"},
    {"Sheets/bonusPrice", "/sheets/0/list/0/bonusPrice"},
    {"Sheets/planetCreate", "/sheets/0/list/0/cave"},
    {"Sheets/economy", "/economy/basePrice"},
    {"Sheets/economy", "/economy/offlineMaxMinutes"},
    {"params/StatusParameter", "/StatusList/0/coin"},
    {"params/BeamColor", "/BeamColorList/0/LightColor/0"},
    {"params/SpaceColor", "/SpaceColors/0/0"},
    {"params/PlayerAnimator", "/CharacterAnimator/0"},
    {"params/AudioList", "/clip/0/layers/0/startHz", nullptr, 0, "/clip/0/loopable"},
    {"scene/foundation", "/save/DebugLevel"},
    {"scene/foundation", "/save/DebugCoin"},
    // Lists that once made a play or the start hang.
    {"scene/field", "/height", "/setEnd/planets", 1100, "/track/start"},
    {"scene/presentation", "/beam/moveLimitX", "/stages/ChestRoom/children", 1100},
    // A sweep that never ends was a play that never ends.
    {"scene/interface", "/circleGauge/mainSweepSeconds"},
    {"scene/rewards", "/luckyBox/spawnCount", "/chestRoom/coinPercent", 1},
    {"scene/plugin", "/interstitialFirstPlay"},
    {"scene/devtools", "/setHighScoreNum"},
    // Three texts per key, one per language.
    {"scene/localization", "/texts/Interface~1TopUI~1NextCaption/1", "/fonts", 1, "/fonts"},
    // Content the sheets and the reward screens name: 1e308 in an int or float was undefined
    // behaviour, and none of these were read at the start.
    {"content/animators/LuckyBox", "/defaultState", nullptr, 0, "/states", "Animator/LuckyBox"},
    {"content/animators/Fx_Action", "/states/2/duration", nullptr, 0, "/states/2/key", "Animator/Fx_Action"},
    {"content/icons/Skin_07", "/shapes/0/radius", "/shapes", 256, nullptr, "Icon/Skin_07"},
};

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DataMutation : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = fs::temp_directory_path() / ("starvane-mutation-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::copy(STARVANE_SOURCE_ASSET_DIR, root_, fs::copy_options::recursive);
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    // The check's verdict with `path` replaced by `text`; the shipped file is put back after.
    static std::optional<platform::DataAssetLoader::Fault> CheckWith(const std::string& path,
                                                                     const std::string& text) {
        const fs::path file = root_ / (path + ".json");
        const std::string original = Read(file);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        auto fault = run::CheckData(root_.string());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
        return fault;
    }

    static fs::path root_;
};
fs::path DataMutation::root_;

TEST_F(DataMutation, TheShippedDataPasses) {
    const auto fault = run::CheckData(root_.string());
    EXPECT_FALSE(fault) << fault->line;
}

TEST_F(DataMutation, EveryDamagedFileIsRefusedNamingFileAndField) {
    for (const File& f : kFiles) {
        const std::string text = Read(root_ / (std::string(f.path) + ".json"));
        const Json doc = Json::parse(text);
        const Json::json_pointer field(f.field);
        ASSERT_TRUE(doc.contains(field)) << f.path << f.field;

        struct Damage {
            const char* name;
            std::string text;
            std::string pointer;  // the field the refusal must name; empty: the file is enough
        };
        std::vector<Damage> damages = {
            {"empty", "", ""},
            {"truncated", text.substr(0, text.size() / 2), ""},
            {"not JSON", "{" + text, ""},
            {"non-UTF-8", text.substr(0, text.find('"') + 1) + "\xff\xfe" + text.substr(text.find('"') + 1),
             ""},
        };
        auto changed = [&](const char* name, auto&& change, std::string pointer) {
            Json d = doc;
            change(d);
            damages.push_back({name, d.dump(), std::move(pointer)});
        };
        changed(
            "-1", [&](Json& d) { d[field] = -1; }, f.field);
        changed(
            "1e308", [&](Json& d) { d[field] = 1e308; }, f.field);
        changed(
            "wrong type", [&](Json& d) { d[field] = Json::object(); }, f.field);
        const Json::json_pointer required(f.required ? f.required : f.field);
        if (doc[required.parent_pointer()].is_object()) {
            changed(
                "missing", [&](Json& d) { d[required.parent_pointer()].erase(required.back()); },
                required.to_string());
        }
        if (f.list) {
            // Row numbers continued, so only the length is wrong.
            changed(
                "a list too long",
                [&](Json& d) {
                    Json& list = d[Json::json_pointer(f.list)];
                    const Json last = list.back();
                    for (int k = 1; k <= f.extra; ++k) {
                        Json row = last;
                        if (row.is_object() && row.contains("no")) row["no"] = last["no"].get<int>() + k;
                        list.push_back(std::move(row));
                    }
                },
                f.list);
        }
        for (const Damage& damage : damages) {
            const auto fault = CheckWith(f.path, damage.text);
            ASSERT_TRUE(fault) << f.path << ", " << damage.name << ": accepted";
            EXPECT_EQ(fault->path, f.address ? f.address : f.path) << damage.name << ": " << fault->line;
            EXPECT_NE(fault->line.find(f.path), std::string::npos) << fault->line;
            if (!damage.pointer.empty()) {
                EXPECT_EQ(fault->pointer, damage.pointer)
                    << f.path << ", " << damage.name << ": " << fault->line;
            }
        }
    }
}

// What the game asks of a controller or names as one: each mistake refuses the file it is in.
TEST_F(DataMutation, ControllersMustHoldTheStatesTheGameAsksFor) {
    auto edited = [](const std::string& path, const char* pointer, Json value) {
        Json doc = Json::parse(Read(root_ / (path + ".json")));
        doc[Json::json_pointer(pointer)] = std::move(value);
        return doc.dump();
    };
    const struct {
        std::string path;
        std::string text;
        const char* address;
        const char* pointer;
        const char* says;
    } cases[] = {
        // The attack state's key moved: the beam effect would never play its attack.
        {"content/animators/Fx_Action", edited("content/animators/Fx_Action", "/states/2/key", 99),
         "Animator/Fx_Action", "/states", "no state with the key 21"},
        {"content/animators/Player_03", edited("content/animators/Player_03", "/parameter", "No"),
         "Animator/Player_03", "/parameter", "ActionNo"},
        {"content/animators/LuckyBoxWindow", edited("content/animators/LuckyBoxWindow", "/states/8/key", 9),
         "Animator/LuckyBoxWindow", "/states", "no state with the key 8"},
        // A beam effect that names a model as its animator's controller.
        {"content/fx/Action_04", edited("content/fx/Action_04", "/animator", "Model/Skin_00"),
         "Model/Skin_00", "/", "expected the address of animator content"},
    };
    for (const auto& c : cases) {
        const auto fault = CheckWith(c.path, c.text);
        ASSERT_TRUE(fault) << c.path << ": accepted";
        EXPECT_EQ(fault->path, c.address) << fault->line;
        EXPECT_EQ(fault->pointer, c.pointer) << fault->line;
        EXPECT_NE(fault->line.find(c.says), std::string::npos) << fault->line;
    }
}

}  // namespace
