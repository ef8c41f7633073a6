#include "screens/OfflineRewardManager.h"

#include <algorithm>
#include <cmath>

#include "economy/StatusManager.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/DeviceServices.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "save/PrefText.h"
#include "save/SavePrefs.h"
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

OfflineRewardManager::TimePoint OfflineRewardManager::Now() const {
    const auto now = services().clock ? services().clock->UtcNow() : std::chrono::system_clock::now();
    return std::chrono::floor<std::chrono::seconds>(now);
}

double OfflineRewardManager::CalcSecond(TimePoint now, TimePoint prevTime) {
    return std::chrono::duration<double>(now - prevTime).count();
}

int OfflineRewardManager::CalcOfflineMinutes() const {
    const SavePrefs* save = SavePrefs::instance;
    if (!save) return 0;
    const platform::Culture culture =
        services().culture ? *services().culture : platform::Culture::Invariant();
    const auto end = PrefText::ParseTime(save->endTime, culture);
    if (!end) {
        platform::Log::Error("OfflineRewardManager: the end time \"" + save->endTime +
                             "\" cannot be read; counting no time away");
        return 0;
    }
    const double minutes = std::trunc(CalcSecond(Now(), *end) / 60.0);
    // Decades either way still fit; anything beyond is a broken clock, not a time away.
    return static_cast<int>(std::clamp(minutes, -1.0e9, 1.0e9));
}

double OfflineRewardManager::CalcOfflineEarning() const {
    // A clock set back measures a negative time; it earns nothing rather than taking coins away.
    const int m = std::clamp(time, 0, kMaxMinutes);
    const float perMinute =
        StatusManager::instance ? StatusManager::instance->GetStatus(StatusManager::Status::offline) : 0.0f;
    return static_cast<double>(perMinute * static_cast<float>(m));
}

void OfflineRewardManager::SaveEndTime() {
    if (!SavePrefs::instance) return;
    SavePrefs::instance->EndTimeSave(PrefText::FormatTime(Now()));
}

void OfflineRewardManager::SetAwayMinutes(int minutes) {
    if (!SavePrefs::instance) return;
    SavePrefs::instance->EndTimeSave(PrefText::FormatTime(Now() - std::chrono::minutes(minutes)));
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
