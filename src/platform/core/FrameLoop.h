#pragma once

#include <functional>

namespace platform {

class Scene;

// Runs one frame of the game in the engine's fixed order:
//   1. real frame time, clamped to 1/3 s; game time = real x time scale (services().time);
//   2. native messages queued since the last frame are delivered (services().bridge);
//   3. input for the frame is taken (services().input);
//   4. address loads due this frame complete (services().addressLoader);
//   5. fixed steps for the game time accumulated: FixedUpdate, then trigger events;
//   6. Start for components not yet started, then Update;
//   7. tweens and delayed calls advance (game-time ones by game time, real-time ones by real time);
//   8. LateUpdate, then the audio channels take the real frame time.
// The app renders after RunFrame returns.
// The caller hands in the real frame time, so a test drives exact frames and nothing here reads a
// wall clock. Missing services are skipped.
class FrameLoop {
public:
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;
    // A frame runs at most this many fixed steps; game time beyond them is dropped, so a long
    // stall at a high time scale cannot snowball into ever longer frames.
    static constexpr int kMaxFixedStepsPerFrame = 50;

    explicit FrameLoop(Scene& scene) : scene_(scene) {}

    void RunFrame(float realDeltaTime);

    int fixedStepsLastFrame() const { return fixedStepsLastFrame_; }

private:
    Scene& scene_;
    double fixedAccumulator_ = 0.0;
    int fixedStepsLastFrame_ = 0;
};

}  // namespace platform
