#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Types.h"

namespace platform {

// Touch and key state for one frame. Positions are canvas pixels of the 1080 x 1920 reference
// canvas, origin at the bottom-left corner and y growing upwards (a drag downwards lowers y); the
// window maps its pixels onto that canvas before feeding us.
//
// Feeders (the window, the bot, tests) call BeginTouch/MoveTouch/EndTouch/PressKey whenever they
// like; nothing they say is visible until the frame loop calls BeginFrame(). Every phase a finger
// goes through is seen by at least one frame: a tap that begins and ends between two frames shows
// Began on one frame and Ended on the next, never neither.
class Input {
public:
    enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

    // Developer-tool keys, independent of any window library.
    // clang-format off
    enum class Key : int {
        A = 0, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
        Num0 = 100, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
        F1 = 200, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
        Space = 300, Escape, Enter, Backspace, Tab, Left, Right, Up, Down,
    };
    // clang-format on

    struct Touch {
        int fingerId = 0;
        Vec2 position{0.0f};
        Vec2 deltaPosition{0.0f};  // movement since the previous frame
        TouchPhase phase = TouchPhase::Began;
    };

    // Called once per frame by the frame loop, before anything reads input.
    void BeginFrame();

    // One call a feeder made, as it made it; what a replay must say again to get the same frames.
    struct Fed {
        enum class Kind : int {
            Begin = 0,
            Move = 1,
            End = 2,
            EndInPlace = 3,
            Cancel = 4,
            Key = 5,
            Clear = 6
        };
        Kind kind = Kind::Begin;
        int fingerId = 0;
        Vec2 position{0.0f};
        Key key = Key::A;
        int frame = 0;  // frames begun when it was fed: it is first seen by frame + 1
    };
    using FeedObserver = std::function<void(const Fed&)>;
    // Told of every feeding call; one observer at a time (nullptr removes it).
    void SetFeedObserver(FeedObserver observer) { observer_ = std::move(observer); }

    // Feeding.
    void BeginTouch(Vec2 position, int fingerId = 0);
    void MoveTouch(Vec2 position, int fingerId = 0);
    void EndTouch(Vec2 position, int fingerId = 0);
    void EndTouch(int fingerId = 0);  // at the last known position
    void CancelTouch(int fingerId = 0);
    void PressKey(Key key);
    // Forgets every finger and key, pending or current (window focus lost).
    void Clear();

    // Reading, for the current frame.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    // The earliest finger still down (or lifting this frame); nullptr when there is none.
    const Touch* firstTouch() const { return touches_.empty() ? nullptr : &touches_.front(); }
    bool GetKeyDown(Key key) const;
    const std::vector<Key>& keysDown() const { return keysDown_; }
    int frameCount() const { return frame_; }

private:
    enum class EventKind : int { Begin, Move, End, Cancel };
    struct PendingEvent {
        EventKind kind;
        int fingerId;
        std::optional<Vec2> position;
    };

    Touch* FindTouch(int fingerId);
    // Applies one event to this frame's touches; false when it must wait for the next frame
    // because the finger already began or ended during this one.
    bool Apply(const PendingEvent& event);

    std::vector<Touch> touches_;  // in the order the fingers went down
    std::vector<PendingEvent> pending_;
    std::vector<Key> keysDown_;
    std::vector<Key> pendingKeys_;
    int frame_ = 0;
    FeedObserver observer_;

    void Tell(Fed::Kind kind, int fingerId, Vec2 position = Vec2{0.0f}, Key key = Key::A) const {
        if (observer_) observer_(Fed{kind, fingerId, position, key, frame_});
    }
};

}  // namespace platform
