/*
 * Builds and drives the collection screen for skins and actions. Start() turns the two sheets into
 * pages, items and indicators through one shared builder, then marks the saved choices and shows
 * the level, the percentages and the sound setting. From then on an item number is the index into
 * both the sheet rows and the group lists, so the lists must exist before a choice is made.
 * Choices end in ChangeSkin() or ChangeAction(), which change the player and save. UISkinChange()
 * opens and closes the screen and, on opening, brings up awards or the tab with the level's new
 * items.
 */
#include "screens/SkinUI.h"

#include <algorithm>

#include "data/actionList.h"
#include "data/skinList.h"
#include "economy/StatusManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/motion/TweenService.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiPager.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiToggle.h"
#include "play/StateManager.h"
#include "presentation/AudioManager.h"
#include "presentation/CameraManager.h"
#include "presentation/PlayerAnimationManager.h"
#include "save/SavePrefs.h"
#include "screens/ActionGroup.h"
#include "screens/ChestRoomWindow.h"
#include "screens/GDPRUI.h"
#include "screens/LuckyBoxWindow.h"
#include "screens/PageStatus.h"
#include "screens/SkinGroup.h"
#include "screens/ToggleExt.h"
#include "screens/TopUI.h"
#include "screens/UIManager.h"

namespace {

using State = StateManager::gameState;

void SetGameState(State state) {
    if (StateManager::instance) StateManager::instance->ChangeState(state);
}

bool InState(State state) {
    return StateManager::instance && StateManager::instance->GetCurrentState() == state;
}

void Camera(CameraManager::CameraPattern pattern) {
    if (CameraManager::instance) CameraManager::instance->CameraChange(pattern);
}

void TopMove(TopUI::MoveState state) {
    if (UIManager::instance && UIManager::instance->TopUI) UIManager::instance->TopUI->TopUIMoveChange(state);
}

void SetActive(platform::SceneObject* o, bool active) {
    if (o) o->SetActive(active);
}

// The first row of a sheet unlocked at this level, or -1.
template <typename Rows>
int FirstAtLevel(const Rows& rows, int level) {
    // The result is a row index, which callers use directly as an item number.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].unlockPattern == "Level" && rows[i].unlockLevel == level) return static_cast<int>(i);
    }
    return -1;
}

template <typename Rows>
int LargestPage(const Rows& rows) {
    // Starting from 0 means an empty sheet asks for no pages of its own.
    int largest = 0;
    for (const auto& r : rows) largest = std::max(largest, r.page);
    return largest;
}

}  // namespace

// These texts are compared letter for letter with unlockPattern in the sheets, so a name changed
// here has to change there too.
const char* SkinUI::PagePatternName(PagePattern pattern) {
    switch (pattern) {
        case PagePattern::Level:
            return "Level";
        case PagePattern::LuckyBox:
            return "LuckyBox";
        case PagePattern::ChestRoom:
            return "ChestRoom";
        case PagePattern::RandomGet:
            return "RandomGet";
        case PagePattern::ComingSoon:
            return "ComingSoon";
    }
    return "";
}

// Walks the enumeration from 0 up to ComingSoon; a pattern numbered beyond that would count as
// unknown.
bool SkinUI::IsPagePatternName(const std::string& name) {
    for (int p = 0; p <= static_cast<int>(PagePattern::ComingSoon); ++p) {
        if (name == PagePatternName(static_cast<PagePattern>(p))) return true;
    }
    return false;
}

// ---- Lifecycle ----

void SkinUI::Awake() {
    // The save store and the player model raise these whether or not the screen is open.
    skinGrantToken_ = SavePrefs::OnSkinGranted.Subscribe([this](int no) { SetNewBatch(TabState::Skin, no); });
    actionGrantToken_ =
        SavePrefs::OnActionGranted.Subscribe([this](int no) { SetNewBatch(TabState::Action, no); });
    // A fresh model takes the saved action again: its animation set and its beam effect.
    playerSpawnedToken_ = PlayerAnimationManager::OnPlayerSpawned.Subscribe([this] {
        // ChangeAction() also saves the number, which here is the one just read.
        if (SavePrefs::instance) ChangeAction(SavePrefs::instance->GetActionNo());
    });
}

// The picture callbacks reach placeholderPicture through this, so loads still running are
// cancelled before the object goes.
void SkinUI::OnDestroy() {
    for (auto& r : pictureRequests_) r.Cancel();
    skinGrantToken_.Reset();
    actionGrantToken_.Reset();
    playerSpawnedToken_.Reset();
}

// The refresh catches a status change that came while the component was disabled and not
// subscribed.
void SkinUI::OnEnable() {
    RefreshPrivacyButton();
    gdprToken_ = SavePrefs::OnGDPRStatusChange.Subscribe([this] { RefreshPrivacyButton(); });
}

void SkinUI::OnDisable() {
    gdprToken_.Reset();
}

// Without a save store the button is hidden.
void SkinUI::RefreshPrivacyButton() {
    SetActive(GDPRButton, SavePrefs::instance && SavePrefs::instance->GetGDPRStatus() == 1);
}

void SkinUI::Start() {
    // The scene wires the button after the component was first enabled.
    RefreshPrivacyButton();
    // Both lists are built before startSpawnSet(), which looks the saved numbers up in them and
    // would refuse any number while they are empty.
    skinSpawnGroup();
    actionSpawnGroup();
    startSpawnSet();
    SavePrefs* save = SavePrefs::instance;
    setLevelNo = save ? save->GetLevel() : 1;
    if (StatusManager* status = StatusManager::instance) {
        // The fraction becomes a whole percentage by truncation: 0.256 gives 25.6 and is stored as
        // 25.
        setStrengthPercent =
            static_cast<int>(status->GetLevelStatusPersent(StatusManager::LevelStatus::strength) * 100.0f);
        setEarningsPercent =
            static_cast<int>(status->GetLevelStatusPersent(StatusManager::LevelStatus::earnings) * 100.0f);
    }
    ShowLevelTexts();
    // Brings images, audio and toggle in line with the stored setting; without a store the sound
    // counts as on.
    SoundEnableChange(save ? save->GetSoundEnable() : true);
    DisableNewAllItem();
}

// Writes the stored numbers as they are; updateText() later counts up from the same ones.
void SkinUI::ShowLevelTexts() {
    if (LevelNo) LevelNo->text = std::to_string(setLevelNo);
    if (strengthPercent) strengthPercent->text = std::to_string(setStrengthPercent) + percent;
    if (earningsPercent) earningsPercent->text = std::to_string(setEarningsPercent) + percent;
}

// ---- Building the lists ----

void SkinUI::skinSpawnGroup() {
    SpawnGroup(TabState::Skin);
}
void SkinUI::actionSpawnGroup() {
    SpawnGroup(TabState::Action);
}

// The two lists differ only in their sheet, their parts of the screen and their group type; the
// rows are read through this small view so one builder serves both.
struct SkinUI::ListSide {
    // A copy of the columns the two sheets share, so the builder does not depend on either row
    // type.
    struct Row {
        int no, page, unlockLevel;
        std::string unlockPattern, imageName;
    };
    std::vector<Row> rows;
    const char* sheet;
    // Points into SkinUI, so raising it in SpawnGroup() changes skinPage or actionPage itself. The
    // page and pool lists below are reached the same way.
    int* pageCount;
    platform::UiPager* pager;
    platform::SceneObject* pagination;
    platform::SceneNode* spawnPoint;
    const platform::Template* item;
    platform::UiToggleGroup* toggleGroup;
    std::vector<PageStatus*>* pages;
    std::vector<int>* luckyList;
    std::vector<int>* chestList;
    PageStatus::TabGroup tab;
    // Tells SkinGroup from ActionGroup where the shared code has to name the type.
    bool skins;
};

// The brace lists fill the members by position, so both must follow the order in ListSide. Rows
// are added afterwards if the sheet is there; without it the pages are still built, but empty. A
// tab other than Skin is treated as Action.
SkinUI::ListSide SkinUI::SideOf(TabState tab) {
    ListSide side{};
    if (tab == TabState::Skin) {
        side = {{},
                "skinList",
                &skinPage,
                skinSSS,
                skinPagination,
                skinSpawnPoint,
                &skinGrpPrefab,
                skinToggleGroup,
                &skinPageStatus,
                &LuckyBoxSkinList,
                &ChestRoomSkinList,
                PageStatus::TabGroup::Skin,
                true};
        if (skinList) {
            for (const auto& r : skinList->rows())
                side.rows.push_back({r.no, r.page, r.unlockLevel, r.unlockPattern, r.imageName});
        }
    } else {
        side = {{},
                "actionList",
                &actionPage,
                actionSSS,
                actionPagination,
                actionSpawnPoint,
                &actionGrpPrefab,
                actionToggleGroup,
                &actionPageStatus,
                &LuckyBoxActionList,
                &ChestRoomActionList,
                PageStatus::TabGroup::Action,
                false};
        if (actionList) {
            for (const auto& r : actionList->rows())
                side.rows.push_back({r.no, r.page, r.unlockLevel, r.unlockPattern, r.imageName});
        }
    }
    return side;
}

// Builds the numbered pages and then a closing page. With a page count of 3 and a row that names
// page 4, the count rises to 4, and the closing page makes five.
void SkinUI::SpawnGroup(TabState tab) {
    ListSide side = SideOf(tab);

    // Rows are sheet-ordered by page; one that names a page outside 1..N is never placed.
    *side.pageCount = std::max(*side.pageCount, LargestPage(side.rows));
    // The count was just raised to the largest page named, so a page number can only be wrong by
    // being below 1.
    for (size_t r = 0; r < side.rows.size(); ++r) {
        if (side.rows[r].page < 1) {
            platform::Log::Error(std::string("SkinUI: ") + side.sheet + " row " + std::to_string(r) +
                                 " names page " + std::to_string(side.rows[r].page) +
                                 ", which does not exist; the item is not shown");
        }
    }

    // Items are appended page by page and, within a page, row by row. Group index and row index
    // therefore agree only while the sheet is ordered by page: pages 1, 1, 2 place rows 0, 1, 2,
    // but pages 1, 2, 1 would place rows 0, 2, 1 and numbers would reach the wrong group.
    for (int p = 1; p <= *side.pageCount; ++p) {
        AddIndicator(side);
        PageStatus* page = AddPage(side, pagePrefab);
        if (!page) continue;
        page->pageNo = p;
        page->pageTab = side.skins ? PageStatus::PageTab::Skin : PageStatus::PageTab::Action;
        page->ChangePageBG(side.tab);
        for (size_t r = 0; r < side.rows.size(); ++r) {
            if (side.rows[r].page == p) PlaceItem(side, *page, r);
        }
        // Has to follow the loop above, because PlaceItem() takes the page's pattern from its
        // first row. Other patterns leave the under-text untouched.
        if (page->pagePattern == "Level")
            page->setUnderText(LevelPageText);
        else if (page->pagePattern == "LuckyBox")
            page->setUnderText(LuckyBoxPageText);
        else if (page->pagePattern == "ChestRoom")
            page->setUnderText(ChestRoomPageText);
    }

    // The closing page stands for no sheet row: it is not part of the page count and gets no page
    // number here.
    AddIndicator(side);
    if (PageStatus* last = AddPage(side, pageComingSoonPrefab)) {
        last->pagePattern = "ComingSoon";
        last->pageTab = side.skins ? PageStatus::PageTab::Skin : PageStatus::PageTab::Action;
        last->ChangePageBG(side.tab);
    }
    // Comes last, because centring the row needs the final number of indicators.
    LineUpIndicators(side);
}

void SkinUI::AddIndicator(const ListSide& side) {
    if (!toggle || !side.pagination) return;
    platform::SceneObject& t = toggle(*side.pagination);
    // Just a starting position; LineUpIndicators() sets the final local one.
    t.node().SetPosition(gameObject().node().position());
    t.node().localEulerAngles = platform::Vec3(0.0f);
    if (auto* ind = t.GetComponentInChildren<platform::UiToggle>(true); ind && side.pager)
        side.pager->AddIndicator(*ind);
}

// Null means that no page was made or that it carries no PageStatus. In the second case the pager
// has the page all the same, which keeps pages and indicators in step.
PageStatus* SkinUI::AddPage(const ListSide& side, const platform::Template& prefab) {
    if (!prefab || !side.spawnPoint) return nullptr;
    platform::SceneObject& page = prefab(side.spawnPoint->gameObject());
    page.node().localPosition = platform::Vec3(0.0f);
    page.node().localEulerAngles = platform::Vec3(0.0f);
    PageStatus* status = page.GetComponentInChildren<PageStatus>(true);
    if (side.pager) side.pager->AddPage(page);
    if (status) side.pages->push_back(status);
    return status;
}

// Row `r` of the sheet on `page`: the first row of a page names its pattern; the item joins the
// lucky box or chest room pool while not owned, and its picture is asked for.
void SkinUI::PlaceItem(const ListSide& side, PageStatus& page, size_t r) {
    const ListSide::Row& row = side.rows[r];
    if (page.pagePattern.empty()) {
        page.pagePattern = row.unlockPattern;
        // An unknown name is logged but kept; the page then matches none of the under-text or pool
        // cases.
        if (!IsPagePatternName(row.unlockPattern)) {
            platform::Log::Error(std::string("SkinUI: ") + side.sheet + " row " + std::to_string(r) +
                                 ": unknown unlockPattern \"" + row.unlockPattern + "\" (page " +
                                 std::to_string(page.pageNo) + " keeps its own under-text)");
        }
    }
    // Checked after the pattern is taken, so a page gets its under-text even when no items can be
    // made.
    if (!*side.item || !page.spawnPoint) return;
    platform::SceneObject& itemObject = (*side.item)(page.spawnPoint->gameObject());
    itemObject.node().localPosition = platform::Vec3(0.0f);
    itemObject.node().localEulerAngles = platform::Vec3(0.0f);
    page.pageObject.push_back(&itemObject);
    SavePrefs* save = SavePrefs::instance;
    // Without a save store nothing counts as owned. The pool is chosen by the page's pattern, not
    // the row's: a "LuckyBox" row on a page whose first row says "Level" joins neither pool.
    const bool owned = save && (side.skins ? save->GetSkinFlg(row.no) : save->GetActionFlg(row.no));
    if (page.pagePattern == "LuckyBox" && !owned) side.luckyList->push_back(row.no);
    if (page.pagePattern == "ChestRoom" && !owned) side.chestList->push_back(row.no);

    // The typed lists are what item numbers index later; the wiring below needs no more than the
    // shared ItemGroup.
    if (side.skins) {
        if (auto* g = itemObject.GetComponent<SkinGroup>()) skinGroup.push_back(g);
    } else if (auto* g = itemObject.GetComponent<ActionGroup>()) {
        actionGroup.push_back(g);
    }
    if (auto* g = itemObject.GetComponent<ItemGroup>()) {
        g->setToggleGrp(side.toggleGroup);
        g->setSkinUI(this);
    }
    RequestPicture(side, itemObject, r, page.pagePattern);
}

// The item gets its number, unlock level and pattern together with its picture, so until the
// loader answers it has none of them from the sheet.
void SkinUI::RequestPicture(const ListSide& side, platform::SceneObject& itemObject, size_t index,
                            const std::string& pattern) {
    platform::AddressLoader* loader = services().addressLoader;
    if (!loader) return;
    // Copied, because side is a local of SpawnGroup() and may be gone when the loader answers.
    const ListSide::Row row = side.rows[index];
    const bool skins = side.skins;
    auto arrive = [&itemObject, row, pattern, skins](const std::string& picture) {
        if (skins) {
            if (auto* g = itemObject.GetComponent<SkinGroup>())
                g->setSkinGroup(picture, row.unlockLevel, row.no, pattern);
        } else if (auto* g = itemObject.GetComponent<ActionGroup>()) {
            g->setActionGroup(picture, row.unlockLevel, row.no, pattern);
        }
    };
    const std::string sheet = side.sheet;
    // arrive holds the item by reference, so the callback tests this first: the item can be
    // destroyed before its picture comes.
    const std::weak_ptr<const void> alive = itemObject.lifetime();
    // The loader's own failure log is turned off, as the callback below writes one that names the
    // sheet and the row. The request is kept so that OnDestroy() can cancel it.
    pictureRequests_.push_back(loader->LoadAsync(
        row.imageName,
        [this, arrive, alive, sheet, index](const platform::LoadedAsset& asset) {
            if (alive.expired()) return;
            // An asset that loads but is not an "icon" is handled like a failed load.
            if (asset.ok && asset.kind == "icon") {
                arrive(asset.address);
                return;
            }
            // Without its picture the item would stay locked for good; it gets a stand-in.
            platform::Log::Error(
                "SkinUI: " + sheet + " row " + std::to_string(index) + ": no picture at \"" + asset.address +
                "\"" + (asset.error.empty() ? "" : " (" + asset.error + ")") + "; showing a placeholder");
            arrive(placeholderPicture);
        },
        /*logFailure=*/false));
}

// The indicators sit in a centred row, one per page.
void SkinUI::LineUpIndicators(const ListSide& side) {
    if (!side.pagination) return;
    const auto& row = side.pagination->children();
    // Five indicators at a spacing of 30 start at -0.5 * 30 * 4 = -60 and end at 60. The empty row
    // is handled apart because size() - 1 on an unsigned zero wraps round to a huge number.
    const float first = -0.5f * indicatorSpacing * static_cast<float>(row.empty() ? 0 : row.size() - 1);
    for (size_t i = 0; i < row.size(); ++i) {
        row[i]->node().localPosition =
            platform::Vec3{first + indicatorSpacing * static_cast<float>(i), 0.0f, 0.0f};
    }
}

// Marks and spawns the saved choices directly, without the save calls of ChangeSkin() and
// ChangeAction(). The two are checked separately, so a bad skin number does not keep the action
// from being restored.
void SkinUI::startSpawnSet() {
    SavePrefs* save = SavePrefs::instance;
    if (!save) return;
    setSkinNo = save->GetSetSkinNo();
    setActionNo = save->setAction;
    if (ValidSkin(setSkinNo)) {
        skinGroup[static_cast<size_t>(setSkinNo)]->ChangeToggle(true);
        if (PlayerAnimationManager::instance) {
            PlayerAnimationManager::instance->spawnPlayer(
                skinList->rows()[static_cast<size_t>(setSkinNo)].prefabName);
        }
    }
    if (ValidAction(setActionNo)) {
        actionGroup[static_cast<size_t>(setActionNo)]->ChangeToggle(true);
        if (PlayerAnimationManager::instance) {
            PlayerAnimationManager::instance->spawnBeamFx(
                actionList->rows()[static_cast<size_t>(setActionNo)].fxPrefab);
        }
    }
}

// Tests the number against the sheet and the groups, because callers index both with it straight
// afterwards.
bool SkinUI::ValidSkin(int no) const {
    const bool ok = skinList && no >= 0 && static_cast<size_t>(no) < skinList->rows().size() &&
                    static_cast<size_t>(no) < skinGroup.size();
    if (!ok) platform::Log::Warning("SkinUI: no skin " + std::to_string(no) + " on the collection screen");
    return ok;
}

// Both bounds are needed here too: the group list stays shorter than the sheet when items could
// not be made or lack an ActionGroup.
bool SkinUI::ValidAction(int no) const {
    const bool ok = actionList && no >= 0 && static_cast<size_t>(no) < actionList->rows().size() &&
                    static_cast<size_t>(no) < actionGroup.size();
    if (!ok) platform::Log::Warning("SkinUI: no action " + std::to_string(no) + " on the collection screen");
    return ok;
}

// ---- Choosing ----

void SkinUI::ChangeSkin(int no) {
    // A refused number leaves both the player and the save untouched.
    if (!ValidSkin(no)) return;
    if (PlayerAnimationManager::instance) {
        PlayerAnimationManager::instance->spawnPlayer(skinList->rows()[static_cast<size_t>(no)].prefabName);
    }
    if (SavePrefs::instance) SavePrefs::instance->SetSkinSave(no);
}

// Serves a choice on the screen as well as each newly spawned player model, which needs its
// animator and beam set again.
void SkinUI::ChangeAction(int no) {
    if (!ValidAction(no)) return;
    if (PlayerAnimationManager* player = PlayerAnimationManager::instance) {
        player->setAnimator(no);
        player->spawnBeamFx(actionList->rows()[static_cast<size_t>(no)].fxPrefab);
        // The attack is shown off only while the collection screen is open; a model spawned in
        // another state gets its animator and beam without it.
        if (InState(State::Skin)) player->MotionChange(PlayerAnimationManager::Animations::AttackSeries);
    }
    if (SavePrefs::instance) SavePrefs::instance->SetActionSave(no);
}

// Brings an item into view from code and equips it as well, since it ends in ChangeSkin() and
// therefore in a save.
void SkinUI::SelectSkin(int no) {
    if (!ValidSkin(no)) return;
    skinGroup[static_cast<size_t>(no)]->ChangeToggle(true);
    // The sheet counts pages from 1 and the pager from 0, so page 3 becomes SetPage(2).
    if (skinSSS) skinSSS->SetPage(skinList->rows()[static_cast<size_t>(no)].page - 1);
    ChangeSkin(no);
}

void SkinUI::SelectAction(int no) {
    if (!ValidAction(no)) return;
    actionGroup[static_cast<size_t>(no)]->ChangeToggle(true);
    if (actionSSS) actionSSS->SetPage(actionList->rows()[static_cast<size_t>(no)].page - 1);
    ChangeAction(no);
}

void SkinUI::CheckSkinGroups() {
    for (SkinGroup* g : skinGroup) g->checkSkinGroup();
    for (ActionGroup* g : actionGroup) g->checkActionGroup();
}

void SkinUI::SetNewBatch(TabState tab, int no) {
    // Tested before the cast, which would turn a negative number into a huge index. Numbers past
    // the end are dropped below, which covers grants that arrive before the lists are built.
    if (no < 0) return;
    const size_t i = static_cast<size_t>(no);
    if (tab == TabState::Skin && i < skinGroup.size()) skinGroup[i]->ChangeNewFlash(true);
    if (tab == TabState::Action && i < actionGroup.size()) actionGroup[i]->ChangeNewFlash(true);
}

// Clears the marks on the items; the badges on the two tabs are separate and go out when their tab
// is opened.
void SkinUI::DisableNewAllItem() {
    for (SkinGroup* g : skinGroup) g->ChangeNewFlash(false);
    for (ActionGroup* g : actionGroup) g->ChangeNewFlash(false);
}

// A tab other than Skin is taken as the action tab.
void SkinUI::NewBadgeChange(bool set, TabState tab) {
    SetActive(tab == TabState::Skin ? skinNewBadge : actionNewBadge, set);
}

// Takes an item out of the lucky box's pool. A number that is not in the list, or a tab that is
// neither skin nor action, changes nothing.
void SkinUI::luckyBoxItemDelete(TabState tab, int no) {
    std::vector<int>* list = tab == TabState::Skin     ? &LuckyBoxSkinList
                             : tab == TabState::Action ? &LuckyBoxActionList
                                                       : nullptr;
    if (!list) return;
    const auto it = std::find(list->begin(), list->end(), no);
    // Erasing at end() is undefined, so a number already removed must stop here.
    if (it != list->end()) list->erase(it);
}

// The chest room has pools of its own; removing a number here leaves it in the lucky box's lists
// if it is there.
void SkinUI::chestRoomItemDelete(TabState tab, int no) {
    std::vector<int>* list = tab == TabState::Skin     ? &ChestRoomSkinList
                             : tab == TabState::Action ? &ChestRoomActionList
                                                       : nullptr;
    if (!list) return;
    const auto it = std::find(list->begin(), list->end(), no);
    if (it != list->end()) list->erase(it);
}

// ---- Tabs, sound, privacy ----

void SkinUI::PlayButton() {
    if (AudioManager::instance)
        AudioManager::instance->PlaySE(AudioManager::SE::Button, AudioManager::SEPattern::Shot, 1.0f);
}

void SkinUI::ActiveSkinTab(bool isOn) {
    // A call with false is ignored, because the tab being opened does the whole switch and hides
    // the other group itself.
    if (!isOn) return;
    // ShowAward() and LevelUpBadges() open the tab from code, so the toggle has to follow. Setting
    // it without its callback keeps that from starting a second switch.
    if (skinTab) ToggleExt::SetIsOnWithoutCallback(*skinTab, true);
    SetActive(skinTabGroup, true);
    SetActive(actionTabGroup, false);
    SetActive(skinNewBadge, false);
    PlayButton();
}

void SkinUI::ActiveActionTab(bool isOn) {
    if (!isOn) return;
    if (actionTab) ToggleExt::SetIsOnWithoutCallback(*actionTab, true);
    SetActive(actionTabGroup, true);
    SetActive(skinTabGroup, false);
    SetActive(actionNewBadge, false);
    PlayButton();
}

void SkinUI::SkinUIChange(bool isOn) {
    UISkinChange(isOn ? UISkinState::Enable : UISkinState::Disable);
    PlayButton();
}

void SkinUI::SoundButton(bool isOn) {
    // The click is asked for before the setting changes, so it plays under the setting being left.
    PlayButton();
    SoundEnableChange(isOn);
}

// Keeps images, audio manager, save store and toggle on the same setting, so it also writes the
// save when Start() calls it. The toggle is set without its callback, so that it does not lead
// back here.
void SkinUI::SoundEnableChange(bool isOn) {
    if (soundEnableImage) soundEnableImage->gameObject().SetActive(isOn);
    if (soundDisableImage) soundDisableImage->gameObject().SetActive(!isOn);
    if (AudioManager::instance) AudioManager::instance->SoundEnableChange(isOn);
    if (SavePrefs::instance) SavePrefs::instance->SetSoundEnableSave(isOn);
    if (soundToggle) ToggleExt::SetIsOnWithoutCallback(*soundToggle, isOn);
}

void SkinUI::OnOpenPrivacy() {
    PlayButton();
    if (SavePrefs::instance) SavePrefs::instance->SetIsShowGDPR(0);
    if (UIManager::instance && UIManager::instance->GDPRUI) {
        UIManager::instance->GDPRUI->UIGDPRChange(GDPRUI::GDPRUIState::Pop3);
    }
}

// ---- Screen states ----

void SkinUI::UISkinChange(UISkinState state) {
    // Each case arranges camera, top bar and game state, and the animator then gets the state's
    // number. Hide moves the top bar alone and leaves camera and game state as they are.
    switch (state) {
        case UISkinState::Disable:
            Camera(CameraManager::CameraPattern::Start);
            SetGameState(State::Title);
            TopMove(TopUI::MoveState::Title);
            // The marks on new items last until the screen is left.
            DisableNewAllItem();
            if (SkinUIButton) ToggleExt::SetIsOnWithoutCallback(*SkinUIButton, false);
            break;
        case UISkinState::Enable:
            Camera(CameraManager::CameraPattern::Skin);
            TopMove(TopUI::MoveState::Skin);
            SetGameState(State::Skin);
            if (SkinUIButton) ToggleExt::SetIsOnWithoutCallback(*SkinUIButton, true);
            // Must follow the change to State::Skin, because ChangeAction() plays the attack of an
            // awarded action only in that state.
            HandAwards();
            break;
        case UISkinState::Hide:
            TopMove(TopUI::MoveState::Title);
            break;
        case UISkinState::levelUp:
            Camera(CameraManager::CameraPattern::Skin);
            TopMove(TopUI::MoveState::Skin);
            SetGameState(State::Skin);
            if (SkinUIButton) ToggleExt::SetIsOnWithoutCallback(*SkinUIButton, true);
            // This opens a tab and sets badges but selects no item; the selecting is done in
            // LevelUpdateAnimation().
            LevelUpBadges();
            break;
    }
    if (SkinUIAnimator) {
        // The number is set before the trigger, so that it is in place when the animator moves on.
        SkinUIAnimator->SetInteger("No", static_cast<int>(state));
        SkinUIAnimator->SetTrigger("Change");
    }
}

// The reward windows leave what they gave (1 a skin, 2 an action) for the screen to bring up.
void SkinUI::HandAwards() {
    UIManager* ui = UIManager::instance;
    if (!ui) return;
    // With an award in both windows, the chest room's tab ends up in front because it is handled
    // second: a skin from the box and an action from the room are both selected, and the action
    // tab is the one open.
    if (LuckyBoxWindow* box = ui->LuckyBoxWindow) {
        ShowAward(box->getPatternNo, box->getNo);
        // Cleared once shown, so that opening the screen again does not select the same award a
        // second time. Other values are left alone.
        if (box->getPatternNo == 1 || box->getPatternNo == 2) box->getPatternNo = 0;
    }
    if (ChestRoomWindow* room = ui->ChestRoomWindow) {
        ShowAward(room->patternNo, room->BestRewardItemId);
        if (room->patternNo == 1 || room->patternNo == 2) room->patternNo = 0;
    }
}

void SkinUI::ShowAward(int pattern, int no) {
    // The tab is opened first; selecting then marks the item, turns to its page, equips it and
    // saves it. Other patterns do nothing.
    if (pattern == 1) {
        ActiveSkinTab(true);
        SelectSkin(no);
    } else if (pattern == 2) {
        ActiveActionTab(true);
        SelectAction(no);
    }
}

void SkinUI::LevelUpBadges() {
    const int level = SavePrefs::instance ? SavePrefs::instance->GetLevel() : 0;
    const bool skin = skinList && FirstAtLevel(skinList->rows(), level) >= 0;
    const bool action = actionList && FirstAtLevel(actionList->rows(), level) >= 0;
    // When the level brings both a skin and an action, the skin tab opens and the badge on the
    // action tab stays lit to point to the other item.
    if (skin) {
        SetActive(skinNewBadge, true);
        if (action) SetActive(actionNewBadge, true);
        ActiveSkinTab(true);
    } else if (action) {
        SetActive(actionNewBadge, true);
        ActiveActionTab(true);
    }
}

// ---- Level-up count-ups ----

void SkinUI::LevelUpdateAnimation() {
    // The level counts at once, the sound plays at 0.4 s, strength counts from 1.0 s and earnings
    // from 1.1 s. A percentage takes 0.5 s, so the last one ends at about 1.6 s. The percentages
    // are read when their step runs, not when it is scheduled.
    SavePrefs* save = SavePrefs::instance;
    StatusManager* status = StatusManager::instance;
    // Without a save store the level counts to the number already stored, so it stays the same.
    const int level = save ? save->GetLevel() : setLevelNo;
    updateText(static_cast<float>(level), TextUpdateParam::Level);
    if (platform::TweenService* tweens = services().tweens) {
        // Captures locals by reference, so it may be called only inside this method; the steps it
        // schedules capture this or nothing.
        auto later = [&](float seconds, std::function<void()> call) {
            tweens->DelayedCall(seconds, platform::TimeBase::Real, std::move(call)).BindTo(gameObject());
        };
        later(1.0f, [this] {
            if (StatusManager::instance) {
                updateText(
                    StatusManager::instance->GetLevelStatusPersent(StatusManager::LevelStatus::strength) *
                        100.0f,
                    TextUpdateParam::Strength);
            }
        });
        later(1.1f, [this] {
            if (StatusManager::instance) {
                updateText(
                    StatusManager::instance->GetLevelStatusPersent(StatusManager::LevelStatus::earnings) *
                        100.0f,
                    TextUpdateParam::Earnings);
            }
        });
        later(0.4f, [] {
            if (AudioManager::instance) {
                AudioManager::instance->PlaySE(AudioManager::SE::LevelUp, AudioManager::SEPattern::Shot,
                                               1.0f);
            }
        });
    }
    (void)status;
    // The first items unlocked at this level are equipped and saved, not just shown. The skin goes
    // first, so the action's animator and beam are applied after the new model has been asked for.
    if (skinList) {
        const int skin = FirstAtLevel(skinList->rows(), level);
        if (skin >= 0) SelectSkin(skin);
    }
    if (actionList) {
        const int action = FirstAtLevel(actionList->rows(), level);
        if (action >= 0) SelectAction(action);
    }
}

// Counts a shown number up or down to end and stores it as the new value. The level takes 0.2 s
// and has no suffix; the percentages take 0.5 s.
void SkinUI::updateText(float end, TextUpdateParam param) {
    int* stored = nullptr;
    platform::UiText* text = nullptr;
    float seconds = 0.5f;
    std::string suffix = percent;
    switch (param) {
        case TextUpdateParam::Level:
            stored = &setLevelNo;
            text = LevelNo;
            seconds = 0.2f;
            suffix.clear();
            break;
        case TextUpdateParam::Strength:
            stored = &setStrengthPercent;
            text = strengthPercent;
            break;
        case TextUpdateParam::Earnings:
            stored = &setEarningsPercent;
            text = earningsPercent;
            break;
        default:
            return;
    }
    // Read before the target replaces it. Counting from 25 to 30 stores 30 at once, so another
    // call in the middle of the count starts at 30 and not at the number on screen.
    const float start = static_cast<float>(*stored);
    *stored = static_cast<int>(end);
    platform::TweenService* tweens = services().tweens;
    // Without a tween service the final number appears directly, with no count.
    if (!tweens) {
        if (text) text->text = std::to_string(*stored) + suffix;
        return;
    }
    // Shared by the two closures below, which are still in use after this function has returned; a
    // plain local would be gone by then.
    auto value = std::make_shared<float>(start);
    tweens
        ->To<float>([value] { return *value; },
                    [value, text, suffix](float v) {
                        *value = v;
                        // Truncated in the same way as the stored value, so an end of 30.7 leaves
                        // 30 in both.
                        if (text) text->text = std::to_string(static_cast<int>(v)) + suffix;
                    },
                    end, seconds)
        .BindTo(gameObject());
}
