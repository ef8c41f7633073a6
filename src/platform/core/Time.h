#pragma once

#include <cstdint>

namespace platform {

// The game's clocks. Only the frame loop moves them; components read them through services().time.
// Game time is real time multiplied by the time scale; the fixed step is counted in game time, so
// slow motion also slows the physics steps. Inside a fixed step deltaTime() answers the step time,
// so code shared by Update and FixedUpdate reads the right interval in both.
class Time {
public:
    // Frame time in game time (scaled); the fixed step time while a fixed step runs.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    // Frame time in real time, unaffected by the time scale.
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Game time since start; the time of the running fixed step while one runs.
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    // Real time since start (sum of the clamped real frame times).
    double unscaledTime() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    int64_t frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    // Negative scales are taken as 0: time never runs backwards.
    void SetTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }

    float fixedDeltaTime() const { return fixedDeltaTime_; }
    // Non-positive values are refused (the step loop would never end).
    void SetFixedDeltaTime(float seconds) {
        if (seconds > 0.0f) fixedDeltaTime_ = seconds;
    }

    // Frame-rate wishes of the game; stored here, honoured by the app's window loop.
    // -1 means "platform default" as on the phone; vSyncCount 0 is off, 1 every blank.
    int targetFrameRate = -1;
    int vSyncCount = 1;

    // Frame loop side. BeginFrame takes the real frame time already clamped.
    void BeginFrame(float realDeltaTime);
    void BeginFixedStep();
    void EndFixedStep() { inFixedStep_ = false; }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    int64_t frameCount_ = 0;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
    bool inFixedStep_ = false;
};

}  // namespace platform
