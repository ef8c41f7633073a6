#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ui/Input.h"
#include "play/GameManager.h"
#include "play/StateManager.h"
#include "screens/TutorialManager.h"
#include "screens/UIManager.h"
#include "screens/circleGauge.h"
#include "support/GameFixture.h"

namespace interfacetest {
namespace {

using platform::Vec2;

// One thing the player's finger does, at a moment of real time counted from the first frame after
// the start; the window feeds the game's input the same way, whenever the event comes.
struct Touch {
    enum Kind { Down, Move, Up, FocusLost } kind;
    float at;
    Vec2 where{0.0f};
};
using Script = std::vector<Touch>;

// Canvas points (1080 x 1920, origin bottom-left): the middle of the screen, where the title tap
// lands, and the two taps of a new player's report, (435, 825) and (270, 880) in a 540 x 960 window.
constexpr Vec2 kMiddle{540.0f, 1150.0f};
constexpr Vec2 kLowRight{870.0f, 270.0f};
constexpr Vec2 kLowMiddle{540.0f, 160.0f};
constexpr Vec2 kBottomEdge{540.0f, 2.0f};

// A click: down and up before the next frame, as a mouse button is.
Script Click(float at, Vec2 where) {
    return {{Touch::Down, at, where}, {Touch::Up, at, where}};
}
// Down at `from`, moved in small steps to `to` over `seconds`, held `hold` seconds and lifted.
Script Drag(float at, Vec2 from, Vec2 to, float seconds, float hold) {
    Script s{{Touch::Down, at, from}};
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) {
        const float f = static_cast<float>(i) / kSteps;
        s.push_back({Touch::Move, at + seconds * f, from + (to - from) * f});
    }
    s.push_back({Touch::Up, at + seconds + hold, to});
    return s;
}
Script operator+(Script a, const Script& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Every script starts with the title tap at 0.
Script Title() {
    return Click(0.0f, kMiddle);
}
Vec2 Below(Vec2 p, float pixels) {
    return {p.x, p.y - pixels};
}

struct SequenceCase {
    const char* name;
    Script script;
};
void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

// The whole game at the window's 60 frames a second, on a new player's save (the guided first play)
// or a seasoned one.
class ShotSequence : public testsupport::GameFixture<60>,
                     public ::testing::WithParamInterface<std::tuple<SequenceCase, bool>> {
protected:
    void SetUp() override {
        if (seasoned()) prefs.SetInt("playCount", 3);
        StartGame({});
        fired_ = GameManager::ShotFired.Subscribe([this] { launched_ = true; });
        Frame();
        ASSERT_EQ(TutorialManager::instance->GetTutorialFlg(), !seasoned());
    }
    bool seasoned() const { return std::get<1>(GetParam()); }
    UIManager& ui() { return *UIManager::instance; }

    void Feed(const Touch& t) {
        switch (t.kind) {
            case Touch::Down:
                input().BeginTouch(t.where);
                break;
            case Touch::Move:
                input().MoveTouch(t.where);
                break;
            case Touch::Up:
                input().EndTouch(t.where);
                break;
            case Touch::FocusLost:
                input().Clear();
                break;
        }
    }
    // Plays the script frame by frame, each event fed before the first frame at or after its time.
    void Play(const Script& script) {
        float now = 0.0f;
        size_t next = 0;
        while (next < script.size()) {
            while (next < script.size() && script[next].at <= now + 1e-4f) Feed(script[next++]);
            Frame();
            now += kFrame;
        }
    }
    bool Launched(float within) {
        return RunUntil([&] { return launched_; }, within);
    }
    // What any player does next: touch the middle, drag well down, hold until the ring is full and
    // let go. The guided play's waits and its own release have ten more seconds to send the beam.
    bool OneMoreDragAndRelease() {
        input().BeginTouch(kMiddle);
        Frame();
        for (int i = 1; i <= 6; ++i) {
            input().MoveTouch(Below(kMiddle, 400.0f * static_cast<float>(i) / 6.0f));
            Frame();
        }
        const auto ringFull = [&] { return launched_ || ui().GetCirclePoint() > 0.93f; };
        if (!RunUntil(ringFull, 10.0f)) return false;
        input().EndTouch(Below(kMiddle, 400.0f));
        return Launched(10.0f);
    }

private:
    platform::Event<>::Token fired_;
    bool launched_ = false;
};

// Whatever the finger did, the beam has gone or one ordinary drag-and-release still sends it: no
// sequence may leave the charge with no way out.
TEST_P(ShotSequence, NeverLeavesTheChargeWithNoWayToLaunch) {
    const SequenceCase& c = std::get<0>(GetParam());
    Play(c.script);
    if (Launched(10.0f)) return;
    ASSERT_EQ(StateManager::instance->GetCurrentState(), StateManager::gameState::Charge);
    EXPECT_TRUE(OneMoreDragAndRelease())
        << "stuck in shot state " << static_cast<int>(ui().UIMainStateSet) << " with pull "
        << ui().GetPullPoint() << " from start point y " << ui().startPoint.y;
}

const SequenceCase kSequences[] = {
    {"TapLowRightAfterTheHold", Title() + Click(2.2f, kLowRight)},
    {"TapLowMiddleAfterTheHold", Title() + Click(2.2f, kLowMiddle)},
    {"TapOnTheBottomEdge", Title() + Click(2.2f, kBottomEdge)},
    {"TapLowThenTapLowerStill", Title() + Click(2.2f, kLowMiddle) + Click(4.0f, kBottomEdge)},
    {"TapLowThenAShortDragFromAbove",
     Title() + Click(2.2f, kLowRight) + Drag(3.0f, kMiddle, Below(kMiddle, 100.0f), 0.2f, 0.1f)},
    {"TapInsideTheFirstQuarterSecond", Title() + Click(0.1f, kMiddle)},
    {"DragStartedInsideTheHoldAndHeldPastIt",
     Title() + Drag(1.0f, kMiddle, Below(kMiddle, 400.0f), 0.3f, 2.0f)},
    {"FullDragLiftedAtOnce", Title() + Drag(2.2f, kMiddle, Below(kMiddle, 400.0f), 0.2f, 0.0f)},
    {"WeakDragLiftedAfterTheWait", Title() + Drag(2.2f, kMiddle, Below(kMiddle, 200.0f), 0.2f, 6.0f)},
    {"UpwardDrag", Title() + Drag(2.2f, kMiddle, {kMiddle.x, 1700.0f}, 0.3f, 1.0f)},
    {"DragInTheLowerHalfLiftedAtOnce", Title() + Drag(2.2f, {540.0f, 500.0f}, {540.0f, 300.0f}, 0.2f, 0.0f)},
    {"DragFromLowDownToTheEdge", Title() + Drag(2.2f, {540.0f, 250.0f}, {540.0f, 0.0f}, 0.2f, 0.5f)},
    {"FocusLostMidDrag", Title() + Script{{Touch::Down, 2.2f, kMiddle},
                                          {Touch::Move, 2.4f, Below(kMiddle, 200.0f)},
                                          {Touch::FocusLost, 2.6f}}},
    {"DoubleClickOnTheTitle", Title() + Click(0.05f, kMiddle)},
    {"TitlePressDraggedBeforeItLifts", Drag(0.0f, kMiddle, Below(kMiddle, 400.0f), 0.3f, 0.5f)},
};

INSTANTIATE_TEST_SUITE_P(FirstAndLaterPlays, ShotSequence,
                         ::testing::Combine(::testing::ValuesIn(kSequences), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<SequenceCase, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Seasoned" : "_NewPlayer");
                         });

}  // namespace
}  // namespace interfacetest
