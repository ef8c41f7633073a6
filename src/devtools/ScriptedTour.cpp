/*
 * Builds a list of steps through chained calls and plays it against the running game. Start may
 * run the leading Setup steps; after that each Advance works through steps until one needs a later
 * frame or a picture is due. next_ marks the current step and inStep_ tells whether it has already
 * begun, which lets the step kinds share waiting_ and frames_. An Until that runs out ends the
 * whole script through done().
 */
#include "devtools/ScriptedTour.h"

#include <memory>
#include <utility>

#include "platform/core/Log.h"

namespace devtools {

ScriptedTour& ScriptedTour::Add(Step step) {
    steps_.push_back(std::move(step));
    return *this;
}

ScriptedTour& ScriptedTour::Setup(std::function<void()> call) {
    Step s;
    s.kind = Step::Kind::Setup;
    s.call = std::move(call);
    return Add(std::move(s));
}

ScriptedTour& ScriptedTour::Call(std::function<void()> call) {
    Step s;
    s.call = std::move(call);
    return Add(std::move(s));
}

ScriptedTour& ScriptedTour::Wait(float seconds) {
    Step s;
    s.kind = Step::Kind::Wait;
    s.seconds = seconds;
    return Add(std::move(s));
}

ScriptedTour& ScriptedTour::Hold(double seconds) {
    Step s;
    s.kind = Step::Kind::Hold;
    s.seconds = seconds;
    return Add(std::move(s));
}

ScriptedTour& ScriptedTour::HoldFrames(int frames) {
    Step s;
    s.kind = Step::Kind::Hold;
    s.frames = frames;
    return Add(std::move(s));
}

ScriptedTour& ScriptedTour::Until(std::function<bool()> until, double seconds, std::string never) {
    Step s;
    s.kind = Step::Kind::Until;
    s.until = std::move(until);
    s.seconds = seconds;
    s.name = std::move(never);
    return Add(std::move(s));
}

ScriptedTour& ScriptedTour::UntilHeld(std::function<bool()> until, int frames, double seconds,
                                      std::string never) {
    // An Until is asked once a frame, so counting its answers counts the frames.
    auto held = std::make_shared<int>(0);
    // The counter sits behind a shared_ptr because the lambda's own captures are const. With
    // frames = 3, the answers yes, yes, no, yes, yes, yes count 1, 2, 0, 1, 2, 3 and pass on the
    // sixth.
    return Until(
        [until = std::move(until), frames, held] {
            *held = until() ? *held + 1 : 0;
            return *held >= frames;
        },
        seconds, std::move(never));
}

ScriptedTour& ScriptedTour::Shot(std::string name) {
    Step s;
    s.kind = Step::Kind::Shot;
    s.name = std::move(name);
    return Add(std::move(s));
}

ScriptedTour& ScriptedTour::Next() {
    Step s;
    s.kind = Step::Kind::Next;
    return Add(std::move(s));
}

ScriptedTour& ScriptedTour::Beat(std::string shot, float wait, std::function<void()> action) {
    // The action may be null: Advance skips an empty call and only the wait remains.
    Call(std::move(action)).Wait(wait);
    if (!shot.empty()) Shot(std::move(shot));
    return Next();
}

void ScriptedTour::Start() {
    while (next_ < steps_.size() && steps_[next_].kind == Step::Kind::Setup) {
        if (steps_[next_].call) steps_[next_].call();
        ++next_;
    }
}

void ScriptedTour::Fail(const std::string& never) {
    platform::Log::Error(never);
    failed_ = true;
}

std::string ScriptedTour::Advance(double dt) {
    using Kind = Step::Kind;
    again_ = false;
    while (!done()) {
        const Step& s = steps_[next_];
        switch (s.kind) {
            case Kind::Setup:
            case Kind::Call:
                if (s.call) s.call();
                break;
            case Kind::Next:
                // The frame ends here, unless nothing follows.
                if (!inStep_ && next_ + 1 < steps_.size()) {
                    inStep_ = true;
                    return {};
                }
                break;
            case Kind::Wait:
                // Counted in the frames' own float time, as a view's fade counts it.
                if (!inStep_) {
                    inStep_ = true;
                    waiting_ =
                        s.seconds > 0.0 ? static_cast<float>(s.seconds) : static_cast<float>(dt) * 0.5f;
                    return {};
                }
                // The call that starts the wait takes nothing off: Wait(0.5) with dt 0.25 goes
                // 0.5, 0.25, 0 and moves on two calls later. A wait of zero starts at half a
                // frame, so it ends on the next call.
                waiting_ -= static_cast<float>(dt);
                if (waiting_ > 0.0f) return {};
                break;
            case Kind::Hold:
                if (!inStep_) {
                    // The quotient is truncated: 0.5 s at dt 0.125 gives 4 frames, and the script
                    // moves on four calls later. A count of zero or less moves on within this
                    // call.
                    frames_ = s.frames >= 0 ? s.frames : static_cast<int>(s.seconds / dt);
                    if (frames_ <= 0) break;
                    inStep_ = true;
                    return {};
                }
                if (--frames_ > 0) return {};
                break;
            case Kind::Until:
                // The condition is asked before the budget is charged, so a yes on the last call
                // still passes. One second at dt 0.25 gives 4, and the fifth no fails the tour.
                if (!s.until || s.until()) break;
                if (!inStep_) {
                    frames_ = static_cast<int>(s.seconds / dt);
                    inStep_ = true;
                } else {
                    --frames_;
                }
                if (frames_ <= 0) Fail(s.name);
                return {};
            case Kind::Shot: {
                std::string name = s.name;
                // Step past the shot before returning, or the next Advance would ask for the same
                // picture again.
                ++next_;
                // The script goes on in the same frame once the picture is taken (a Next ends it).
                again_ = next_ < steps_.size();
                return name;
            }
        }
        inStep_ = false;
        ++next_;
    }
    return {};
}

}  // namespace devtools
