#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// A static game event. It starts out holding one handler that does nothing, so raising it with no
// subscriber is always safe. Subscribe returns a token; dropping or resetting the token unsubscribes.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    class Token {
    public:
        Token() = default;
        // The moved-from token is emptied by hand: a moved-from std::function is only "valid but
        // unspecified", and libc++ (the browser build's) leaves a small one callable, so the old
        // token would still unsubscribe when it dies, e.g. as a vector of tokens grows.
        Token(Token&& other) noexcept : unsubscribe_(std::exchange(other.unsubscribe_, nullptr)) {}
        Token& operator=(Token&& other) noexcept {
            Reset();
            unsubscribe_ = std::exchange(other.unsubscribe_, nullptr);
            return *this;
        }
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;
        ~Token() { Reset(); }
        void Reset() {
            if (unsubscribe_) {
                auto fn = std::move(unsubscribe_);
                unsubscribe_ = nullptr;
                fn();
            }
        }
        bool Active() const { return static_cast<bool>(unsubscribe_); }

    private:
        friend class Event;
        explicit Token(std::function<void()> fn) : unsubscribe_(std::move(fn)) {}
        std::function<void()> unsubscribe_;
    };

    Event() {
        Add([](Args...) {});
    }

    [[nodiscard]] Token Subscribe(Handler handler) {
        const long id = Add(std::move(handler));
        std::weak_ptr<State> weak = state_;
        return Token([weak, id] {
            if (auto state = weak.lock()) state->Remove(id);
        });
    }

    // Handlers may subscribe or unsubscribe while the event is raised; the set raised is the one
    // present when Raise began. Raising allocates nothing: handlers live in entries of their own
    // (so one running stays put while others come and go), and an entry unsubscribed mid-raise is
    // only marked, then dropped once the outermost raise is over.
    void Raise(Args... args) const {
        const std::shared_ptr<State> state = state_;  // a handler may destroy the event itself
        const size_t count = state->entries.size();
        ++state->raising;
        struct Unwind {
            State& state;
            ~Unwind() {
                if (--state.raising == 0 && state.removed) state.Compact();
            }
        } unwind{*state};
        for (size_t i = 0; i < count; ++i) {
            Entry& entry = *state->entries[i];
            if (entry.live) entry.handler(args...);
        }
    }

    size_t HandlerCount() const { return state_->entries.size() - state_->removed; }

private:
    struct Entry {
        long id;
        Handler handler;
        bool live = true;
    };
    struct State {
        std::vector<std::unique_ptr<Entry>> entries;  // in subscription order
        int raising = 0;
        size_t removed = 0;  // entries marked, waiting for the raise to end
        void Remove(long id) {
            // Ids only grow, so the entries are sorted by them.
            const auto it =
                std::lower_bound(entries.begin(), entries.end(), id,
                                 [](const std::unique_ptr<Entry>& e, long v) { return e->id < v; });
            if (it == entries.end() || (*it)->id != id || !(*it)->live) return;
            if (raising > 0) {
                (*it)->live = false;
                ++removed;
            } else {
                entries.erase(it);
            }
        }
        void Compact() {
            std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return !e->live; });
            removed = 0;
        }
    };

    long Add(Handler handler) {
        const long id = nextId_++;
        state_->entries.push_back(std::make_unique<Entry>(Entry{id, std::move(handler)}));
        return id;
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
    long nextId_ = 0;
};

// The subscriptions of one listener to events of any kind; clearing or dropping it unsubscribes
// from all of them.
class Subscriptions {
public:
    // Any event with Subscribe: an Event, or a game's own (GameEvent).
    template <typename Source, typename Handler>
    void Add(Source& event, Handler&& handler) {
        using Token = decltype(event.Subscribe(std::forward<Handler>(handler)));
        tokens_.push_back(std::make_shared<Token>(event.Subscribe(std::forward<Handler>(handler))));
    }
    void Clear() { tokens_.clear(); }
    size_t size() const { return tokens_.size(); }

private:
    std::vector<std::shared_ptr<void>> tokens_;
};

}  // namespace platform
