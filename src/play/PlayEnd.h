#pragma once

#include <chrono>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameContext.h"
#include "save/SavePrefs.h"

// The rules of the end of a round: paying a result (as it is or by the video's rate), the high
// score, the level-ups the play earned, counting the play, the coins earned while away and the
// prizes of the lucky box and the chest room. The screens send it these commands when the player
// collects, and show what it raises; nothing here knows how the coins are shown.
class PlayEnd : public platform::Component {
public:
    // What the coins were paid for.
    enum class Prize { Result, Offline, LuckyBox, Chest, Developer };
    // Whole seconds: the end time of a fresh install (year 2500) lies beyond a nanosecond clock.
    using TimePoint = std::chrono::sys_seconds;

    static inline platform::InstanceSlot<PlayEnd> instance;
    // Coins are in the player's hands and saved (what for, how many).
    static inline platform::GameEvent<Prize, double> Paid;
    // The player's level went up (the level before, the level now).
    static inline platform::GameEvent<int, int> LevelChanged;
    // A play was counted (the play count now).
    static inline platform::GameEvent<int> PlayCounted;
    // The play's score is the new high score.
    static inline platform::GameEvent<double> HighScoreChanged;

    // Earnings stop growing after this long away.
    static constexpr int kMaxMinutes = 270;

    void Awake() override;
    void OnDestroy() override;

    // ---- The result ----
    // Pays the play's coins, times the video's rate for a `bonus`; returns what was paid.
    double CollectResult(bool bonus);
    // The play's score becomes the high score when it is higher.
    void RecordHighScore();
    // `score` becomes the high score when it is higher (the developer tools set one).
    void RecordHighScore(double score);
    // Every level the play's score earned; returns how many.
    int LevelUp();
    void CountPlay();

    // ---- Time away ----
    // Whole minutes since the stored end time, truncated toward zero; negative when the clock was
    // set back, 0 when the stored time cannot be read.
    int CalcOfflineMinutes() const;
    static double CalcSecond(TimePoint now, TimePoint prevTime);
    // Coins for `minutes` away.
    double CalcOfflineEarning(int minutes) const;
    // Pays the earnings of `minutes` away, times the video's rate for a `bonus`; returns what was paid.
    double CollectOffline(int minutes, bool bonus);
    // The time away starts now; collecting calls it so the same time is never paid twice.
    void SaveEndTime();
    // Stores an end time `minutes` before now, as if the game had been away that long.
    void SetAwayMinutes(int minutes);

    // ---- Prizes ----
    // The lucky box's coin prize for a drawn `multiplier`: the upgrade price at the average status
    // level times it, truncated and rounded to its leading digits.
    int64_t LuckyBoxCoins(float multiplier) const;
    // A lucky-box coin prize is on show: the gauge moves on and the coins are owed until paid.
    void OweLuckyBoxCoins(int beforePercent, int nextPercent, double coins);
    // A chest has opened: the room's visit as it is now is kept, with the chest's coin prize owed
    // until it is paid, or with its skin or action owned in the same step.
    void OweChestCoins(const SavePrefs::ChestRoomVisit& visit, double coins);
    void GrantChestItem(const SavePrefs::ChestRoomVisit& visit, bool skin, int no);
    // Pays coins owed since a prize showed.
    void PayPrize(Prize prize, double coins);
    // Coins handed out by the developer tools.
    void GrantDeveloperCoins(double coins);
    // A won skin or action becomes the player's.
    void GrantItem(bool skin, int no);

private:
    TimePoint Now() const;
    void PayCoins(Prize prize, double coins);
};
