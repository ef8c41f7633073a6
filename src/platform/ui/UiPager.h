#pragma once

#include <functional>
#include <vector>

#include "platform/core/Types.h"
#include "platform/ui/UiElement.h"

namespace platform {

class SceneObject;
class UiToggle;

// A horizontal scroll-snap pager: its content holds the pages side by side, one page width apart,
// and the pager shows one of them in its own rectangle (set clipChildren on its UiRect to hide the
// neighbours). A drag moves the content with the finger; letting go turns the page when the drag
// went far enough, otherwise it springs back. Indicator toggles show the current page, and tapping
// one goes to its page.
class UiPager : public UiElement {
public:
    using Handler = std::function<void(int)>;

    // 0: the width of the pager's own rectangle.
    float pageWidth = 0.0f;
    // Fraction of a page a drag has to travel before the page turns on release.
    float swipeThreshold = 0.15f;
    // How fast the content settles on its page after a release, per second of real time (the
    // collection screen also turns pages while the game is paused): after t seconds the remaining
    // distance is e^(-snapRate t) of what it was.
    float snapRate = 16.0f;
    bool interactable = true;

    // The object that carries the pages; its local position now is where page 0 sits.
    void SetContent(SceneObject* content);
    SceneObject* content() const { return content_; }

    // Appends a page under the content and lines it up one page width right of the previous one
    // (its local y and z are kept). The page count follows the pages added.
    void AddPage(SceneObject& page);
    const std::vector<SceneObject*>& pages() const { return pages_; }
    // For content laid out by hand, without AddPage.
    void SetPageCount(int count);
    int pageCount() const { return pageCount_; }
    int currentPage() const { return currentPage_; }
    // Clamped to the pages there are. Without animation the content jumps there at once.
    void SetPage(int page, bool animate = true);
    void NextPage() { SetPage(currentPage_ + 1); }
    void PreviousPage() { SetPage(currentPage_ - 1); }

    // Indicator i is on exactly while page i is shown.
    void SetIndicators(std::vector<UiToggle*> indicators);
    void AddIndicator(UiToggle& indicator);
    const std::vector<UiToggle*>& indicators() const { return indicators_; }

    // Called with the new page whenever the current page changes.
    void AddListener(Handler handler) { onPageChanged_.push_back(std::move(handler)); }
    void RemoveAllListeners() { onPageChanged_.clear(); }

    // Dragging, driven by UiEventSystem (or a test).
    void BeginDrag(Vec2 canvasPoint);
    void Drag(Vec2 canvasPoint);
    void EndDrag(Vec2 canvasPoint);
    void CancelDrag();
    bool dragging() const { return dragging_; }

    // How far the content is shifted from page 0, in canvas pixels (negative: moved left).
    float scrollOffset() const { return offset_; }
    bool snapping() const { return !dragging_ && offset_ != TargetOffset(); }
    float EffectivePageWidth() const;

    void Update() override;
    bool IsInteractable() const { return interactable && IsInteractableInHierarchy(); }

private:
    float TargetOffset() const { return -static_cast<float>(currentPage_) * EffectivePageWidth(); }
    void ApplyOffset();
    void ChangePage(int page);
    void ShowIndicators();
    void ListenTo(UiToggle& indicator, int page);

    SceneObject* content_ = nullptr;
    Vec3 contentHome_{0.0f};
    int pageCount_ = 1;
    int currentPage_ = 0;
    float offset_ = 0.0f;
    bool dragging_ = false;
    float dragStartX_ = 0.0f;
    float dragStartOffset_ = 0.0f;
    std::vector<SceneObject*> pages_;
    std::vector<UiToggle*> indicators_;
    std::vector<Handler> onPageChanged_;
};

}  // namespace platform
