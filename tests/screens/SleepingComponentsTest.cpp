/*
 * Checks that components which stop working while idle start again when something changes. The
 * test is a table of cases, each a set of small functions run in a fixed order on a freshly built
 * game: bring the component to rest, let frames pass, make sure nothing happened, make the change,
 * and look for the work within two frames. The functions pass what they create or measure to one
 * another through local variables captured by reference.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "field/BulletBeam.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "presentation/ChargeBeam.h"
#include "screens/StateVisibility.h"

namespace interfacetest {
namespace {

using platform::Vec2;

class SleepingComponents : public PlayFixture {};

// Each component sleeps through the frames in which it has nothing to do and must be woken by the
// change that gives it work again: a wake that is not raised shows here as work that never happens.
TEST_F(SleepingComponents, EachWakesOnTheChangeThatGivesItWork) {
    // The table is filled before any game exists, so its functions must fetch the game's objects
    // when they are called, not when the table is made.
    struct Case {
        std::string name;
        bool guided;
        std::function<void()> asleep;  // into the state in which it has nothing to do
        std::function<void()> wake;    // the change that gives it work
        std::function<bool()> worked;
    };
    // Shared by the functions of a case and declared outside the table so that the captured
    // references stay valid during the loop. The pointers refer to objects of the current game and
    // mean nothing after its reset.
    ChargeBeam* charge = nullptr;
    platform::SceneObject* chargePart = nullptr;
    float flightLeft = 0.0f;
    float beamY = 0.0f;
    platform::SceneObject* stateShown = nullptr;
    auto beam = [] { return GameManager::instance->beam; };
    auto change = [](State s) { StateManager::instance->ChangeState(s); };

    const std::vector<Case> cases = {
        {"the play's clock, woken by the shot", false, [] {},
         [&] {
             // The remaining flight time is read straight after the shot sets it, so any later
             // drop is the clock at work. Before the shot flightLeft is 0, which a lifespan of 0
             // does not fall below.
             GameManager::instance->ShotBeam(0.5f, 0.5f);
             flightLeft = GameManager::instance->countBeamLifespan;
         },
         [&] { return GameManager::instance->countBeamLifespan < flightLeft; }},
        {"the beam's steering, woken by the flight", false,
         [&] {
             // The stick is already pushed while the beam rests, so the change of state is the
             // only thing left that can set it moving.
             beam()->stickInput = [] { return Vec2{1.0f, 0.0f}; };
             beamY = beam()->gameObject().node().localPosition.y;
         },
         [&] { change(State::Main); }, [&] { return beam()->gameObject().node().localPosition.y > beamY; }},
        {"the charge effect, woken by the charge", false,
         [&] {
             auto& holder = game->scene().CreateObject("charge under test");
             chargePart = &holder.CreateChild("part");
             charge = &holder.AddComponent<ChargeBeam>();
             charge->chargeFx = {chargePart};
             // The part's scale is compared exactly with 0.4, so the effect has to pass the
             // gauge's x on unchanged.
             charge->gaugeInput = [] { return Vec2{0.4f, 0.0f}; };
         },
         [&] { change(State::Charge); }, [&] { return chargePart->node().localScale.x == 0.4f; }},
        {"a part shown in one state, woken by the state", false,
         [&] {
             auto& holder = game->scene().CreateObject("shown under test");
             auto& shown = holder.AddComponent<GameStateVisibility>();
             shown.part = &holder.CreateChild("part");
             shown.states = {static_cast<int>(State::Charge)};
             stateShown = shown.part;
         },
         [&] { change(State::Charge); }, [&] { return stateShown->activeSelf(); }},
        {"the guide, woken by the flight", true, [&] { GameManager::instance->countBeamLifespan = 2.0f; },
         [&] { change(State::Main); }, [] { return TutorialManager::instance->GetMoveStopFlg(); }},
        {"the guide, woken by its flag during a flight", false,
         [&] {
             // The flight is already under way with the guide's flag off, so the flag alone has to
             // wake it; no change of state follows to do it instead.
             GameManager::instance->countBeamLifespan = 2.0f;
             change(State::Main);
         },
         [] { TutorialManager::instance->ChangeTutorialFlg(true); },
         [] { return TutorialManager::instance->GetMoveStopFlg(); }},
        {"the shot input, woken by its return to the title", false, [&] { ui().UIMainChange(Main::End); },
         [&] {
             // Disable is the shot state in which the title waits for a tap. The tap must come
             // after it, and is what makes the waking visible.
             ui().UIMainChange(Main::Disable);
             Tap();
         },
         [&] { return state() == State::Charge && shot() == Main::PullGaugeActive; }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.guided);
        c.asleep();
        Frames(3);
        // Stops the whole test, since a component already at work would make the check after the
        // change pass without proving anything.
        ASSERT_FALSE(c.worked()) << "at work before the change";
        c.wake();
        Frames(2);
        EXPECT_TRUE(c.worked()) << "still asleep after the change";
        // The old game goes before the next case builds its own, so no state or test object
        // carries over.
        game.reset();
    }
}

}  // namespace
}  // namespace interfacetest
