#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridges/AdManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameContext.h"
#include "platform/core/Types.h"
#include "platform/motion/Tween.h"
#include "save/SavePrefs.h"

class BestItemGetWindow;
class ChestRoomItem;
class ChestRoomModel;
class GoChestRoomWindow;
class SkinUI;
class skinList;
class actionList;
namespace platform {
class AnimatorHandle;
class SceneNode;
class SceneObject;
class UiImage;
class UiText;
class UiToggle;
}  // namespace platform

// The chest room: results earn keys, which fly to three slots of the top HUD; the third opens the
// room. Nine chests hide one best reward (a missing skin or action, or a large coin sum when none
// is missing) and eight coin sums; each key opens a chest of the player's choice, and what comes out
// is drawn from what is left. With chests left and no key, a video gives three more keys.
class ChestRoomWindow : public platform::Component {
public:
    enum class ItemType : int { Skin = 0, Action = 1, Coin = 2 };
    enum class CoinLevel : int { Small = 0, Medium = 1, Large = 2 };
    enum class BoxItemList : int {
        BestReward = 0,
        Coin1 = 1,
        Coin2 = 2,
        Coin3 = 3,
        Coin4 = 4,
        Coin5 = 5,
        Coin6 = 6,
        Coin7 = 7,
        Coin8 = 8
    };
    enum class WindowState : int { Disable = 0, In = 1, Hold = 2, HoldDisable = 3, Out = 4 };
    enum class UnderBtState : int {
        Disable = 0,
        DisableToKeys = 1,
        Keys = 2,
        KeysToMovie = 3,
        Movie = 4,
        MovieHold = 5,
        MovieToKeys = 6,
        KeysToEnd = 7,
        End = 8,
        EndHold = 9,
        MovieDisable = 10
    };

    static inline platform::GameEvent<> OnChestRoomClose;

    // Keys
    int GetKeySpawnLimit(int num) const;
    void ActiveKeyGetAnimation(int num);
    void spawnkey() { ActiveKeyGetAnimation(0); }
    void SetKeyImage();
    void ResetKey();
    platform::Vec3 GetTopKeyPosition(int num) const;
    void ChangeActiveTopKeyRoot(bool set);

    // The room
    void WindowChange(WindowState state);
    void OpenChestRoom();
    void InitializationBoxItemList();
    void SetCoin();
    static int64_t CoinRound(int64_t coinCount);
    void SetRewardItem();
    // What the last run left owed, once the title is clear: the visit it was in the middle of, or
    // the room its three keys open.
    void ResumeOwedRoom();
    const std::string& GetBestRewardItem() const { return BestRewardImage; }
    void OpenButton(int no);
    void KeyUse();
    void SetKey();
    void BoxButtonReset();
    void UnderBtChange(UnderBtState state);
    void MovieButton();
    void AddKey();
    void NoThanksButton();
    void NextButton();
    void RemoveBestRewardItem();
    int GetNo() const { return BestRewardItemId; }
    int GetBestRewardItemId() const { return BestRewardItemId; }
    int GetPatternNo() const { return patternNo; }
    void SetPatternNo(int num) { patternNo = num; }
    WindowState windowState() const { return windowState_; }
    UnderBtState underBtState() const { return underBtState_; }

    void Awake() override;
    void OnDestroy() override;

    // Loaded when created
    std::shared_ptr<const ::skinList> skinList;
    std::shared_ptr<const ::actionList> actionList;

    // Set in the scene
    platform::AnimatorHandle* WindowAnimator = nullptr;
    ::ChestRoomModel* ChestRoomModel = nullptr;
    platform::AnimatorHandle* UnderBtAnimator = nullptr;
    std::array<float, 8> CoinPercent = {5.0f, 7.5f, 10.0f, 12.5f, 15.0f, 20.0f, 25.0f, 37.5f};
    int skinPercent = 70;
    ::SkinUI* SkinUI = nullptr;  // the lists of items still to be won
    platform::UiImage* skinImage = nullptr;
    platform::UiImage* actionImage = nullptr;
    platform::SceneObject* coinImage = nullptr;
    platform::UiText* coinNum = nullptr;
    std::array<::ChestRoomItem*, 9> ChestRoomItem{};
    std::array<platform::UiToggle*, 3> keyImage{};
    std::array<int, 3> KeySpawnLimit = {2, 3, 4};
    std::array<platform::SceneNode*, 3> topUIKey{};
    std::array<platform::UiToggle*, 3> topUIKeyToggle{};
    platform::SceneObject* keyGetAnimation = nullptr;
    platform::SceneNode* keyMove = nullptr;
    platform::SceneObject* TopKeyRoot = nullptr;
    ::GoChestRoomWindow* GoChestRoomWindow = nullptr;
    ::BestItemGetWindow* BestItemGetWindow = nullptr;
    // The result screen's side of the hand-offs, wired by the scene: a key that is not the third
    // has landed (the lucky box may be due), the third key has landed (this result counts for the
    // lucky box unchecked), the room has closed (the result screen comes in).
    std::function<void()> onKeyLanded;
    std::function<void()> onThirdKey;
    std::function<void()> onClosed;

    // This visit
    ItemType BestRewardItemType = ItemType::Skin;
    int BestRewardItemId = 0;
    int64_t BestRewardCoinNum = 0;
    std::array<int64_t, 8> BoxCoin{};
    std::vector<BoxItemList> boxItems;
    int64_t baseCoinNum = 0;
    std::string BestRewardImage;  // the picture's address once it has arrived
    int keyCount = 0;
    // A best reward waiting for the collection screen: 0 none, 1 skin, 2 action
    int patternNo = 0;

private:
    void StartUp();
    void ShowBestReward();
    void RestoreVisit(const SavePrefs::ChestRoomVisit& visit);
    SavePrefs::ChestRoomVisit Visit() const;
    void AdManager_RewardVideoComplete(AdManager::RewardType type, bool isSuccess);
    void AdManager_OnFinishLoadRewardVideo();
    void ListenForVideo();
    void After(float seconds, std::function<void()> call);

    WindowState windowState_ = WindowState::Disable;
    UnderBtState underBtState_ = UnderBtState::Disable;
    platform::Event<AdManager::RewardType, bool>::Token videoDone_;
    platform::Event<>::Token videoLoaded_;
    // The best reward's notice, due 1.2 s after its chest; dropped if the room closes first.
    platform::Tween bestNotice_;
    // Chests opened this visit, bit n for chest n.
    int openedChests_ = 0;
    // A visit the last run left unfinished, to be shown again by the next In.
    std::optional<SavePrefs::ChestRoomVisit> resume_;
    // This visit was reopened at start rather than reached from a result: leaving it goes back to
    // the title, with no result to bring in.
    bool fromStart_ = false;
};
