/*
 * Advances one frame by driving the services that are present in a set sequence, with the scene's
 * own walks between them. Time goes first because its scaled delta feeds both the fixed-step
 * accumulator and the tweens. The bridge and audio take the clamped real delta instead.
 */
#include "platform/core/FrameLoop.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/AddressLoader.h"
#include "platform/audio/AudioSystem.h"
#include "platform/bridge/NativeBridgeHost.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/motion/TriggerWorld.h"
#include "platform/motion/TweenService.h"
#include "platform/ui/Input.h"

namespace platform {

namespace {
// Float frame times summed against a float step fall a hair short (0.02 + 0.02 + ...).
constexpr double kStepSlack = 1e-6;
}  // namespace

void FrameLoop::RunFrame(float realDeltaTime) {
    Services& services = scene_.services();
    // NaN has no order for the clamp to work with, so it and infinity count as a frame of no time.
    const float realDt = std::isfinite(realDeltaTime) ? std::clamp(realDeltaTime, 0.0f, kMaxFrameTime) : 0.0f;

    float scaledDt = realDt;
    if (Time* time = services.time) {
        time->BeginFrame(realDt);
        scaledDt = time->deltaTime();
    }
    if (TweenService* tweens = services.tweens) tweens->MarkFrameStart();

    if (NativeBridgeHost* bridge = services.bridge) bridge->Pump(realDt);
    if (Input* input = services.input) input->BeginFrame();
    if (AddressLoader* loader = services.addressLoader) loader->Pump();

    fixedStepsLastFrame_ = 0;
    if (Time* time = services.time) {
        const double step = time->fixedDeltaTime();
        fixedAccumulator_ += scaledDt;
        // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 stays for the next
        // frame.
        while (fixedAccumulator_ + kStepSlack >= step) {
            if (fixedStepsLastFrame_ == kMaxFixedStepsPerFrame) {
                fixedAccumulator_ = 0.0;
                break;
            }
            fixedAccumulator_ -= step;
            ++fixedStepsLastFrame_;
            time->BeginFixedStep();
            scene_.RunFixedUpdate();
            if (TriggerWorld* triggers = services.triggers) triggers->Step();
            time->EndFixedStep();
        }
        // A step let in by the slack can leave the sum a hair below zero.
        fixedAccumulator_ = std::max(0.0, fixedAccumulator_);
    }

    scene_.RunStarts();
    scene_.RunUpdate();
    if (TweenService* tweens = services.tweens) tweens->Advance(scaledDt, realDt);
    scene_.RunLateUpdate();
    if (AudioSystem* audio = services.audio) audio->Update(realDt);
}

}  // namespace platform
