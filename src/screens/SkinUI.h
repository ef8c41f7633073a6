#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AddressLoader.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Template.h"

class ActionGroup;
class PageStatus;
class SkinGroup;
class actionList;
class skinList;
namespace platform {
class AnimatorHandle;
class SceneNode;
class SceneObject;
class UiImage;
class UiPager;
class UiText;
class UiToggle;
class UiToggleGroup;
}  // namespace platform

// The collection screen: two paged lists (skins and actions) built once from the item sheets, where
// the player picks the model and beam effect of the next plays and sees how locked items are won.
// In its level-up state the same screen counts the new level and bonuses up and picks what the
// level unlocked. It also keeps the lists of not-yet-owned items the lucky box and the chest room
// draw from, the sound switch and the privacy button.
class SkinUI : public platform::Component {
public:
    enum class TabState : int { Skin = 0, Action = 1 };
    enum class PagePattern : int { Level = 0, LuckyBox = 1, ChestRoom = 2, RandomGet = 3, ComingSoon = 4 };
    enum class UISkinState : int { Disable = 0, Enable = 1, Hide = 2, levelUp = 3 };
    enum class TextUpdateParam : int { Level = 0, Strength = 1, Earnings = 2 };

    // The names a sheet's `unlockPattern` must match exactly (case counts).
    static const char* PagePatternName(PagePattern pattern);
    static bool IsPagePatternName(const std::string& name);

    void UISkinChange(UISkinState state);
    void SkinUIChange(bool isOn);
    void ActiveSkinTab(bool isOn);
    void ActiveActionTab(bool isOn);
    void ChangeSkin(int no);
    void ChangeAction(int no);
    void CheckSkinGroups();
    void SetNewBatch(TabState tab, int no);
    void DisableNewAllItem();
    void NewBadgeChange(bool set, TabState tab);
    void luckyBoxItemDelete(TabState tab, int no);
    // The chest room's removal of its best reward from the chest-room draw list.
    void chestRoomItemDelete(TabState tab, int no);
    int GetSetLevelNo() const { return setLevelNo; }
    void SoundButton(bool isOn);
    void SoundEnableChange(bool isOn);
    void OnOpenPrivacy();
    void LevelUpdateAnimation();
    void updateText(float end, TextUpdateParam param);

    // Brings an item up on screen: its toggle on (quietly), its page shown, and it chosen. Item
    // numbers outside the sheet are refused with a log line.
    void SelectSkin(int no);
    void SelectAction(int no);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- Scene references ----
    platform::AnimatorHandle* SkinUIAnimator = nullptr;
    platform::UiToggle* SkinUIButton = nullptr;
    platform::Template pagePrefab, pageComingSoonPrefab;  // each carries a PageStatus
    platform::Template toggle;                            // one page indicator
    platform::UiPager* skinSSS = nullptr;
    platform::UiPager* actionSSS = nullptr;
    platform::SceneObject* skinPagination = nullptr;  // the pagers' indicator containers
    platform::SceneObject* actionPagination = nullptr;
    platform::SceneObject* skinTabGroup = nullptr;
    platform::SceneObject* actionTabGroup = nullptr;
    platform::UiToggle* skinTab = nullptr;  // the two tab buttons
    platform::UiToggle* actionTab = nullptr;
    platform::SceneNode* skinSpawnPoint = nullptr;
    platform::SceneNode* actionSpawnPoint = nullptr;
    platform::Template skinGrpPrefab, actionGrpPrefab;  // carry a SkinGroup / ActionGroup
    std::shared_ptr<const ::skinList> skinList;
    std::shared_ptr<const ::actionList> actionList;
    platform::UiToggleGroup* skinToggleGroup = nullptr;
    platform::UiToggleGroup* actionToggleGroup = nullptr;
    platform::SceneObject* skinNewBadge = nullptr;
    platform::SceneObject* actionNewBadge = nullptr;
    platform::UiText* LevelNo = nullptr;
    platform::UiText* strengthPercent = nullptr;
    platform::UiText* earningsPercent = nullptr;
    platform::UiToggle* soundToggle = nullptr;
    platform::UiImage* soundEnableImage = nullptr;
    platform::UiImage* soundDisableImage = nullptr;
    platform::SceneObject* GDPRButton = nullptr;
    // Shown when an item's picture cannot be loaded.
    std::string placeholderPicture = "placeholder";
    float indicatorSpacing = 56.0f;  // canvas pixels between page indicators

    // ---- Built at start ----
    std::vector<PageStatus*> skinPageStatus, actionPageStatus;
    std::vector<SkinGroup*> skinGroup;
    std::vector<ActionGroup*> actionGroup;
    int skinPage = 0;
    int actionPage = 0;
    int setSkinNo = 0;
    int setActionNo = 0;

    // ---- Level-up panel ----
    int setLevelNo = 0;
    int setStrengthPercent = 0;
    int setEarningsPercent = 0;
    std::string percent = "%";

    // ---- Draw lists: items on lucky-box and chest-room pages not owned at start ----
    std::vector<int> LuckyBoxSkinList, LuckyBoxActionList;
    std::vector<int> ChestRoomSkinList, ChestRoomActionList;

    // Under-texts of the pages, by pattern; the scene sets them in the player's language.
    std::string LevelPageText = "Level up to unlock";
    std::string LuckyBoxPageText = "Find in lucky box";
    std::string ChestRoomPageText = "Find in chest room";

private:
    struct ListSide;
    void skinSpawnGroup();
    void actionSpawnGroup();
    void SpawnGroup(TabState tab);
    ListSide SideOf(TabState tab);
    void AddIndicator(const ListSide& side);
    PageStatus* AddPage(const ListSide& side, const platform::Template& prefab);
    void PlaceItem(const ListSide& side, PageStatus& page, size_t r);
    void RequestPicture(const ListSide& side, platform::SceneObject& itemObject, size_t index,
                        const std::string& pattern);
    void LineUpIndicators(const ListSide& side);
    void startSpawnSet();
    void RefreshPrivacyButton();
    void PlayButton();
    void ShowLevelTexts();
    void HandAwards();
    void ShowAward(int pattern, int no);
    void LevelUpBadges();
    bool ValidSkin(int no) const;
    bool ValidAction(int no) const;

    platform::Event<>::Token gdprToken_;
    platform::Event<int>::Token skinGrantToken_, actionGrantToken_;
    platform::Event<>::Token playerSpawnedToken_;
    std::vector<platform::AddressLoader::Request> pictureRequests_;
};
