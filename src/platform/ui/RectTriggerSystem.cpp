#include "platform/ui/RectTriggerSystem.h"

#include <vector>

#include "platform/core/Scene.h"
#include "platform/ui/RectTrigger.h"

namespace platform {

namespace {

void FindAll(Scene& scene, std::vector<RectTrigger*>& out) {
    out.clear();
    for (const auto& root : scene.roots()) root->GetComponentsInChildren<RectTrigger>(out, true);
}

}  // namespace

void RectTriggerSystem::LateUpdate() {
    // The tree walk costs more than the overlap test itself; the triggers change only when the
    // scene's structure does.
    if (foundAt_ != scene().structureEpoch()) {
        FindAll(scene(), found_);
        foundAt_ = scene().structureEpoch();
    }
    // Moved out while in use, in case a handler steps the triggers of a scene itself.
    Scratch scratch = std::move(scratch_);
    Step(found_, scratch);
    scratch_ = std::move(scratch);
}

void RectTriggerSystem::Step(Scene& scene) {
    std::vector<RectTrigger*> all;
    FindAll(scene, all);
    Scratch scratch;
    Step(all, scratch);
}

void RectTriggerSystem::Step(const std::vector<RectTrigger*>& all, Scratch& scratch) {
    std::vector<RectTrigger*>& triggers = scratch.triggers;
    triggers.clear();
    for (RectTrigger* t : all) {
        if (t->isActiveAndEnabled()) triggers.push_back(t);
    }

    std::vector<UiRect::Box>& boxes = scratch.boxes;
    boxes.clear();
    for (RectTrigger* t : triggers) boxes.push_back(t->canvasBox());

    // Leaves first, then enters, so a handler that reads contacts sees this step's state.
    std::vector<Pair>& entered = scratch.entered;
    std::vector<Pair>& left = scratch.left;
    entered.clear();
    left.clear();
    for (size_t i = 0; i < triggers.size(); ++i) {
        for (size_t j = i + 1; j < triggers.size(); ++j) {
            const bool overlap = boxes[i].Overlaps(boxes[j]);
            const bool touching = triggers[i]->IsTouching(*triggers[j]);
            if (overlap && !touching) entered.push_back({triggers[i], triggers[j]});
            if (!overlap && touching) left.push_back({triggers[i], triggers[j]});
        }
    }
    // A handler may disable a trigger that a later pair names: it has then lost its contacts and
    // says nothing more this step.
    for (const Pair& p : left) {
        if (!p.a->IsTouching(*p.b)) continue;
        std::erase(p.a->contacts_, p.b);
        std::erase(p.b->contacts_, p.a);
        p.a->Exit(*p.b);
        if (p.b->isActiveAndEnabled()) p.b->Exit(*p.a);
    }
    for (const Pair& p : entered) {
        if (!p.a->isActiveAndEnabled() || !p.b->isActiveAndEnabled() || p.a->IsTouching(*p.b)) continue;
        p.a->contacts_.push_back(p.b);
        p.b->contacts_.push_back(p.a);
        p.a->Enter(*p.b);
        if (p.b->isActiveAndEnabled() && p.b->IsTouching(*p.a)) p.b->Enter(*p.a);
    }
}

}  // namespace platform
