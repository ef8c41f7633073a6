/*
 * Shifts a content node sideways so that one page shows. offset_ is the present shift and
 * TargetOffset the resting one for currentPage_: a drag writes offset_ directly, an animated page
 * change moves only the target, and Update closes the gap while no drag runs. Drags, indicators
 * and callers all change the page through SetPage, which clamps it and brings the indicators and
 * handlers along.
 */
#include "platform/ui/UiPager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiToggle.h"

namespace platform {

void UiPager::SetContent(SceneObject* content) {
    content_ = content;
    if (content_) contentHome_ = content_->node().localPosition;
    ApplyOffset();
}

void UiPager::SetPageCount(int count) {
    pageCount_ = std::max(1, count);
    if (currentPage_ >= pageCount_) SetPage(pageCount_ - 1, false);
}

float UiPager::EffectivePageWidth() const {
    if (pageWidth > 0.0f) return pageWidth;
    const UiRect* r = rect();
    return r ? r->size.x : 0.0f;
}

void UiPager::SetPage(int page, bool animate) {
    ChangePage(std::clamp(page, 0, pageCount_ - 1));
    if (!animate) {
        offset_ = TargetOffset();
        ApplyOffset();
    }
}

void UiPager::ChangePage(int page) {
    const bool changed = page != currentPage_;
    currentPage_ = page;
    ShowIndicators();
    if (!changed) return;
    // Iterates a copy, so a handler that adds or clears listeners does not invalidate the loop.
    const auto handlers = onPageChanged_;
    for (const auto& handler : handlers) {
        if (handler) handler(page);
    }
}

void UiPager::AddPage(SceneObject& page) {
    const float x = static_cast<float>(pages_.size()) * EffectivePageWidth();
    pages_.push_back(&page);
    pageCount_ = static_cast<int>(pages_.size());
    if (content_ && page.parent() != content_) page.SetParent(content_);
    page.node().localPosition.SetX(x);
    ShowIndicators();
}

void UiPager::SetIndicators(std::vector<UiToggle*> indicators) {
    indicators_ = std::move(indicators);
    for (size_t i = 0; i < indicators_.size(); ++i) {
        if (indicators_[i]) ListenTo(*indicators_[i], static_cast<int>(i));
    }
    ShowIndicators();
}

void UiPager::AddIndicator(UiToggle& indicator) {
    indicators_.push_back(&indicator);
    ListenTo(indicator, static_cast<int>(indicators_.size()) - 1);
    ShowIndicators();
}

void UiPager::ListenTo(UiToggle& indicator, int page) {
    // The pager may go before its indicators; the handler must not reach a dead pager.
    indicator.AddListener([alive = liveness(), page](bool on) {
        auto slot = alive.lock();
        if (!on || !slot || !*slot) return;
        static_cast<UiPager*>(*slot)->SetPage(page);
    });
}

void UiPager::ShowIndicators() {
    for (size_t i = 0; i < indicators_.size(); ++i) {
        // Set without notifying, or the indicator switched on would call SetPage again from inside
        // this change. One that its group switches off does notify, but ListenTo's handler ignores
        // off.
        if (indicators_[i]) indicators_[i]->SetIsOnWithoutNotify(static_cast<int>(i) == currentPage_);
    }
}

void UiPager::BeginDrag(Vec2 canvasPoint) {
    if (!IsInteractable()) return;
    dragging_ = true;
    dragStartX_ = canvasPoint.x;
    dragStartOffset_ = offset_;
}

void UiPager::Drag(Vec2 canvasPoint) {
    if (!dragging_) return;
    const float w = EffectivePageWidth();
    // A little give past the first and last page, so the end of the list is felt, not hit.
    const float lo = -static_cast<float>(pageCount_ - 1) * w - w * 0.3f;
    const float hi = w * 0.3f;
    offset_ = std::clamp(dragStartOffset_ + (canvasPoint.x - dragStartX_), lo, hi);
    ApplyOffset();
}

void UiPager::EndDrag(Vec2 canvasPoint) {
    if (!dragging_) return;
    // Takes in the last position before dragging_ is cleared, since Drag does nothing afterwards.
    Drag(canvasPoint);
    dragging_ = false;
    const float w = EffectivePageWidth();
    // Measured from the page's resting place, not from where the drag began, so a drag that
    // catches a moving snap also counts the distance the snap had left.
    const float travelled = offset_ - TargetOffset();
    int page = currentPage_;
    if (w > 0.0f && travelled < -swipeThreshold * w) {
        // With a width of 1000 and a threshold of 0.15, a shift of -200 rounds to 0 pages but
        // still turns one, and -1600 turns two.
        page = currentPage_ + std::max(1, static_cast<int>(std::lround(-travelled / w)));
    } else if (w > 0.0f && travelled > swipeThreshold * w) {
        page = currentPage_ - std::max(1, static_cast<int>(std::lround(travelled / w)));
    }
    SetPage(page);
}

void UiPager::CancelDrag() {
    if (!dragging_) return;
    dragging_ = false;
    SetPage(currentPage_);
}

void UiPager::Update() {
    if (dragging_) return;
    const float target = TargetOffset();
    if (offset_ == target) return;
    const Time* time = services().time;
    const float dt = time ? time->unscaledDeltaTime() : 1.0f / 60.0f;
    // Exponential decay keeps the settling independent of the frame rate: a snapRate of 16 over
    // 1/60 s covers about 0.23 of the remaining distance.
    const float share = 1.0f - std::exp(-std::max(0.0f, snapRate) * dt);
    offset_ += (target - offset_) * share;
    // The decay only approaches the target, so the last half pixel is jumped; snapping() then
    // turns false.
    if (std::fabs(target - offset_) < 0.5f) offset_ = target;
    ApplyOffset();
}

void UiPager::ApplyOffset() {
    if (!content_) return;
    Vec3 p = contentHome_;
    p.x += offset_;
    content_->node().localPosition = p;
}

}  // namespace platform
