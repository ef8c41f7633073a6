/*
 * Takes the consent dialog of a fully built game from the first start to an answer and checks the
 * page on show, the keys reported to the desktop plug-in and the values stored. Build creates the
 * scene inside or outside a consent region; taps on parts found by path then move the dialog
 * between its pages. The preference store belongs to the fixture and outlives the scene, so
 * game_.reset() followed by Build acts as a restart. Of the stored values, isShowGDPR is 1 once
 * the question counts as answered, and GDPRStatus is 0 outside a region, 1 without full consent
 * and 2 with it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridges/DesktopCommonPlugin.h"
#include "platform/bridge/DeviceServices.h"
#include "platform/core/SceneObject.h"
#include "platform/store/MemoryPrefStore.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiToggle.h"
#include "save/SavePrefs.h"
#include "scene/GameScene.h"
#include "screens/GDPRLink.h"
#include "screens/GDPRUI.h"
#include "screens/SkinUI.h"
#include "screens/UIManager.h"

namespace {

using Page = GDPRUI::GDPRUIState;
using platform::Vec2;

// The whole game with the desktop plug-in in or out of a consent region; the dialog is worked by
// taps on its buttons, as a player would.
class Consent : public ::testing::Test {
protected:
    void Build(bool consentRegion) {
        DesktopPluginSettings plugin;
        plugin.consentRegion = consentRegion;
        plugin.analyticsFile.clear();
        scene::GameSceneOptions options;
        options.prefs = &prefs_;
        options.plugin = plugin;
        game_ = std::make_unique<scene::GameScene>(options);
        Run(0.1f);
        dialog_ = UIManager::instance->GDPRUI;
        screen_ = UIManager::instance->SkinUI;
        ASSERT_NE(dialog_, nullptr);
        ASSERT_NE(screen_, nullptr);
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a quotient slightly under 10 for 0.1 s still
        // gives 10 frames and not 9.
        for (int i = 0; i < static_cast<int>(seconds / 0.01f + 0.5f); ++i) game_->Step(0.01f);
    }
    // Follows the path one child level at a time from the dialog's own object: "Pop3/Ads/Switch"
    // finds Pop3, then Ads in it, then Switch. Hidden parts are found too, which Shown relies on.
    // The path must name an existing part, and among children of equal name the last one is taken.
    platform::SceneObject& Part(const std::string& path) {
        platform::SceneObject* o = &dialog_->gameObject();
        size_t from = 0;
        while (o && from <= path.size()) {
            const size_t slash = path.find('/', from);
            const std::string name =
                path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
            platform::SceneObject* next = nullptr;
            for (const auto& c : o->children()) {
                if (c->name() == name) next = c.get();
            }
            o = next;
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Press and release fall in separate frames, and five more frames let the dialog change its
    // page before the caller checks it.
    void Tap(platform::SceneObject& o) {
        const Vec2 at = o.GetComponent<platform::UiRect>()->canvasCenter();
        game_->services().input->BeginTouch(at);
        game_->Step(0.01f);
        game_->services().input->EndTouch(at);
        game_->Step(0.01f);
        Run(0.05f);
    }
    // What reached the plug-in from the dialog, in order.
    std::vector<std::string> Reported() const {
        std::vector<std::string> out;
        for (const auto& k : game_->plugin()->reportedKeys()) {
            // rfind with position 0 can match only at the start, so this keeps the keys that begin
            // with "GDPR".
            if (k.rfind("GDPR", 0) == 0) out.push_back(k);
        }
        return out;
    }
    // Looks at the whole chain of parents, so a mark inside Pop3 counts as shown only while Pop3
    // itself is open.
    bool Shown(const std::string& path) { return Part(path).activeInHierarchy(); }

    // Declared before game_, so it is destroyed after the scene that holds a pointer to it.
    platform::MemoryPrefStore prefs_;
    std::unique_ptr<scene::GameScene> game_;
    GDPRUI* dialog_ = nullptr;
    SkinUI* screen_ = nullptr;
};

TEST_F(Consent, OutsideAConsentRegionTheDialogNeverOpensAndCountsAsAnswered) {
    Build(false);
    EXPECT_EQ(dialog_->currentState(), Page::Disable);
    EXPECT_FALSE(Shown("Dim"));
    EXPECT_EQ(prefs_.GetInt("isShowGDPR"), 1);
    EXPECT_EQ(prefs_.GetInt("GDPRStatus"), 0);
    EXPECT_FALSE(screen_->GDPRButton->activeSelf());
}

TEST_F(Consent, FirstStartInARegionOpensThePagesAndAcceptingAgreesToBoth) {
    Build(true);
    EXPECT_EQ(dialog_->currentState(), Page::Pop1);
    EXPECT_TRUE(Shown("Pop1"));
    EXPECT_EQ(prefs_.GetInt("GDPRStatus"), 1);
    EXPECT_TRUE(screen_->GDPRButton->activeSelf()) << "the privacy button shows while consent is partial";

    // Pop1 -> Pop2 -> Pop3 and back to agreeing from the information page.
    Tap(Part("Pop1/More"));
    EXPECT_EQ(dialog_->currentState(), Page::Pop2);
    EXPECT_TRUE(Shown("Pop2"));
    EXPECT_FALSE(Shown("Pop1"));
    Tap(Part("Pop2/Settings"));
    EXPECT_EQ(dialog_->currentState(), Page::Pop3);
    Tap(Part("Pop3/Analytics/Switch"));
    EXPECT_EQ(dialog_->settingA(), 0);
    // Goes back by a direct call with settingA still 0. Accept on this page must agree to both
    // anyway, so the reports below read 1 and 1.
    dialog_->UIGDPRChange(Page::Pop2);  // a refusal left behind on the settings page
    Run(0.05f);
    Tap(Part("Pop2/Accept"));
    EXPECT_EQ(Reported(), (std::vector<std::string>{"GDPRAnalytic:1", "GDPRAds:1"}));
    EXPECT_EQ(prefs_.GetInt("isShowGDPR"), 1);
    EXPECT_EQ(prefs_.GetInt("GDPRStatus"), 2);
    EXPECT_EQ(dialog_->currentState(), Page::Out);
    EXPECT_FALSE(Shown("Dim"));
    EXPECT_FALSE(screen_->GDPRButton->activeSelf());

    // Answered: the next start asks nothing.
    game_.reset();
    Build(true);
    EXPECT_EQ(dialog_->currentState(), Page::Disable);
}

TEST_F(Consent, ARefusalIsConfirmedOnItsOwnPageAndReachesThePluginAndTheStore) {
    Build(true);
    Tap(Part("Pop1/Settings"));
    ASSERT_EQ(dialog_->currentState(), Page::Pop3);
    EXPECT_TRUE(Shown("Pop3/Analytics/Switch/OnMark"));
    Tap(Part("Pop3/Analytics/Switch"));
    EXPECT_TRUE(Shown("Pop3/Analytics/Switch/OffMark"));
    EXPECT_FALSE(Shown("Pop3/Analytics/Switch/OnMark"));
    Tap(Part("Pop3/Confirm"));
    EXPECT_EQ(dialog_->currentState(), Page::Pop4);
    EXPECT_TRUE(Shown("Pop4"));
    // Confirming a refusal only leads to Pop4. Nothing reaches the plug-in until that page is
    // accepted.
    EXPECT_TRUE(Reported().empty());

    // Back keeps the refusal; entering the settings fresh agrees to both again.
    Tap(Part("Pop4/Back"));
    // Pop3Hold shows the same settings page as Pop3 but keeps the switches as the player left
    // them, while OnGoToPop3 sets them back to agreement.
    EXPECT_EQ(dialog_->currentState(), Page::Pop3Hold);
    EXPECT_TRUE(Shown("Pop3/Analytics/Switch/OffMark"));
    EXPECT_EQ(dialog_->settingA(), 0);
    dialog_->OnGoToPop3();
    EXPECT_EQ(dialog_->settingA(), 1);
    Run(0.05f);
    EXPECT_TRUE(Shown("Pop3/Analytics/Switch/OnMark"));
    // The toggle runs opposite to the setting: off goes with settingA 1 and the OnMark, on with a
    // refusal.
    EXPECT_FALSE(Part("Pop3/Analytics/Switch").GetComponent<platform::UiToggle>()->isOn());

    Tap(Part("Pop3/Ads/Switch"));
    Tap(Part("Pop3/Confirm"));
    Tap(Part("Pop4/Accept"));
    EXPECT_EQ(Reported(), (std::vector<std::string>{"GDPRAnalytic:1", "GDPRAds:0"}));
    // One refusal out of two is enough to keep the status at 1, and with it the privacy button.
    EXPECT_EQ(prefs_.GetInt("GDPRStatus"), 1);
    EXPECT_EQ(prefs_.GetInt("isShowGDPR"), 1);
    EXPECT_TRUE(screen_->GDPRButton->activeSelf());
}

TEST_F(Consent, ThePrivacyButtonReopensTheSettingsAndAnUnansweredDialogComesBack) {
    Build(true);
    Tap(Part("Pop1/Settings"));
    Tap(Part("Pop3/Analytics/Switch"));
    Tap(Part("Pop3/Confirm"));
    Tap(Part("Pop4/Accept"));
    ASSERT_EQ(prefs_.GetInt("GDPRStatus"), 1);

    Tap(screen_->SkinUIButton->gameObject());  // the privacy button is on the collection screen
    ASSERT_TRUE(screen_->GDPRButton->activeInHierarchy());
    Tap(*screen_->GDPRButton);
    EXPECT_EQ(dialog_->currentState(), Page::Pop3);
    // Reopening the settings withdraws the answered mark at once, before any new answer. That is
    // why the restart below asks again, from Pop1 and not from the settings page.
    EXPECT_EQ(prefs_.GetInt("isShowGDPR"), 0);
    EXPECT_TRUE(Shown("Pop3"));

    // Left without answering: the next start opens the first page again.
    game_.reset();
    Build(true);
    EXPECT_EQ(dialog_->currentState(), Page::Pop1);
}

TEST_F(Consent, ThePolicyLinkOpensOnlyWebAddresses) {
    Build(true);
    std::vector<std::string> opened;
    // Collects the addresses the game asks the device to open, so a refused one shows as an empty
    // list.
    game_->services().device->SetOpenAddressHandler([&opened](const std::string& a) { opened.push_back(a); });
    platform::SceneObject& link = Part("Pop1/PolicyLink");
    platform::UiText& text = *link.GetComponentInChildren<platform::UiText>(true);
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://starvane.example/privacy", true},
        {"http://starvane.example/privacy", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {" https://starvane.example", false},
    };
    for (const auto& c : cases) {
        opened.clear();
        // The link takes its address from the text at the click, so changing the text is enough
        // for each case. The scheme has to stand at the very start: the last case fails because of
        // its leading space.
        text.text = c.address;
        link.GetComponent<platform::UiButton>()->Click();
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.address;
    }
}

}  // namespace
