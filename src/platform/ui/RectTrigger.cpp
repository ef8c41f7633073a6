/*
 * Holds one trigger's side of its contacts: RectTriggerSystem::Step compares the boxes, edits
 * contacts_ on both sides, then calls Exit or Enter, which tell the handlers first and the
 * listener components second.
 */
#include "platform/ui/RectTrigger.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/ui/RectTriggerListener.h"
#include "platform/ui/RectTriggerSystem.h"

namespace platform {

UiRect::Box RectTrigger::canvasBox() const {
    if (const UiRect* r = gameObject().GetComponent<UiRect>()) return r->canvasBox();
    const Vec3 p = gameObject().node().position();
    const Vec2 half = size * 0.5f;
    // Size 100 x 40 at (300, 200) gives (250, 180) to (350, 220); the node's scale is not applied.
    return {Vec2{p.x, p.y} - half, Vec2{p.x, p.y} + half};
}

void RectTrigger::Awake() {
    Scene& s = scene();
    // Only the roots themselves are searched, so a system on a child object does not count.
    for (const auto& root : s.roots()) {
        if (root->GetComponent<RectTriggerSystem>()) return;
    }
    s.CreateObject("RectTriggerSystem").AddComponent<RectTriggerSystem>();
}

bool RectTrigger::IsTouching(const RectTrigger& other) const {
    return std::find(contacts_.begin(), contacts_.end(), &other) != contacts_.end();
}

void RectTrigger::OnDisable() {
    // Contacts are mutual, so the other side must drop its pointer to this trigger too.
    for (RectTrigger* other : contacts_) std::erase(other->contacts_, this);
    contacts_.clear();
}

void RectTrigger::Enter(RectTrigger& other) {
    // Copied so that a handler may add handlers without invalidating this loop.
    const auto handlers = onEnter_;
    for (const auto& h : handlers) {
        if (h) h(other);
    }
    for (const auto& c : gameObject().components()) {
        if (auto* listener = dynamic_cast<RectTriggerListener*>(c.get());
            listener && c->isActiveAndEnabled()) {
            listener->OnRectTriggerEnter(other);
        }
    }
}

void RectTrigger::Exit(RectTrigger& other) {
    const auto handlers = onExit_;
    for (const auto& h : handlers) {
        if (h) h(other);
    }
    for (const auto& c : gameObject().components()) {
        if (auto* listener = dynamic_cast<RectTriggerListener*>(c.get());
            listener && c->isActiveAndEnabled()) {
            listener->OnRectTriggerExit(other);
        }
    }
}

}  // namespace platform
