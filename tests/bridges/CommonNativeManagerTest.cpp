/*
 * Checks the manager that holds the one shared plug-in object, and the wrapper through which
 * device operations reach it. The fixture only registers the recording class; each test builds its
 * own scene, because some need the manager missing, doubled or rebuilt. Results are read from two
 * places: the calls the recording class noted and the lines in the captured log.
 */
#include <gtest/gtest.h>

#include "BridgeFixture.h"
#include "bridges/CommonNativePlugin.h"

namespace {

using bridgetest::RecordingClass;
using platform::Log;

struct CommonNativeTest : ::testing::Test, bridgetest::BridgeScene {
    std::shared_ptr<RecordingClass> native = std::make_shared<RecordingClass>();
    void SetUp() override { host.RegisterClass("com.Harrowlake.Starvane.CommonPlugin", native); }
};

TEST_F(CommonNativeTest, CreationMakesTheSharedObjectOnceAndNamesIt) {
    Build(false);
    EXPECT_TRUE(
        log.Contains(Log::Level::Info, "ネイティブプラグイン名 : com.Harrowlake.Starvane.CommonPlugin"));
    // Reading the instance twice must give the same manager and must not create a second native
    // object, so the count below stays at 1.
    CommonNativeManager* first = CommonNativeManager::Instance();
    CommonNativeManager* second = CommonNativeManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(native->instancesMade, 1);
    EXPECT_NE(first->CommonAndroidPlugin(), nullptr);
}

TEST_F(CommonNativeTest, MissingManagerIsReportedOnEveryRead) {
    // A scene with working services but no objects, so the manager is the only thing missing.
    scene = std::make_unique<platform::Scene>(MakeServices());
    EXPECT_EQ(CommonNativeManager::Instance(), nullptr);
    EXPECT_EQ(CommonNativeManager::Instance(), nullptr);
    size_t nothing = 0;
    for (const auto& line : log.lines()) nothing += line.text == "CommonNativeManager is nothing";
    // Two reads, two lines: the report is not limited to the first time.
    EXPECT_EQ(nothing, 2u);
}

TEST_F(CommonNativeTest, SecondManagerIsReportedAndNeverUsed) {
    Build(false);
    CommonNativeManager* first = CommonNativeManager::Instance();
    // The newcomer stays uninitialised and makes no native object, so the first manager keeps
    // working undisturbed.
    auto& extra = scene->CreateObject("Extra").AddComponent<CommonNativeManager>();
    EXPECT_TRUE(log.Contains(Log::Level::Error, "CommonNativeManager is duplicated"));
    EXPECT_EQ(CommonNativeManager::Instance(), first);
    EXPECT_FALSE(extra.isInitialized());
    EXPECT_EQ(native->instancesMade, 1);
}

TEST_F(CommonNativeTest, ManagerOfAFinishedSceneIsForgotten) {
    Build(false);
    // Destroying the scene must also clear the static reference, or the next read would return a
    // dead manager.
    scene.reset();
    log.Clear();
    EXPECT_EQ(CommonNativeManager::Instance(), nullptr);
    Build(false);
    EXPECT_NE(CommonNativeManager::Instance(), nullptr);
    // One native object for each of the two scenes; the new manager does not take over the old
    // one's.
    EXPECT_EQ(native->instancesMade, 2);
}

TEST_F(CommonNativeTest, DeviceOperationsLogThenCallTheSharedObject) {
    Build(false);
    CommonNativePlugin* plugin = CommonNativeManager::Instance()->commonNativePlugin();
    ASSERT_NE(plugin, nullptr);
    struct Case {
        std::function<void()> run;
        std::string logLine;
        // Empty for an operation that only logs, which then has to leave the native side
        // untouched.
        std::optional<RecordingClass::Call> call;
    };
    const std::vector<Case> cases = {
        {[&] { plugin->ShowAppStoreInApp(12); }, "ShowAppStoreInApp", std::nullopt},
        {[&] { plugin->ReportToFlurry("k1"); }, "ReportToFlurry : k1",
         RecordingClass::Call{false, "reportToFlurry", {std::string("k1")}}},
        {[&] { plugin->ShowReviewPopUp(); }, "ShowReviewPopUp",
         RecordingClass::Call{false, "showReviewPopup", {}}},
        {[&] { plugin->Vibrate(); }, "Vibrate", RecordingClass::Call{false, "vibrate", {}}},
        {[&] { plugin->ShortVibrate(); }, "shortVibrate", RecordingClass::Call{false, "shortVibrate", {}}},
    };
    for (const auto& c : cases) {
        native->calls.clear();
        log.Clear();
        c.run();
        ASSERT_FALSE(log.lines().empty()) << c.logLine;
        // Takes the first line because the operation's own line comes ahead of anything else it
        // may log.
        EXPECT_EQ(log.lines().front().text, c.logLine);
        EXPECT_EQ(native->calls.size(), c.call ? 1u : 0u) << c.logLine;
        if (c.call && !native->calls.empty()) {
            EXPECT_EQ(native->calls.front(), *c.call);
        }
    }
}

TEST_F(CommonNativeTest, InformationPageFollowsTheSystemLanguage) {
    Build(false);
    CommonNativePlugin* plugin = CommonNativeManager::Instance()->commonNativePlugin();
    using L = platform::DeviceServices::SystemLanguage;
    // Only Japanese has a page of its own; Korean gets the same page as English.
    for (auto [language, method] : std::vector<std::pair<L, std::string>>{{L::Japanese, "showCommonWebJPN"},
                                                                          {L::Korean, "showCommonWebUSA"},
                                                                          {L::English, "showCommonWebUSA"}}) {
        native->calls.clear();
        device.SetSystemLanguage(language);
        plugin->ShowCommonWeb();
        ASSERT_EQ(native->calls.size(), 1u);
        EXPECT_EQ(native->calls[0].method, method);
    }
}

TEST_F(CommonNativeTest, WithoutNativeSideNothingIsCalled) {
    platform::Scene bare;  // no host at all, as a platform without the plug-in
    auto& manager = bare.CreateObject("CommonNativeManager").AddComponent<CommonNativeManager>();
    EXPECT_EQ(manager.CommonAndroidPlugin(), nullptr);
    // The wrapper exists even without a native object, so callers need no check of their own
    // before using it.
    manager.commonNativePlugin()->Vibrate();
    EXPECT_TRUE(native->calls.empty());
}

}  // namespace
