#pragma once

#include <memory>
#include <set>
#include <vector>

#include "platform/core/Component.h"
#include "screens/RoomChestAnimation.h"

namespace platform {
class AnimatorHandle;
}

// The nine chest models of the room's stage, one animation state machine each (index = chest
// number): they come in one after another, stand idle with an occasional variation, and open.
class ChestRoomModel : public platform::Component {
public:
    enum class ChestAnim : int { Disable = 0, In = 1, Close = 2, Open = 3 };

    void InChest();
    void ChestAnimChange(int no, ChestAnim state);
    void OpenChest(int no) { ChestAnimChange(no, ChestAnim::Open); }

    void Start() override;

    std::vector<platform::AnimatorHandle*> ChestAnimator;
    float inDelayTime = 0.1f;
    // The states of the chest animation that carry the idle variation.
    std::set<int> idleVariationStates = {static_cast<int>(ChestAnim::Close)};

private:
    std::vector<std::unique_ptr<RoomChestAnimation>> variations_;
};
