#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "screens/ChestRoomWindow.h"

namespace platform {
class AnimatorHandle;
class SceneNode;
class UiButton;
class UiImage;
class UiText;
}  // namespace platform

// One chest's open button and prize display. The room decides the prize; the chest shows it, pays
// coins 0.4 s after it opens, and cannot be opened again until the next visit.
class ChestRoomItem : public platform::Component {
public:
    enum class ItemState : int { Disable = 0, In = 1, Hold = 2 };

    void ButtonReset();
    // A chest opened before the game was last left: shut to keys, its prize long taken.
    void ShowOpened();
    void openCoin(int64_t coinNum, ChestRoomWindow::CoinLevel coinLevel);
    void openSkin();
    void openAction();
    void DisableItems();
    void SetItemStatus(ChestRoomWindow::ItemType itemType);
    void ItemAnimChange(ItemState state);
    // Opened this visit (its button no longer takes taps).
    bool opened() const { return opened_; }

    // Set in the scene
    ::ChestRoomWindow* ChestRoomWindow = nullptr;
    platform::UiImage* skinImage = nullptr;
    platform::UiImage* actionImage = nullptr;
    platform::UiImage* coinSmallImage = nullptr;
    platform::UiImage* coinMediumImage = nullptr;
    platform::UiImage* coinLargeImage = nullptr;
    platform::UiText* coinNumTxt = nullptr;
    platform::AnimatorHandle* itemAnimator = nullptr;
    platform::UiButton* openButton = nullptr;
    platform::SceneNode* myObject = nullptr;

    int itemNo = 0;

private:
    void Opened();
    void OpenItem(bool skin);
    void After(float seconds, std::function<void()> call);

    bool opened_ = false;
};
