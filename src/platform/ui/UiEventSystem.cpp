#include "platform/ui/UiEventSystem.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiDrawOrder.h"
#include "platform/ui/UiFloatingStick.h"
#include "platform/ui/UiPager.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiToggle.h"

namespace platform {

namespace {

template <typename T>
T* FindUpwards(const SceneObject& from) {
    for (const SceneObject* o = &from; o; o = o->parent()) {
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

// The nearest button or toggle at or above the object; whichever is nearer wins.
UiElement* FindPressable(const SceneObject& from) {
    for (const SceneObject* o = &from; o; o = o->parent()) {
        if (auto* b = o->GetComponent<UiButton>()) return b;
        if (auto* t = o->GetComponent<UiToggle>()) return t;
    }
    return nullptr;
}

bool Pressable(UiElement* e) {
    if (auto* b = dynamic_cast<UiButton*>(e)) return b->IsInteractable();
    if (auto* t = dynamic_cast<UiToggle*>(e)) return t->IsInteractable();
    return false;
}

void SetPressed(UiElement* e, bool pressed) {
    if (auto* b = dynamic_cast<UiButton*>(e)) b->SetPressed(pressed);
}

// The screen an object belongs to: its ancestor just below the top of the scene (the result, the
// earnings window, the title's buttons, ... under the interface's root).
const SceneObject& ScreenOf(const SceneObject& object) {
    const SceneObject* o = &object;
    while (o->parent() && o->parent()->parent()) o = o->parent();
    return *o;
}

// A click may tear down the very screen it sits on: nothing touches the element afterwards.
void Click(UiElement* e) {
    if (auto* b = dynamic_cast<UiButton*>(e)) {
        b->Click();
    } else if (auto* t = dynamic_cast<UiToggle*>(e)) {
        t->Click();
    }
}

}  // namespace

void UiEventSystem::Update() {
    if (services().input) Process(*services().input);
}

UiElement* UiEventSystem::focused() const {
    return Settle(0, false, false);
}

bool UiEventSystem::Focusable(UiElement* element) const {
    if (!Pressable(element) || !element->rect()) return false;
    // Only what a tap on its middle would press: a window over it hides it from the keys too.
    return PressableAt(element->rect()->canvasCenter()) == element;
}

UiElement* UiEventSystem::WindowDefault() const {
    // A window over the centre brings the focus when it has buttons of its own to give it (a
    // screen on its way out, or the stick over the field, has none), starting on the one there.
    UiElement* over = HitTest::Raycast(scene(), kKeyFinger);
    if (!over) return nullptr;
    if (UiElement* under = over ? FindPressable(over->gameObject()) : nullptr; under && Focusable(under))
        return under;
    std::vector<UiElement*> own;
    const SceneObject& window = ScreenOf(over->gameObject());
    std::vector<UiButton*> buttons;
    window.GetComponentsInChildren<UiButton>(buttons);
    for (UiButton* b : buttons) own.push_back(b);
    std::vector<UiToggle*> toggles;
    window.GetComponentsInChildren<UiToggle>(toggles);
    for (UiToggle* t : toggles) own.push_back(t);
    own.erase(std::remove_if(own.begin(), own.end(), [this](UiElement* e) { return !Focusable(e); }),
              own.end());
    if (own.empty()) return nullptr;
    // The first of them in reading order.
    for (UiElement* e : Focusables()) {
        if (std::find(own.begin(), own.end(), e) != own.end()) return e;
    }
    return nullptr;
}

std::vector<UiElement*> UiEventSystem::Focusables() const {
    struct Entry {
        UiElement* element;
        Vec2 at;
        float height;
    };
    std::vector<Entry> found;
    UiDrawOrder::ForEach(scene(), [&](const UiDrawItem& item) {
        if (!item.blocksRaycasts) return;
        UiElement* e = item.object->GetComponent<UiButton>();
        if (!e) e = item.object->GetComponent<UiToggle>();
        if (e && Focusable(e)) found.push_back({e, item.box.center(), item.box.size().y});
    });
    // Rows from the top, each from the left: a button counts as in the row of the first one whose
    // middle it comes within half a height of.
    std::stable_sort(found.begin(), found.end(),
                     [](const Entry& a, const Entry& b) { return a.at.y > b.at.y; });
    std::vector<std::pair<int, Entry>> rows;
    float rowTop = 0.0f, rowReach = -1.0f;
    int row = -1;
    for (const Entry& e : found) {
        if (row < 0 || rowTop - e.at.y > rowReach) {
            ++row;
            rowTop = e.at.y;
            rowReach = e.height * 0.5f;
        }
        rows.emplace_back(row, e);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.at.x < b.second.at.x;
    });
    std::vector<UiElement*> out;
    out.reserve(rows.size());
    for (const auto& r : rows) out.push_back(r.second.element);
    return out;
}

void UiEventSystem::UpdateFocus(const Input& input) {
    const Input::Touch* touch = input.firstTouch();
    if (touch && touch->phase == Input::TouchPhase::Began) focusAsked_ = false;
    int step = 0;
    bool tab = false, press = false;
    // While a finger is down (the keys' own, dragging with Down) the keys are its.
    if (!touch) {
        for (const Input::Key k : input.keysDown()) {
            switch (k) {
                case Input::Key::Tab:
                    tab = true;
                    ++step;
                    break;
                case Input::Key::Down:
                case Input::Key::Right:
                    ++step;
                    break;
                case Input::Key::Up:
                case Input::Key::Left:
                    --step;
                    break;
                case Input::Key::Enter:
                case Input::Key::Space:
                    press = true;
                    break;
                default:
                    break;
            }
        }
    }
    if (step == 0 && !tab && !press) return;
    Settle(step, tab, press);
}

UiElement* UiEventSystem::Settle(int step, bool tab, bool press) const {
    UiElement* current = Get(focus_);
    if (current && !Focusable(current)) current = nullptr;
    // Nothing needs looking for while the focus stays where it is.
    if (current && step == 0) {
        if (press) Click(current);
        return current;
    }
    UiElement* windowStart = WindowDefault();
    UiElement* start = current;
    if (!start && windowStart) {
        // A window came up: the focus is its own, whatever Tab asked for before.
        start = windowStart;
        focusAsked_ = false;
        // The first Tab or arrow moves on from where the focus came by itself.
    } else if (!start) {
        if (!tab) {
            focus_.reset();
            focusAsked_ = false;
            return nullptr;
        }
        // Over the open field the first Tab only shows where the focus is.
        focusAsked_ = true;
        --step;
    }
    const std::vector<UiElement*> list = Focusables();
    const auto n = static_cast<int>(list.size());
    int at = 0;
    for (int i = 0; i < n; ++i) {
        if (list[static_cast<size_t>(i)] == start) at = i;
    }
    at += step;
    if (n == 0 || (!windowStart && (at < 0 || at >= n))) {
        // Over the open field the focus goes round through none, which gives the keys back their
        // finger.
        focus_.reset();
        focusAsked_ = false;
        return nullptr;
    }
    at = (at % n + n) % n;
    UiElement* now = list[static_cast<size_t>(at)];
    focus_ = now->liveness();
    if (press) Click(now);
    return now;
}

UiElement* UiEventSystem::Get(const Slot& slot) {
    auto p = slot.lock();
    if (!p || !*p) return nullptr;
    UiElement* e = *p;
    return e->isActiveAndEnabled() ? e : nullptr;
}

void UiEventSystem::Process(const Input& input) {
    UpdateFocus(input);
    const Input::Touch* touch = input.firstTouch();
    if (!touch) {
        Reset();
        return;
    }
    if (tracking_ && touch->fingerId != fingerId_) Reset();
    switch (touch->phase) {
        case Input::TouchPhase::Began:
            Reset();
            fingerId_ = touch->fingerId;
            Begin(touch->position);
            break;
        case Input::TouchPhase::Moved:
            if (tracking_) Move(touch->position);
            break;
        case Input::TouchPhase::Stationary:
            break;
        case Input::TouchPhase::Ended:
            if (tracking_) Finish(touch->position);
            Reset();
            break;
        case Input::TouchPhase::Canceled:
            Reset();
            break;
    }
}

UiElement* UiEventSystem::PressableAt(Vec2 point) const {
    UiElement* hit = HitTest::Raycast(scene(), point);
    return hit ? FindPressable(hit->gameObject()) : nullptr;
}

void UiEventSystem::Begin(Vec2 point) {
    tracking_ = true;
    pressStart_ = point;
    UiElement* hit = HitTest::Raycast(scene(), point);
    if (!hit) return;
    const SceneObject& from = hit->gameObject();
    if (UiElement* pressable = FindPressable(from); pressable && Pressable(pressable)) {
        press_ = pressable->liveness();
        SetPressed(pressable, true);
    }
    if (auto* pager = FindUpwards<UiPager>(from); pager && pager->IsInteractable())
        pager_ = pager->liveness();
    if (auto* stick = FindUpwards<UiFloatingStick>(from); stick && stick->IsInteractableInHierarchy()) {
        stick_ = stick->liveness();
        stick->Press(point);
    }
}

void UiEventSystem::Move(Vec2 point) {
    if (auto* pager = static_cast<UiPager*>(Get(pager_))) {
        if (!dragging_ && glm::length(point - pressStart_) > dragThreshold) {
            // The finger is scrolling the pages, not pressing what lies on them.
            if (UiElement* pressed = Get(press_)) SetPressed(pressed, false);
            press_.reset();
            dragging_ = true;
            pager->BeginDrag(pressStart_);
        }
        if (dragging_) pager->Drag(point);
    }
    if (UiElement* pressed = Get(press_)) SetPressed(pressed, PressableAt(point) == pressed);
    if (auto* stick = static_cast<UiFloatingStick*>(Get(stick_))) stick->Drag(point);
}

void UiEventSystem::Finish(Vec2 point) {
    Move(point);
    if (dragging_) {
        if (auto* pager = static_cast<UiPager*>(Get(pager_))) pager->EndDrag(point);
    } else if (UiElement* pressed = Get(press_)) {
        // The finger must lift over the same widget, with nothing come in between meanwhile.
        if (PressableAt(point) == pressed) {
            SetPressed(pressed, false);
            Click(pressed);
        }
    }
}

void UiEventSystem::Reset() {
    if (UiElement* pressed = Get(press_)) SetPressed(pressed, false);
    if (dragging_) {
        if (auto* pager = static_cast<UiPager*>(Get(pager_))) pager->CancelDrag();
    }
    if (auto* stick = static_cast<UiFloatingStick*>(Get(stick_))) stick->Release();
    tracking_ = false;
    fingerId_ = -1;
    dragging_ = false;
    press_.reset();
    pager_.reset();
    stick_.reset();
}

}  // namespace platform
