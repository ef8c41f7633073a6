#include "devtools/RewardTour.h"

#include <memory>
#include <vector>

#include "play/StateManager.h"
#include "save/SavePrefs.h"
#include "screens/BestItemGetWindow.h"
#include "screens/ChestRoomItem.h"
#include "screens/ChestRoomWindow.h"
#include "screens/GoChestRoomWindow.h"
#include "screens/LuckyBoxWindow.h"
#include "screens/ResultUI.h"
#include "screens/SkinUI.h"
#include "screens/UIManager.h"

namespace devtools {

namespace {

LuckyBoxWindow* Box() {
    return UIManager::instance ? UIManager::instance->LuckyBoxWindow : nullptr;
}
ChestRoomWindow* Room() {
    return UIManager::instance ? UIManager::instance->ChestRoomWindow : nullptr;
}

// The draw lists as the collection screen made them at start, so each steered opening starts
// from the same items whatever the openings before it took out.
struct DrawLists {
    bool taken = false;
    std::vector<int> skins, actions;
};

// The lucky box opened as a finished video opens it, with the draw steered to one kind of prize.
void OpenBoxFor(int kind, DrawLists& start) {
    LuckyBoxWindow* box = Box();
    if (!box || !box->SkinUI) return;
    SkinUI& items = *box->SkinUI;
    if (!start.taken) start = {true, items.LuckyBoxSkinList, items.LuckyBoxActionList};
    items.LuckyBoxSkinList = start.skins;
    items.LuckyBoxActionList = start.actions;
    if (kind == 0) {
        items.LuckyBoxSkinList.clear();
        items.LuckyBoxActionList.clear();
    } else {
        box->nextPercent = 100;
        (kind == 1 ? items.LuckyBoxActionList : items.LuckyBoxSkinList).clear();
    }
    box->OpenBox();
}

// Leaving a window brings the result screen in, as after a play; the tour puts it away (and a
// lucky box the key's landing may have opened) before the next window.
void ClearResult() {
    if (LuckyBoxWindow* b = Box(); b && (b->windowState() == LuckyBoxWindow::WindowState::In ||
                                         b->windowState() == LuckyBoxWindow::WindowState::Hold))
        b->NoThanksButton();
    if (ResultUI* result = UIManager::instance ? UIManager::instance->ResultUI : nullptr;
        result && result->state() != ResultUI::UIResultState::Out &&
        result->state() != ResultUI::UIResultState::Disable)
        result->UIResultChange(ResultUI::UIResultState::Out);
}

}  // namespace

RewardTour::RewardTour() {
    auto lists = std::make_shared<DrawLists>();
    using WS = LuckyBoxWindow::WindowState;
    auto open = [] {
        if (LuckyBoxWindow* b = Box()) b->WindowChange(WS::In);
    };
    auto leave = [] {
        if (LuckyBoxWindow* b = Box()) b->ContinueButton();
    };
    // The windows come between a play and its result, so the game stands at the result meanwhile.
    Beat("", 1.0f, [] {
        if (StateManager::instance) StateManager::instance->ChangeState(StateManager::gameState::Result);
    });
    Beat("luckybox_closed", 2.6f, open);
    Beat("luckybox_shaking", 1.2f, [lists] { OpenBoxFor(0, *lists); });
    Beat("luckybox_coins", 1.6f, nullptr);
    Beat("", 0.2f, leave);
    Beat("", 1.2f, ClearResult);
    Beat("", 1.0f, open);
    Beat("luckybox_skin", 2.8f, [lists] { OpenBoxFor(1, *lists); });
    Beat("", 0.2f, leave);
    Beat("", 1.2f, ClearResult);
    Beat("", 1.0f, open);
    Beat("luckybox_action", 2.8f, [lists] { OpenBoxFor(2, *lists); });
    Beat("", 0.2f, leave);
    Beat("", 1.2f, ClearResult);
    Beat("key_flying", 1.15f, [] {
        if (SavePrefs::instance) SavePrefs::instance->SetKeyCount(1);
        if (ChestRoomWindow* r = Room()) r->ActiveKeyGetAnimation(0);
    });
    Beat("", 0.6f, nullptr);
    Beat("", 1.2f, ClearResult);
    Beat("entry_window", 3.4f, [] {
        if (SavePrefs::instance) SavePrefs::instance->SetKeyCount(3);
        if (ChestRoomWindow* r = Room()) r->ActiveKeyGetAnimation(2);
    });
    Beat("chestroom_before", 2.6f, [] {
        if (ChestRoomWindow* r = Room(); r && r->GoChestRoomWindow) r->GoChestRoomWindow->ChestRoomButton();
    });
    for (int i : {0, 4, 8}) {
        Beat(i == 8 ? "chestroom_opening" : "", i == 8 ? 0.5f : 1.4f, [i] {
            if (ChestRoomWindow* r = Room()) r->OpenButton(i);
        });
    }
    Beat("", 1.5f, nullptr);
    Beat("chestroom_after", 0.6f, [] {
        if (ChestRoomWindow* r = Room(); r && r->BestItemGetWindow) r->BestItemGetWindow->OKButton();
    });
}

}  // namespace devtools
