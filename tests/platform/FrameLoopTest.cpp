/*
 * Runs small scenes through whole frames and checks which callbacks a frame makes, in what order
 * and how often. Probe components append to a vector owned by the test, so one expected list of
 * strings fixes both the order and the number of calls. The probes reach that vector through a raw
 * pointer they use unchecked, so it must be set after AddComponent and before the first RunFrame.
 * Other tests read the step count and the clock after a frame, or let components mark themselves
 * idle and wake again to see which walks skip them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bridge/NativeBridgeHost.h"
#include "platform/bridge/NativeBridgeReceiver.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/TriggerVolume.h"
#include "platform/ui/Input.h"
#include "support/EngineFixture.h"

namespace {

using platform::TimeBase;

struct Recorder : platform::Component {
    std::vector<std::string>* log = nullptr;
    void Start() override { log->push_back("Start"); }
    void FixedUpdate() override { log->push_back("FixedUpdate"); }
    void Update() override { log->push_back("Update"); }
    void LateUpdate() override { log->push_back("LateUpdate"); }
    void OnTriggerEnter(platform::TriggerVolume&) override { log->push_back("Enter"); }
    void OnTriggerStay(platform::TriggerVolume&) override { log->push_back("Stay"); }
};

TEST(FrameLoop, RunsThePhasesInOrder) {
    testsupport::EngineFixture f;
    std::vector<std::string> log;
    auto& a = f.scene.CreateObject("a");
    a.AddComponent<Recorder>().log = &log;
    // Neither object is moved, so the two volumes share the default placement and overlap from the
    // first fixed step on; that step reports both Enter and Stay.
    a.AddComponent<platform::TriggerVolume>();
    f.scene.CreateObject("b").AddComponent<platform::TriggerVolume>();
    // A zero delay does not fire here at the call: the callback waits for the frame's tween phase,
    // between Update and LateUpdate, and runs once.
    f.runtime.tweens.DelayedCall(0.0f, TimeBase::Real, [&] { log.push_back("Tween"); });

    f.loop.RunFrame(0.02f);  // one fixed step; components have not started, so no FixedUpdate yet
    EXPECT_EQ(log, (std::vector<std::string>{"Enter", "Stay", "Start", "Update", "Tween", "LateUpdate"}));
    log.clear();
    f.loop.RunFrame(0.02f);
    // The component has started by now, so the fixed step calls FixedUpdate, and does so before
    // the trigger callbacks. Enter, Start and Tween are one-time events and must not come back.
    EXPECT_EQ(log, (std::vector<std::string>{"FixedUpdate", "Stay", "Update", "LateUpdate"}));
}

TEST(FrameLoop, FixedStepsFollowTheAccumulatedGameTime) {
    testsupport::EngineFixture f;
    auto& time = f.runtime.time;
    const struct {
        float scale;
        float frame;
        std::vector<int> steps;
    } cases[] = {
        {1.0f, 0.05f, {2, 3, 2, 3}},         // 0.05 s frames: 2.5 steps a frame on average
        {1.0f, 1.0f / 60.0f, {0, 1, 1, 1}},  // 60 fps against 50 steps a second
        {0.2f, 0.05f, {0, 1, 0, 1}},         // slow motion slows the physics too
        {0.0f, 0.1f, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // A new fixture for each case, because game time left over from one frame carries into the
        // next. With 0.05 s frames and 0.02 s steps, the first frame runs 2 steps and keeps 0.01
        // s; the second has 0.06 s and runs 3.
        testsupport::EngineFixture g;
        g.runtime.time.SetTimeScale(c.scale);
        std::vector<int> steps;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            g.loop.RunFrame(c.frame);
            steps.push_back(g.loop.fixedStepsLastFrame());
        }
        EXPECT_EQ(steps, c.steps) << "scale " << c.scale << ", frame " << c.frame;
    }

    // A stalled frame counts as 1/3 s of real time.
    time.SetTimeScale(0.5f);
    // The 5 s frame is cut to 1/3 s before the scale applies, so game time moves 1/3 x 0.5 = 1/6
    // s. That holds 8 whole steps of 0.02 s (0.16 s), and the rest is left over.
    f.loop.RunFrame(5.0f);
    EXPECT_FLOAT_EQ(time.unscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(time.deltaTime(), 1.0f / 6.0f);
    EXPECT_EQ(f.loop.fixedStepsLastFrame(), 8);
    EXPECT_NEAR(time.time(), 1.0 / 6.0, 1e-6);
    EXPECT_NEAR(time.unscaledTime(), 1.0 / 3.0, 1e-6);
}

struct StepReader : platform::Component {
    // Starts at a value no step can have, so a FixedUpdate that never ran would fail the test too.
    float seen = -1.0f;
    void FixedUpdate() override { seen = services().time->deltaTime(); }
};

TEST(FrameLoop, DeltaTimeInsideAFixedStepIsTheStepTime) {
    testsupport::EngineFixture f;
    auto& reader = f.scene.CreateObject("r").AddComponent<StepReader>();
    f.Frames(3, 0.05f);
    EXPECT_FLOAT_EQ(reader.seen, 0.02f);
    // The step time is only in force during the fixed steps; once the frame is over, deltaTime is
    // the frame's own again.
    EXPECT_FLOAT_EQ(f.runtime.time.deltaTime(), 0.05f);
}

struct TouchProbe : platform::Component {
    std::vector<std::string>* log = nullptr;
    void Update() override {
        log->push_back("Update touches=" + std::to_string(services().input->touchCount()));
    }
};

TEST(FrameLoop, MessagesAndInputArriveBeforeTheFrameRuns) {
    platform::NativeBridgeHost host;  // outlives the scene, as the game's does
    platform::Input input;
    testsupport::EngineFixture f;
    f.scene.services().bridge = &host;
    f.scene.services().input = &input;
    std::vector<std::string> log;
    auto& ads = f.scene.CreateObject("AdManager");
    ads.AddComponent<platform::NativeBridgeReceiver>().On(
        "OnVideoDone", [&](const std::string& arg) { log.push_back("message " + arg); });
    ads.AddComponent<TouchProbe>().log = &log;
    // Addressed by object name, then by the name registered with On, then the argument. Both names
    // must match the receiver above for the handler to run.
    host.QueueMessage("AdManager", "OnVideoDone", "1");
    input.BeginTouch({10.0f, 20.0f});
    EXPECT_TRUE(log.empty()) << "nothing is delivered outside a frame";
    f.loop.RunFrame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"message 1", "Update touches=1"}));
}

// A component may leave its Update to the walk's skipping until it has something to do again; one
// woken by a component before it in the walk is updated in that same walk, as it would have been.
struct Waiting : platform::Component {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void Update() override {
        log->push_back(name);
        // Set from inside Update, so the current call still completes and the skipping begins with
        // the next walk.
        SetUpdateIdle(true);
    }
    void Wake() { SetUpdateIdle(false); }
};

struct Waker : platform::Component {
    std::vector<Waiting*> wake;
    void Update() override {
        for (Waiting* w : wake) w->Wake();
        // Cleared so that each request wakes its targets once; otherwise they would be woken again
        // every frame and never be seen idle.
        wake.clear();
    }
};

TEST(FrameLoop, AnIdleUpdateIsPassedOverUntilTheComponentWakes) {
    testsupport::EngineFixture f;
    std::vector<std::string> log;
    auto& waker = f.scene.CreateObject("waker").AddComponent<Waker>();
    auto& later = f.scene.CreateObject("later").AddComponent<Waiting>();
    later.log = &log;
    later.name = "later";
    // Despite its names this object is created last and updated last, which is why the expected
    // lists put "later" before "earlier".
    auto& earlier = f.scene.CreateObject("first").AddComponent<Waiting>();
    earlier.log = &log;
    earlier.name = "earlier";
    // Each is updated once and then passed over.
    f.loop.RunFrame(0.02f);
    f.loop.RunFrame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"later", "earlier"}));

    log.clear();
    // The waker comes before "later" in the walk.
    waker.wake = {&later};
    f.loop.RunFrame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"later"})) << "woken within the walk, updated in it";
    f.loop.RunFrame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"later"})) << "and idle again after";

    // Disabled and enabled again, an idle component stays idle: idleness is its own to end.
    log.clear();
    later.SetEnabled(false);
    later.SetEnabled(true);
    f.loop.RunFrame(0.02f);
    EXPECT_TRUE(log.empty());
    // Waking outside a walk works as well: both run in the next frame, in their usual order.
    later.Wake();
    earlier.Wake();
    f.loop.RunFrame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"later", "earlier"}));
}

// Idle in LateUpdate alone: its Update still runs every frame.
struct LateWaiting : platform::Component {
    std::vector<std::string>* log = nullptr;
    void Update() override { log->push_back("update"); }
    void LateUpdate() override {
        log->push_back("late");
        SetLateUpdateIdle(true);
    }
    void Wake() { SetLateUpdateIdle(false); }
};

TEST(FrameLoop, AnIdleLateUpdateIsPassedOverUntilTheComponentWakes) {
    testsupport::EngineFixture f;
    std::vector<std::string> log;
    auto& c = f.scene.CreateObject("late").AddComponent<LateWaiting>();
    c.log = &log;
    f.loop.RunFrame(0.02f);
    f.loop.RunFrame(0.02f);
    // Two updates but one late call: the second frame skips only the phase that was marked idle.
    EXPECT_EQ(log, (std::vector<std::string>{"update", "late", "update"}));
    log.clear();
    c.Wake();
    f.loop.RunFrame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "late"}));
}

}  // namespace
