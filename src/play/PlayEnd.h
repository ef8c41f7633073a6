#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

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
    // The play's score starts again from nothing for the next play.
    void ResetPlayScore();
    // The guided first play points at the upgrades only when the first one can be bought.
    bool AffordsFirstUpgrade() const;

    // ---- Pacing the rewards at a result ----
    // The key pacing: every play counts towards the next key (from the second play on) until
    // `spawnLimit(keys held)` plays have passed, and then a key is awarded and the count starts
    // again. Returns the keys held before the award, or nothing when no key is due.
    std::optional<int> PaceKey(const std::function<int(int)>& spawnLimit);
    // All three keys are held (a count above three is taken as three).
    bool AllKeysHeld();
    // The lucky box is due at this result, once every `every` results.
    bool LuckyBoxDue(int every) const;
    // This result counts towards the lucky box (from the second play on).
    void CountTowardsLuckyBox();
    // The lucky box has come up: the count starts again.
    void RestartLuckyBoxCount();
    // The result's pacing of the lucky box: true when it is due now (the count starts again),
    // else the result counts towards it.
    bool PaceLuckyBox(int every);

    // ---- Time away ----
    // Whole minutes since the stored end time, truncated toward zero; negative when the clock was
    // set back, 0 when the stored time cannot be read.
    int CalcOfflineMinutes() const;
    static double CalcSecond(TimePoint now, TimePoint prevTime);
    // Coins for `minutes` away; they stop growing after the economy's longest time away.
    double CalcOfflineEarning(int minutes) const;
    // Pays the earnings of `minutes` away, times the video's rate for a `bonus`; returns what was paid.
    double CollectOffline(int minutes, bool bonus);
    // The time away starts now; collecting calls it so the same time is never paid twice.
    void SaveEndTime();
    // Stores an end time `minutes` before now, as if the game had been away that long.
    void SetAwayMinutes(int minutes);

    // ---- Prizes ----
    // What a lucky box holds.
    struct LuckyBoxPrize {
        bool item = false;  // a skin or an action; else coins
        bool skin = false;
        int no = 0;
        double coins = 0.0;
        // The gauge after this prize: coins move it on by a quarter, an item starts it again.
        int beforePercent = 50;
        int nextPercent = 50;
    };
    // Draws the lucky box's prize with the gauge at `nextPercent`: a draw above it pays coins at one
    // of the `multipliers`, else an item from the lists (a skin unless the second draw is above
    // `skinPercent`, whichever list is not empty). With both lists empty it is always coins.
    LuckyBoxPrize DrawLuckyBox(int nextPercent, const std::array<float, 3>& multipliers, int skinPercent,
                               const std::vector<int>& skins, const std::vector<int>& actions);
    // The lucky box's gauge is kept.
    void SaveLuckyGauge(int beforePercent, int nextPercent);
    // The chest room's best reward: nothing (coins) when both lists are empty, else an action when
    // a draw is above `skinPercent` or there is no skin, else a skin.
    struct ChestBestReward {
        enum class Kind { Coin, Skin, Action };
        Kind kind = Kind::Coin;
        int no = 0;
    };
    ChestBestReward DrawChestBestReward(int skinPercent, const std::vector<int>& skins,
                                        const std::vector<int>& actions);
    // Which of the `left` prizes still in the room a chest holds.
    int DrawChest(int left);
    // The chest room's coins: the upgrade price at the average status level, truncated, is the
    // base; the best reward pays it rounded to its leading digits, each other chest its share.
    struct ChestRoomCoins {
        int64_t base = 0;
        int64_t best = 0;
        std::array<int64_t, 8> chests{};
    };
    ChestRoomCoins ChestCoins(const std::array<float, 8>& percents) const;
    // The held keys become the visit they bought, in one step: a crash inside the room reopens it.
    void EnterChestRoom(const SavePrefs::ChestRoomVisit& visit);
    // The video's keys are the visit's: kept at once, so a crash reopens the room with them.
    void KeepChestRoomVisit(const SavePrefs::ChestRoomVisit& visit);
    // The visit is over; the next start opens no room.
    void EndChestRoomVisit();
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
    // A draw in [lo, hiExclusive), or `fallback` in a game without a random source.
    int Draw(int lo, int hiExclusive, int fallback);
    void PayCoins(Prize prize, double coins);
};
