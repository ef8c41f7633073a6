#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridges/AdManager.h"
#include "platform/assets/DataAssetLoader.h"
#include "platform/bridge/Culture.h"
#include "platform/core/Scene.h"
#include "platform/store/MemoryPrefStore.h"
#include "save/SavePrefs.h"
#include "support/LogCapture.h"

// A scene with the save store over a memory store and small item sheets written for the test:
// ten skins (Level rows at levels 1, 1, 2, 6, 9, then LuckyBox and ChestRoom rows) and four actions.
class SaveFixture : public ::testing::Test {
protected:
    SaveFixture() {
        root_ = std::filesystem::temp_directory_path() /
                ("starvane-save-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "Sheets");
        WriteSheet("skinList", {{"Level", 1},
                                {"Level", 1},
                                {"Level", 2},
                                {"Level", 6},
                                {"Level", 9},
                                {"LuckyBox", 0},
                                {"LuckyBox", 0},
                                {"LuckyBox", 0},
                                {"ChestRoom", 0},
                                {"ChestRoom", 0}});
        WriteSheet("actionList", {{"Level", 1}, {"Level", 3}, {"LuckyBox", 0}, {"ChestRoom", 0}});
        loader_ = std::make_unique<platform::DataAssetLoader>(root_.string());
    }
    ~SaveFixture() override { std::filesystem::remove_all(root_); }

    // Builds the scene; the save store loads what `prefs` holds at that moment.
    // `configure` runs before the component wakes, as the values of a scene file would.
    SavePrefs& Start(bool withAds = true, const std::function<void(SavePrefs&)>& configure = {}) {
        platform::Services services;
        services.prefs = &prefs;
        services.assets = loader_.get();
        services.culture = &culture;
        scene_ = std::make_unique<platform::Scene>(services);
        if (withAds) scene_->CreateObject("AdManager").AddComponent<AdManager>();
        platform::SceneObject& object = scene_->CreateObject("SavePrefs");
        object.SetActive(false);
        SavePrefs& save = object.AddComponent<SavePrefs>();
        if (configure) configure(save);
        object.SetActive(true);
        return save;
    }

    // The scene of the last Start, for the components a case adds beside the save store.
    platform::Scene& scene() { return *scene_; }

    // The analytics keys reported since the last call.
    std::vector<std::string> Reported() {
        std::vector<std::string> keys;
        const std::string prefix = "Report Analytic: ";
        for (const auto& line : log.lines()) {
            if (line.text.rfind(prefix, 0) == 0) keys.push_back(line.text.substr(prefix.size()));
        }
        log.Clear();
        return keys;
    }

    platform::MemoryPrefStore prefs;
    platform::Culture culture = platform::Culture::Invariant();
    testsupport::LogCapture log;

private:
    struct Row {
        const char* pattern;
        int level;
    };
    void WriteSheet(const std::string& name, const std::vector<Row>& rows) {
        std::ofstream out(root_ / "Sheets" / (name + ".json"));
        out << R"({"sheets":[{"name":"","list":[)";
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::string no = std::to_string(i);
            out << (i ? "," : "") << R"({"no":)" << no << R"(,"page":1,"pageNum":1,"unlockPattern":")"
                << rows[i].pattern << R"(","unlockLevel":)" << rows[i].level
                << R"(,"imageName":"","skinName":"",)"
                << R"("prefabName":"","Color":"","playerAnimatorNo":1,"fxPrefab":"","content":""})";
        }
        out << "]}]}";
    }

    std::filesystem::path root_;
    std::unique_ptr<platform::DataAssetLoader> loader_;
    std::unique_ptr<platform::Scene> scene_;
};
