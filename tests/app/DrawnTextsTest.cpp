#include <gtest/gtest.h>
#include <imgui.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/AdOverlay.h"
#include "app/AppOptions.h"
#include "app/FontSet.h"
#include "app/GameHost.h"
#include "app/HudPainter.h"
#include "app/Letterbox.h"
#include "app/MenuPainter.h"
#include "bridges/DesktopCommonPlugin.h"
#include "devtools/CollectionTour.h"
#include "devtools/RewardTour.h"
#include "platform/bridge/NativeBridgeClass.h"
#include "platform/bridge/NativeBridgeHost.h"
#include "play/StateManager.h"
#include "scene/GameScene.h"
#include "scene/LocalizationTable.h"
#include "screens/PauseMenu.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

// Draws the interface as the window does, every layer into ImGui's lists on the CPU, and keeps each
// text drawn that is not from the localization table in the game's language.
class Audit {
public:
    Audit() {
        fonts_.Start(STARVANE_SOURCE_ASSET_DIR, box_.Scale());
        fonts_.Finish(STARVANE_SOURCE_ASSET_DIR);
        context_ = ImGui::CreateContext(fonts_.atlas());
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(static_cast<float>(box_.w), static_cast<float>(box_.h));
        io.DeltaTime = static_cast<float>(kStep);
    }
    ~Audit() {
        app::SetDrawnTextWitness(nullptr);
        ImGui::DestroyContext(context_);
    }

    void Paint(app::GameHost& host, const DesktopCommonPlugin* ad = nullptr) {
        scene::GameScene& game = *host.game();
        const scene::UiTexts texts = game.texts();
        app::SetDrawnTextWitness([this, &texts](const char* text) {
            if (!texts.table()->Covers(text, texts.language())) foreign_[texts.language()].insert(text);
            ++drawn_;
        });
        ImGui::NewFrame();
        menu_.PaintTitleName(*ImGui::GetBackgroundDrawList(), texts, fonts_, box_);
        hud_.Paint(*ImGui::GetBackgroundDrawList(), host, fonts_, box_);
        if (ad) overlay_.Paint(*ImGui::GetForegroundDrawList(), *ad, texts, fonts_, box_, 1.0f);
        if (const PauseMenu* menu = game.pauseMenu(); menu && menu->isOpen())
            menu_.PaintMenu(*ImGui::GetForegroundDrawList(), *menu, texts, fonts_, box_);
        ImGui::EndFrame();
        app::SetDrawnTextWitness(nullptr);
    }

    std::string Report() const {
        std::string out;
        for (const auto& [language, texts] : foreign_) {
            for (const std::string& t : texts)
                out += "\n  language " + std::to_string(language) + ": \"" + t + "\"";
        }
        return out;
    }
    int drawn() const { return drawn_; }

private:
    app::FontSet fonts_;
    ImGuiContext* context_ = nullptr;
    app::Letterbox box_ = app::Letterbox::Fit(540, 960);
    app::HudPainter hud_;
    app::MenuPainter menu_;
    app::AdOverlay overlay_;
    std::map<int, std::set<std::string>> foreign_;
    int drawn_ = 0;
};

std::unique_ptr<app::GameHost> Host(const char* lang, bool bot) {
    app::AppOptions options;
    options.lang = lang;
    options.bot = bot;
    options.plays = 2;
    options.seed = 11;
    options.offlineMinutes = 95;  // the earnings window first
    auto host = std::make_unique<app::GameHost>();
    if (!host->Build(options, STARVANE_SOURCE_ASSET_DIR, "")) return nullptr;
    return host;
}

bool Playing() {
    return StateManager::instance &&
           StateManager::instance->GetCurrentState() == StateManager::gameState::Main;
}

// A scripted tour of screens, painted at its pictures and every tenth of a second between them.
template <class T>
void Tour(Audit& audit, const char* lang) {
    auto host = Host(lang, false);
    ASSERT_NE(host, nullptr);
    T tour;
    for (int i = 0; i < 60 * 120 && !tour.done(); ++i) {
        host->Step(kStep);
        const bool shot = !tour.Advance(static_cast<float>(kStep)).empty();
        if (shot || i % 6 == 0) audit.Paint(*host);
    }
    EXPECT_TRUE(tour.done()) << lang;
}

// A tour of the screens in each language: the earnings window, the guided first play and a second
// one with their results and the title between, the pause menu and its controls help during a play,
// the lucky box with each prize, a key, the chest room, the collection with its level-up panel and
// the consent pages, and the advertisement in its three forms. Every text a player reads there is
// the table's, in the player's language (or a number made from one).
TEST(DrawnTexts, EveryTextOnEveryScreenComesFromTheTableInThePlayersLanguage) {
    Audit audit;
    for (const char* lang : {"en", "ja", "ko"}) {
        {
            auto host = Host(lang, true);
            ASSERT_NE(host, nullptr);
            PauseMenu* menu = host->game()->pauseMenu();
            ASSERT_NE(menu, nullptr);
            int playing = 0;
            bool paused = false;
            for (int i = 0; i < 60 * 400 && host->playsEnded() < 2; ++i) {
                host->Step(kStep);
                playing = Playing() ? playing + 1 : 0;
                if (!paused && playing > 120) {
                    menu->Open(PauseMenu::Reason::Player);
                    audit.Paint(*host);
                    menu->Move(static_cast<int>(PauseMenu::Item::Controls));
                    menu->Activate();
                    audit.Paint(*host);
                    menu->Resume();
                    paused = true;
                }
                if (i % 6 == 0) audit.Paint(*host);
            }
            EXPECT_TRUE(paused) << lang;
            EXPECT_EQ(host->playsEnded(), 2) << lang;
        }
        Tour<devtools::RewardTour>(audit, lang);
        Tour<devtools::CollectionTour>(audit, lang);
        {
            auto host = Host(lang, false);
            ASSERT_NE(host, nullptr);
            using Mode = DesktopPluginSettings::VideoMode;
            for (const Mode mode : {Mode::Ready, Mode::Failing}) {
                platform::NativeBridgeHost bridge;
                DesktopPluginSettings settings;
                settings.videoLoadSeconds = 0.0f;
                settings.video = mode;
                DesktopCommonPlugin video(bridge, settings);
                video.Advance(0.1f);
                video.InvokeInstance("showRewardVideo", {});
                video.Advance(1.0f);
                ASSERT_TRUE(app::AdOverlay::Showing(&video));
                audit.Paint(*host, &video);
            }
            platform::NativeBridgeHost bridge;
            DesktopPluginSettings settings;
            settings.interstitialFirstPlay = 1;
            DesktopCommonPlugin interstitial(bridge, settings);
            interstitial.InvokeInstance("showOptionalAd", {platform::NativeArg(std::in_place_type<int>, 1)});
            ASSERT_TRUE(app::AdOverlay::Showing(&interstitial));
            audit.Paint(*host, &interstitial);
        }
    }
    EXPECT_GT(audit.drawn(), 1000);
    EXPECT_TRUE(audit.Report().empty()) << "drawn, not from the table:" << audit.Report();
}

}  // namespace
