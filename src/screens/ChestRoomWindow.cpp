/*
 * Keeps the room's screen, its saved visit and the prize draw in step. A visit begins either with
 * three held keys, when the prizes are set up afresh, or from a saved record that RestoreVisit
 * puts back. A tap on a chest runs through OpenButton, which saves what is left before the prize
 * shows and ends in KeyUse, where the next state of the lower button is chosen. That state also
 * decides whether a video's result or a finished load still counts. WindowChange leads in and out,
 * and on the way out drops the pending notice and the video subscriptions.
 */
#include "screens/ChestRoomWindow.h"

#include <algorithm>

#include "data/actionList.h"
#include "data/skinList.h"
#include "economy/DoubleExtensions.h"
#include "economy/RewardCoins.h"
#include "platform/assets/AddressLoader.h"
#include "platform/core/SceneNode.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/motion/TweenService.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiToggle.h"
#include "play/PlayEnd.h"
#include "play/StateManager.h"
#include "presentation/AudioManager.h"
#include "presentation/OutRenderManager.h"
#include "save/SavePrefs.h"
#include "screens/BestItemGetWindow.h"
#include "screens/ChestRoomItem.h"
#include "screens/ChestRoomModel.h"
#include "screens/GDPRUI.h"
#include "screens/GoChestRoomWindow.h"
#include "screens/OfflineRewardUI.h"
#include "screens/SkinUI.h"
#include "screens/TopUI.h"
#include "screens/UIManager.h"
#include "screens/WindowPose.h"

using SE = AudioManager::SE;
using SEPattern = AudioManager::SEPattern;

namespace {

void PlaySE(SE se, SEPattern pattern, float vol) {
    if (AudioManager::instance) AudioManager::instance->PlaySE(se, pattern, vol);
}

void SetShown(platform::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

void TopHud(TopUI::MoveState state) {
    if (UIManager::instance && UIManager::instance->TopUI) UIManager::instance->TopUI->TopUIMoveChange(state);
}

void Analytic(const char* key) {
    if (AdManager::instance) AdManager::instance->ReportAnalytic(key);
}

bool VideoReady() {
    return AdManager::instance && AdManager::instance->CanShowVideoAd();
}

// Without a save there are no keys, so callers need no check of their own.
int HeldKeys() {
    return SavePrefs::instance ? SavePrefs::instance->GetKeyCount() : 0;
}

// How often a room owed since the last run looks again whether the title is free to show it.
constexpr float kResumePoll = 0.25f;
// The chests' entrance is over by then; a chest opened before the restart shows open after it.
constexpr float kReopenedChestsOpen = 1.0f;

// Nothing else stands over the title or holds the game: no play, no offline earnings to collect, no
// consent to give.
bool TitleIsClear() {
    const UIManager* ui = UIManager::instance;
    // A missing UIManager or StateManager counts as not clear, so ResumeOwedRoom keeps polling. A
    // missing offline reward or consent screen, further down, counts as nothing in the way.
    if (!ui || !StateManager::instance) return false;
    if (StateManager::instance->GetCurrentState() != StateManager::gameState::Title) return false;
    if (ui->UIMainStateSet != UIManager::UIMainState::Disable) return false;
    if (ui->OfflineRewardUI && ui->OfflineRewardUI->active) return false;
    return !ui->GDPRUI || ui->GDPRUI->currentState() == GDPRUI::GDPRUIState::Disable;
}

}  // namespace

void ChestRoomWindow::Awake() {
    if (services().assets) {
        skinList = ::skinList::Load(*services().assets);
        actionList = ::actionList::Load(*services().assets);
    }
    // Set directly rather than through WindowChange, so no animator or pose is touched this early.
    windowState_ = WindowState::Disable;
    // The room sleeps until it opens; the rest of the scene is wired by the first frame.
    if (services().tweens) {
        services()
            .tweens->DelayedCall(0.0f, platform::TimeBase::Real, [this] { StartUp(); })
            .BindTo(gameObject());
    }
}

void ChestRoomWindow::StartUp() {
    SetKeyImage();
    ResumeOwedRoom();
}

void ChestRoomWindow::ResumeOwedRoom() {
    SavePrefs* save = SavePrefs::instance;
    if (!save || windowState_ == WindowState::In) return;
    // An unfinished visit comes before held keys. With neither a visit nor three keys the polling
    // ends here, as it does once the room is in.
    const bool visit = save->GetChestRoomVisit().has_value();
    if (!visit && save->GetKeyCount() < 3) return;
    if (!TitleIsClear()) {
        After(kResumePoll, [this] { ResumeOwedRoom(); });
        return;
    }
    // Set before WindowChange and read on the way out, where it keeps the close event and onClosed
    // from running.
    fromStart_ = true;
    // A title tap already under way ends on the room, not in a charge behind it.
    if (UIManager::instance) UIManager::instance->tapHold = false;
    // Straight into the room: the way in through the entry window would leave the title open to a
    // tap for the second before the room comes.
    if (visit) resume_ = save->GetChestRoomVisit();
    WindowChange(WindowState::In);
}

void ChestRoomWindow::OnDestroy() {
    // Both handlers capture this, so their subscriptions must not outlive the window. Delayed
    // calls are tied to the scene object through BindTo instead.
    videoDone_.Reset();
    videoLoaded_.Reset();
}

void ChestRoomWindow::After(float seconds, std::function<void()> call) {
    // Without a tween service the call is dropped, not run at once.
    if (!services().tweens) return;
    services().tweens->DelayedCall(seconds, platform::TimeBase::Real, std::move(call)).BindTo(gameObject());
}

// ---- Keys ----

int ChestRoomWindow::GetKeySpawnLimit(int num) const {
    // Out-of-range numbers take the nearest entry: with the default limits, -1 gives 2 and 5 gives
    // 4.
    return KeySpawnLimit[static_cast<size_t>(std::clamp(num, 0, 2))];
}

// Plays one key's flight to HUD slot num, in real time: sound at 0.3 s, flight from 1.0 to 1.4 s,
// slots redrawn on landing, and the next screen chosen at 1.5 s. The key count is read from the
// save at those later moments, so the new key must be saved by the time it lands.
void ChestRoomWindow::ActiveKeyGetAnimation(int num) {
    const size_t k = static_cast<size_t>(std::clamp(num, 0, 2));
    // The last flight left the key at a HUD slot, so it goes back to its starting place first.
    if (keyMove) keyMove->localPosition = platform::Vec3{0.0f};
    if (keyGetAnimation) keyGetAnimation->SetActive(true);
    platform::TweenService* tweens = services().tweens;
    if (!tweens) return;
    tweens->DelayedCall(0.3f, platform::TimeBase::Real, [] { PlaySE(SE::Open2, SEPattern::Shot, 1.0f); })
        .BindTo(gameObject());
    tweens->NewSequence()
        .Wait(1.0f)
        .Call([this, k, tweens] {
            // The slot's position is read as the flight starts, one second in, so a HUD that moved
            // meanwhile is still hit.
            if (keyMove && topUIKey[k]) tweens->Move(*keyMove, topUIKey[k]->position(), 0.4f);
        })
        .Wait(0.4f)
        .Call([this] { SetKeyImage(); })
        .BindTo(gameObject());
    tweens->NewSequence()
        .Wait(1.5f)
        .Call([this] {
            if (keyGetAnimation) keyGetAnimation->SetActive(false);
            // The third key leads to the entry window, and onThirdKey runs before that window
            // comes in. With fewer keys only onKeyLanded runs, so one landing never calls both.
            if (HeldKeys() > 2) {
                if (onThirdKey) onThirdKey();
                if (GoChestRoomWindow) GoChestRoomWindow->WindowChange(GoChestRoomWindow::WindowState::In);
            } else if (onKeyLanded) {
                onKeyLanded();
            }
        })
        .BindTo(gameObject());
}

void ChestRoomWindow::SetKeyImage() {
    // Cleared first, so slots also go dark when the count has fallen. A toggle's interactable flag
    // serves as its lit look here.
    ResetKey();
    // There are three slots, so a larger saved count must not index past them.
    const int held = std::clamp(HeldKeys(), 0, 3);
    for (int i = 0; i < held; ++i) {
        if (topUIKeyToggle[static_cast<size_t>(i)])
            topUIKeyToggle[static_cast<size_t>(i)]->interactable = true;
    }
}

void ChestRoomWindow::ResetKey() {
    for (platform::UiToggle* t : topUIKeyToggle) {
        if (t) t->interactable = false;
    }
}

// A slot that is not set gives the origin, so callers cannot tell it from a slot placed there.
platform::Vec3 ChestRoomWindow::GetTopKeyPosition(int num) const {
    const platform::SceneNode* node = topUIKey[static_cast<size_t>(std::clamp(num, 0, 2))];
    return node ? node->position() : platform::Vec3{0.0f};
}

void ChestRoomWindow::ChangeActiveTopKeyRoot(bool set) {
    if (TopKeyRoot) TopKeyRoot->SetActive(set);
}

// ---- The room ----

void ChestRoomWindow::WindowChange(WindowState state) {
    switch (state) {
        case WindowState::In:
            gameObject().SetActive(true);
            // Comes before RestoreVisit, so that ShowOpened has the last word on chests opened
            // before the restart.
            BoxButtonReset();
            TopHud(TopUI::MoveState::Skin);
            if (OutRenderManager::instance) {
                OutRenderManager::instance->SetRenderObject(OutRenderManager::RenderObject::ChestRoom);
            }
            ResetKey();
            if (resume_) {
                // Copied out and cleared first, so a saved visit is restored once and the next In
                // starts a new one.
                const SavePrefs::ChestRoomVisit visit = *resume_;
                resume_.reset();
                RestoreVisit(visit);
                // Leaves the switch, not the function: the state and the animator below are still
                // set. EnterChestRoom is skipped because this visit's keys were already turned in,
                // and nothing is drawn again.
                break;
            }
            keyCount = 3;
            SetKey();
            openedChests_ = 0;
            // Must come before Visit() below, which packs the prize list and the best reward drawn
            // here.
            OpenChestRoom();
            // The held keys become the visit they bought, in one step: a crash inside the room
            // reopens it at the next start.
            if (PlayEnd::instance) PlayEnd::instance->EnterChestRoom(Visit());
            break;
        case WindowState::Out: {
            // A notice still to come would stand over the result or the collection screen; the won
            // item is owned already and the collection screen brings it up after the result.
            bestNotice_.Kill();
            // Read before the flag is cleared, since both the close event and onClosed further
            // down depend on it.
            const bool fromResult = !fromStart_;
            fromStart_ = false;
            if (fromResult) OnChestRoomClose.Raise();
            // From here a video that finishes late gives no keys, and a finished load no longer
            // brings up the offer.
            videoDone_.Reset();
            videoLoaded_.Reset();
            TopHud(TopUI::MoveState::Title);
            if (PlayEnd::instance) PlayEnd::instance->EndChestRoomVisit();
            if (fromResult && onClosed) onClosed();
            ChangeActiveTopKeyRoot(true);
            if (OutRenderManager::instance) OutRenderManager::instance->DisableAllObject();
            break;
        }
        // These states have no work of their own; they are only recorded and passed to the
        // animator and the pose.
        case WindowState::Disable:
        case WindowState::Hold:
        case WindowState::HoldDisable:
            break;
    }
    // Written after the switch, so code run by onClosed still reads the earlier state from
    // windowState().
    windowState_ = state;
    if (WindowAnimator) {
        WindowAnimator->SetInteger("No", static_cast<int>(state));
        WindowAnimator->SetTrigger("Change");
    }
    if (auto* pose = gameObject().GetComponent<WindowPose>()) pose->Apply();
}

void ChestRoomWindow::OpenChestRoom() {
    InitializationBoxItemList();
    SetCoin();
    SetRewardItem();
    if (ChestRoomModel) ChestRoomModel->InChest();
    UnderBtChange(UnderBtState::DisableToKeys);
}

void ChestRoomWindow::InitializationBoxItemList() {
    boxItems.clear();
    // Nine entries, BestReward (0) to Coin8 (8), one for each chest.
    for (int i = 0; i <= static_cast<int>(BoxItemList::Coin8); ++i)
        boxItems.push_back(static_cast<BoxItemList>(i));
}

int64_t ChestRoomWindow::CoinRound(int64_t coinCount) {
    return RewardCoins::Round(coinCount);
}

void ChestRoomWindow::SetCoin() {
    const PlayEnd::ChestRoomCoins coins =
        PlayEnd::instance ? PlayEnd::instance->ChestCoins(CoinPercent) : PlayEnd::ChestRoomCoins{};
    baseCoinNum = coins.base;
    BestRewardCoinNum = coins.best;
    // BoxCoin has no entry for the best reward, so Coin1 is at index 0 and Coin8 at index 7.
    BoxCoin = coins.chests;
}

void ChestRoomWindow::SetRewardItem() {
    // Static, so the references below have an empty list to bind to when SkinUI is not set.
    static const std::vector<int> none;
    const std::vector<int>& skins = SkinUI ? SkinUI->ChestRoomSkinList : none;
    const std::vector<int>& actions = SkinUI ? SkinUI->ChestRoomActionList : none;
    using Best = PlayEnd::ChestBestReward::Kind;
    const PlayEnd::ChestBestReward best =
        PlayEnd::instance ? PlayEnd::instance->DrawChestBestReward(skinPercent, skins, actions)
                          : PlayEnd::ChestBestReward{};
    BestRewardItemType = best.kind == Best::Coin     ? ItemType::Coin
                         : best.kind == Best::Action ? ItemType::Action
                                                     : ItemType::Skin;
    // A coin reward leaves the id as it was, so GetNo() has a meaning only for a skin or an
    // action.
    if (best.kind != Best::Coin) BestRewardItemId = best.no;
    ShowBestReward();
}

void ChestRoomWindow::ShowBestReward() {
    if (BestRewardItemType == ItemType::Coin) {
        SetShown(skinImage, false);
        SetShown(actionImage, false);
        if (coinImage) coinImage->SetActive(true);
        if (coinNum)
            coinNum->text = DoubleExtensions::ToReadableString(static_cast<double>(BestRewardCoinNum));
        return;
    }
    const bool action = BestRewardItemType == ItemType::Action;
    const int n = BestRewardItemId;
    // Cleared so that GetBestRewardItem() does not hand out the last reward's picture while the
    // new one loads.
    BestRewardImage.clear();

    std::string address;
    // The item's id is its row in the list. The cast turns a negative id into a huge number, which
    // fails the range check; the address then stays empty and nothing is loaded.
    if (!action && skinList && static_cast<size_t>(n) < skinList->rows().size()) {
        address = skinList->rows()[static_cast<size_t>(n)].imageName;
    } else if (action && actionList && static_cast<size_t>(n) < actionList->rows().size()) {
        address = actionList->rows()[static_cast<size_t>(n)].imageName;
    }
    platform::UiImage* preview = action ? actionImage : skinImage;
    if (!address.empty() && services().addressLoader) {
        // The picture may arrive after the preview image has been destroyed, so the callback holds
        // a weak handle instead of the bare pointer.
        std::weak_ptr<platform::UiElement* const> alive =
            preview ? preview->liveness() : std::weak_ptr<platform::UiElement* const>();
        const bool hasPreview = preview != nullptr;
        services().addressLoader->LoadAsync(
            address, [this, alive, hasPreview, n](const platform::LoadedAsset& asset) {
                // A picture for an earlier visit's reward is not this one's.
                if (!asset.ok || BestRewardItemId != n) return;
                // An empty handle could mean that no preview was set or that it has gone since.
                // With none set, the address is still kept for GetBestRewardItem(); with one gone,
                // the result is dropped.
                if (hasPreview) {
                    auto slot = alive.lock();
                    if (!slot) return;
                    static_cast<platform::UiImage*>(*slot)->picture = asset.address;
                }
                BestRewardImage = asset.address;
            });
    }
    SetShown(skinImage, !action);
    SetShown(actionImage, action);
    if (coinImage) coinImage->SetActive(false);
}

SavePrefs::ChestRoomVisit ChestRoomWindow::Visit() const {
    SavePrefs::ChestRoomVisit v;
    v.keys = std::clamp(keyCount, 0, 3);
    v.prizes = 0;
    // One bit for each prize still hidden, numbered by its BoxItemList value: BestReward and Coin3
    // left give 1 + 8 = 9.
    for (const BoxItemList i : boxItems) v.prizes |= 1 << static_cast<int>(i);
    v.opened = openedChests_;
    v.bestType = static_cast<int>(BestRewardItemType);
    v.bestId = BestRewardItemId;
    return v;
}

void ChestRoomWindow::RestoreVisit(const SavePrefs::ChestRoomVisit& visit) {
    boxItems.clear();
    for (int i = 0; i <= static_cast<int>(BoxItemList::Coin8); ++i) {
        // Reverses the packing in Visit(): prizes = 9 brings back BestReward and Coin3, in list
        // order.
        if (visit.prizes & (1 << i)) boxItems.push_back(static_cast<BoxItemList>(i));
    }
    // Visit() packs no coin sums, so PlayEnd is asked for them again.
    SetCoin();
    BestRewardItemType = static_cast<ItemType>(std::clamp(visit.bestType, 0, 2));
    BestRewardItemId = visit.bestId;
    // An item owned meanwhile (a save put back) would come out as nothing new: the chest holds the
    // large coin sum instead.
    const SavePrefs* save = SavePrefs::instance;
    // Checked only while the best reward is still hidden. Once it has come out, owning it is
    // expected and its type must stay what it was.
    const bool bestInside = (visit.prizes & (1 << static_cast<int>(BoxItemList::BestReward))) != 0;
    if (save && bestInside &&
        ((BestRewardItemType == ItemType::Skin && save->GetSkinFlg(BestRewardItemId)) ||
         (BestRewardItemType == ItemType::Action && save->GetActionFlg(BestRewardItemId)))) {
        BestRewardItemType = ItemType::Coin;
    }
    ShowBestReward();
    keyCount = std::clamp(visit.keys, 0, 3);
    for (size_t k = 0; k < keyImage.size(); ++k) {
        // Lights the lowest icons, as KeyUse puts them out from the top: two keys left light icons
        // 0 and 1.
        if (keyImage[k]) keyImage[k]->interactable = static_cast<int>(k) < keyCount;
    }
    openedChests_ = visit.opened;
    for (size_t n = 0; n < ChestRoomItem.size(); ++n) {
        if ((openedChests_ & (1 << n)) && ChestRoomItem[n]) ChestRoomItem[n]->ShowOpened();
    }
    if (ChestRoomModel) {
        ChestRoomModel->InChest();
        After(kReopenedChestsOpen, [this] {
            for (int n = 0; n < static_cast<int>(ChestRoomItem.size()); ++n) {
                if ((openedChests_ & (1 << n)) && ChestRoomModel)
                    ChestRoomModel->ChestAnimChange(n, ChestRoomModel::ChestAnim::Open);
            }
        });
    }
    // With keys left the chests can be opened at once. Without them the choice is between offering
    // a video and waiting for one to load.
    if (keyCount > 0) {
        UnderBtChange(UnderBtState::DisableToKeys);
    } else if (VideoReady()) {
        Analytic("KeyGetX3_imp");
        UnderBtChange(UnderBtState::KeysToMovie);
    } else {
        UnderBtChange(UnderBtState::MovieDisable);
    }
}

void ChestRoomWindow::OpenButton(int no) {
    // The checks come before the sound, so a refused tap is silent and changes neither the visit
    // nor the save.
    if (keyCount <= 0) return;
    if (no < 0 || no >= static_cast<int>(ChestRoomItem.size()) || boxItems.empty()) return;
    if (windowState_ == WindowState::Out || windowState_ == WindowState::Disable) return;
    ::ChestRoomItem* chest = ChestRoomItem[static_cast<size_t>(no)];
    // A chest pays once a visit, however fast its button is pressed.
    if (chest && chest->opened()) return;
    PlaySE(SE::Button, SEPattern::Shot, 1.0f);
    // The draw picks among the prizes left and takes no account of which chest was tapped. Without
    // PlayEnd the first one left comes out.
    const size_t pick = static_cast<size_t>(
        PlayEnd::instance ? PlayEnd::instance->DrawChest(static_cast<int>(boxItems.size())) : 0);
    // Copied before the erase below, which moves the later prizes down a place and would leave
    // pick on another one.
    const BoxItemList i = boxItems[pick];
    const bool item = i == BoxItemList::BestReward && BestRewardItemType != ItemType::Coin;
    // Coin6 has value 6 and so pays BoxCoin[5]. An item pays no coins, and a best reward of type
    // Coin pays BestRewardCoinNum.
    const int64_t coins = i != BoxItemList::BestReward ? BoxCoin[static_cast<size_t>(static_cast<int>(i) - 1)]
                          : item                       ? 0
                                                       : BestRewardCoinNum;
    // What is left of the visit is kept before the prize shows: its coins are owed until the chest
    // pays them, an item is owned in the same step.
    boxItems.erase(boxItems.begin() + static_cast<std::ptrdiff_t>(pick));
    // Set before Visit() is called, so the saved record already shows this chest as open.
    openedChests_ |= 1 << no;
    if (PlayEnd* end = PlayEnd::instance) {
        SavePrefs::ChestRoomVisit visit = Visit();
        // KeyUse has not run yet, so the key being spent is taken off here. A first tap on chest 4
        // with three keys saves keys = 2, eight prizes and opened = 16.
        visit.keys = std::max(keyCount - 1, 0);
        if (item)
            end->GrantChestItem(visit, BestRewardItemType == ItemType::Skin, BestRewardItemId);
        else
            end->OweChestCoins(visit, static_cast<double>(coins));
    }
    if (i != BoxItemList::BestReward) {
        const int index = static_cast<int>(i);
        // Coin1 to Coin5 show as Small, Coin6 to Coin8 as Medium; Large is kept for a best reward
        // paid in coins.
        const CoinLevel level = index > 5 ? CoinLevel::Medium : CoinLevel::Small;
        if (chest) chest->openCoin(coins, level);
    } else if (!item) {
        if (chest) chest->openCoin(coins, CoinLevel::Large);
    } else {
        const bool skin = BestRewardItemType == ItemType::Skin;
        if (chest) {
            if (skin)
                chest->openSkin();
            else
                chest->openAction();
        }
        // Set at once rather than with the notice, so it still stands if the room closes within
        // the 1.2 s and the notice is dropped.
        patternNo = skin ? 1 : 2;
        if (services().tweens) {
            bestNotice_ = services().tweens->DelayedCall(1.2f, platform::TimeBase::Real, [this, skin] {
                if (!BestItemGetWindow) return;
                if (skin)
                    BestItemGetWindow->OpenSkinImage();
                else
                    BestItemGetWindow->OpenActionImage();
            });
            bestNotice_.BindTo(gameObject());
        }
    }
    if (ChestRoomModel) ChestRoomModel->ChestAnimChange(no, ChestRoomModel::ChestAnim::Open);
    // Last, because the saved record above was worked out from the count before this key was
    // spent.
    KeyUse();
}

void ChestRoomWindow::KeyUse() {
    // Icons go out from the top: with three keys left, icon 2 goes dark and the count falls to 2.
    if (keyCount >= 1 && keyCount <= 3 && keyImage[static_cast<size_t>(keyCount - 1)]) {
        keyImage[static_cast<size_t>(keyCount - 1)]->interactable = false;
    }
    --keyCount;
    // Tested before the key count: once the last chest is open the room goes to its end, not to
    // another video offer.
    if (boxItems.empty()) {
        UnderBtChange(UnderBtState::KeysToEnd);
    } else if (keyCount > 0) {
        return;
    } else if (VideoReady()) {
        Analytic("KeyGetX3_imp");
        UnderBtChange(UnderBtState::KeysToMovie);
    } else {
        UnderBtChange(UnderBtState::MovieDisable);
    }
}

void ChestRoomWindow::SetKey() {
    keyCount = 3;
    for (platform::UiToggle* t : keyImage) {
        if (t) t->interactable = true;
    }
}

void ChestRoomWindow::BoxButtonReset() {
    for (::ChestRoomItem* item : ChestRoomItem) {
        if (item) item->ButtonReset();
    }
}

void ChestRoomWindow::ListenForVideo() {
    // The offer can come up several times in a visit, after each refill or failed video. A second
    // subscription would handle one result twice.
    if (videoDone_.Active()) return;
    videoDone_ = AdManager::RewardVideoComplete.Subscribe(
        [this](AdManager::RewardType type, bool ok) { AdManager_RewardVideoComplete(type, ok); });
}

void ChestRoomWindow::UnderBtChange(UnderBtState state) {
    switch (state) {
        case UnderBtState::KeysToMovie:
        case UnderBtState::Movie:
            // The subscription made here stays in place through MovieHold, which is when the
            // video's result arrives.
            ListenForVideo();
            break;
        case UnderBtState::MovieDisable:
            // No video is ready, so the room waits for a load to finish;
            // AdManager_OnFinishLoadRewardVideo then brings up the offer.
            videoLoaded_ =
                AdManager::OnFinishLoadRewardVideo.Subscribe([this] { AdManager_OnFinishLoadRewardVideo(); });
            break;
        default:
            break;
    }
    underBtState_ = state;
    if (UnderBtAnimator) {
        UnderBtAnimator->SetInteger("No", static_cast<int>(state));
        UnderBtAnimator->SetTrigger("Change");
        if (auto* pose = UnderBtAnimator->gameObject().GetComponent<WindowPose>()) pose->Apply();
    }
}

void ChestRoomWindow::MovieButton() {
    // One video at a time: the offer is only taken while it is on show.
    if (underBtState_ != UnderBtState::KeysToMovie && underBtState_ != UnderBtState::Movie) return;
    // Moved to MovieHold before the video is asked for: a second tap is then refused above, and
    // the result is accepted however soon it comes.
    UnderBtChange(UnderBtState::MovieHold);
    PlaySE(SE::Button, SEPattern::Shot, 1.0f);
    Analytic("KeyGetX3_Tap");
    if (AdManager::instance) AdManager::instance->ShowVideoAd(AdManager::RewardType::KeyX3);
}

void ChestRoomWindow::AdManager_RewardVideoComplete(AdManager::RewardType type, bool isSuccess) {
    // The event carries other rewards' results too, and those must not change this room.
    if (type != AdManager::RewardType::KeyX3) return;
    if (isSuccess) {
        // Keys for a video that was asked for in this visit, with chests left to open.
        if (underBtState_ != UnderBtState::MovieHold || boxItems.empty()) return;
        // Keys are filled before Visit() packs them, so the record kept below holds three and a
        // restart does not lose what the video paid for.
        SetKey();
        if (PlayEnd::instance) PlayEnd::instance->KeepChestRoomVisit(Visit());
        UnderBtChange(UnderBtState::MovieToKeys);
        return;
    }
    // Only the video this room is waiting for: a stray failure while keys are left must not put the
    // offer up again (its next video would fill the keys up to three).
    if (underBtState_ != UnderBtState::MovieHold) return;
    // After a failed video the offer returns at once if another is ready; otherwise the room waits
    // for the next load.
    UnderBtChange(VideoReady() ? UnderBtState::Movie : UnderBtState::MovieDisable);
}

void ChestRoomWindow::AdManager_OnFinishLoadRewardVideo() {
    // One finished load is enough; the next MovieDisable subscribes again.
    videoLoaded_.Reset();
    if (underBtState_ != UnderBtState::MovieDisable) return;
    Analytic("KeyGetX3_imp");
    UnderBtChange(UnderBtState::Movie);
}

// Takes the same steps as a completed video, without depending on the button's state. The count is
// set to three, not raised by three.
void ChestRoomWindow::AddKey() {
    SetKey();
    if (PlayEnd::instance) PlayEnd::instance->KeepChestRoomVisit(Visit());
    UnderBtChange(UnderBtState::MovieToKeys);
}

void ChestRoomWindow::NoThanksButton() {
    // WindowChange(Out) leaves the state at Out, so a second tap on this button or on NextButton
    // stops here and the room closes once.
    if (windowState_ == WindowState::Out || windowState_ == WindowState::Disable) return;
    PlaySE(SE::Button, SEPattern::Shot, 1.0f);
    // Takes the offer down before closing: MovieButton refuses taps in MovieHold.
    UnderBtChange(UnderBtState::MovieHold);
    WindowChange(WindowState::Out);
}

void ChestRoomWindow::NextButton() {
    if (windowState_ == WindowState::Out || windowState_ == WindowState::Disable) return;
    PlaySE(SE::Button, SEPattern::Shot, 1.0f);
    // EndHold, like MovieHold in NoThanksButton, is a state in which MovieButton does nothing
    // while the window goes out.
    UnderBtChange(UnderBtState::EndHold);
    WindowChange(WindowState::Out);
}

// Passes the won item's id to SkinUI under the tab of its type. A best reward of type Coin matches
// neither test, so the lists are left alone.
void ChestRoomWindow::RemoveBestRewardItem() {
    if (!SkinUI) return;
    if (BestRewardItemType == ItemType::Skin)
        SkinUI->chestRoomItemDelete(::SkinUI::TabState::Skin, BestRewardItemId);
    if (BestRewardItemType == ItemType::Action) {
        SkinUI->chestRoomItemDelete(::SkinUI::TabState::Action, BestRewardItemId);
    }
}
