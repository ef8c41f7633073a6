/*
 * Builds the result screen, the offline reward screen and the four upgrade buttons, then links the
 * result screen to the lucky box, the chest room and the collection screen. BuildScreens is the
 * entry point and needs a UIManager, which holds the parts being joined and receives the new ones.
 * Both reward screens get their moving panel from SlidingWindow, which turns animator states into
 * places on or below the screen. WireRewards connects the rest through callbacks in both
 * directions, so the reward windows must already be registered in the UIManager by then.
 */
#include <array>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "presentation/Palette.h"
#include "scene/GameScene.h"
#include "scene/LocalizationTable.h"
#include "scene/SceneParts.h"
#include "scene/TextKeys.h"
#include "scene/WidgetParts.h"
#include "screens/ChestRoomWindow.h"
#include "screens/LuckyBoxWindow.h"
#include "screens/OfflineRewardManager.h"
#include "screens/OfflineRewardUI.h"
#include "screens/PanelPlacement.h"
#include "screens/ResultUI.h"
#include "screens/SkinUI.h"
#include "screens/StatusButton.h"
#include "screens/UIManager.h"

namespace scene {

namespace {

using palette::kCoin;
using palette::kCollect;
using palette::kDim;
using palette::kPanel;
using palette::kPanelLine;
using palette::kShadow;
using palette::kTriple;
using palette::kWhite;

using platform::Rgba;
using platform::SceneObject;
using platform::UiImage;
using platform::UiText;
using platform::Vec2;
using platform::Vec3;

// A radius of half the size makes the square a disc. At size 96 the shine is 33.6 wide and sits
// 11.5 up and to the left of the centre. The returned node carries the disc's image; the shine is
// on a child.
SceneObject& CoinIcon(SceneObject& parent, const std::string& name, Vec2 at, float size) {
    SceneObject& icon = Node(parent, name, at, {size, size});
    Image(icon, kCoin, size * 0.5f);
    Image(Node(icon, "Shine", {-size * 0.12f, size * 0.12f}, {size * 0.35f, size * 0.35f}),
          {1.0f, 1.0f, 0.85f, 0.8f}, size * 0.17f);
    return icon;
}

// A pressable box with an outline; returns the button and leaves the face for captions.
platform::UiButton& PushButton(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size, Rgba face) {
    SceneObject& button = Node(parent, name, at, size);
    Image(button, face, 36.0f, true);
    return button.AddComponent<platform::UiButton>();
}

// A window that slides up into place while its animator's state is one of `shown` and back below
// the screen otherwise; the full-screen dim behind it keeps taps off the field.
SceneObject& SlidingWindow(SceneObject& root, platform::AnimatorHandle& animator, Vec2 home, Vec2 size,
                           std::initializer_list<int> shown, int states) {
    Image(root, kDim, 0.0f, true);
    // Starts out of sight: the result screen's frame is 876 high, so at -1500 its top edge is at
    // -1062, under the screen's lower edge at -960. A much taller panel would need a lower start.
    // The extra 16 leaves an 8-unit line around the panel.
    SceneObject& frame = Node(root, "Frame", {home.x, -1500.0f}, {size.x + 16.0f, size.y + 16.0f});
    Image(frame, kPanelLine, 48.0f);
    auto& place = frame.AddComponent<PanelPlacement>();
    place.animator = &animator;
    place.settleSeconds = 0.3f;
    // Order matters here: first every state is sent below the screen, then the shown ones are
    // lifted to their home. The result screen has 6 states with 4 shown, so 2 stay below. Swapping
    // the loops would hide the panel in all of them.
    for (int s = 0; s < states; ++s) place.places[s] = Vec3{home.x, -1500.0f, 0.0f};
    for (int s : shown) place.places[s] = Vec3{home.x, home.y, 0.0f};
    SceneObject& panel = Node(frame, "Panel", {0, 0}, size);
    Image(panel, kPanel, 42.0f);
    // The inner panel is returned, so what callers put on it rides along with the frame.
    return panel;
}

// The component sits on the host and the animator on the child screen. Only the child is switched
// off at the end, so the component's own node stays active while nothing is seen.
ResultUI& BuildResult(SceneObject& canvas) {
    SceneObject& host = Node(canvas, "ResultUI", {0, 0}, {1080, 1920});
    auto& result = host.AddComponent<ResultUI>();
    SceneObject& screen = Node(host, "UIResult", {0, 0}, {1080, 1920});
    result.UIResult = &screen.AddComponent<platform::AnimatorHandle>();
    using S = ResultUI::UIResultState;
    SceneObject& panel =
        SlidingWindow(screen, *result.UIResult, {0, 40}, {880, 860},
                      {static_cast<int>(S::In), static_cast<int>(S::Hold), static_cast<int>(S::HoldDisable),
                       static_cast<int>(S::DisableAfterReward)},
                      6);
    Label(panel, "Title", {0, 330}, {800, 110}, "RESULT", 96);
    Label(panel, "Caption", {0, 200}, {800, 60}, "COINS EARNED", 44, {0.7f, 0.8f, 1.0f, 1.0f});
    CoinIcon(panel, "CoinIcon", {-250, 80}, 96);
    result.getCoin = &Label(panel, "GetCoin", {60, 80}, {520, 130}, "0", 110, kCoin);

    platform::UiButton& triple = PushButton(panel, "TripleButton", {0, -110}, {700, 170}, kTriple);
    result.btMovie = &triple;
    // The same object is kept twice, as a button and as a node.
    result.tripleBt = &triple.gameObject().node();
    Label(triple.gameObject(), "Video", {-240, 0}, {180, 80}, "VIDEO", 40);
    Label(triple.gameObject(), "Times", {-70, 0}, {120, 90}, "x3", 64, {1.0f, 0.95f, 0.6f, 1.0f});
    // Despite the field's name this is the amount beside the x3 caption, on the button that leads
    // to ButtonRewardMovie.
    result.btDoubleGetCoin = &Label(triple.gameObject(), "Coins", {170, 0}, {340, 100}, "0", 72, kCoin);
    ResultUI* owner = &result;
    triple.AddListener([owner] { owner->ButtonRewardMovie(); });

    platform::UiButton& collect = PushButton(panel, "CollectButton", {0, -310}, {700, 150}, kCollect);
    result.btCollect = &collect;
    result.collectBt = &collect.gameObject().node();
    Label(collect.gameObject(), "Caption", {-190, 0}, {280, 80}, "COLLECT", 52);
    result.btGetCoin = &Label(collect.gameObject(), "Coins", {150, 0}, {360, 100}, "0", 64, kCoin);
    // The plain way out; the video button goes through a different method.
    collect.AddListener([owner] { owner->ButtonResult(false); });

    screen.SetActive(false);
    return result;
}

// One upgrade button in two layers: the root is 12 larger than the body and shows as a 6-unit
// outline, while the body takes the taps. The level and price texts are starting values for
// StatusButton to overwrite through the pointers.
StatusButton& BuildStatusButton(SceneObject& lower, StatusManager::Status status, const std::string& caption,
                                Vec2 at, Rgba face, const std::string& lv) {
    const Vec2 size{244, 220};
    SceneObject& root = Node(lower, "StatusButton" + caption, at, {size.x + 12, size.y + 12});
    auto& upgrade = root.AddComponent<StatusButton>();
    upgrade.Status = status;
    upgrade.lv = lv;
    upgrade.LineImage = &Image(root, {0.85f, 0.9f, 1.0f, 1.0f}, 40.0f);
    SceneObject& body = Node(root, "Button", {0, 0}, size);
    upgrade.ButtonImage = &Image(body, face, 34.0f, true);
    upgrade.Button = &body.AddComponent<platform::UiButton>();
    StatusButton* owner = &upgrade;
    upgrade.Button->AddListener([owner] { owner->pushStatus(); });

    Label(body, "Name", {0, 70}, {230, 56}, caption, 40);
    upgrade.level = &Label(body, "Level", {0, 16}, {230, 56}, lv + "1", 44, {1.0f, 1.0f, 0.85f, 1.0f});

    SceneObject& priceGrp = Node(body, "PriceGroup", {0, -62}, {230, 64});
    SceneObject& coin = CoinIcon(priceGrp, "Coin", {-78, 0}, 48);
    // Finds the disc's image on the icon's own node, so a change of this picture leaves the shine
    // as it is.
    upgrade.coinImage = coin.GetComponent<UiImage>();
    upgrade.price = &Label(priceGrp, "Price", {30, 0}, {170, 60}, "200", 44, kCoin);
    upgrade.priceGrp = &priceGrp;

    // Lies in the same spot as the price group, so the two must not show together; the button
    // starts with the price.
    SceneObject& movie = Node(body, "MovieIcon", {0, -62}, {200, 64});
    Image(movie, kWhite, 20.0f);
    Label(movie, "Text", {0, 0}, {200, 60}, "VIDEO", 40, {0.55f, 0.2f, 0.8f, 1.0f}).outline = false;
    upgrade.movieIcon = &movie;
    movie.SetActive(false);

    // Hung on the root rather than the body, and at 140 it straddles the upper edge of the button,
    // whose outline ends at 116.
    SceneObject& badge = Node(root, "LevelUpImage", {0, 140}, {240, 70});
    Image(badge, {1.0f, 0.55f, 0.1f, 1.0f}, 30.0f);
    Label(badge, "Text", {0, 0}, {240, 64}, "LEVEL UP!", 40);
    upgrade.levelUpImage = &badge;
    badge.SetActive(false);
    return upgrade;
}

void BuildStatusButtons(UIManager& ui, const UiTexts& texts) {
    // With no lower bar there is nowhere to put the buttons, and the StatusButton entries stay as
    // they were.
    if (!ui.UIUnder) return;
    SceneObject& lower = ui.UIUnder->gameObject();
    using S = StatusManager::Status;
    const std::array<std::pair<S, const char*>, 4> statuses{
        {{S::strength, "POWER"}, {S::speed, "SPEED"}, {S::stamina, "STAMINA"}, {S::offline, "OFFLINE"}}};
    const std::array<Rgba, 4> faces{Rgba{0.9f, 0.32f, 0.3f, 1.0f}, Rgba{0.25f, 0.62f, 0.95f, 1.0f},
                                    Rgba{0.25f, 0.75f, 0.42f, 1.0f}, Rgba{0.95f, 0.62f, 0.15f, 1.0f}};
    for (size_t i = 0; i < statuses.size(); ++i) {
        // The centres fall at -399, -133, 133 and 399. Each button is 256 wide with its outline,
        // so the step of 266 leaves gaps of 10, and the row ends at 527, inside the half width of
        // 540.
        const float x = -399.0f + 266.0f * static_cast<float>(i);
        // The position in the statuses table is also the index in ui.StatusButton, so reordering
        // the table changes which entry holds which status.
        ui.StatusButton[i] = &BuildStatusButton(lower, statuses[i].first, statuses[i].second, {x, 0},
                                                faces[i], texts.Get(textkey::kUpgradeLevel));
    }
}

// Laid out like the result screen, but the component and the animator both sit on the screen node
// itself, so switching it off covers them as well. Of its 5 states, 3 bring the panel up.
OfflineRewardUI& BuildOfflineReward(SceneObject& canvas) {
    SceneObject& screen = Node(canvas, "OfflineRewardUI", {0, 0}, {1080, 1920});
    auto& window = screen.AddComponent<OfflineRewardUI>();
    window.UIOfflineReward = &screen.AddComponent<platform::AnimatorHandle>();
    using S = OfflineRewardUI::UIOfflineRewardState;
    SceneObject& panel = SlidingWindow(
        screen, *window.UIOfflineReward, {0, 40}, {880, 820},
        {static_cast<int>(S::In), static_cast<int>(S::Hold), static_cast<int>(S::HoldDisable)}, 5);
    Label(panel, "Title", {0, 310}, {800, 100}, "WELCOME BACK!", 84);
    Label(panel, "Caption", {0, 200}, {800, 60}, "EARNED WHILE AWAY", 44, {0.7f, 0.8f, 1.0f, 1.0f});
    CoinIcon(panel, "CoinIcon", {-250, 80}, 96);
    window.getCoin = &Label(panel, "GetCoin", {60, 80}, {520, 130}, "0", 110, kCoin);

    platform::UiButton& triple = PushButton(panel, "TripleButton", {0, -100}, {700, 160}, kTriple);
    window.btMovie = &triple;
    window.tripleBt = &triple.gameObject().node();
    Label(triple.gameObject(), "Video", {-240, 0}, {180, 80}, "VIDEO", 40);
    Label(triple.gameObject(), "Times", {-70, 0}, {120, 90}, "x3", 64, {1.0f, 0.95f, 0.6f, 1.0f});
    window.btDoubleGetCoin = &Label(triple.gameObject(), "Coins", {170, 0}, {340, 100}, "0", 72, kCoin);
    OfflineRewardUI* owner = &window;
    triple.AddListener([owner] { owner->ButtonRewardMovie(); });

    platform::UiButton& collect = PushButton(panel, "CollectButton", {0, -290}, {700, 140}, kCollect);
    window.btCollect = &collect;
    window.collectBt = &collect.gameObject().node();
    Label(collect.gameObject(), "Caption", {-190, 0}, {280, 80}, "COLLECT", 52);
    window.btGetCoin = &Label(collect.gameObject(), "Coins", {150, 0}, {360, 100}, "0", 64, kCoin);
    // The pointer is copied into the listener, and the button lives under the window it calls.
    collect.AddListener([owner] { owner->ButtonReward(false); });

    screen.SetActive(false);
    return window;
}

// The result screen paces the lucky box and the keys of the chest room and comes in when either
// has closed; after it pays, the collection screen refreshes its locks and opens on a level gained
// or an item won.
void WireRewards(ResultUI& result, LuckyBoxWindow* box, ChestRoomWindow* room, SkinUI* collection) {
    ResultUI::Rewards& r = result.rewards;
    // The result screen passes collection states as plain ints, and the callback below casts them
    // back to the enum. These checks stop the build if the numbers on the two sides come apart.
    static_assert(ResultUI::kSkinDisable == static_cast<int>(SkinUI::UISkinState::Disable));
    static_assert(ResultUI::kSkinEnable == static_cast<int>(SkinUI::UISkinState::Enable));
    static_assert(ResultUI::kSkinLevelUp == static_cast<int>(SkinUI::UISkinState::levelUp));
    // Each partner is optional. Its callbacks are left unassigned when it is null, so the result
    // screen has to allow for that.
    if (collection) {
        r.CheckSkinGroups = [collection] { collection->CheckSkinGroups(); };
        r.GetSetLevelNo = [collection] { return collection->GetSetLevelNo(); };
        r.UISkinChange = [collection](int state) {
            collection->UISkinChange(static_cast<SkinUI::UISkinState>(state));
        };
    }
    // The links run both ways: the result screen holds the box's pointer and the box holds a
    // reference to the result screen. Neither may be destroyed while the other can still call it.
    if (box) {
        r.LuckyBoxSpawnCount = [box] { return box->GetLuckyBoxSpawnCount(); };
        r.OpenLuckyBox = [box] { box->WindowChange(LuckyBoxWindow::WindowState::In); };
        r.GetLuckyBoxPatternNo = [box] { return box->GetPatternNo(); };
        r.ResetLuckyBoxPatternNo = [box] { box->ResetPatternNo(); };
        box->onClosed = [&result] { result.UIResultChange(ResultUI::UIResultState::In); };
    }
    if (room) {
        r.GetKeySpawnLimit = [room](int keys) { return room->GetKeySpawnLimit(keys); };
        r.ActiveKeyGetAnimation = [room](int keys) { room->ActiveKeyGetAnimation(keys); };
        r.GetChestRoomPatternNo = [room] { return room->GetPatternNo(); };
        // A landed key makes the result screen check whether a lucky box is due, and the third key
        // raises its lucky box count. Closing the room brings the result screen in, just as
        // closing the box does.
        room->onKeyLanded = [&result] { result.CheckOpenLuckyBoxWindow(); };
        room->onThirdKey = [&result] { result.AddLuckyBoxCount(); };
        room->onClosed = [&result] { result.UIResultChange(ResultUI::UIResultState::In); };
    }
}

}  // namespace

// Has to run after BuildRewards, which registers the lucky box and the chest room; otherwise both
// arrive here as null and the result screen stays unlinked from them.
void BuildScreens(GameScene& game) {
    UIManager* ui = game.Find<UIManager>();
    // Without a UIManager nothing is built, the offline reward included.
    if (!ui) return;
    SceneObject& canvas = game.Root("Interface");
    BuildStatusButtons(*ui, game.texts());
    ui->ResultUI = &BuildResult(canvas);
    WireRewards(*ui->ResultUI, ui->LuckyBoxWindow, ui->ChestRoomWindow, ui->SkinUI);
    ui->OfflineRewardUI = &BuildOfflineReward(canvas);
    // Added last, when ui->OfflineRewardUI already points to the finished window.
    canvas.CreateChild("OfflineRewardManager").AddComponent<OfflineRewardManager>();
}

}  // namespace scene
