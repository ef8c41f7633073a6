#pragma once

#include <functional>
#include <string>
#include <vector>

namespace devtools {

// A screenshot tour as a script: steps that act on the running game, let it play on and say which
// frames to keep. The front end steps the game one frame at a time and calls Advance after each
// step; it draws and writes the pictures, the script only says what to do and when to shoot.
class ScriptedTour {
public:
    // How the front end draws while the tour runs.
    enum class Drawing {
        EveryFrame,  // every frame is drawn (the views animate as drawn); a shot keeps the frame drawn
        AtShots,     // only the pictures are drawn, each twice so the glyph atlas has every glyph
        // Only the pictures are drawn, once, with the time since the last drawn frame (the tour
        // runs at simulation speed between them and the camera blend still catches up)
        AtShotsCatchingUp,
    };

    struct Step {
        enum class Kind {
            Setup,  // act on the game before its first step (see Start), then go straight on
            Call,   // act on the game, then go straight on
            Wait,   // real seconds, counted down frame by frame as the frames' time passes
            Hold,   // a number of frames: `frames`, or `seconds` over the frame step when that is < 0
            Until,  // frames until `until` holds, at most `seconds` of them; past that the tour fails
            Shot,   // the picture `name`
            Next,   // the frame ends here: what follows acts after the next step of the game
        };
        Kind kind = Kind::Call;
        std::function<void()> call;
        std::function<bool()> until;
        std::string name;  // the picture, or what never came for an Until
        double seconds = 0.0;
        int frames = -1;
    };

    ScriptedTour() = default;
    explicit ScriptedTour(Drawing drawing) : drawing_(drawing) {}

    ScriptedTour& Setup(std::function<void()> call);
    ScriptedTour& Call(std::function<void()> call);
    ScriptedTour& Wait(float seconds);
    ScriptedTour& Hold(double seconds);
    ScriptedTour& HoldFrames(int frames);
    ScriptedTour& Until(std::function<bool()> until, double seconds, std::string never);
    // An Until that needs `until` to hold on `frames` frames in a row.
    ScriptedTour& UntilHeld(std::function<bool()> until, int frames, double seconds, std::string never);
    ScriptedTour& Shot(std::string name);
    ScriptedTour& Next();
    // An action, then `wait` seconds of play, then the picture `shot` if one is named; the next beat
    // acts a frame later.
    ScriptedTour& Beat(std::string shot, float wait, std::function<void()> action);

    // Runs the leading Setup steps, before the game's first step. Without it they run at the first
    // Advance.
    void Start();
    // One frame of `dt` seconds has passed; returns the name of the picture to take now, or "".
    std::string Advance(double dt);
    // After a picture: the script goes on before the game's next step (call Advance again).
    bool again() const { return again_; }
    bool done() const { return failed_ || next_ >= steps_.size(); }
    bool failed() const { return failed_; }
    Drawing drawing() const { return drawing_; }

private:
    ScriptedTour& Add(Step step);
    void Fail(const std::string& never);

    Drawing drawing_ = Drawing::EveryFrame;
    std::vector<Step> steps_;
    size_t next_ = 0;
    bool inStep_ = false;  // the step at next_ has begun counting frames
    bool again_ = false;
    bool failed_ = false;
    float waiting_ = 0.0f;
    int frames_ = 0;
};

}  // namespace devtools
