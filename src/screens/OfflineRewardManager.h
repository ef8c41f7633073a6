#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameContext.h"
#include "play/PlayEnd.h"

// When the time away is measured and shown: at start and on every return from the background the
// time since the stored end time is measured, and the end time is stored again on going to the
// background, on quitting and on every collect, so the same time away is never paid twice. The
// time and its earnings are reckoned and paid by PlayEnd.
class OfflineRewardManager : public platform::Component {
public:
    using TimePoint = PlayEnd::TimePoint;

    static inline platform::InstanceSlot<OfflineRewardManager> instance;

    // Whole minutes since the stored end time, truncated toward zero; negative when the clock was
    // set back, 0 when the stored time cannot be read.
    int CalcOfflineMinutes() const;
    static double CalcSecond(TimePoint now, TimePoint prevTime);
    // Coins for the minutes last measured.
    double CalcOfflineEarning() const;
    void SaveEndTime();
    // Stores an end time `minutes` before now, as if the game had been away that long (for trying
    // the window by hand; the next start or return measures it).
    void SetAwayMinutes(int minutes);
    void OnApplicationPause(bool paused);
    // The game is left for good: the time away starts now, unless it already started (the game was
    // in the background) or earnings not yet collected are still owed for the time before.
    void OnApplicationQuit();

    int32_t time = 0;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool WindowShowing() const;
    void SetTimeScale(float scale);
    void ShowWindow();

    platform::Event<bool>::Token pauseToken_;
    platform::Event<>::Token quitToken_;
    bool inBackground_ = false;
};
