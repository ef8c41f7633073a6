/*
 * Turns button presses into calls on the save store, PlayEnd and two canvas groups, and copies
 * live values into the panel's texts. Press() maps a button to its handler; a handler changes the
 * state first and then asks the affected screens to redraw from it. Update() separately polls the
 * beam values, level, play count and bonuses, so handlers need not write those texts. The managers
 * are reached through their instance slots and may be absent, in which case that step is skipped.
 */
#include "devtools/DebugManager.h"

#include <array>
#include <cstdio>

#include "economy/StatusManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiGroupAlpha.h"
#include "platform/ui/UiText.h"
#include "play/GameManager.h"
#include "play/PlayEnd.h"
#include "save/SavePrefs.h"
#include "screens/LevelUI.h"
#include "screens/TopUI.h"
#include "screens/UIManager.h"

namespace {

constexpr double kAddCoin = 2000000;

// Indexed by the number of the Button enumerator, so both lists must keep the same order: entry 4
// is "LevelUp" and Button::LevelUp is 4.
constexpr std::array<std::string_view, 12> kButtonNames = {
    "DebugOn",        "btAddCoin",        "btGetAllItem", "btLostAllItem", "LevelUp",      "LevelDown",
    "StatusChangeUp", "StatusChangeDown", "AllReset",     "SetHighScore",  "DisableGauge", "DisableAction",
};

// Scene references may be left null; a readout that is not wired up is simply skipped.
void Put(platform::UiText* text, std::string value) {
    if (text) text->text = std::move(value);
}

// Must pass before a number is cast to Status. The valid range is 0 to size - 1, so `size` itself
// is refused. `what` names the button in the log line.
bool ValidStatus(int status, const char* what) {
    if (status >= 0 && status < static_cast<int>(StatusManager::Status::size)) return true;
    platform::Log::Warning(std::string("Debug panel: ") + what + ": no status " + std::to_string(status));
    return false;
}

}  // namespace

// Gives an empty view for a number outside the table. A negative one becomes a huge size_t in the
// cast and fails the same test.
std::string_view DebugManager::ButtonName(Button button) {
    const auto i = static_cast<size_t>(button);
    return i < kButtonNames.size() ? kButtonNames[i] : std::string_view{};
}

// The match is exact, including case: "btAddCoin" gives entry 1, while "AddCoin" gives nullopt.
std::optional<DebugManager::Button> DebugManager::ButtonFromName(std::string_view name) {
    for (size_t i = 0; i < kButtonNames.size(); ++i) {
        if (kButtonNames[i] == name) return static_cast<Button>(i);
    }
    return std::nullopt;
}

// `status` reaches the two status handlers and is ignored for the other buttons. There is no
// default branch, so a value outside the enum does nothing; a new Button needs its own case here.
void DebugManager::Press(Button button, int status) {
    switch (button) {
        case Button::DebugOn:
            DebugOn();
            break;
        case Button::btAddCoin:
            btAddCoin();
            break;
        case Button::btGetAllItem:
            btGetAllItem();
            break;
        case Button::btLostAllItem:
            btLostAllItem();
            break;
        case Button::LevelUp:
            LevelUp();
            break;
        case Button::LevelDown:
            LevelDown();
            break;
        case Button::StatusChangeUp:
            StatusChangeUp(status);
            break;
        case Button::StatusChangeDown:
            StatusChangeDown(status);
            break;
        case Button::AllReset:
            AllReset();
            break;
        case Button::SetHighScore:
            SetHighScore();
            break;
        case Button::DisableGauge:
            DisableGauge();
            break;
        case Button::DisableAction:
            DisableAction();
            break;
    }
}

void DebugManager::Awake() {
    instance = this;
}

// Clears the slot only while it still points here, so destroying an old panel does not unregister
// a newer one.
void DebugManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool DebugManager::shown() const {
    return debugGrp && debugGrp->activeSelf();
}

void DebugManager::DebugOn() {
    if (debugGrp) debugGrp->SetActive(!debugGrp->activeSelf());
}

// The coins are granted through PlayEnd, and the status buttons are checked afterwards so that
// they are judged on the new balance.
void DebugManager::btAddCoin() {
    if (PlayEnd::instance) PlayEnd::instance->GrantDeveloperCoins(kAddCoin);
    StatusButtonCheck();
}

void DebugManager::btGetAllItem() {
    if (SavePrefs::instance) SavePrefs::instance->GetAllItem(true);
}

void DebugManager::btLostAllItem() {
    if (SavePrefs::instance) SavePrefs::instance->GetAllItem(false);
}

// The save changes before the refresh; the other way round the labels would be redrawn from the
// old level.
void DebugManager::LevelUp() {
    if (SavePrefs::instance) SavePrefs::instance->LevelUp();
    RefreshLevel();
}

void DebugManager::LevelDown() {
    // The save store keeps the floor at level 1.
    if (SavePrefs::instance) SavePrefs::instance->LevelDown();
    RefreshLevel();
}

// A bad number is logged and ends the call, leaving the save and the buttons untouched.
void DebugManager::StatusChangeUp(int status) {
    if (!ValidStatus(status, "StatusChangeUp")) return;
    if (SavePrefs::instance) SavePrefs::instance->StatusLevelUp(static_cast<StatusManager::Status>(status));
    StatusButtonCheck();
}

void DebugManager::StatusChangeDown(int status) {
    if (!ValidStatus(status, "StatusChangeDown")) return;
    if (SavePrefs::instance) SavePrefs::instance->StatusLevelDown(static_cast<StatusManager::Status>(status));
    StatusButtonCheck();
}

// The reset comes first because the high score, level and coin displays, the status buttons and
// the level texts are all refreshed from the state it leaves.
void DebugManager::AllReset() {
    if (SavePrefs::instance) SavePrefs::instance->ResetStatus();
    if (UIManager::instance && UIManager::instance->TopUI) {
        ::TopUI& top = *UIManager::instance->TopUI;
        top.HighScoreWindowSet();
        top.SetLevelUpScore();
        top.SetCoin();
    }
    StatusButtonCheck();
    if (UIManager::instance && UIManager::instance->LevelUI) UIManager::instance->LevelUI->SetText();
}

// Records the number set on the component, which is 0 unless the scene or other code assigns one.
void DebugManager::SetHighScore() {
    if (PlayEnd::instance) PlayEnd::instance->RecordHighScore(setHighScoreNum);
}

void DebugManager::DisableGauge() {
    Switch(gaugeGroup, gaugeText, "gauge enable", "gauge disable");
}

void DebugManager::DisableAction() {
    Switch(actionGroup, actionText, "action enable", "action disable");
}

void DebugManager::Switch(platform::UiGroupAlpha* group, platform::UiText* caption, const char* on,
                          const char* off) {
    // Without a group the caption stays as it is, since it reports the state just applied. From
    // alpha 0.5 a first press gives 1 and the `on` text, a second gives 0 and the `off` text.
    if (!group) return;
    // Exactly 1 is "shown"; a group caught half-way through a fade counts as hidden and comes back.
    if (group->alpha != 1.0f) {
        group->alpha = 1.0f;
        Put(caption, on);
    } else {
        group->alpha = 0.0f;
        Put(caption, off);
    }
}

void DebugManager::StatusButtonCheck() const {
    if (UIManager::instance) UIManager::instance->StatusButtonCheck();
}

void DebugManager::RefreshLevel() const {
    if (!UIManager::instance) return;
    if (UIManager::instance->TopUI) UIManager::instance->TopUI->SetLevelUpScore();
    if (UIManager::instance->LevelUI) UIManager::instance->LevelUI->SetText();
}

// 64 bytes hold even the largest float, which needs 39 digits before the point. 1.5 becomes
// "1.50".
std::string DebugManager::F2(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    return buffer;
}

// Runs without looking at shown(), so the texts are already current when the panel opens.
void DebugManager::Update() {
    // The desktop's stand-in for the panel's open button.
    if (const platform::Input* input = services().input;
        input && input->GetKeyDown(platform::Input::Key::F1)) {
        DebugOn();
    }
    // When a manager is missing, its texts keep the last values written.
    if (const GameManager* game = GameManager::instance) {
        Put(powerNum, F2(game->setBeamPower));
        Put(sizeNum, F2(game->setBeamScale));
        Put(speedNum, F2(game->setBeamSpeed));
        Put(lifetimeNum, F2(game->setbeamLifespan));
        Put(countNum, F2(game->countBeamLifespan));
        Put(cPowerNum, F2(game->calcBeamPower));
        Put(cSizeNum, F2(game->calcBeamScale));
        Put(cSpeedNum, F2(game->calcBeamSpeed));
        Put(cLifetimeNum, F2(game->calcBeamLifespan));
    }
    if (const SavePrefs* save = SavePrefs::instance) {
        Put(levelNum, std::to_string(save->level));
        Put(playCountNum, std::to_string(save->playCount));
    }
    if (const StatusManager* status = StatusManager::instance) {
        // The panel is a developer's: the invariant decimal point, whatever the device's culture.
        Put(strengthNum,
            LevelUI::PercentText(status->GetLevelStatusPersent(StatusManager::LevelStatus::strength)));
        Put(earningsNum,
            LevelUI::PercentText(status->GetLevelStatusPersent(StatusManager::LevelStatus::earnings)));
    }
}
