#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UiRect.h"

namespace platform {

class Scene;
class RectTrigger;

// Works out which rectangle triggers overlap and raises enter and leave. It steps in LateUpdate,
// after the frame's Updates and tweens have moved the widgets. RectTrigger adds one by itself when
// the scene has none; tests may call Step directly.
class RectTriggerSystem : public Component {
public:
    void LateUpdate() override;
    static void Step(Scene& scene);

private:
    struct Pair {
        RectTrigger* a;
        RectTrigger* b;
    };
    // Working lists of a step, kept by the system between its steps so steady play allocates nothing.
    struct Scratch {
        std::vector<RectTrigger*> triggers;
        std::vector<UiRect::Box> boxes;
        std::vector<Pair> entered, left;
    };
    static void Step(const std::vector<RectTrigger*>& all, Scratch& scratch);
    Scratch scratch_;
    // Every rectangle trigger in the scene, in tree order, as of `foundAt_` (a structure epoch).
    std::vector<RectTrigger*> found_;
    uint64_t foundAt_ = 0;
};

}  // namespace platform
