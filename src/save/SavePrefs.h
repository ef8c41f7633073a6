#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/StatusParameter.h"
#include "data/actionList.h"
#include "data/skinList.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameContext.h"
#include "platform/store/PrefStore.h"
#include "save/StatusKind.h"

namespace platform {
struct Culture;
}

// The single keeper of the player's persistent state. The in-memory fields are the truth once
// loaded; every change is written to the preference store and committed at once.
class SavePrefs : public platform::Component {
public:
    enum class UnlockPattern : int { Level = 0, LuckyBox = 1, ChestRoom = 2 };

    static inline platform::InstanceSlot<SavePrefs> instance;
    static inline platform::GameEvent<> OnGDPRStatusChange;
    // An analytics event to report (its key); the ad bridge sends it on.
    static inline platform::GameEvent<const std::string&> OnReportAnalytic;
    // The coins changed (the new total); the top HUD shows it.
    static inline platform::GameEvent<double> CoinChanged;
    // A status level changed and is saved; the next shot must fly with the new statuses.
    static inline platform::GameEvent<> StatusChanged;
    // Every value of the save was written (the coin total); the top HUD refreshes level, high score
    // and coins.
    static inline platform::GameEvent<double> ParamSaved;
    // An item became owned through ChangeSkinFlg / ChangeActionFlg (the collection screen flashes it
    // as new); raised with the item number before the flag is stored.
    static inline platform::GameEvent<int> OnSkinGranted;
    static inline platform::GameEvent<int> OnActionGranted;

    void Awake() override;
    void OnDestroy() override;

    // Loading and flags
    void Load();
    void CheckLevelUpUnlock();
    void SkinFlgSave();
    void ActionFlgSave();
    void ChangeSkinFlg(int num, bool set);
    void ChangeActionFlg(int num, bool set);
    bool GetSkinFlg(int num) const;
    bool GetActionFlg(int num) const;
    void GetAllItem(bool flg);

    // Plain reads
    int GetLevel() const { return level; }
    double GetCurrentCoin() const { return coin; }
    double GetHighScore() const { return highScore; }
    int GetActionNo() const { return setAction; }
    std::string GetEndTime() const { return endTime; }
    int GetPlayCount() const { return playCount; }
    int GetIsShowGDPR() const { return isShowGDPR; }
    int GetGDPRStatus() const { return GDPRStatus; }
    bool GetHapticEnable() const { return hapticEnable; }
    bool GetSoundEnable() const { return soundEnable; }
    int GetLuckyBoxCount() const { return luckyBoxCount; }
    int GetKeySpawnCount() const { return keySpawnCount; }
    int GetLuckyBeforePercent() const { return luckyBeforePercent; }
    int GetLuckyCurrentPercent() const { return luckyCurrentPercent; }

    // Reads with a correction (in memory only)
    int getStatusLevel(StatusKind status) const;
    int GetSetSkinNo();
    int GetKeyCount();

    // Changes; each writes its keys and commits
    void ChangeCoin(double add);
    // A moment the player would not want a power cut to take back (a play collected, a prize
    // paid, an upgrade bought, leaving the game): what is committed so far is sent to the disk,
    // on the store's own thread. The operations of those moments below call it themselves.
    void KeepNow();
    void CoinSave();
    void LevelUp();
    void LevelDown();
    void LevelSave();
    void StatusLevelUp(StatusKind status);
    void StatusLevelDown(StatusKind status);
    void StatusSave();
    void HighScoreSave(double score);
    void HighScoreReset();
    void addPlayCount();  // keeps the play (KeepNow)
    void resetCount();
    void SetSkinSave(int no);
    void SetActionSave(int no);
    void SetSoundEnableSave(bool set);
    void SetHapticEnableSave(bool set);
    // Desktop only: the master volume of the pause menu, 0..100 per cent.
    void SetMasterVolumeSave(int percent);
    void SaveLuckyPercent(int before, int current);
    void SetLuckyBoxCount(int num);
    void SetKeyCount(int num);
    void SetKeySpawnCount(int num);
    void SetIsShowGDPR(int value);
    void SetGDPRStatus(int value);
    void EndTimeSave(const std::string& time);
    void ResetStatus();
    void setParamSave();
    // Deletes every key; nothing in memory changes and nothing is committed.
    void deleteData();

    // Prizes owed. A prize is kept here from the moment the player sees it until it is in their
    // hands, each step in one commit, so a crash or a quit in between loses nothing: the next start
    // pays the coins (at load) and reopens the chest room.
    // A chest-room visit under way, as the room left it after its last change.
    struct ChestRoomVisit {
        static constexpr int kAllPrizes = 0x1FF;
        int keys = 3;             // keys left in the room
        int prizes = kAllPrizes;  // bit i: prize i (0 the best reward, 1..8 the coin sums) still inside
        int opened = 0;           // bit n: chest n has been opened
        int bestType = 0;         // the best reward: 0 a skin, 1 an action, 2 coins
        int bestId = 0;           // its item number
        bool operator==(const ChestRoomVisit&) const = default;
    };
    // The lucky box's gauge after a coin prize, with the prize owed until Continue pays it.
    void SaveLuckyCoinPrize(int before, int current, double coins);
    // Pays owed coins into the player's coins (the HUD counts up as for any coin change).
    void PayOwedCoins(double coins);
    // Entering the room: the held keys are spent and the visit they bought is kept instead.
    void EnterChestRoom(const ChestRoomVisit& visit);
    // A chest has opened: the visit as it is now, with the chest's coin prize owed until it is paid.
    void SaveChestRoomVisit(const ChestRoomVisit& visit, double oweCoins = 0.0);
    // The best reward has come out of its chest: the item is owned in the same commit as the visit
    // that no longer holds it.
    void GrantChestRoomItem(const ChestRoomVisit& visit, bool skin, int no);
    // Leaving the room: nothing of the visit is owed any more.
    void EndChestRoomVisit();
    double GetOwedCoin() const { return owedCoin; }
    const std::optional<ChestRoomVisit>& GetChestRoomVisit() const { return chestRoomVisit; }

    // Saved state
    int32_t level = 1;
    double coin = 100;
    double highScore = 0;
    int32_t strengthLevel = 1;
    int32_t speedLevel = 1;
    int32_t staminaLevel = 1;
    int32_t offlineLevel = 1;
    int32_t setSkin = 0;
    int32_t setAction = 0;
    std::string endTime;
    int32_t playCount = 0;
    bool hapticEnable = true;
    bool soundEnable = true;
    std::vector<bool> skinFlg;
    std::vector<bool> actionFlg;
    int32_t luckyCurrentPercent = 0;
    int32_t luckyBeforePercent = 0;
    int32_t luckyBoxCount = 0;
    int32_t keyCount = 0;
    int32_t keySpawnCount = 0;
    int32_t isShowGDPR = 0;
    int32_t GDPRStatus = 0;
    int32_t masterVolume = 100;
    double owedCoin = 0;
    std::optional<ChestRoomVisit> chestRoomVisit;

    // Set in the scene: the starting values of a reset
    std::shared_ptr<const ::StatusParameter> StatusParameter;

    // Developer switch set in the scene: take the Debug values instead of the store
    bool Debug = false;
    int32_t DebugLevel = 1;
    double DebugCoin = 100;
    double DebugHighScore = 0;
    int32_t DebugStrengthLevel = 1;
    int32_t DebugSpeedLevel = 1;
    int32_t DebugStaminaLevel = 1;
    int32_t DebugOfflineLevel = 1;
    int32_t DebugSetSkin = 0;
    int32_t DebugSetAction = 0;

    // Loaded at creation; never null after Awake (an asset that failed to load reads as no rows)
    std::shared_ptr<const ::skinList> skinList;
    std::shared_ptr<const ::actionList> actionList;

    static constexpr const char* kEndTimeDefault = "2500/01/01 00:00:00";

private:
    platform::PrefStore& prefs() const;
    int32_t* StatusField(StatusKind status);
    void Commit();
    void ReportAnalytic(const std::string& key);
    // A stored number as the load takes it: `absent` for a missing key, the stored value when the
    // save's rules allow it. A value they refuse (out of range, of the wrong kind) is kept aside
    // with an error line naming `reading`, what is used instead (for the int form, the caller's).
    using Stored = std::map<std::string, platform::PrefStore::Value>;
    std::optional<int32_t> ReadInt(const Stored& stored, const char* key, int32_t absent,
                                   const std::string& reading);
    double ReadNumber(const Stored& stored, const char* key, double absent);
    // True when the save's rules refuse `stored` under `key`: the value is then kept aside and a
    // line says so and that `reading` is used instead.
    bool Refused(const platform::PrefStore::Value& stored, const char* key, const std::string& reading);
    platform::Culture culture() const;
    // Copies a damaged stored text under a key of its own before the default replaces it, so the
    // player's progress can still be recovered by hand.
    // Returns the key it is kept under.
    std::string KeepDamaged(const std::string& key, const std::string& text);
    // Reads what the last run still owed and pays its coins; a visit under way is left for the
    // chest room to reopen.
    void LoadOwedPrizes();
    std::optional<ChestRoomVisit> ReadChestRoomVisit();
    void WriteOwedCoin();
    void WriteChestRoomVisit(const ChestRoomVisit& visit);

    // Only used when the scene provides no preference store, so nothing of this run persists.
    mutable std::unique_ptr<platform::PrefStore> fallbackPrefs_;
    std::string coinText_;  // the coin count's saved text, kept for its memory
};
