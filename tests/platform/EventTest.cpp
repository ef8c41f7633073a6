#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameContext.h"

namespace {

using platform::Event;
using Token = Event<int>::Token;

// Handlers that come and go while the event is raised: the set raised is the one present when the
// raise began, minus those dropped on the way; one dropping itself finishes its own call.
TEST(Event, HandlersChangingDuringARaise) {
    Event<int> event;
    std::vector<std::string> calls;
    Token first, second, third, late;
    first = event.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        first.Reset();  // itself, while running
        third.Reset();  // one still to come
        late = event.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = event.Subscribe([&](int v) {
        std::string keep = "second " + std::to_string(v);
        if (v == 1) event.Raise(2);  // nested: sees the one added, not the ones dropped
        calls.push_back(keep);
    });
    third = event.Subscribe([&](int v) { calls.push_back("third " + std::to_string(v)); });

    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 2", "late 2", "second 1"}));
    EXPECT_EQ(event.HandlerCount(), 3u);  // the built-in one, second, late

    calls.clear();
    event.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"second 3", "late 3"}));
}

TEST(Event, TokensAndEventsOutliveEachOther) {
    std::optional<Token> token;
    {
        Event<int> event;
        token = event.Subscribe([](int) {});
        EXPECT_EQ(event.HandlerCount(), 2u);
    }
    token->Reset();  // the event is gone: nothing to do, nothing touched
    EXPECT_FALSE(token->Active());

    // A handler that destroys the event it is raised from.
    auto owned = std::make_unique<Event<int>>();
    int after = 0;
    Token a = owned->Subscribe([&](int) { owned.reset(); });
    Token b = owned->Subscribe([&](int) { ++after; });
    owned->Raise(1);
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(after, 1);
}

TEST(Event, AThrowingHandlerLeavesTheEventUsable) {
    Event<int> event;
    int calls = 0;
    Token thrower = event.Subscribe([&](int) {
        ++calls;
        throw std::runtime_error("handler failed");
    });
    Token dropped = event.Subscribe([&](int) { ++calls; });
    EXPECT_THROW(event.Raise(1), std::runtime_error);
    thrower.Reset();
    dropped.Reset();  // removed outright now that no raise is running
    EXPECT_EQ(event.HandlerCount(), 1u);
    event.Raise(2);
    EXPECT_EQ(calls, 1);
}

}  // namespace

struct Manager {
    static inline platform::InstanceSlot<Manager> instance;
    static inline platform::GameEvent<int> Changed;
    int id = 0;
};

// Two games side by side on threads: each has its own slot value and its own subscribers, and a
// thread that enters the other's context sees that one (the window builds its game on a helper).
TEST(GameContext, SlotsAndEventsBelongToTheGameOfTheThread) {
    Manager here{1};
    Manager::instance = &here;
    int heardHere = 0;
    platform::Subscriptions subs;
    subs.Add(Manager::Changed, [&](int v) { heardHere += v; });
    platform::GameContext& mine = platform::GameContext::Current();

    Manager* seenThere = &here;
    int heardThere = 0;
    Manager* seenInMine = nullptr;
    std::thread other([&] {
        seenThere = Manager::instance;
        Manager there{2};
        Manager::instance = &there;
        auto token = Manager::Changed.Subscribe([&](int v) { heardThere += v; });
        Manager::Changed.Raise(10);
        const platform::GameContext::Scope scope(mine);
        seenInMine = Manager::instance;
        Manager::Changed.Raise(100);
    });
    other.join();
    EXPECT_EQ(seenThere, nullptr);
    EXPECT_EQ(heardThere, 10);
    EXPECT_EQ(seenInMine, &here);
    EXPECT_EQ(heardHere, 100);
    EXPECT_EQ(Manager::instance->id, 1);
    Manager::Changed.Raise(1);
    EXPECT_EQ(heardHere, 101);
    Manager::instance = nullptr;
}
