#pragma once

#include <functional>
#include <map>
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
        Token(Token&&) noexcept = default;
        Token& operator=(Token&& other) noexcept {
            Reset();
            unsubscribe_ = std::move(other.unsubscribe_);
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
        handlers_->emplace(0, [](Args...) {});
    }

    [[nodiscard]] Token Subscribe(Handler handler) {
        const long id = ++nextId_;
        handlers_->emplace(id, std::move(handler));
        std::weak_ptr<std::map<long, Handler>> weak = handlers_;
        return Token([weak, id] {
            if (auto handlers = weak.lock()) handlers->erase(id);
        });
    }

    // Handlers may subscribe or unsubscribe while the event is raised; the set raised is the one
    // present when Raise began.
    void Raise(Args... args) const {
        const auto snapshot = *handlers_;
        for (const auto& [id, handler] : snapshot) {
            if (handlers_->count(id)) handler(args...);
        }
    }

    size_t HandlerCount() const { return handlers_->size(); }

private:
    std::shared_ptr<std::map<long, Handler>> handlers_ = std::make_shared<std::map<long, Handler>>();
    long nextId_ = 0;
};

// The subscriptions of one listener to events of any kind; clearing or dropping it unsubscribes
// from all of them.
class Subscriptions {
public:
    template <typename... Args, typename Handler>
    void Add(Event<Args...>& event, Handler&& handler) {
        using Token = typename Event<Args...>::Token;
        tokens_.push_back(std::make_shared<Token>(event.Subscribe(std::forward<Handler>(handler))));
    }
    void Clear() { tokens_.clear(); }
    size_t size() const { return tokens_.size(); }

private:
    std::vector<std::shared_ptr<void>> tokens_;
};

}  // namespace platform
