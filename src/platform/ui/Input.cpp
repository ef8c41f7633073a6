/*
 * Turns touch and key events into a picture that holds still for a frame. The feeding methods only
 * queue what they are given; BeginFrame ages the touches and then plays the queue into them
 * through Apply, which can hold an event back for a later frame. A quick tap or drag thus still
 * shows its phases one frame at a time.
 */
#include "platform/ui/Input.h"

#include <algorithm>

namespace platform {

void Input::BeginFrame() {
    ++frame_;
    // A lifted touch stays listed for the frame in which it lifted and goes at the start of the
    // next.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2{0.0f};
    }

    // Stops at the first event that must wait, and all behind it wait too, other fingers'
    // included, so order holds. Begin, a Move to a new place and End queued together show as
    // Began, Moved and Ended on three successive frames.
    size_t applied = 0;
    while (applied < pending_.size() && Apply(pending_[applied])) ++applied;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(applied));

    keysDown_.clear();
    for (Key key : pendingKeys_) {
        if (std::find(keysDown_.begin(), keysDown_.end(), key) == keysDown_.end()) keysDown_.push_back(key);
    }
    pendingKeys_.clear();
}

Input::Touch* Input::FindTouch(int fingerId) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == fingerId; });
    return it == touches_.end() ? nullptr : &*it;
}

// False keeps the event queued for the next frame, though the touch may already have changed.
bool Input::Apply(const PendingEvent& event) {
    Touch* touch = FindTouch(event.fingerId);
    const bool changedThisFrame =
        touch && touch->phase != TouchPhase::Stationary && touch->phase != TouchPhase::Moved;
    switch (event.kind) {
        case EventKind::Begin:
            if (!touch) {
                touches_.push_back(Touch{event.fingerId, event.position.value_or(Vec2{0.0f}), Vec2{0.0f},
                                         TouchPhase::Began});
                return true;
            }
            // A finger that goes down again without having been seen lifting: finish the old
            // press this frame and begin the new one on the next.
            if (!changedThisFrame) touch->phase = TouchPhase::Ended;
            // On the retry BeginFrame has dropped the ended touch, so the Begin adds a fresh one.
            return false;
        case EventKind::Move:
            // An event for an unknown finger is used up; holding it would block the queue for
            // good.
            if (!touch) return true;
            if (changedThisFrame) return false;
            if (event.position && *event.position != touch->position) {
                // Adds up, since moves split by another finger's can land in one frame: x from 10
                // to 14 to 11 gives 1.
                touch->deltaPosition += *event.position - touch->position;
                touch->position = *event.position;
                touch->phase = TouchPhase::Moved;
            }
            return true;
        case EventKind::End:
        case EventKind::Cancel:
            if (!touch) return true;
            // A lift waits for the frame after a press or a move, so the last drag position is
            // read as a move before the finger is gone.
            if (touch->phase == TouchPhase::Began || touch->phase == TouchPhase::Moved) return false;
            if (changedThisFrame) return true;  // already lifting
            if (event.position) {
                touch->deltaPosition += *event.position - touch->position;
                touch->position = *event.position;
            }
            touch->phase = event.kind == EventKind::End ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
    }
    return true;
}

void Input::BeginTouch(Vec2 position, int fingerId) {
    Tell(Fed::Kind::Begin, fingerId, position);
    pending_.push_back({EventKind::Begin, fingerId, position});
}

void Input::MoveTouch(Vec2 position, int fingerId) {
    // Told before the merge below, so Tell gets even the moves that are folded together.
    Tell(Fed::Kind::Move, fingerId, position);
    // Consecutive moves of one finger collapse into the last, so a fast mouse does not spread one
    // drag over many frames.
    if (!pending_.empty() && pending_.back().kind == EventKind::Move &&
        pending_.back().fingerId == fingerId) {
        pending_.back().position = position;
        return;
    }
    pending_.push_back({EventKind::Move, fingerId, position});
}

void Input::EndTouch(Vec2 position, int fingerId) {
    Tell(Fed::Kind::End, fingerId, position);
    pending_.push_back({EventKind::End, fingerId, position});
}

void Input::EndTouch(int fingerId) {
    Tell(Fed::Kind::EndInPlace, fingerId);
    pending_.push_back({EventKind::End, fingerId, std::nullopt});
}

void Input::CancelTouch(int fingerId) {
    Tell(Fed::Kind::Cancel, fingerId);
    pending_.push_back({EventKind::Cancel, fingerId, std::nullopt});
}

void Input::PressKey(Key key) {
    Tell(Fed::Kind::Key, 0, Vec2{0.0f}, key);
    pendingKeys_.push_back(key);
}

// Touches vanish without an Ended or Canceled phase; a later move or lift of such a finger is
// ignored.
void Input::Clear() {
    Tell(Fed::Kind::Clear, 0);
    touches_.clear();
    pending_.clear();
    keysDown_.clear();
    pendingKeys_.clear();
}

bool Input::GetKeyDown(Key key) const {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

}  // namespace platform
