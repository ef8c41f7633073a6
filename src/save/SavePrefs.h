#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/StatusParameter.h"
#include "data/actionList.h"
#include "data/skinList.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/PrefStore.h"
#include "save/StatusKind.h"

// The single keeper of the player's persistent state. The in-memory fields are the truth once
// loaded; every change is written to the preference store and committed at once.
class SavePrefs : public platform::Component {
public:
    enum class UnlockPattern : int { Level = 0, LuckyBox = 1, ChestRoom = 2 };

    static inline SavePrefs* instance = nullptr;
    static inline platform::Event<> OnGDPRStatusChange;
    // An analytics event to report (its key); the ad bridge sends it on.
    static inline platform::Event<const std::string&> OnReportAnalytic;
    // The coins changed (the new total); the top HUD shows it.
    static inline platform::Event<double> CoinChanged;
    // A status level changed and is saved; the next shot must fly with the new statuses.
    static inline platform::Event<> StatusChanged;
    // Every value of the save was written (the coin total); the top HUD refreshes level, high score
    // and coins.
    static inline platform::Event<double> ParamSaved;
    // An item became owned through ChangeSkinFlg / ChangeActionFlg (the collection screen flashes it
    // as new); raised with the item number before the flag is stored.
    static inline platform::Event<int> OnSkinGranted;
    static inline platform::Event<int> OnActionGranted;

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
    double ReadNumber(const char* key, double absent);
    // Copies a damaged stored text under a key of its own before the default replaces it, so the
    // player's progress can still be recovered by hand.
    // Returns the key it is kept under.
    std::string KeepDamaged(const std::string& key, const std::string& text);

    // Only used when the scene provides no preference store, so nothing of this run persists.
    mutable std::unique_ptr<platform::PrefStore> fallbackPrefs_;
    std::string coinText_;  // the coin count's saved text, kept for its memory
};
