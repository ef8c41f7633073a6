/*
 * Checks both directions of the native bridge, then the device services. Outgoing calls leave
 * through objects that the host makes from registered classes, and the tests compare the calls a
 * class recorded. Incoming messages are queued by object name and method, and reach scene
 * receivers when the host is pumped. Failures show up as log lines, so several tests count errors
 * or warnings as well as results.
 */
#include <gtest/gtest.h>

#include "BridgeFixture.h"
#include "platform/bridge/NativeBridgeReceiver.h"

namespace {

using bridgetest::RecordingClass;
using platform::Log;

// Member order matters: the scene's services keep a pointer to the host, so the host is declared
// first and destroyed last.
struct HostTest : ::testing::Test {
    platform::NativeBridgeHost host;
    testsupport::LogCapture log;
    platform::Scene scene{[this] {
        platform::Services s;
        s.bridge = &host;
        return s;
    }()};

    // The handler holds a reference to heard, so that vector must outlive any later Pump, while
    // the name is copied. Message "1" to object A is noted as "A:1".
    platform::NativeBridgeReceiver& Receiver(const std::string& name, std::vector<std::string>& heard) {
        auto& receiver = scene.CreateObject(name).AddComponent<platform::NativeBridgeReceiver>();
        receiver.On("Ping", [&heard, name](const std::string& arg) { heard.push_back(name + ":" + arg); });
        return receiver;
    }
};

TEST_F(HostTest, ObjectsAreMadeOnlyFromRegisteredClasses) {
    auto cls = std::make_shared<RecordingClass>();
    host.RegisterClass("com.example.Known", cls);

    EXPECT_EQ(host.CreateObject("com.example.Unknown"), nullptr);
    EXPECT_TRUE(log.Contains(Log::Level::Error, "com.example.Unknown"));

    auto object = host.CreateObject("com.example.Known");
    ASSERT_NE(object, nullptr);
    // An answer may be set after the object exists, because the recording class looks it up at
    // call time. A method with no entry answers false and is still recorded.
    cls->answers["ready"] = true;
    object->Call("show", 7, std::string("key"));
    EXPECT_TRUE(object->CallStaticBool("ready"));
    EXPECT_FALSE(object->CallStaticBool("unanswered"));
    EXPECT_EQ(cls->calls,
              (std::vector<RecordingClass::Call>{
                  {false, "show", {7, std::string("key")}}, {true, "ready", {}}, {true, "unanswered", {}}}));
}

TEST_F(HostTest, CallToAMissingMethodIsLoggedAndAnswersFalse) {
    auto plugin = DesktopCommonPlugin::Install(host, {});
    auto object = host.CreateObject(std::string(DesktopCommonPlugin::ClassName));
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(object->CallStaticBool("noSuchMethod"));
    // The right name with the wrong argument kind is just as missing.
    object->Call("reportAnalytic", 5);
    // One warning comes from the unknown name and one from the int passed to reportAnalytic; the
    // empty key list shows that the second call had no effect.
    EXPECT_EQ(log.Count(Log::Level::Warning), 2u);
    EXPECT_TRUE(plugin->reportedKeys().empty());
}

TEST_F(HostTest, MessagesArriveOnlyWhenPumpedAndOnlyAtTheNamedActiveObject) {
    std::vector<std::string> heard;
    Receiver("A", heard);
    Receiver("B", heard);
    auto& hidden = Receiver("C", heard);

    host.QueueMessage("A", "Ping", "1");
    host.QueueMessage("B", "Ping", "2");
    EXPECT_TRUE(heard.empty()) << "messages must wait for the frame boundary";
    host.Pump(0.016f);
    EXPECT_EQ(heard, (std::vector<std::string>{"A:1", "B:2"}));

    // Three ways to miss: C is inactive, Nobody does not exist, and A has no Pong handler. Each
    // gives one warning, and the message is dropped instead of kept for another try.
    hidden.gameObject().SetActive(false);
    host.QueueMessage("C", "Ping", "3");
    host.QueueMessage("Nobody", "Ping", "4");
    host.QueueMessage("A", "Pong", "5");
    host.Pump(0.016f);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(log.Count(Log::Level::Warning), 3u);
    EXPECT_EQ(host.PendingMessageCount(), 0u);
}

// The handler queues its own message again, so a Pump that ran until the queue was empty would
// never return. Here two pumps deliver two messages and the third stays pending.
TEST_F(HostTest, MessageQueuedWhileDeliveringWaitsForTheNextPump) {
    std::vector<std::string> heard;
    auto& receiver = Receiver("A", heard);
    receiver.On("Chain", [&](const std::string&) {
        heard.push_back("chain");
        host.QueueMessage("A", "Chain");
    });
    host.QueueMessage("A", "Chain");
    host.Pump(0.016f);
    host.Pump(0.016f);
    EXPECT_EQ(heard, (std::vector<std::string>{"chain", "chain"}));
    EXPECT_EQ(host.PendingMessageCount(), 1u);
}

TEST_F(HostTest, DestroyedReceiverStopsHearing) {
    std::vector<std::string> heard;
    auto& receiver = Receiver("A", heard);
    scene.DestroyObject(receiver.gameObject());
    host.QueueMessage("A", "Ping", "x");
    host.Pump(0.016f);
    EXPECT_TRUE(heard.empty());
}

TEST(DeviceServices, LanguageFromLocaleAndPauseNotices) {
    using L = platform::DeviceServices::SystemLanguage;
    const std::vector<std::pair<std::string, L>> cases = {
        {"ja_JP.UTF-8", L::Japanese}, {"ko_KR", L::Korean}, {"en_GB.UTF-8", L::English},
        {"C.UTF-8", L::English},      {"", L::English},     {"fr_FR", L::French},
        {"pt_BR", L::Other},
    };
    for (const auto& [locale, expected] : cases) {
        EXPECT_EQ(platform::DeviceServices::LanguageFromLocale(locale), expected) << locale;
    }

    platform::DeviceServices device;
    std::vector<bool> notices;
    auto token = device.ApplicationPause.Subscribe([&](bool paused) { notices.push_back(paused); });
    // Repeating the current state sends no notice, so true, true, false arrives as true, false.
    device.NotifyPause(true);
    device.NotifyPause(true);
    device.NotifyPause(false);
    EXPECT_EQ(notices, (std::vector<bool>{true, false}));

    testsupport::LogCapture log;
    EXPECT_FALSE(device.CaptureScreen("/tmp/never.png"));
    std::string opened;
    // With no handler set, the address goes to the log at Info level; once one is set, it receives
    // the address.
    device.OpenAddress("https://example.org/a");
    EXPECT_TRUE(log.Contains(Log::Level::Info, "https://example.org/a"));
    device.SetOpenAddressHandler([&](const std::string& a) { opened = a; });
    device.OpenAddress("https://example.org/b");
    EXPECT_EQ(opened, "https://example.org/b");
}

}  // namespace
