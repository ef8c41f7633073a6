/*
 * Drives a tween service through time steps chosen by hand and checks the values written, the
 * callbacks run and the state of the handles afterwards. A call such as To or DelayedCall queues
 * an entry and returns a handle; Advance then moves the entries on, writes values through their
 * setters and runs callbacks, while the handle can end its entry early. Tests that call Advance
 * directly pass the same amount twice, so game time and real time agree there. Tests that need
 * scene objects, a time scale or whole frames use the engine fixture instead. Every test builds
 * its own service or fixture, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/graphics/MaterialHandle.h"
#include "platform/motion/TweenService.h"
#include "support/EngineFixture.h"

namespace {

using platform::Ease;
using platform::TimeBase;
using platform::Tween;
using platform::TweenService;

// No ease is set here, so the expected numbers pin the default curve 1 - (1 - t)^2: a quarter of
// the way gives 10 * (1 - 0.5625) = 4.375, and halfway gives 7.5.
TEST(TweenService, DefaultEaseIsOutQuadAndEndsExactlyOnce) {
    TweenService tweens;
    float value = 0.0f;
    int updates = 0;
    int completes = 0;
    tweens.To<float>([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] { ++completes; });
    tweens.Advance(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(value, 10.0f * (1.0f - 0.75f * 0.75f));
    tweens.Advance(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(value, 7.5f);
    EXPECT_EQ(completes, 0);
    tweens.Advance(0.75f, 0.75f);  // overshooting the duration lands on the end value
    EXPECT_FLOAT_EQ(value, 10.0f);
    // The entry has already finished, so this step must add neither an update nor a second
    // completion: three updates stand for the three earlier steps.
    tweens.Advance(0.5f, 0.5f);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(TweenService, SixtyFramesOfASixtiethFinishAOneSecondTween) {
    TweenService tweens;
    bool done = false;
    tweens.DelayedCall(1.0f, TimeBase::Game, [&] { done = true; });
    // Adding 1/60 as a float sixty times need not give exactly 1, so the test fixes both sides:
    // not done after 59 steps, done on the 60th.
    for (int i = 0; i < 59; ++i) tweens.Advance(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_FALSE(done);
    tweens.Advance(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_TRUE(done) << "float sums of frame times must not push the call a frame late";
}

TEST(TweenService, IntDoubleAndColourTweens) {
    TweenService tweens;
    int i = 0;
    double d = 100.0;
    platform::Rgba c{0.0f, 0.0f, 0.0f, 1.0f};
    tweens.To<int>([&] { return i; }, [&](int v) { i = v; }, 4, 1.0f).SetEase(Ease::Linear);
    // The end value is far beyond what a float holds exactly, so the check after 0.625 s fails if
    // the interpolation passes through float anywhere.
    tweens.To<double>([&] { return d; }, [&](double v) { d = v; }, 1.0e12, 1.0f).SetEase(Ease::Linear);
    tweens
        .To<platform::Rgba>([&] { return c; }, [&](platform::Rgba v) { c = v; },
                            platform::Rgba{1.0f, 0.5f, 0.0f, 0.0f}, 1.0f)
        .SetEase(Ease::Linear);
    // 0.625 is exact in binary, so 4 * 0.625 is exactly 2.5 and really tests the tie; the next
    // step reaches 0.875, where 4 * 0.875 = 3.5 is the other tie.
    tweens.Advance(0.625f, 0.625f);
    EXPECT_EQ(i, 2) << "2.5 rounds to even";
    EXPECT_DOUBLE_EQ(d, 100.0 + (1.0e12 - 100.0) * 0.625);
    EXPECT_FLOAT_EQ(c.r, 0.625f);
    EXPECT_FLOAT_EQ(c.g, 0.3125f);
    EXPECT_FLOAT_EQ(c.a, 0.375f);
    tweens.Advance(0.25f, 0.25f);
    EXPECT_EQ(i, 4) << "3.5 rounds to even";
    tweens.Advance(1.0f, 1.0f);
    EXPECT_EQ(i, 4);
    EXPECT_DOUBLE_EQ(d, 1.0e12);
}

TEST(TweenService, KillStopsSilentlyCompleteJumpsToTheEnd) {
    TweenService tweens;
    float a = 0.0f;
    float b = 0.0f;
    std::vector<std::string> log;
    Tween ta = tweens.To<float>([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f).OnComplete([&] {
        log.push_back("a");
    });
    Tween tb = tweens.To<float>([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f)
                   .OnUpdate([&] { log.push_back("b-update"); })
                   .OnComplete([&] { log.push_back("b"); });
    Tween call = tweens.DelayedCall(5.0f, TimeBase::Real, [&] { log.push_back("call"); });
    tweens.Advance(0.5f, 0.5f);
    // The half-second step has already logged a "b-update"; clearing it leaves only what Kill and
    // Complete cause themselves.
    log.clear();
    const float aAtKill = a;
    ta.Kill();
    tb.Complete();
    // The call was due at 5 s and only 0.5 s has passed, so Complete has to run its callback at
    // once instead of waiting for the time.
    call.Complete();
    EXPECT_EQ(log, (std::vector<std::string>{"b-update", "b", "call"}));
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    tb.Complete();
    ta.Kill(true);
    tweens.Advance(2.0f, 2.0f);
    EXPECT_FLOAT_EQ(a, aAtKill) << "a killed tween never writes again";
    EXPECT_EQ(log.size(), 3u) << "finished handles ignore further calls";
    // A default-made handle belongs to no entry, and its calls must do nothing.
    Tween empty;
    empty.Kill();
    empty.Complete();
    EXPECT_FALSE(empty.IsActive());
}

TEST(TweenService, RealTimeEntriesRunOnAtTimeScaleZero) {
    testsupport::EngineFixture f;
    f.runtime.time.SetTimeScale(0.0f);
    auto& tweens = f.runtime.tweens;
    float value = 0.0f;
    bool realDone = false;
    bool gameDone = false;
    tweens.DelayedCall(1.0f, TimeBase::Real, [&] { realDone = true; });
    tweens.DelayedCall(0.1f, TimeBase::Game, [&] { gameDone = true; });
    // No time base is given, and the value staying at 0 while the scale is zero shows that such a
    // tween runs on game time.
    tweens.To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f);
    f.Frames(10, 0.1f);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(gameDone);
    EXPECT_FLOAT_EQ(value, 0.0f);

    // Each 0.1 s frame now adds 0.1 * 0.2 = 0.02 s of game time: four frames make 0.08 s, short of
    // the 0.1 s delay, and the fifth reaches it.
    f.runtime.time.SetTimeScale(0.2f);  // slow motion: a game second takes five real ones
    f.Frames(4, 0.1f);
    EXPECT_FALSE(gameDone);
    f.Frames(1, 0.1f);
    EXPECT_TRUE(gameDone);
}

TEST(TweenService, CallbacksMayStartAndKillEntries) {
    TweenService tweens;
    std::vector<std::string> log;
    // Declared before the first call because that callback captures it by reference; the handle is
    // filled in below, before any Advance runs the callback.
    Tween second;
    tweens.DelayedCall(0.5f, TimeBase::Game, [&] {
        log.push_back("first");
        second.Kill();
        // Even with a zero delay, an entry made inside a callback waits for the next Advance, so
        // "spawned" is missing from the first check and present in the second.
        tweens.DelayedCall(0.0f, TimeBase::Game, [&] { log.push_back("spawned"); });
    });
    second = tweens.DelayedCall(0.5f, TimeBase::Game, [&] { log.push_back("second"); });
    tweens.Advance(0.5f, 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}))
        << "killed by an earlier callback of the same advance";
    tweens.Advance(0.01f, 0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "spawned"}));

    // A complete callback that kills every entry, its own included, leaves a consistent service.
    log.clear();
    tweens.DelayedCall(0.1f, TimeBase::Game, [&] {
        log.push_back("killer");
        tweens.KillAll();
    });
    tweens.DelayedCall(0.1f, TimeBase::Game, [&] { log.push_back("victim"); });
    tweens.Advance(0.2f, 0.2f);
    EXPECT_EQ(log, (std::vector<std::string>{"killer"}));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(TweenService, AnEntryKilledAfterItsTurnNeverRunsAgain) {
    TweenService tweens;
    int ran = 0;
    Tween early = tweens.DelayedCall(0.3f, TimeBase::Game, [&] { ++ran; });
    tweens.DelayedCall(0.1f, TimeBase::Game, [&] { early.Kill(); });
    tweens.Advance(0.1f, 0.1f);  // the earlier entry had its turn before the later one killed it
    EXPECT_FALSE(early.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    // These two steps go well past the 0.3 s delay, so a killed entry still held by the service
    // would show up in the count.
    tweens.Advance(0.5f, 0.5f);
    tweens.Advance(0.5f, 0.5f);
    EXPECT_EQ(ran, 0);
}

TEST(TweenService, EntriesOfADestroyedTargetEndSilently) {
    testsupport::EngineFixture f;
    auto& tweens = f.runtime.tweens;
    auto& object = f.scene.CreateObject("pop");
    bool ran = false;
    // The move is tied to the object through its node without a BindTo, whereas the plain delayed
    // call below has to be bound explicitly.
    Tween move = tweens.MoveLocal(object.node(), {10.0f, 0.0f, 0.0f}, 1.0f);
    Tween call = tweens.DelayedCall(0.5f, TimeBase::Real, [&] { ran = true; }).BindTo(object);
    tweens.Advance(0.25f, 0.25f);
    EXPECT_GT(object.node().localPosition.x, 0.0f);
    f.scene.DestroyObject(object);
    // Both handles are dead as soon as the object is destroyed, with no Advance in between.
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(call.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    tweens.Advance(1.0f, 1.0f);
    move.Complete();
    EXPECT_FALSE(ran);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(TweenService, NodeTweensAndKillBound) {
    testsupport::EngineFixture f;
    auto& tweens = f.runtime.tweens;
    auto& parent = f.scene.CreateObject("parent");
    parent.node().localPosition = {100.0f, 0.0f, 0.0f};
    auto& child = parent.CreateChild("child");
    tweens.Move(child.node(), {110.0f, 20.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    tweens.Scale(child.node(), {3.0f, 3.0f, 3.0f}, 1.0f).SetEase(Ease::Linear);
    tweens.Advance(0.5f, 0.5f);
    // Move works in world space: the child starts at the parent's 100 and heads for 110, so
    // halfway is 105, a local x of 5.
    EXPECT_FLOAT_EQ(child.node().position().x, 105.0f);
    EXPECT_FLOAT_EQ(child.node().localPosition.y, 10.0f);
    EXPECT_FLOAT_EQ(child.node().localScale.z, 2.0f);
    // Counts the move and the scale, both still running; the scale then stays at 2 although
    // another half second passes.
    EXPECT_EQ(tweens.KillBound(child), 2);
    tweens.Advance(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(child.node().localScale.z, 2.0f);
}

TEST(TweenService, SequencesRunStepsAtTheirTimesAndCompleteRunsTheRest) {
    TweenService tweens;
    std::vector<std::string> log;
    auto seq = tweens.NewSequence();
    seq.Call([&] { log.push_back("start"); })
        .Wait(1.0f)
        .Call([&] { log.push_back("a"); })
        .Wait(0.4f)
        .Call([&] { log.push_back("b"); })
        .Call([&] { log.push_back("c"); })
        .OnComplete([&] { log.push_back("done"); });
    tweens.Advance(0.5f, 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    tweens.Advance(0.5f, 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "a"}));
    Tween handle = seq;
    // The length is the sum of the waits, 1.0 + 0.4; calls take no time, so "b" and "c" share the
    // moment 1.4 and run in the order they were added.
    EXPECT_FLOAT_EQ(handle.duration(), 1.4f);
    handle.Complete();
    EXPECT_EQ(log, (std::vector<std::string>{"start", "a", "b", "c", "done"}));
    tweens.Advance(1.0f, 1.0f);
    EXPECT_EQ(log.size(), 5u);
}

TEST(TweenService, DelayTakesTheStartValueWhenTheWaitEnds) {
    TweenService tweens;
    float value = 0.0f;
    tweens.To<float>([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f);
    tweens.Advance(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    value = 4.0f;  // someone else moved the value during the wait
    // The wait ends exactly here and the start is read as 4, so half a second later the value is 4
    // + (10 - 4) * 0.5 = 7; a start read at creation would give 5.
    tweens.Advance(0.25f, 0.25f);
    tweens.Advance(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value, 7.0f);
}

// Asks for a delayed call in its first Update and records the frame number current when the call
// fires, not when it was made. The list must be set before that happens, since the callback writes
// through the pointer.
struct Asker : platform::Component {
    std::vector<int>* firedAt = nullptr;
    int frame = 0;
    void Update() override {
        ++frame;
        if (frame == 1) {
            services().tweens->DelayedCall(0.1f, TimeBase::Game, [this] { firedAt->push_back(frame); });
        }
    }
};

TEST(TweenService, AnEntryMadeDuringAFrameCountsFromThatFrame) {
    testsupport::EngineFixture f;
    std::vector<int> firedAt;
    f.scene.CreateObject("asker").AddComponent<Asker>().firedAt = &firedAt;
    // Frame 1's own 0.05 s does not count for the entry; frames 2 and 3 supply the 0.1 s. Counting
    // frame 1 would give 2, and the fourth frame shows that the call fires only once.
    f.Frames(4, 0.05f);
    EXPECT_EQ(firedAt, (std::vector<int>{3})) << "asked in frame 1, due 0.1 s later: frame 3";
}

TEST(TweenService, MaterialTweensReadTheStartAndWriteTheProperty) {
    TweenService tweens;
    auto mat = platform::MaterialHandle::Create("sky");
    mat.SetFloat("_Blend", 2.0f);
    mat.SetColor("_Tint", {0.0f, 0.0f, 0.0f, 1.0f});
    tweens.Float(mat, "_Blend", 4.0f, 1.0f).SetEase(Ease::Linear);
    tweens.Color(mat, "_Tint", {1.0f, 0.5f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    // Both tweens start from the values set above: the blend goes from 2 to 4 and reads 3 halfway,
    // and alpha falls from 1 to 0 and reads 0.5.
    tweens.Advance(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(mat.GetFloat("_Blend"), 3.0f);
    const platform::Rgba half = mat.GetColor("_Tint");
    EXPECT_FLOAT_EQ(half.r, 0.5f);
    EXPECT_FLOAT_EQ(half.g, 0.25f);
    EXPECT_FLOAT_EQ(half.a, 0.5f);
    tweens.Advance(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(mat.GetFloat("_Blend"), 4.0f);
}

// Finished entries hand their memory to the next ones; a handle kept from an old entry must still
// answer for that entry alone.
TEST(TweenService, AnOldHandleNeverReachesAnEntryMadeAfterIt) {
    TweenService tweens;
    std::vector<Tween> old;
    for (int i = 0; i < 8; ++i) old.push_back(tweens.DelayedCall(0.0f, TimeBase::Game, [] {}));
    tweens.Advance(0.1f, 0.1f);
    old.resize(4);  // half the handles let go: those blocks are free to take
    int fired = 0;
    std::vector<Tween> fresh;
    for (int i = 0; i < 8; ++i) fresh.push_back(tweens.DelayedCall(1.0f, TimeBase::Game, [&] { ++fired; }));
    for (Tween& t : old) {
        EXPECT_FALSE(t.IsActive());
        // A stale handle that reached a newer entry would kill it here, and the final count would
        // fall short of 8.
        t.Kill();
    }
    for (const Tween& t : fresh) EXPECT_TRUE(t.IsActive());
    tweens.Advance(1.0f, 1.0f);
    EXPECT_EQ(fired, 8);
}

}  // namespace
