#include "screens/OfflineRewardManager.h"

#include "platform/bridge/DeviceServices.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "screens/OfflineRewardUI.h"
#include "screens/TutorialManager.h"
#include "screens/UIManager.h"

namespace {

// Two whole minutes away or more open the window.
constexpr int kWindowMinutes = 2;

OfflineRewardUI* Window() {
    return UIManager::instance ? UIManager::instance->OfflineRewardUI : nullptr;
}

bool TutorialRunning() {
    return TutorialManager::instance && TutorialManager::instance->TutorialFlg;
}

}  // namespace

void OfflineRewardManager::Awake() {
    instance = this;
}

void OfflineRewardManager::OnDestroy() {
    // A newer instance may already have taken the pointer in its own Awake, so only the registered
    // one clears it.
    if (instance == this) instance = nullptr;
}

void OfflineRewardManager::OnEnable() {
    if (platform::DeviceServices* device = services().device) {
        pauseToken_ = device->ApplicationPause.Subscribe([this](bool paused) { OnApplicationPause(paused); });
        quitToken_ = device->ApplicationQuit.Subscribe([this] { OnApplicationQuit(); });
    }
}

void OfflineRewardManager::OnDisable() {
    pauseToken_.Reset();
    quitToken_.Reset();
}

void OfflineRewardManager::Start() {
    time = CalcOfflineMinutes();
    if (time >= kWindowMinutes) ShowWindow();
}

double OfflineRewardManager::CalcSecond(TimePoint now, TimePoint prevTime) {
    return PlayEnd::CalcSecond(now, prevTime);
}

int OfflineRewardManager::CalcOfflineMinutes() const {
    return PlayEnd::instance ? PlayEnd::instance->CalcOfflineMinutes() : 0;
}

double OfflineRewardManager::CalcOfflineEarning() const {
    return PlayEnd::instance ? PlayEnd::instance->CalcOfflineEarning(time) : 0.0;
}

void OfflineRewardManager::SaveEndTime() {
    if (PlayEnd::instance) PlayEnd::instance->SaveEndTime();
}

void OfflineRewardManager::SetAwayMinutes(int minutes) {
    if (PlayEnd::instance) PlayEnd::instance->SetAwayMinutes(minutes);
}

bool OfflineRewardManager::WindowShowing() const {
    const OfflineRewardUI* window = Window();
    return window && window->active;
}

void OfflineRewardManager::SetTimeScale(float scale) {
    if (platform::Time* t = services().time) t->SetTimeScale(scale);
}

void OfflineRewardManager::ShowWindow() {
    if (OfflineRewardUI* window = Window()) {
        window->UIOfflineRewardChange(OfflineRewardUI::UIOfflineRewardState::In);
    } else {
        platform::Log::Error("OfflineRewardManager: no offline reward window to show the earnings in");
    }
}

void OfflineRewardManager::OnApplicationPause(bool paused) {
    inBackground_ = paused;
    if (WindowShowing() || TutorialRunning()) return;
    if (paused) {
        SaveEndTime();
        // The game stands still while it is away.
        SetTimeScale(0.0f);
        return;
    }
    time = CalcOfflineMinutes();
    if (time < kWindowMinutes) {
        SetTimeScale(1.0f);
        return;
    }
    // The game stays frozen until the earnings are collected.
    ShowWindow();
}

void OfflineRewardManager::OnApplicationQuit() {
    // Going to the background stored the time it left (or, as here, chose not to).
    if (inBackground_) return;
    // As on going to the background: earnings on show stay owed from their own end time, and the
    // guided first play has no time away yet.
    if (WindowShowing() || TutorialRunning()) return;
    SaveEndTime();
}
