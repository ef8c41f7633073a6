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
    steps_.push_back({"", 1.0f, [] {
                          if (StateManager::instance)
                              StateManager::instance->ChangeState(StateManager::gameState::Result);
                      }});
    steps_.push_back({"luckybox_closed", 2.6f, open});
    steps_.push_back({"luckybox_shaking", 1.2f, [lists] { OpenBoxFor(0, *lists); }});
    steps_.push_back({"luckybox_coins", 1.6f, nullptr});
    steps_.push_back({"", 0.2f, leave});
    steps_.push_back({"", 1.2f, ClearResult});
    steps_.push_back({"", 1.0f, open});
    steps_.push_back({"luckybox_skin", 2.8f, [lists] { OpenBoxFor(1, *lists); }});
    steps_.push_back({"", 0.2f, leave});
    steps_.push_back({"", 1.2f, ClearResult});
    steps_.push_back({"", 1.0f, open});
    steps_.push_back({"luckybox_action", 2.8f, [lists] { OpenBoxFor(2, *lists); }});
    steps_.push_back({"", 0.2f, leave});
    steps_.push_back({"", 1.2f, ClearResult});
    steps_.push_back({"key_flying", 1.15f, [] {
                          if (SavePrefs::instance) SavePrefs::instance->SetKeyCount(1);
                          if (ChestRoomWindow* r = Room()) r->ActiveKeyGetAnimation(0);
                      }});
    steps_.push_back({"", 0.6f, nullptr});
    steps_.push_back({"", 1.2f, ClearResult});
    steps_.push_back({"entry_window", 3.4f, [] {
                          if (SavePrefs::instance) SavePrefs::instance->SetKeyCount(3);
                          if (ChestRoomWindow* r = Room()) r->ActiveKeyGetAnimation(2);
                      }});
    steps_.push_back({"chestroom_before", 2.6f, [] {
                          if (ChestRoomWindow* r = Room(); r && r->GoChestRoomWindow)
                              r->GoChestRoomWindow->ChestRoomButton();
                      }});
    for (int i : {0, 4, 8}) {
        steps_.push_back({i == 8 ? "chestroom_opening" : "", i == 8 ? 0.5f : 1.4f, [i] {
                              if (ChestRoomWindow* r = Room()) r->OpenButton(i);
                          }});
    }
    steps_.push_back({"", 1.5f, nullptr});
    steps_.push_back({"chestroom_after", 0.6f, [] {
                          if (ChestRoomWindow* r = Room(); r && r->BestItemGetWindow)
                              r->BestItemGetWindow->OKButton();
                      }});
}

std::string RewardTour::Advance(float dt) {
    if (waiting_ > 0.0f) {
        waiting_ -= dt;
        if (waiting_ > 0.0f) return {};
        std::string shot = std::move(pending_);
        pending_.clear();
        return shot;
    }
    if (next_ >= steps_.size()) return {};
    Step& step = steps_[next_++];
    if (step.action) step.action();
    pending_ = step.shot;
    waiting_ = step.wait > 0.0f ? step.wait : dt * 0.5f;
    return {};
}

}  // namespace devtools
