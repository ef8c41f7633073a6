/*
 * Poses a stage prop from the animator's state number and the time spent in that state. Start
 * finds the moving parts by child name and stores their rest placement; each LateUpdate puts the
 * prop back to rest and adds the offsets of the current state. Two things carry over between
 * frames: the clock behind the idle motion and the chest's shiver countdown.
 */
#include "presentation/RewardStagePoser.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/motion/AnimatorHandle.h"

namespace {

// Fast at first, then settling: 0.5 gives 0.75. Callers pass raw times and rely on the clamp,
// which holds 0 before the start and 1 after the end.
float Ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return 1.0f - (1.0f - t) * (1.0f - t);
}

// A drop with one bounce at the end: from 1 above to rest at 0.
float Drop(float t) {
    // The fall takes the first 70% of the time: at 0.35, u is 0.5 and the height 0.75. The rest is
    // a half sine that peaks at 0.12.
    t = std::clamp(t, 0.0f, 1.0f);
    if (t < 0.7f) {
        const float u = t / 0.7f;
        return 1.0f - u * u;
    }
    const float u = (t - 0.7f) / 0.3f;
    return 0.12f * std::sin(u * 3.14159265f);
}

}  // namespace

void RewardStagePoser::Start() {
    platform::SceneObject& me = gameObject();
    // A child that is not found leaves its pointer null, and the poses skip that part.
    lid_ = me.FindChild(kind == Kind::Chest ? "Hinge" : "Lid");
    prize_ = me.FindChild("Prize");
    basePosition_ = me.node().localPosition;
    baseScale_ = me.node().localScale;
    if (lid_) baseLid_ = lid_->node().localPosition;
    if (prize_) {
        basePrize_ = prize_->node().localPosition;
        basePrizeScale_ = prize_->node().localScale;
    }
    // Until this is set the base values are only defaults, and posing would move the prop to them.
    started_ = true;
}

void RewardStagePoser::LateUpdate() {
    if (!started_ || !animator) return;
    // Unscaled time keeps the idle motion and the shiver running at normal speed when the game is
    // slowed or paused.
    const float dt = services().time ? services().time->unscaledDeltaTime() : 1.0f / 60.0f;
    clock_ += dt;
    const int state = animator->currentState();
    const float t = animator->stateTime();
    if (kind == Kind::LuckyBox)
        PoseBox(state, t);
    else
        PoseChest(state, t);
    // Counted down after posing, so a new shiver's first frame is drawn with the full 0.5 seconds.
    if (shiverLeft_ > 0.0f) shiverLeft_ = std::max(0.0f, shiverLeft_ - dt);
}

void RewardStagePoser::PoseBox(int state, float t) {
    platform::SceneNode& node = gameObject().node();
    node.localPosition = basePosition_;
    node.localEulerAngles = platform::Vec3{0.0f};
    node.localScale = baseScale_;
    if (lid_) {
        lid_->node().localPosition = baseLid_;
        lid_->node().localEulerAngles = platform::Vec3{0.0f};
    }
    bool prizeShown = false;
    if (state == kBoxOpen) {
        if (t < kBoxBurst) {
            // The shaking grows until the lid gives.
            const float k = t / kBoxBurst;
            // The swing widens from 4 degrees to 18; halfway to the burst, k is 0.5 and it reaches
            // 7.5.
            const float amp = 4.0f + 14.0f * k * k;
            node.localEulerAngles = platform::Vec3{0.0f, 0.0f, amp * std::sin(t * (18.0f + 20.0f * k))};
            node.localPosition.SetY(node.localPosition.y + 0.06f * k * std::fabs(std::sin(t * 24.0f)));
        } else {
            const float u = t - kBoxBurst;
            // A wobble in size that starts at up to 15% and dies away, to under 1% after half a
            // second.
            const float pop = 1.0f + 0.15f * std::exp(-u * 6.0f) * std::sin(u * 25.0f);
            node.localScale = baseScale_ * pop;
            if (lid_) {
                lid_->node().localPosition =
                    baseLid_ + platform::Vec3{0.4f * Ease(u * 2.0f), 2.2f * Ease(u * 1.6f), 0.0f};
                lid_->node().localEulerAngles = platform::Vec3{0.0f, 0.0f, -70.0f * Ease(u * 2.0f)};
            }
            if (prize_) {
                prizeShown = true;
                // The prize is fully up and at full size after about 0.71 seconds; its spin of 90
                // degrees a second goes on.
                const float rise = Ease(u * 1.4f);
                prize_->node().localPosition = basePrize_ + platform::Vec3{0.0f, 0.75f * rise, 0.0f};
                prize_->node().localScale = basePrizeScale_ * (0.3f + 0.7f * rise);
                prize_->node().localEulerAngles = platform::Vec3{0.0f, u * 90.0f, 0.0f};
            }
        }
    } else if (state == kBoxClose) {
        node.localPosition.SetY(node.localPosition.y + 0.08f * std::sin(clock_ * 2.2f));
        node.localEulerAngles = platform::Vec3{0.0f, 18.0f * std::sin(clock_ * 0.7f), 0.0f};
    }
    // prizeShown starts false on each pose, so states other than the opening hide the prize. The
    // comparison keeps SetActive to real changes.
    if (prize_ && prize_->activeSelf() != prizeShown) prize_->SetActive(prizeShown);
}

void RewardStagePoser::PoseChest(int state, float t) {
    platform::SceneNode& node = gameObject().node();
    node.localPosition = basePosition_;
    node.localEulerAngles = platform::Vec3{0.0f};
    node.localScale = baseScale_;
    if (lid_) lid_->node().localEulerAngles = platform::Vec3{0.0f};
    // A trigger's count moves only when some trigger fires: asked for by name only then.
    if (animator->triggersFired() != firedSeen_ || animator->serial() != firedOn_) {
        firedSeen_ = animator->triggersFired();
        firedOn_ = animator->serial();
        const int shivers = animator->TriggerCount("CloseAnimation");
        if (shivers != shivers_) {
            shivers_ = shivers;
            shiverLeft_ = 0.5f;
        }
    }
    bool prizeShown = false;
    switch (state) {
        case kChestIn:
            // The chest starts 3 units up and lands after 0.42 of the 0.6 seconds; the bounce then
            // lifts it 0.36 units at most.
            node.localPosition.SetY(node.localPosition.y + 3.0f * Drop(t / 0.6f));
            break;
        case kChestClose:
            // The body's swing fades with the time left, from at most 3 degrees to none. The
            // countdown runs in other states too, but shows only here.
            if (shiverLeft_ > 0.0f) {
                node.localEulerAngles =
                    platform::Vec3{0.0f, 0.0f, 6.0f * shiverLeft_ * std::sin(shiverLeft_ * 40.0f)};
                if (lid_)
                    lid_->node().localEulerAngles =
                        platform::Vec3{-12.0f * std::fabs(std::sin(shiverLeft_ * 20.0f)), 0.0f, 0.0f};
            }
            break;
        case kChestOpen: {
            // Chosen: a hop; then the lid swings back and the prize rises.
            node.localPosition.SetY(node.localPosition.y +
                                    0.35f * std::sin(std::clamp(t / 0.25f, 0.0f, 1.0f) * 3.14159265f));
            // The lid starts at 0.2 seconds and is fully back at 0.55; the prize appears just
            // after 0.3 and finishes rising at 1.1.
            const float open = Ease((t - 0.2f) / 0.35f);
            if (lid_) lid_->node().localEulerAngles = platform::Vec3{-110.0f * open, 0.0f, 0.0f};
            if (prize_ && t > 0.3f) {
                prizeShown = true;
                const float rise = Ease((t - 0.3f) / 0.8f);
                prize_->node().localPosition = basePrize_ + platform::Vec3{0.0f, 1.3f * rise, 0.0f};
                prize_->node().localScale = basePrizeScale_ * (0.4f + 0.6f * rise);
            }
            break;
        }
        default:
            // Not in the room yet: out of sight.
            node.localScale = platform::Vec3{0.0f};
            break;
    }
    if (prize_ && prize_->activeSelf() != prizeShown) prize_->SetActive(prizeShown);
}
