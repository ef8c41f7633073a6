/*
 * Checks the animator, its JSON controllers and the loader that finds them by address. A
 * controller is parsed from text and given to an animator, which moves through the states as
 * frames pass, writes curve values into named parameters and calls event handlers. Integers and
 * triggers set by a test wait for the next step. The later tests cover the parser's refusals and
 * the loader, whose asynchronous results arrive only when it is pumped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/assets/AddressLoader.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/AnimatorHandle.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

using platform::AnimatorHandle;
using platform::AnimController;

// Keys are labels, not positions: there is no 3, and Out is 4. Ready is listed before Opened
// although it is due later, so the order of the calls shows that events fire by time. With no
// defaultState given, play starts at key 0.
const char* kWindow = R"({
  "name": "Window",
  "states": [
    { "key": 0, "name": "Disable" },
    { "key": 1, "name": "In", "duration": 0.5, "next": 2,
      "events": [ { "time": 0.4, "call": "Ready", "int": 7 }, { "time": 0, "call": "Opened" } ],
      "curves": { "alpha": [[0, 0], [0.5, 1]] } },
    { "key": 2, "name": "Hold" },
    { "key": 4, "name": "Out", "duration": 1.0, "events": [ { "time": "end", "deactivate": true } ] }
  ]
})";

// A failed parse is reported with its reason and gives null. EXPECT is used because ASSERT cannot
// leave a function that returns a value.
std::shared_ptr<const AnimController> Parse(const char* text) {
    std::string error;
    auto c = AnimController::FromJson(nlohmann::json::parse(text), &error);
    EXPECT_TRUE(c) << error;
    return c ? std::make_shared<const AnimController>(*c) : nullptr;
}

TEST(AnimatorHandle, ChangeMovesToTheStateOfNoAndEventsFire) {
    testsupport::EngineFixture f;
    auto& window = f.scene.CreateObject("window");
    auto& anim = window.AddComponent<AnimatorHandle>();
    anim.SetController(Parse(kWindow));
    std::vector<std::string> log;
    anim.SetEventHandler("Opened", [&] { log.push_back("Opened"); });
    anim.SetEventHandler("Ready", [&](const AnimController::Event& e) {
        log.push_back("Ready" + std::to_string(e.intParameter));
    });
    std::vector<std::pair<int, int>> exits;
    auto token = anim.stateExited.Subscribe(
        [&](AnimatorHandle&, int left, int entered) { exits.emplace_back(left, entered); });

    f.Frames(1, 0.1f);
    EXPECT_EQ(anim.currentState(), 0);
    anim.SetInteger("No", 1);
    anim.SetTrigger("Change");
    EXPECT_EQ(anim.currentState(), 0) << "the trigger is taken when the animator steps";
    // One frame both takes the trigger and plays 0.1 s of In. That passes the event at 0 and puts
    // alpha at 0.1 / 0.5 = 0.2.
    f.Frames(1, 0.1f);
    EXPECT_EQ(anim.currentState(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Opened"}));
    EXPECT_FLOAT_EQ(anim.GetFloat("alpha"), 0.2f);
    f.Frames(3, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"Opened", "Ready7"}));
    // The fifth frame in In reaches 0.5, its end. The curve's last value is written before the
    // move to Hold, which has no curve and leaves alpha at 1.
    f.Frames(1, 0.1f);
    EXPECT_EQ(anim.currentState(), 2) << "In moves on to Hold by itself";
    EXPECT_FLOAT_EQ(anim.GetFloat("alpha"), 1.0f);
    EXPECT_EQ(exits, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));

    anim.SetInteger("No", 4);
    anim.SetTrigger("Change");
    // Nine frames bring Out to 0.9 of its 1.0 s, so the window is still there; the tenth reaches
    // the end and its event.
    f.Frames(9, 0.1f);  // the frame that fires the trigger already plays the new state
    EXPECT_TRUE(window.activeSelf());
    f.Frames(1, 0.1f);
    EXPECT_FALSE(window.activeSelf()) << "Out deactivates its object at the end";
    EXPECT_EQ(anim.TriggerCount("Change"), 2);

    window.SetActive(true);  // reactivated from a pool: plays from the default state
    EXPECT_EQ(anim.currentState(), 0);
    EXPECT_EQ(anim.GetInteger("No"), 4) << "parameters are kept";
}

TEST(AnimatorHandle, WithoutAControllerParametersAreJustRecorded) {
    testsupport::EngineFixture f;
    auto& anim = f.scene.CreateObject("model").AddComponent<AnimatorHandle>();
    anim.SetInteger("ActionNo", 21);
    anim.SetFloat("point", 0.5f);
    // No state can take this trigger, so it is still pending after two frames. Without a
    // controller the state reads -1, and a parameter that was never set reads 0.
    anim.SetTrigger("Change");
    f.Frames(2, 0.1f);
    EXPECT_EQ(anim.GetInteger("ActionNo"), 21);
    EXPECT_FLOAT_EQ(anim.GetFloat("point"), 0.5f);
    EXPECT_TRUE(anim.IsTriggerPending("Change"));
    EXPECT_EQ(anim.currentState(), -1);
    EXPECT_EQ(anim.GetInteger("missing"), 0);
}

TEST(AnimatorHandle, AHandlerThatDestroysTheObjectStopsTheStep) {
    testsupport::EngineFixture f;
    auto& pop = f.scene.CreateObject("pop");
    auto& anim = pop.AddComponent<AnimatorHandle>();
    // Both events are due in the same 0.1 s step. Gone runs first and destroys the animator that
    // is stepping, so After must be dropped although its time has come.
    anim.SetController(Parse(R"({"states": [{"key": 0, "duration": 0.1,
        "events": [{"time": 0.05, "call": "Gone"}, {"time": 0.05, "call": "After"}]}]})"));
    bool after = false;
    anim.SetEventHandler("Gone", [&] { f.scene.DestroyObject(pop); });
    anim.SetEventHandler("After", [&] { after = true; });
    f.Frames(2, 0.1f);
    EXPECT_EQ(f.scene.Find("pop"), nullptr);
    EXPECT_FALSE(after);
}

TEST(AnimatorHandle, ASpeedParameterPacesALoopingState) {
    testsupport::EngineFixture f;
    auto& gauge = f.scene.CreateObject("gauge").AddComponent<AnimatorHandle>();
    gauge.SetController(
        Parse(R"({"states": [{"key": 0, "duration": 1.0, "loop": true, "speedParameter": "run",
        "curves": {"point": [[0, 0], [1, 1]]}}]})"));
    gauge.SetFloat("run", 1.0f);
    // Three frames of 0.1 s at speed 1 give a state time of 0.3, and the curve maps time straight
    // to point.
    f.Frames(3, 0.1f);
    EXPECT_NEAR(gauge.GetFloat("point"), 0.3f, 1e-5f);
    gauge.SetFloat("run", 0.0f);  // the gauge stops where it is
    f.Frames(5, 0.1f);
    EXPECT_NEAR(gauge.GetFloat("point"), 0.3f, 1e-5f);
    gauge.SetFloat("run", 2.0f);
    f.Frames(5, 0.1f);  // 0.3 + 1.0 wraps to 0.3
    EXPECT_NEAR(gauge.GetFloat("point"), 0.3f, 1e-4f);
    EXPECT_EQ(gauge.currentState(), 0);
}

// A slot found once is read and written for good: through a change of controller, whose curves
// and speed then move their own parameters, while another animator (also one made where a
// destroyed one was) refuses it rather than hand out the value in its own slot of that number.
TEST(AnimatorHandle, ASlotFollowsItsParameterThroughControllersAndNoOtherAnimatorTakesIt) {
    testsupport::EngineFixture f;
    auto& anim = f.scene.CreateObject("model").AddComponent<AnimatorHandle>();
    // Looked up before there is a controller, so the parameter must exist without one and keep its
    // slot when one arrives.
    const auto pitch = anim.FindFloat("pitch");
    anim.SetController(Parse(R"({"states": [{"key": 0, "duration": 1.0, "loop": true,
        "curves": {"pitch": [[0, 0], [1, 10]]}}]})"));
    f.Frames(2, 0.1f);
    EXPECT_NEAR(anim.Get(pitch), 2.0f, 1e-4f);
    // This controller brings parameters of its own, none called pitch, so a slot reused by number
    // would show up in Get(pitch). The state time starts from zero: 0.2 s at speed 2 is 0.4, hence
    // yaw 40 and lift 0.4; carrying on from 0.2 would give yaw 60.
    anim.SetController(Parse(R"({"states": [{"key": 0, "duration": 1.0, "loop": true,
        "speedParameter": "run", "curves": {"lift": [[0, 0], [1, 1]], "yaw": [[0, 0], [1, 100]]}}]})"));
    anim.SetFloat("run", 2.0f);
    f.Frames(2, 0.1f);
    EXPECT_NEAR(anim.GetFloat("yaw"), 40.0f, 1e-3f);
    EXPECT_NEAR(anim.GetFloat("lift"), 0.4f, 1e-5f);
    EXPECT_NEAR(anim.Get(pitch), 2.0f, 1e-4f);  // no curve of the new controller writes it
    anim.Set(pitch, 5.0f);
    EXPECT_FLOAT_EQ(anim.GetFloat("pitch"), 5.0f);

    auto& other = f.scene.CreateObject("other").AddComponent<AnimatorHandle>();
    other.SetFloat("pitch", 1.0f);
    // Both animators have a pitch, so only the owner tells the slots apart. The refused Set must
    // also leave the other value at 1.
    EXPECT_THROW(other.Get(pitch), std::logic_error);
    EXPECT_THROW(other.Set(pitch, 3.0f), std::logic_error);
    EXPECT_FLOAT_EQ(other.GetFloat("pitch"), 1.0f);

    // A component that keeps a slot for whichever animator it is pointed at finds it again.
    AnimatorHandle::CachedParam<float> cached;
    EXPECT_FLOAT_EQ(anim.Get(cached.In(anim, "pitch")), 5.0f);
    EXPECT_FLOAT_EQ(other.Get(cached.In(other, "pitch")), 1.0f);
}

// Frames in which only the state's time passes are stepped on a shorter road; they must add the
// same time and fire on the same frames as the full step, which an animator with a trigger its
// controller never takes is held to.
TEST(AnimatorHandle, StepsWithNothingDueAddTheSameTimeAsFullSteps) {
    const char* cases[] = {
        // events inside a looping state, paced by a parameter
        R"({"states": [{"key": 0, "duration": 0.35, "loop": true, "speedParameter": "run",
            "events": [{"time": 0.1, "call": "Tick"}, {"time": 0.3, "call": "Tock"}]}]})",
        // a state that moves on to one that stays at its end and keeps counting
        R"({"states": [{"key": 0, "duration": 0.25, "next": 1, "events": [{"time": "end", "call": "Tick"}]},
            {"key": 1, "duration": 0.2, "events": [{"time": 0.15, "call": "Tock"}]}]})",
        // a state without length that stays
        R"({"states": [{"key": 0, "events": [{"time": 0, "call": "Tick"}]}]})",
    };
    // Uneven frames, a hair off round times as real ones are.
    const float steps[] = {1.0f / 60.0f, 1.0f / 30.0f, 0.0f, 0.0166f, 0.05f, 1.0f / 60.0f, 0.0171f};
    for (const char* text : cases) {
        testsupport::EngineFixture f;
        const auto controller = Parse(text);
        AnimatorHandle* anims[2] = {&f.scene.CreateObject("quiet").AddComponent<AnimatorHandle>(),
                                    &f.scene.CreateObject("full").AddComponent<AnimatorHandle>()};
        std::vector<std::string> logs[2];
        for (int i = 0; i < 2; ++i) {
            anims[i]->SetController(controller);
            anims[i]->SetFloat("run", 0.7f);
            // The handlers outlive this loop, so i and name are captured by value; only logs,
            // declared outside it, is held by reference.
            for (const char* name : {"Tick", "Tock"})
                anims[i]->SetEventHandler(name, [&logs, i, name] { logs[i].push_back(name); });
        }
        anims[1]->SetTrigger("NeverTaken");
        for (int frame = 0; frame < 400; ++frame) {
            // The bar marks the start of a frame. Without it, two logs with the same events on
            // different frames would compare equal.
            for (auto& log : logs) log.push_back("|");
            // A change of speed midway must reach both roads at once; a speed remembered from
            // before would pull the times apart here.
            if (frame == 200) {
                for (AnimatorHandle* a : anims) a->SetFloat("run", 1.9f);
            }
            // The seven steps add up to about 0.15 s a round, so 400 frames take the 0.35 s loop
            // around many times. The zero step stands for a frame in which no time passes.
            const float dt = steps[frame % std::size(steps)];
            for (AnimatorHandle* a : anims) a->Step(dt);
            // Compared exactly, not within a tolerance: both roads must add the same floats in the
            // same order. ASSERT stops at the first frame that differs, as later ones would only
            // repeat it.
            ASSERT_EQ(anims[0]->stateTime(), anims[1]->stateTime()) << text << " frame " << frame;
            ASSERT_EQ(anims[0]->currentState(), anims[1]->currentState()) << text << " frame " << frame;
        }
        EXPECT_EQ(logs[0], logs[1]) << text;
        // Two logs without events would be equal as well, so Tick must have fired at least once.
        EXPECT_GT(std::count(logs[0].begin(), logs[0].end(), "Tick"), 0) << text;
    }
}

TEST(AnimController, EveryShippedControllerLoads) {
    testsupport::LogCapture logs;
    platform::AddressLoader loader;
    const std::filesystem::path dir = loader.assetRoot() + "/content/animators";
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no controllers shipped yet";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        ++count;
        EXPECT_NE(AnimController::Load(loader, "Animator/" + entry.path().stem().string()), nullptr)
            << entry.path();
    }
    // A folder that exists but holds no .json file fails here instead of passing with nothing
    // checked.
    EXPECT_GT(count, 0);
    EXPECT_EQ(logs.Count(platform::Log::Level::Error), 0u);
}

TEST(AnimController, RefusesBadDataWithAReason) {
    // Each reason is a piece of the message, and paths in it count from 0, so /states/1/key is the
    // second state's key. Range cases matter because a converted number can look valid: 4294967297
    // is 2^32 + 1, which cut to 32 bits becomes 1, a key that exists. 1e39 is beyond the largest
    // float, about 3.4e38.
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"([])", "JSON object"},
        {R"({"name": "x"})", "states"},
        {R"({"states": [{"name": "no key"}]})", "key"},
        {R"({"states": [{"key": 1}, {"key": 1}]})", "share the key 1"},
        {R"({"states": [{"key": 1, "next": 5}]})", "unknown key 5"},
        {R"({"states": [{"key": 1, "duration": -1}]})", "negative duration"},
        {R"({"states": [{"key": 1, "events": [{"time": "later"}]}]})", "event time"},
        {R"({"defaultState": 3, "states": [{"key": 1}]})", "default state 3"},
        {R"({"states": [{"key": 1, "duration": "long"}]})", "field /states/0/duration: expected a number"},
        // Numbers their int or float cannot hold: refused by field, never converted.
        {R"({"defaultState": 1e308, "states": [{"key": 1}]})",
         "field /defaultState: expected a whole number"},
        {R"({"defaultState": 4294967297, "states": [{"key": 1}]})", "field /defaultState: out of range"},
        {R"({"states": [{"key": 1}, {"key": -3000000000}]})", "field /states/1/key: out of range"},
        {R"({"states": [{"key": 1, "next": 1.5}]})", "field /states/0/next: expected a whole number"},
        {R"({"states": [{"key": 1, "duration": 1e308}]})", "field /states/0/duration: out of range"},
        {R"({"states": [{"key": 1, "events": [{"time": 1e39}]}]})",
         "field /states/0/events/0/time: out of range"},
        {R"({"states": [{"key": 1, "events": [{"int": 1e308}]}]})", "field /states/0/events/0/int"},
        {R"({"states": [{"key": 1, "events": [{"float": -1e308}]}]})", "field /states/0/events/0/float"},
        {R"({"states": [{"key": 1, "curves": {"lift": [[0, 1e308]]}}]})", "field /states/0/curves/lift/0/1"},
        {R"({"states": [{"key": 1, "curves": {"lift": [[0, 0], [-1, 2]]}}]})",
         "field /states/0/curves/lift/1/0: negative"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimController::FromJson(nlohmann::json::parse(c.json), &error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
    }
}

TEST(AddressLoader, CompletesOnALaterPumpAndFailsUnknownAddressesWithOneLine) {
    testsupport::LogCapture logs;
    // With a root that does not exist, only addresses given an override can load.
    platform::AddressLoader loader("/nonexistent-root");
    loader.SetOverride("Animator/Player_01", nlohmann::json::parse(kWindow));
    std::vector<std::string> done;
    loader.LoadAsync("Animator/Player_01", [&](const platform::LoadedAsset& a) {
        done.push_back(a.kind + ":" + (a.ok ? "ok" : "fail"));
        // Asked for from inside a callback, so it is queued while Pump is running. It must wait
        // for the next Pump, which is why the first leaves done with one entry.
        loader.LoadAsync("Model/Skin_99", [&](const platform::LoadedAsset& b) {
            done.push_back(b.kind + ":" + (b.ok ? "ok" : "fail"));
        });
    });
    auto cancelled = loader.LoadAsync("Fx/Action_01",
                                      [&](const platform::LoadedAsset&) { done.push_back("cancelled ran"); });
    // Nothing exists at this address either, so the single error counted below also shows that a
    // cancelled load is not reported as failed.
    cancelled.Cancel();
    EXPECT_TRUE(done.empty()) << "nothing completes before the next frame";
    loader.Pump();
    EXPECT_EQ(done, (std::vector<std::string>{"animator:ok"}));
    loader.Pump();
    EXPECT_EQ(done, (std::vector<std::string>{"animator:ok", "model:fail"}));
    EXPECT_EQ(logs.Count(platform::Log::Level::Error), 1u);
    EXPECT_TRUE(logs.Contains(platform::Log::Level::Error, "Model/Skin_99"));

    // An address is a kind, one slash and a name. Anything that climbs out of the root, lacks a
    // part or has a second slash gets an empty path.
    for (const char* bad : {"../secret", "Model/../../etc/passwd", "Model/", "/abs", "NoSlash", "Icon/a/b"}) {
        EXPECT_EQ(loader.PathFor(bad), "") << bad;
    }
    EXPECT_EQ(loader.PathFor("Icon/Skin_01"), "/nonexistent-root/content/icons/Skin_01.json");
    // An empty root gives a relative path without a leading slash, and a root that ends in a slash
    // does not get a second one.
    EXPECT_EQ(platform::AddressLoader("").PathFor("Fx/Action_02"), "content/fx/Action_02.json");
    EXPECT_EQ(platform::AddressLoader("root/").PathFor("Model/Skin_03"), "root/content/models/Skin_03.json");

    // Cleared so that the two errors counted at the end belong to Broken, whose states is no list,
    // and Missing, which has neither override nor file. Load gives its result at once, without a
    // Pump.
    logs.Clear();
    EXPECT_NE(AnimController::Load(loader, "Animator/Player_01"), nullptr);
    loader.SetOverride("Animator/Broken", nlohmann::json::parse(R"({"states": 3})"));
    EXPECT_EQ(AnimController::Load(loader, "Animator/Broken"), nullptr);
    EXPECT_EQ(AnimController::Load(loader, "Animator/Missing"), nullptr);
    EXPECT_EQ(logs.Count(platform::Log::Level::Error), 2u);
}

}  // namespace
