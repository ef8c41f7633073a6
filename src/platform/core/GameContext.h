#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Event.h"

namespace platform {

// What the game's managers keep in "static" places (their `instance` slots, their static events)
// belongs to one game, not to the process: each thread plays its own game in the context that is
// current on it, so several games run side by side (the balance run's players on threads). A thread
// that names no context has one of its own; a thread that builds or steps another thread's game
// enters that game's context with a Scope first.
class GameContext {
public:
    GameContext() = default;
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    // The context of the game running on this thread.
    static GameContext& Current() {
        GameContext* entered = entered_;
        return entered ? *entered : Own();
    }

    // Makes `context` the current one on this thread while it lives.
    class Scope {
    public:
        explicit Scope(GameContext& context) : previous_(entered_) { entered_ = &context; }
        ~Scope() { entered_ = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        GameContext* previous_;
    };

    // The value of per-game place `id`, made on first use in this context.
    template <typename T>
    T& Get(size_t id) {
        if (id >= places_.size()) places_.resize(id + 1);
        std::unique_ptr<Place>& place = places_[id];
        if (!place) place = std::make_unique<PlaceOf<T>>();
        return static_cast<PlaceOf<T>*>(place.get())->value;
    }

    // A fresh number for a per-game place; each is drawn once, when its static is made.
    static size_t NewId() {
        static std::atomic<size_t> next{0};
        return next++;
    }

private:
    struct Place {
        virtual ~Place() = default;
    };
    template <typename T>
    struct PlaceOf final : Place {
        T value{};
    };

    static GameContext& Own() {
        thread_local GameContext own;
        return own;
    }

    static inline thread_local GameContext* entered_ = nullptr;
    std::vector<std::unique_ptr<Place>> places_;
};

// A value that looks static to the code that uses it but is one per game.
template <typename T>
class GameLocal {
public:
    GameLocal() : id_(GameContext::NewId()) {}
    GameLocal(const GameLocal&) = delete;
    GameLocal& operator=(const GameLocal&) = delete;

    T& get() const { return GameContext::Current().Get<T>(id_); }
    T* operator->() const { return &get(); }
    template <typename U>
    GameLocal& operator=(U&& value) {
        get() = std::forward<U>(value);
        return *this;
    }
    template <typename... A>
    decltype(auto) operator()(A&&... args) const {
        return get()(std::forward<A>(args)...);
    }
    explicit operator bool() const { return static_cast<bool>(get()); }

private:
    size_t id_;
};

// A manager's `instance` slot: read and written as the plain pointer it stands for.
template <typename T>
class InstanceSlot {
public:
    InstanceSlot() = default;
    InstanceSlot(const InstanceSlot&) = delete;
    InstanceSlot& operator=(const InstanceSlot&) = delete;

    InstanceSlot& operator=(T* value) {
        slot_.get() = value;
        return *this;
    }
    operator T*() const { return slot_.get(); }
    T* operator->() const { return slot_.get(); }

private:
    GameLocal<T*> slot_;
};

// A static game event, one per game: subscribed to and raised as an Event is.
template <typename... Args>
class GameEvent {
public:
    using Token = typename Event<Args...>::Token;
    using Handler = typename Event<Args...>::Handler;

    GameEvent() = default;
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;

    [[nodiscard]] Token Subscribe(Handler handler) { return event_.get().Subscribe(std::move(handler)); }
    void Raise(Args... args) const { event_.get().Raise(std::forward<Args>(args)...); }
    size_t HandlerCount() const { return event_.get().HandlerCount(); }
    Event<Args...>& get() const { return event_.get(); }
    operator Event<Args...>&() const { return event_.get(); }

private:
    GameLocal<Event<Args...>> event_;
};

}  // namespace platform
