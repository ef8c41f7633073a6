/*
 * Checks the ads bridge in both directions: calls going out from AdManager to a native plug-in,
 * and messages coming back through the host as events. One group of tests answers with a recording
 * class and compares exact calls; another installs the desktop plug-in and moves time by hand to
 * see when answers arrive. Messages wait in the host's queue until a pump, so a test must pump
 * before it expects a queued answer. The rest cover the analytics file, the settings loader, the
 * consent check at start-up and the freezing of game time. Tests reach the bridge mostly through
 * AdManager::instance, so a scene has to be built first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "BridgeFixture.h"
#include "bridges/CommonNativePlugin.h"
#include "platform/assets/DataAssetLoader.h"
#include "platform/bridge/NativeBridgeReceiver.h"
#include "platform/core/Time.h"
#include "platform/store/MemoryPrefStore.h"
#include "save/SavePrefs.h"

namespace {

using bridgetest::RecordingClass;
using platform::Log;
using RT = AdManager::RewardType;
using IT = AdManager::InterstitialType;

// Collects what the ads bridge's events carried.
struct EventLog {
    // The containers and the counter stand before the tokens because members are built in order
    // and destroyed in reverse: they exist before the first handler can run and outlast the
    // subscriptions. The handlers hold this, so a log must stay where it was created and not be
    // copied or moved.
    std::vector<std::pair<RT, bool>> rewards;
    std::vector<IT> closes;
    int loads = 0;
    platform::Event<RT, bool>::Token t1 =
        AdManager::RewardVideoComplete.Subscribe([this](RT t, bool ok) { rewards.emplace_back(t, ok); });
    platform::Event<IT>::Token t2 = AdManager::InterAdClose.Subscribe([this](IT t) { closes.push_back(t); });
    platform::Event<>::Token t3 = AdManager::OnFinishLoadRewardVideo.Subscribe([this] { ++loads; });
};

// The recording class is registered under the plug-in's class name before Build, so the wrapper
// finds it when the scene starts. Calls recorded during start-up are then dropped, which lets a
// test treat the list as its own from index 0.
struct AdContractTest : ::testing::Test, bridgetest::BridgeScene {
    std::shared_ptr<RecordingClass> native = std::make_shared<RecordingClass>();
    void SetUp() override {
        host.RegisterClass("com.Harrowlake.Starvane.CommonPlugin", native);
        Build();
        native->calls.clear();
    }
};

// Pairs each operation with the one native call it must make. A mistake in the method name, the
// arguments or the query flag shows up as a mismatch in the recorded call.
TEST_F(AdContractTest, EveryOperationMakesItsNativeCall) {
    AdManager& ads = *AdManager::instance;
    // The 4 must turn up in reportSessionPlayCount alone. CanShowInster still carries 0, which
    // shows that the session count and the count used for interstitial questions are separate
    // values.
    ads.SetSessionPlayCount(4);
    // The three queries are primed with true, since a missing or failed answer reads as false and
    // could not be told from a real one.
    native->answers = {{"canShowRewardVideo", true}, {"CanShowGDPR", true}, {"CanShowInster", true}};
    using Call = RecordingClass::Call;
    const std::string k = "LuckBox_Tap";
    struct Case {
        std::function<bool()> run;  // the answer, for queries
        Call call;
        bool answer;
    };
    // Operations that return nothing use the comma operator to give false, so one function type
    // fits both kinds. The first field of the expected call is true for queries and false for
    // plain calls.
    const std::vector<Case> cases = {
        {[&] { return ads.CanShowVideoAd(); }, {true, "canShowRewardVideo", {}}, true},
        {[&] { return ads.CanShowGDPR(); }, {true, "CanShowGDPR", {}}, true},
        {[&] { return ads.CheckCanShowInster(); }, {true, "CanShowInster", {0}}, true},
        {[&] { return ads.ShowVideoAd(RT::GameX3), false; }, {false, "showRewardVideo", {}}, false},
        {[&] { return ads.ShowSplashAd(IT::Ending), false; }, {false, "showOptionalAd", {0}}, false},
        {[&] { return ads.ReportAnalytic(k), false; }, {false, "reportAnalytic", {k}}, false},
        {[&] { return ads.ReportGDPRAnalytic(1), false; }, {false, "reportGDPRAnalytic", {1}}, false},
        {[&] { return ads.ReportGDPRAds(0), false; }, {false, "reportGDPRAds", {0}}, false},
        {[&] { return ads.ReportSessionPlayCount(), false; }, {false, "reportSessionPlayCount", {4}}, false},
        {[&] { return ads.ReportRetentionCount(9), false; }, {false, "reportRetentionCount", {9}}, false},
        {[&] { return ads.ShowIndicator(), false; }, {false, "showIndicator", {}}, false},
        {[&] { return ads.HideIndicator(), false; }, {false, "hideIndicator", {}}, false},
        {[&] { return ads.HideAllAds(), false; }, {false, "hideAllAds", {}}, false},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so the count of exactly one also catches an operation that calls
        // twice. The size check is an ASSERT because the next line reads element 0.
        native->calls.clear();
        EXPECT_EQ(c.run(), c.answer) << c.call.method;
        ASSERT_EQ(native->calls.size(), 1u) << c.call.method;
        EXPECT_EQ(native->calls[0], c.call);
    }
}

// Both lines carry the same key but differ in wording and spacing, and both texts are compared
// exactly. More lines may follow, but these two must come first.
TEST_F(AdContractTest, ReportAnalyticWritesBothLogLinesInOrder) {
    log.Clear();
    AdManager::instance->ReportAnalytic("FirstGamePlay");
    ASSERT_GE(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, "Report Analytic: FirstGamePlay");
    EXPECT_EQ(log.lines()[1].text, "ReportAnalytic : FirstGamePlay");
}

TEST_F(AdContractTest, VideoAnswerMustBeExactlyTrue) {
    EventLog events;
    AdManager& ads = *AdManager::instance;
    // One request serves all five answers below. That works because an answer leaves the pending
    // reward in place, so each message still reports Strength.
    ads.ShowVideoAd(RT::Strength);
    // The comparison is exact: a capital letter, an empty text or a trailing space counts as
    // failure. Only the first of the five pays, yet each raises an event, hence the total of 5.
    for (const std::string text : {"true", "True", "", "false", "true "}) {
        log.Clear();
        host.QueueMessage("AdManager", "FinishedPlayingMovieAd", text);
        Pump();
        const bool ok = text == "true";
        EXPECT_TRUE(log.Contains(Log::Level::Info, ok ? "Video ads is finished !" : "Video ads is failed !"))
            << text;
        ASSERT_FALSE(events.rewards.empty());
        EXPECT_EQ(events.rewards.back(), std::make_pair(RT::Strength, ok)) << '"' << text << '"';
    }
    EXPECT_EQ(events.rewards.size(), 5u);
    EXPECT_EQ(ads.pendingReward(), RT::Strength) << "an answer does not clear the pending reward";
}

// There is one pending reward, not a queue. After LuckyChest and then KeyX3, the single "true"
// pays KeyX3 and nothing is reported for LuckyChest. The close arrives without any earlier
// ShowSplashAd, so it carries None.
TEST_F(AdContractTest, LatestRequestWinsAndInterstitialDefaultsToNone) {
    EventLog events;
    AdManager& ads = *AdManager::instance;
    ads.ShowVideoAd(RT::LuckyChest);
    ads.ShowVideoAd(RT::KeyX3);
    host.QueueMessage("AdManager", "FinishedPlayingMovieAd", "true");
    host.QueueMessage("AdManager", "FinishInterstial");
    host.QueueMessage("AdManager", "FinishLoadRewardVideo");
    Pump();
    EXPECT_EQ(events.rewards, (std::vector<std::pair<RT, bool>>{{RT::KeyX3, true}}));
    EXPECT_EQ(events.closes, (std::vector<IT>{IT::None}));
    EXPECT_EQ(events.loads, 1);
}

// No pump happens here, so the cheats must raise their events inside the call itself. The empty
// call list shows that the native side is left out.
TEST_F(AdContractTest, CheatsRaiseTheirEventsWithoutThePlugIn) {
    EventLog events;
    AdManager::instance->CheatReward(RT::OfflineX3);
    AdManager::instance->CheatInter(IT::Ending);
    EXPECT_EQ(events.rewards, (std::vector<std::pair<RT, bool>>{{RT::OfflineX3, true}}));
    EXPECT_EQ(events.closes, (std::vector<IT>{IT::Ending}));
    EXPECT_TRUE(native->calls.empty());
}

// The scene is given no services and holds only the AdManager, so there is no bridge to ask.
// Queries fall back to false, and a video request is dropped without an event, not even a failed
// one.
TEST(AdManagerAlone, MissingWrapperOrNativeSideAnswersFalse) {
    EventLog events;
    platform::Scene bare;
    auto& ads = bare.CreateObject("AdManager").AddComponent<AdManager>();
    EXPECT_FALSE(ads.CanShowVideoAd());
    EXPECT_FALSE(ads.CanShowGDPR());
    EXPECT_FALSE(ads.CheckCanShowInster());
    ads.ShowVideoAd(RT::Speed);  // nothing to answer it, and nothing breaks
    EXPECT_TRUE(events.rewards.empty());
}

// The desktop plug-in answering through the real host, as the app runs it.
struct DesktopPluginTest : ::testing::Test, bridgetest::BridgeScene {
    std::shared_ptr<DesktopCommonPlugin> plugin;
    // The plug-in is installed before Build so that the scene's start-up already finds it on the
    // host. Tests that need a clock or several starts do these two steps themselves.
    void Install(DesktopPluginSettings settings) {
        plugin = DesktopCommonPlugin::Install(host, settings);
        Build();
    }
    // Short, distinct durations, so that tests can stop just before and just after each one: 2.0 s
    // for a video, 1.0 s for loading the next, 1.5 s for an interstitial.
    static DesktopPluginSettings Fast(DesktopPluginSettings::VideoMode mode) {
        DesktopPluginSettings s;
        s.video = mode;
        s.videoSeconds = 2.0f;
        s.videoLoadSeconds = 1.0f;
        s.interstitialSeconds = 1.5f;
        return s;
    }
};

TEST_F(DesktopPluginTest, ReadyVideoPaysAfterItsRealTimeAndReloads) {
    Install(Fast(DesktopPluginSettings::VideoMode::Ready));
    EventLog events;
    AdManager& ads = *AdManager::instance;
    ASSERT_TRUE(ads.CanShowVideoAd());
    ads.ShowVideoAd(RT::GameX3);
    EXPECT_EQ(plugin->overlay().kind, DesktopCommonPlugin::Overlay::Kind::RewardedVideo);
    EXPECT_FALSE(ads.CanShowVideoAd()) << "no second video while one plays";

    // At 1.9 s of 2.0 the video is still running with about 0.1 s left, and the tolerance allows
    // for frame steps. The next 0.2 s brings the total to 2.1 s, past the end, and the reward
    // arrives.
    PumpFor(1.9f);
    EXPECT_TRUE(events.rewards.empty());
    EXPECT_NEAR(plugin->overlay().secondsLeft, 0.1f, 0.02f);
    PumpFor(0.2f);
    EXPECT_EQ(events.rewards, (std::vector<std::pair<RT, bool>>{{RT::GameX3, true}}));
    EXPECT_EQ(plugin->overlay().kind, DesktopCommonPlugin::Overlay::Kind::None);

    EXPECT_FALSE(ads.CanShowVideoAd()) << "the next video is still loading";
    // Loading takes 1.0 s from the end of the video, so 1.1 s more is enough. Until then there is
    // nothing to show, and the load event comes once.
    PumpFor(1.1f);
    EXPECT_EQ(events.loads, 1);
    EXPECT_TRUE(ads.CanShowVideoAd());
}

TEST_F(DesktopPluginTest, FailingAbsentAndCancelledVideosReportFailure) {
    Install(Fast(DesktopPluginSettings::VideoMode::Failing));
    EventLog events;
    AdManager& ads = *AdManager::instance;
    // A failing video still counts as available and plays its full 2.0 s; only its answer differs.
    // Callers therefore cannot tell from the query that no reward will come.
    ASSERT_TRUE(ads.CanShowVideoAd());
    ads.ShowVideoAd(RT::Stamina);
    PumpFor(2.1f);
    ASSERT_EQ(events.rewards.size(), 1u);
    EXPECT_EQ(events.rewards[0], std::make_pair(RT::Stamina, false));

    plugin->SetVideoMode(DesktopPluginSettings::VideoMode::Absent);
    EXPECT_FALSE(ads.CanShowVideoAd());
    ads.ShowVideoAd(RT::Offline);
    // With no video there is no playing time to wait for, so the failure comes at the next pump. A
    // caller waiting for its answer is never left hanging.
    Pump();
    ASSERT_EQ(events.rewards.size(), 2u);
    EXPECT_EQ(events.rewards[1], std::make_pair(RT::Offline, false)) << "absent still answers exactly once";

    plugin->SetVideoMode(DesktopPluginSettings::VideoMode::Ready);
    PumpFor(1.1f);
    // The count covers the whole test: the load that followed the failed video was cut off by the
    // switch to Absent, so only the one after the return to Ready is announced.
    EXPECT_EQ(events.loads, 1) << "videos coming back announce themselves";
    ads.ShowVideoAd(RT::Speed);
    // Cancelling ends the video at once, without waiting for the 2.0 s, and the failed answer is
    // delivered by the pump that follows.
    plugin->CancelVideo();
    Pump();
    ASSERT_EQ(events.rewards.size(), 3u);
    EXPECT_EQ(events.rewards[2], std::make_pair(RT::Speed, false));
}

TEST_F(DesktopPluginTest, InterstitialRuleAndItsMessages) {
    DesktopPluginSettings s = Fast(DesktopPluginSettings::VideoMode::Ready);
    s.interstitialFirstPlay = 2;
    s.interstitialEvery = 3;
    Install(s);
    // With a first play of 2 and an interval of 3, counts 2, 5 and 8 are due. The -1 row guards
    // the lower bound: -1 minus 2 is -3, which divides evenly by 3, so a remainder test alone
    // would accept it.
    for (auto [count, expected] : std::vector<std::pair<int, bool>>{
             {0, false}, {1, false}, {2, true}, {3, false}, {4, false}, {5, true}, {8, true}, {-1, false}}) {
        EXPECT_EQ(plugin->CanShowInster(count), expected) << count;
    }
    // An interval of 0 turns interstitials off altogether, even at count 2, which is the first
    // play. It must be handled before any remainder is taken, as dividing by zero is undefined.
    DesktopPluginSettings never = s;
    never.interstitialEvery = 0;
    EXPECT_FALSE(DesktopCommonPlugin(host, never).CanShowInster(2));

    EventLog events;
    // Play count 0 is not due: the close still comes, at the next frame.
    AdManager::instance->ShowSplashAd(IT::Ending);
    EXPECT_TRUE(events.closes.empty());
    Pump();
    EXPECT_EQ(events.closes, (std::vector<IT>{IT::Ending}));
    EXPECT_EQ(plugin->overlay().kind, DesktopCommonPlugin::Overlay::Kind::None);
}

TEST_F(DesktopPluginTest, DueInterstitialStartsThenClosesAfterItsTime) {
    DesktopPluginSettings s = Fast(DesktopPluginSettings::VideoMode::Ready);
    // First play 0 with interval 1 makes every count from 0 on due, so the scene's play count of 0
    // is enough to start one.
    s.interstitialFirstPlay = 0;
    s.interstitialEvery = 1;
    Install(s);
    EventLog events;
    auto* receiver = scene->Find("AdManager")->GetComponent<platform::NativeBridgeReceiver>();
    ASSERT_NE(receiver, nullptr);
    AdManager::instance->ShowSplashAd(IT::Ending);
    EXPECT_EQ(plugin->overlay().kind, DesktopCommonPlugin::Overlay::Kind::Interstitial);
    // Read before any pump: the overlay is up at once, but the start message is still waiting in
    // the queue, and the close is not queued yet.
    EXPECT_EQ(host.PendingMessageCount(), 1u);  // StartInterstital
    // 1.4 s falls short of the 1.5 s duration; another 0.2 s makes 1.6 s and the close comes,
    // carrying the type that was asked for.
    PumpFor(1.4f);
    EXPECT_TRUE(events.closes.empty());
    PumpFor(0.2f);
    EXPECT_EQ(events.closes, (std::vector<IT>{IT::Ending}));
}

// The default settings answer no. The switch then changes the answer on the running plug-in, so
// the region is looked up at each question and not fixed at install.
TEST_F(DesktopPluginTest, ConsentFollowsTheRegionSwitch) {
    Install({});
    EXPECT_FALSE(AdManager::instance->CanShowGDPR());
    plugin->SetConsentRegion(true);
    EXPECT_TRUE(AdManager::instance->CanShowGDPR());
}

TEST_F(DesktopPluginTest, AnalyticsGoToAJsonLinesFileWhenADirectoryIsGiven) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("starvane-analytics-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    DesktopPluginSettings s;
    s.dataDirectory = dir.string();
    // A fixed clock makes the time field predictable to the millisecond: the last three digits,
    // 123, must survive as the .123 fraction in the UTC text.
    platform::ManualClock clock(platform::Clock::TimePoint(std::chrono::milliseconds(1766456399123LL)));
    plugin = DesktopCommonPlugin::Install(host, s, &clock);
    Build();
    AdManager& ads = *AdManager::instance;
    ads.ReportAnalytic("Score_400");
    // The quote and the backslash would break a line written without JSON escaping; here the key
    // must come back unchanged after parsing.
    ads.ReportAnalytic("quote\"and\\slash");
    ads.ReportGDPRAnalytic(1);
    // Refusing the ads consent does not stop usage events: the "flurry" key sent after it is still
    // recorded. Only the analytics answer has that effect.
    ads.ReportGDPRAds(0);
    CommonNativeManager::Instance()->commonNativePlugin()->ReportToFlurry("flurry");

    // The file is read while the plug-in is still alive, so each report must have reached the disk
    // by the time its call returns. The folder is removed before the first ASSERT, which could
    // otherwise leave the test early and the folder behind.
    std::ifstream in(dir / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    std::filesystem::remove_all(dir);

    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["time"], "2025-12-23T02:19:59.123Z");
    std::vector<std::string> keys;
    for (const auto& l : lines) keys.push_back(l["key"]);
    EXPECT_EQ(keys, (std::vector<std::string>{"Score_400", "quote\"and\\slash", "GDPRAnalytic:1", "GDPRAds:0",
                                              "flurry"}));
    EXPECT_EQ(plugin->reportedKeys(), keys);
}

TEST_F(DesktopPluginTest, TheAnalyticsFileRotatesKeepingOneOldFile) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("starvane-rotate-" + std::to_string(::getpid()));
    // Leftovers from an earlier process with the same id would upset the file count and the
    // sequence of keys, so the folder starts empty.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    DesktopPluginSettings s;
    s.dataDirectory = dir.string();
    // Small enough that 40 events overflow it several times, so older files must really be dropped
    // and not just renamed once.
    s.analyticsMaxBytes = 300;
    platform::ManualClock clock(platform::Clock::TimePoint(std::chrono::milliseconds(1766456399123LL)));
    plugin = DesktopCommonPlugin::Install(host, s, &clock);
    Build();
    for (int i = 0; i < 40; ++i) AdManager::instance->ReportAnalytic("event_" + std::to_string(i));
    auto keys = [](const std::filesystem::path& file) {
        std::vector<std::string> k;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) k.push_back(nlohmann::json::parse(line)["key"]);
        return k;
    };
    const auto current = keys(dir / "analytics.jsonl");
    const auto old = keys(dir / "analytics.jsonl.1");
    const auto size = std::filesystem::file_size(dir / "analytics.jsonl");
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++files;
    std::filesystem::remove_all(dir);

    EXPECT_EQ(files, 2) << "one old file is kept, no more";
    EXPECT_LT(size, 300u + 80u) << "a file grows past the limit by one line at most";
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(old.empty());
    EXPECT_EQ(current.back(), "event_39");
    // The two files hold the newest lines without a gap between them.
    std::vector<std::string> both = old;
    both.insert(both.end(), current.begin(), current.end());
    // The first expected number follows from how many lines survived. If the two files held 10
    // lines, first would be 30 and the keys would have to run from event_30 to event_39.
    const int first = 40 - static_cast<int>(both.size());
    for (size_t i = 0; i < both.size(); ++i)
        EXPECT_EQ(both[i], "event_" + std::to_string(first + static_cast<int>(i)));
}

TEST_F(DesktopPluginTest, ARefusedAnalyticsConsentStopsEveryUsageEventNowAndAtLaterStarts) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("starvane-refuse-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    DesktopPluginSettings s;
    s.dataDirectory = dir.string();
    // Each call makes a new plug-in over the same folder and rebuilds the scene, which stands for
    // a fresh run of the app.
    auto start = [&] {
        plugin = DesktopCommonPlugin::Install(host, s);
        Build();
    };
    // Every way a usage event reaches the plug-in.
    auto usage = [](const std::string& tag) {
        AdManager::instance->ReportAnalytic("Event_" + tag);
        AdManager::instance->ReportSessionPlayCount();
        AdManager::instance->ReportRetentionCount(2);
        CommonNativeManager::Instance()->commonNativePlugin()->ReportToFlurry("Flurry_" + tag);
    };
    auto fileKeys = [&] {
        std::vector<std::string> k;
        std::ifstream in(dir / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) k.push_back(nlohmann::json::parse(line)["key"]);
        return k;
    };
    start();
    AdManager::instance->ReportAnalytic("Before");
    AdManager::instance->ReportGDPRAnalytic(0);
    AdManager::instance->ReportGDPRAds(1);
    usage("refused");
    // The refusal and the ads answer given after it are both recorded, because consent answers are
    // exempt. The four usage events that follow are missing from the file and from the keys in
    // memory alike.
    const std::vector<std::string> refused = {"Before", "GDPRAnalytic:0", "GDPRAds:1"};
    EXPECT_EQ(fileKeys(), refused);
    EXPECT_EQ(plugin->reportedKeys(), refused);

    // The next start has not been asked again, and still records nothing.
    start();
    EXPECT_TRUE(plugin->analyticsRefused());
    usage("next start");
    EXPECT_EQ(fileKeys(), refused);

    // Agreeing again (the privacy button's dialog) brings the events back.
    AdManager::instance->ReportGDPRAnalytic(1);
    AdManager::instance->ReportAnalytic("After");
    // A third start shows that the agreement lasts too. The file then holds the three old keys
    // plus GDPRAnalytic:1, After and Later, six in all; the size is asserted first because the
    // range below starts at the fourth.
    start();
    AdManager::instance->ReportAnalytic("Later");
    const auto keys = fileKeys();
    std::filesystem::remove_all(dir);
    ASSERT_EQ(keys.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(keys.begin() + 3, keys.end()),
              (std::vector<std::string>{"GDPRAnalytic:1", "After", "Later"}));
}

TEST_F(DesktopPluginTest, TheKeysKeptForInspectionAreTheNewestAndBounded) {
    Install({});
    // Sending 40 more than the limit pushes out event_0 to event_39, so the oldest key left is
    // event_40 and the list is exactly full.
    const int sent = static_cast<int>(DesktopCommonPlugin::kKeysKept) + 40;
    for (int i = 0; i < sent; ++i) AdManager::instance->ReportAnalytic("event_" + std::to_string(i));
    const auto keys = plugin->reportedKeys();
    ASSERT_EQ(keys.size(), DesktopCommonPlugin::kKeysKept);
    EXPECT_EQ(keys.front(), "event_40");
    EXPECT_EQ(keys.back(), "event_" + std::to_string(sent - 1));
}

TEST(DesktopPluginSettings, ShippedFileLoadsAndBadValuesAreRefused) {
    testsupport::LogCapture log;
    platform::DataAssetLoader shippedAssets;
    const auto shipped = DesktopCommonPlugin::LoadSettings(shippedAssets);
    ASSERT_TRUE(shipped);
    // Messages are addressed to a scene object by name, so this setting has to match the object
    // that carries the AdManager component.
    EXPECT_EQ(shipped->messageTarget, "AdManager");
    EXPECT_TRUE(shipped->dataDirectory.empty());

    nlohmann::json failing = nlohmann::json::parse(std::ifstream(shippedAssets.FilePath("scene/plugin")));
    // Starts from the shipped document and shows that it still loads after this edit. Each refusal
    // below can then be put down to its single changed field.
    failing["rewardVideo"] = "failing";
    EXPECT_EQ(DesktopCommonPlugin::SettingsFromJson(failing).video,
              DesktopPluginSettings::VideoMode::Failing);

    // A bad file gives one error line naming the file and the field, and no settings.
    const auto root =
        std::filesystem::temp_directory_path() / ("starvane-plugin-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scene");
    // Works on a copy, so the changes of one case do not carry into the next. A discarded value
    // serves as the marker for removing the key, since null would be a real JSON value.
    auto with = [&failing](const char* key, nlohmann::json value) {
        nlohmann::json doc = failing;
        if (value.is_discarded())
            doc.erase(key);
        else
            doc[key] = value;
        return doc.dump();
    };
    // 1e308 is a valid JSON number but far outside the range of an int, so it must be refused and
    // not converted. The last text is cut off in the middle of a word, so it fails in the parser
    // before any field is looked at.
    for (const auto& [text, field] : std::vector<std::pair<std::string, std::string>>{
             {with("videoSeconds", "long"), "field /videoSeconds: expected a number"},
             {with("rewardVideo", "sometimes"), "field /rewardVideo: expected ready"},
             {with("videoSeconds", nlohmann::json::value_t::discarded), "field /videoSeconds: missing"},
             {with("videoLoadSeconds", -1), "field /videoLoadSeconds: must be at least 0"},
             {with("interstitialFirstPlay", 1e308), "field /interstitialFirstPlay: expected an integer"},
             {with("analyticsFile", "../../elsewhere"), "field /analyticsFile: expected a plain file name"},
             {R"({"consentRegion": tru)", "malformed"}}) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the loader opens the file.
        std::ofstream(root / "scene/plugin.json") << text;
        log.Clear();
        platform::DataAssetLoader assets(root.string());
        EXPECT_FALSE(DesktopCommonPlugin::LoadSettings(assets)) << text;
        ASSERT_EQ(log.lines().size(), 1u) << text;
        EXPECT_NE(log.lines()[0].text.find((root / "scene/plugin.json").string()), std::string::npos)
            << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find(field), std::string::npos) << log.lines()[0].text;
    }
    std::filesystem::remove_all(root);
}

}  // namespace

namespace {

// The start-up consent check against the save store.
struct ConsentStartTest : ::testing::Test, bridgetest::BridgeScene {
    platform::MemoryPrefStore prefs;
    std::shared_ptr<DesktopCommonPlugin> plugin;

    // Sets up one app start with a chosen region and saved flag. The prefs are saved before the
    // scene exists, so SavePrefs finds them when it starts, and the old scene is destroyed first
    // because the components are reached through static instances. All three components are added
    // before RunStarts.
    void Start(bool consentRegion, int savedFlag) {
        DesktopPluginSettings s;
        s.consentRegion = consentRegion;
        plugin = DesktopCommonPlugin::Install(host, s);
        prefs.SetInt("isShowGDPR", savedFlag);
        prefs.SetInt("playCount", 7);
        prefs.Save();
        scene.reset();
        platform::Services services = MakeServices();
        services.prefs = &prefs;
        scene = std::make_unique<platform::Scene>(services);
        scene->CreateObject("SavePrefs").AddComponent<SavePrefs>();
        scene->CreateObject("CommonNativeManager").AddComponent<CommonNativeManager>();
        scene->CreateObject("AdManager").AddComponent<AdManager>();
        scene->RunStarts();
    }
};

// When no consent is needed, start-up turns the flag from 0 to 1. The second check reads the
// committed store, so the change must have been saved as well as set in memory.
TEST_F(ConsentStartTest, NoConsentNeededMarksItDealtWith) {
    Start(false, 0);
    EXPECT_EQ(SavePrefs::instance->isShowGDPR, 1);
    EXPECT_EQ(std::get<int>(prefs.Committed().at("isShowGDPR")), 1);
}

// Where consent applies, start-up must not answer for the player: 0 stays 0, so the question is
// still open, and 1 stays 1.
TEST_F(ConsentStartTest, ConsentRegionLeavesTheFlagAlone) {
    for (int flag : {0, 1}) {
        Start(true, flag);
        EXPECT_EQ(SavePrefs::instance->isShowGDPR, flag);
    }
}

TEST_F(ConsentStartTest, InterstitialQuestionsCarryTheSavedPlayCount) {
    Start(false, 0);
    EXPECT_FALSE(AdManager::instance->CheckCanShowInster());
    // Changed on the live object with no save and no new start, so the count is read at each
    // question. The saved 7 is not due while 3 is, which rules out a simple threshold.
    SavePrefs::instance->playCount = 3;
    EXPECT_TRUE(AdManager::instance->CheckCanShowInster()) << "the shipped rule shows one from play 3";
}

}  // namespace

namespace {

// The interstitial freezes game time and its close restores it; the developer path leaves it be.
TEST(AdManagerTime, InterstitialFreezesTimeUntilItCloses) {
    // The host and the time object are declared before the scene, so they outlive it; the services
    // hold only pointers to them.
    platform::NativeBridgeHost host;
    platform::Time time;
    platform::Services services;
    services.bridge = &host;
    services.time = &time;
    platform::Scene scene(services);
    auto& ads = scene.CreateObject("AdManager").AddComponent<AdManager>();

    // Starting from 0.2 tells three outcomes apart: 0 while the interstitial is up, 0.2 if the
    // earlier scale came back, and 1 for full speed. The close gives 1, so a slow motion that was
    // running before is not resumed.
    time.SetTimeScale(0.2f);
    host.QueueMessage("AdManager", "StartInterstital");
    host.Pump(0.016f);
    EXPECT_EQ(time.timeScale(), 0.0f);
    ads.CheatInter(AdManager::InterstitialType::Ending);
    EXPECT_EQ(time.timeScale(), 0.0f) << "the cheat does not touch the time scale";
    host.QueueMessage("AdManager", "FinishInterstial");
    host.Pump(0.016f);
    EXPECT_EQ(time.timeScale(), 1.0f);

    time.SetTimeScale(0.2f);
    ads.FinishInterstial();  // without a start it still restores full speed
    EXPECT_EQ(time.timeScale(), 1.0f);
}

}  // namespace
