/*
 * Builds the widget trees of the reward screens (lucky box, chest room, its entry window, the
 * best-item window and the key slots) and fills the pointers their components work through. Each
 * window follows one pattern: a root with a backdrop, an animator, a WindowPose listing the state
 * numbers in which a child shows, and a root left inactive at the end. BuildRewards drives it all:
 * it reads the tuning values, prepares the off-screen lucky box, builds the chest room, then the
 * parts that point back to that room. UIManager and OutRenderManager are reached through their
 * instance pointers, and a missing one leaves its links unset instead of stopping the build.
 */
#include <memory>
#include <string>

#include "platform/assets/AddressLoader.h"
#include "platform/assets/DataAssetLoader.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/RenderView.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiGroupAlpha.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiToggle.h"
#include "presentation/OutRenderManager.h"
#include "presentation/Palette.h"
#include "presentation/RewardStagePoser.h"
#include "scene/GameScene.h"
#include "scene/SceneParts.h"
#include "scene/SceneValues.h"
#include "scene/WidgetParts.h"
#include "screens/BestItemGetWindow.h"
#include "screens/ChestRoomItem.h"
#include "screens/ChestRoomModel.h"
#include "screens/ChestRoomWindow.h"
#include "screens/CoinCounter.h"
#include "screens/GoChestRoomWindow.h"
#include "screens/LuckyBoxWindow.h"
#include "screens/SkinUI.h"
#include "screens/TopUI.h"
#include "screens/UIManager.h"
#include "screens/WindowPose.h"

namespace scene {

namespace {

using palette::kBackdrop;
using palette::kGold;
using palette::kGreen;
using palette::kGrey;
using palette::kShadow;
using palette::kWhite;

using platform::Rgba;
using platform::SceneObject;
using platform::UiImage;
using platform::UiText;
using platform::Vec2;
using platform::Vec3;

// Passes false where Button and the backdrop pass true, so a picture laid over a button does not
// take the tap meant for it.
UiImage& Box(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size, Rgba color,
             float radius = 0.0f, std::string picture = {}) {
    return Image(Node(parent, name, at, size), color, radius, false, std::move(picture));
}

// Node, image, button component and caption in one go. The rounding is 30% of the height, so a
// button 150 high gets a radius of 45. The listener is stored in the button, so whatever it
// captures must live as long as the button does.
template <typename F>
platform::UiButton& Button(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size,
                           const std::string& text, Rgba color, F onClick) {
    SceneObject& o = Node(parent, name, at, size);
    Image(o, color, size.y * 0.3f, true);
    auto& button = o.AddComponent<platform::UiButton>();
    button.AddListener(onClick);
    // Clear of the rounded ends: a caption that has to shrink stops short of the button's edges.
    const float inset = size.y * 0.35f;
    // For a 660 x 150 button the inset is 52.5, which leaves the caption 555 x 126 at a text size
    // of 63. An empty text creates no caption node at all.
    if (!text.empty())
        Label(o, "Caption", {0, 0}, {size.x - 2.0f * inset, size.y - 24.0f}, text, size.y * 0.42f);
    return button;
}

// The window's state machine and what it shows in each state.
WindowPose& Animated(GameScene& game, SceneObject& o, const std::string& controller,
                     platform::AnimatorHandle*& slot) {
    auto& animator = o.AddComponent<platform::AnimatorHandle>();
    // Without a loader the animator is still added, just with no controller, so the window's
    // pointer and the pose's pointer are set either way.
    if (auto* loader = game.services().addressLoader) {
        animator.SetController(platform::AnimController::Load(*loader, "Animator/" + controller));
    }
    // The slot is a reference to the window's own pointer field. The window and its pose must
    // share this one animator, or what is shown would drift from the state the window believes it
    // is in.
    slot = &animator;
    auto& pose = o.AddComponent<WindowPose>();
    pose.animator = &animator;
    return pose;
}

// The root covers the full 1080 x 1920, while the backdrop gets its own place and size so that a
// window can leave part of the screen uncovered.
SceneObject& Window(SceneObject& canvas, const std::string& name, Vec2 backdropAt, Vec2 backdropSize) {
    SceneObject& root = Node(canvas, name, {0, 0}, {1080, 1920});
    // The backdrop takes every tap, so nothing under the window reacts while it shows.
    Image(Node(root, "Backdrop", backdropAt, backdropSize), kBackdrop, 0.0f, true);
    return root;
}

// Puts the alpha group on the window's root so that the whole tree fades together. The numbers are
// states of the controller given to Animated, so the two calls have to agree; a changed controller
// means checking these sets too.
void Faded(WindowPose& pose, SceneObject& root, std::set<int> in, std::set<int> out) {
    pose.group = &root.AddComponent<platform::UiGroupAlpha>();
    pose.fadeIn = std::move(in);
    pose.fadeOut = std::move(out);
}

// Returns the image rather than the node; callers that move the key go on through
// gameObject().node().
platform::UiImage& Key(SceneObject& parent, const std::string& name, Vec2 at, float size) {
    return Box(parent, name, at, {size, size}, kGold, 0.0f, "key");
}

// The window component comes first and its fields are filled as the widgets appear. Its
// LuckyBoxAnimator is set afterwards by BuildRewards, because that animator sits on the stage's
// box and not in this tree.
LuckyBoxWindow& BuildLuckyBox(GameScene& game, const RewardValues& v, SceneObject& canvas, SkinUI* items) {
    SceneObject& root = Window(canvas, "LuckyBoxWindow", {0, 0}, {1080, 1920});
    auto& w = root.AddComponent<LuckyBoxWindow>();
    w.LuckyBoxSpawnCount = v.luckyBoxSpawnCount;
    w.CoinRandomPercent = v.coinRandomPercent;
    w.SkinPercent = v.luckyBoxSkinPercent;
    // Null when there is no UIManager or when it has no collection screen.
    w.SkinUI = items;
    WindowPose& pose = Animated(game, root, "LuckyBoxWindow", w.WindowAnimator);
    // State 7 is also among the prize's states below, so the prize stays listed while the window
    // fades out through 7, but not through 6.
    Faded(pose, root, {1}, {6, 7});

    Box(root, "Panel", {0, 20}, {960, 1500}, {0.12f, 0.08f, 0.26f, 1.0f}, 40);
    Label(root, "Title", {0, 680}, {900, 110}, "LUCKY BOX", 90, kGold);
    // A picture of the off-screen stage. Its place and size come from the reward values, so a
    // change there moves the view while the widgets around it stay put.
    Box(root, "StageView", v.luckyBoxStageCenter, v.luckyBoxStageSize, kWhite, 24, "RenderTexture/LuckyBox");

    // A 1 x 1 node serves as a plain anchor: the pose switches it, and the pictures and texts
    // beneath follow. The three pictures share one spot, and so do the three captions, so showing
    // two of a kind at once would overlap them.
    SceneObject& prize = Node(root, "Prize", {0, 300}, {1, 1});
    w.skinImage = &Box(prize, "SkinImage", {0, 0}, {300, 300}, kWhite, 30);
    w.actionImage = &Box(prize, "ActionImage", {0, 0}, {300, 300}, kWhite, 30);
    w.coinImage = &Box(prize, "CoinImage", {0, 0}, {240, 240}, kWhite, 0, "coin");
    w.coinNum = &Label(prize, "CoinNum", {0, -210}, {700, 100}, "0", 86, kGold);
    w.txtNewSkin = &Label(prize, "TxtNewSkin", {0, 230}, {800, 90}, "NEW SKIN!", 74);
    w.txtNewAction = &Label(prize, "TxtNewAction", {0, 230}, {800, 90}, "NEW ACTION!", 74);
    w.txtGetCoin = &Label(prize, "TxtGetCoin", {0, 230}, {800, 90}, "COINS!", 74, kGold);
    pose.Add(prize, {5, 7});

    Label(root, "GaugeCaption", {0, -140}, {760, 60}, "ITEM CHANCE", 46, {0.8f, 0.75f, 1.0f, 1.0f});
    Box(root, "GaugeBack", {0, -215}, {760, 56}, {0.05f, 0.04f, 0.12f, 1.0f}, 28);
    // Both gauges have the place and size of GaugeBack. The half-transparent one is created first
    // and lies beneath, so it can be seen just where it reaches further than the action gauge.
    w.upGauge = &Box(root, "UpGauge", {0, -215}, {760, 56}, {0.95f, 0.95f, 1.0f, 0.55f}, 28);
    w.upGauge->fillMethod = UiImage::FillMethod::Horizontal;
    w.actionGauge = &Box(root, "ActionGauge", {0, -215}, {760, 56}, {1.0f, 0.45f, 0.85f, 1.0f}, 28);
    w.actionGauge->fillMethod = UiImage::FillMethod::Horizontal;
    w.txtPercent = &Label(root, "TxtPercent", {0, -295}, {400, 80}, "50%", 68);
    SceneObject& appear = Node(root, "AppearGauge", {300, -140}, {200, 60});
    Label(appear, "Up", {0, 0}, {200, 60}, "UP!", 46, kGold);
    w.appearGauge = &appear;

    // The listeners copy this pointer, not the component. The buttons hang under the same root as
    // the window they call.
    LuckyBoxWindow* window = &w;
    pose.Add(Button(root, "OpenBoxButton", {0, -470}, {660, 150}, "OPEN WITH VIDEO", kGreen,
                    [window] { window->OpenBoxButton(); })
                 .gameObject(),
             {2});
    // Takes the exact place of the video button. The offer shows in state 2 and this notice in 3
    // and 8, so the two are not up together; the decline button shares 2 and 8 with them but is
    // absent in 3.
    SceneObject& waiting = Node(root, "VideoWaiting", {0, -470}, {660, 150});
    Image(waiting, kGrey, 45);
    Label(waiting, "Caption", {0, 0}, {620, 120}, "VIDEO LOADING...", 56, {0.8f, 0.8f, 0.85f, 1.0f});
    pose.Add(waiting, {3, 8});
    pose.Add(Button(root, "NoThanksButton", {0, -630}, {420, 90}, "No thanks", {0.3f, 0.28f, 0.42f, 1.0f},
                    [window] { window->NoThanksButton(); })
                 .gameObject(),
             {2, 8});
    pose.Add(Button(root, "ContinueButton", {0, -520}, {580, 150}, "CONTINUE", kGreen,
                    [window] { window->ContinueButton(); })
                 .gameObject(),
             {5});
    // Hidden once everything is bound, so the finished window waits for its root to be activated.
    root.SetActive(false);
    return w;
}

// Chest models of the room's stage, each with its state machine and its poser.
std::vector<SceneObject*> StageChests(GameScene& game, ChestRoomModel& model) {
    // The result is either empty, when there is no stage, or holds nine entries with null for a
    // chest that was not found. ChestAnimator in the model is filled in step with it, so both use
    // the same index.
    std::vector<SceneObject*> chests;
    OutRenderManager* stages = OutRenderManager::instance;
    if (!stages || !stages->ChestRoom) {
        platform::Log::Error("rewards: the chest room has no stage; its chests stay unseen");
        return chests;
    }
    for (int i = 0; i < 9; ++i) {
        SceneObject* chest = stages->ChestRoom->FindChild("Chest" + std::to_string(i));
        if (!chest) {
            platform::Log::Error("rewards: the chest room stage has no Chest" + std::to_string(i));
            // The nulls keep the numbering: if Chest4 is missing, Chest5 still lands at index 5 in
            // both lists. Skipping the push would shift every later chest by one, and a tap would
            // then play on the wrong model.
            chests.push_back(nullptr);
            model.ChestAnimator.push_back(nullptr);
            continue;
        }
        auto& animator = chest->AddComponent<platform::AnimatorHandle>();
        if (auto* loader = game.services().addressLoader) {
            animator.SetController(platform::AnimController::Load(*loader, "Animator/RoomChest"));
        }
        auto& poser = chest->AddComponent<RewardStagePoser>();
        poser.animator = &animator;
        poser.kind = RewardStagePoser::Kind::Chest;
        model.ChestAnimator.push_back(&animator);
        chests.push_back(chest);
    }
    return chests;
}

// Where a chest of the stage shows in the room's view, in the window's own coordinates.
Vec2 OnView(const SceneObject* chest, const platform::RenderView* camera, Vec2 viewAt, Vec2 viewSize, int i) {
    // With no chest or camera to measure, a plain 3 x 3 grid is used. Index 0 goes to (-330, +260)
    // from the view's centre, index 5 has column 2 and row 1 and goes to (+330, 0), and index 8 to
    // (+330, -260).
    if (!chest || !camera)
        return {viewAt.x + (static_cast<float>(i % 3) - 1.0f) * 330.0f,
                viewAt.y + (1.0f - static_cast<float>(i / 3)) * 260.0f};
    // The projected point counts from a corner of the view, window places from the centre, so half
    // the view is taken off. In a view 900 wide a projected x of 450 lands on viewAt.x. This holds
    // just when the camera measures in viewSize, which BuildChestRoom arranges beforehand.
    const Vec3 s = camera->WorldToScreen(chest->node().position());
    return {viewAt.x - viewSize.x * 0.5f + s.x, viewAt.y - viewSize.y * 0.5f + s.y};
}

// The window's half of one chest: a touch area over the rendered model plus the prize that comes
// up from it. The model itself is on the stage and is tied to this item by the index alone.
ChestRoomItem& BuildChest(SceneObject& root, int i, Vec2 at, ChestRoomWindow& room,
                          platform::AddressLoader* loader) {
    SceneObject& o = Node(root, "Chest" + std::to_string(i), at, {250, 220});
    auto& item = o.AddComponent<ChestRoomItem>();
    item.ChestRoomWindow = &room;
    item.myObject = &o.node();
    // Alpha 0 draws nothing, but the image still takes taps, which gives the button its touch area
    // while the chest seen beneath comes from the stage view.
    Image(o, {1.0f, 1.0f, 1.0f, 0.0f}, 0.0f, true);
    auto& button = o.AddComponent<platform::UiButton>();
    // Both the pointer and the index are copied into the listener; i is a parameter and is gone
    // once this function returns.
    ChestRoomWindow* r = &room;
    button.AddListener([r, i] { r->OpenButton(i); });
    item.openButton = &button;

    SceneObject& display = Node(o, "Prize", {0, 40}, {1, 1});
    auto& animator = display.AddComponent<platform::AnimatorHandle>();
    if (loader) animator.SetController(platform::AnimController::Load(*loader, "Animator/ChestRoomItem"));
    item.itemAnimator = &animator;
    // The prize shows once it has come up; which picture is chosen by the reveal.
    SceneObject& content = Node(display, "Content", {0, 0}, {1, 1});
    // The animator and pose sit on the display node and switch its child, so hiding the prize does
    // not switch off the node that drives it.
    auto& pose = display.AddComponent<WindowPose>();
    pose.animator = &animator;
    pose.Add(content, {1, 2});
    item.skinImage = &Box(content, "SkinImage", {0, 0}, {150, 150}, kWhite, 20);
    item.actionImage = &Box(content, "ActionImage", {0, 0}, {150, 150}, kWhite, 20);
    item.coinSmallImage = &Box(content, "CoinSmall", {0, 0}, {70, 70}, kWhite, 0, "coin");
    item.coinMediumImage = &Box(content, "CoinMedium", {0, 0}, {100, 100}, kWhite, 0, "coin");
    item.coinLargeImage = &Box(content, "CoinLarge", {0, 0}, {140, 140}, kWhite, 0, "coin");
    item.coinNumTxt = &Label(content, "CoinNum", {0, -80}, {260, 60}, "0", 48, kGold);
    // Comes after the pictures, the number and the animator have been assigned, so none of them is
    // still unset when the item is put into its empty look.
    item.DisableItems();
    return item;
}

// The order inside matters: the room component must exist before the chests that refer to it, the
// model before StageChests fills it, and the camera's canvas size before the chests are placed.
// The best-item and entry windows are attached later by BuildRewards.
ChestRoomWindow& BuildChestRoom(GameScene& game, const RewardValues& v, SceneObject& canvas, SkinUI* items) {
    // The backdrop is 1610 high and centred at -155, so it runs from -960 to 650 and leaves the
    // top 310 units free. The coin strip below, 310 high at 805, fills exactly that gap; change
    // one and the other must follow.
    SceneObject& root = Window(canvas, "ChestRoomWindow", {0, -155}, {1080, 1610});
    auto& room = root.AddComponent<ChestRoomWindow>();
    room.CoinPercent = v.chestCoinPercent;
    room.KeySpawnLimit = v.keySpawnLimit;
    room.skinPercent = v.chestSkinPercent;
    room.SkinUI = items;
    WindowPose& pose = Animated(game, root, "ChestRoomWindow", room.WindowAnimator);
    Faded(pose, root, {1}, {4});

    Box(root, "Panel", {0, -155}, {1080, 1610}, {0.2f, 0.12f, 0.09f, 1.0f}, 0);
    // The top HUD leaves while the room is open; the coins stay in its place, over a strip of its
    // own, so the coins the chests pay are seen arriving.
    SceneObject& purse = Node(root, "Coins", {0, 805}, {1080, 310});
    Image(purse, {0.05f, 0.06f, 0.14f, 0.78f});
    Box(purse, "Coin", {-470, 95}, {64, 64}, kGold, 0, "coin");
    UiText& coins = Label(purse, "Number", {-260, 95}, {360, 70}, "0", 56, kGold, UiText::Alignment::Left);
    // The counter keeps a pointer to the label created just above, which lives under the same
    // strip.
    purse.AddComponent<CoinCounter>().text = &coins;
    Label(root, "Title", {0, 575}, {900, 100}, "CHEST ROOM", 84, kGold);
    SceneObject& best = Node(root, "BestReward", {0, 455}, {900, 150});
    Image(best, {0.0f, 0.0f, 0.0f, 0.35f}, 30);
    Label(best, "Caption", {-200, 0}, {460, 70}, "BEST REWARD", 56, {1.0f, 0.9f, 0.6f, 1.0f});
    room.skinImage = &Box(best, "SkinImage", {250, 0}, {130, 130}, kWhite, 16);
    room.actionImage = &Box(best, "ActionImage", {250, 0}, {130, 130}, kWhite, 16);
    // Unlike the skin and action pictures this is a group, so switching coinImage takes the icon
    // and its number together. All three share the spot at 250.
    SceneObject& coin = Node(best, "CoinImage", {250, 0}, {300, 130});
    Box(coin, "Coin", {-90, 0}, {110, 110}, kWhite, 0, "coin");
    room.coinNum = &Label(coin, "CoinNum", {60, 0}, {200, 70}, "0", 52, kGold);
    room.coinImage = &coin;

    const Vec2 viewAt = v.chestStageCenter;
    const Vec2 viewSize = v.chestStageSize;
    Box(root, "StageView", viewAt, viewSize, kWhite, 0, "RenderTexture/ChestRoom");

    // The model hangs on a child of the window's root and so goes on and off with the window.
    SceneObject& modelObject = root.CreateChild("ChestRoomModel");
    auto& model = modelObject.AddComponent<ChestRoomModel>();
    model.inDelayTime = v.inDelayTime;
    room.ChestRoomModel = &model;
    const std::vector<SceneObject*> chests = StageChests(game, model);
    const platform::RenderView* camera = nullptr;
    if (OutRenderManager::instance && OutRenderManager::instance->ChestRoom) {
        camera = OutRenderManager::instance->ChestRoom->GetComponentInChildren<platform::RenderView>(true);
    }
    // OnView takes half of viewSize off the projected point, so the camera has to project onto a
    // canvas of that same size. Setting it after the loop would place the touch areas away from
    // the chests in the picture. The cast lifts the const of the local pointer.
    if (camera) const_cast<platform::RenderView*>(camera)->canvasSize = viewSize;
    for (int i = 0; i < 9; ++i) {
        // The list is empty when the stage is missing, hence the bounds check; a null chest then
        // sends OnView to its grid.
        const SceneObject* chest =
            static_cast<size_t>(i) < chests.size() ? chests[static_cast<size_t>(i)] : nullptr;
        // One index ties everything together: the item here, the animator in the model, the
        // stage's chest and the number handed to OpenButton. The items are created after StageView
        // and so lie over it.
        room.ChestRoomItem[static_cast<size_t>(i)] = &BuildChest(
            root, i, OnView(chest, camera, viewAt, viewSize, i), room, game.services().addressLoader);
    }
    // The bar has an animator and a pose of its own. The numbers in the barPose calls are states
    // of ChestRoomUnderBt and have nothing to do with those of the window.
    SceneObject& bar = Node(root, "UnderBt", {0, -740}, {1080, 300});
    WindowPose& barPose = Animated(game, bar, "ChestRoomUnderBt", room.UnderBtAnimator);
    SceneObject& keys = Node(bar, "Keys", {0, 60}, {500, 110});
    Label(keys, "Caption", {-230, 0}, {160, 60}, "KEYS", 44, kGold);
    for (int i = 0; i < 3; ++i) {
        SceneObject& k =
            Node(keys, "Key" + std::to_string(i), {-60.0f + 120.0f * static_cast<float>(i), 0}, {96, 96});
        Image(k, kGold, 0.0f, false, "key");
        // The toggle serves as a lamp for a key held, so it does not take taps.
        auto& toggle = k.AddComponent<platform::UiToggle>();
        toggle.raycastTarget = false;
        room.keyImage[static_cast<size_t>(i)] = &toggle;
    }
    // Listed for every bar state used here but 7 and 8, the two in which NEXT takes over.
    barPose.Add(keys, {1, 2, 3, 4, 5, 6, 10});
    ChestRoomWindow* r = &room;
    barPose.Add(Button(bar, "MovieButton", {0, -50}, {660, 130}, "3 MORE KEYS WITH VIDEO", kGreen,
                       [r] { r->MovieButton(); })
                    .gameObject(),
                {3, 4});
    // Stands in the video button's place during state 10. The leave button is listed for 3, 4 and
    // 10, so the player can still go while the video loads.
    SceneObject& waiting = Node(bar, "VideoWaiting", {0, -50}, {660, 130});
    Image(waiting, kGrey, 40);
    Label(waiting, "Caption", {0, 0}, {620, 110}, "VIDEO LOADING...", 52, {0.8f, 0.8f, 0.85f, 1.0f});
    barPose.Add(waiting, {10});
    barPose.Add(Button(bar, "NoThanksButton", {0, -160}, {420, 80}, "Leave the room",
                       {0.35f, 0.25f, 0.2f, 1.0f}, [r] { r->NoThanksButton(); })
                    .gameObject(),
                {3, 4, 10});
    barPose.Add(Button(bar, "NextButton", {0, -60}, {580, 150}, "NEXT", kGreen, [r] { r->NextButton(); })
                    .gameObject(),
                {7, 8});
    root.SetActive(false);
    return room;
}

// Shares the RewardWindow controller with the entry window, so state numbers mean the same in
// both: fade in at 1, out at 3. The skin and action versions of text and picture overlap and need
// one of the two hidden.
BestItemGetWindow& BuildBestItem(GameScene& game, SceneObject& canvas, ChestRoomWindow& room) {
    SceneObject& root = Window(canvas, "BestItemGetWindow", {0, 0}, {1080, 1920});
    auto& w = root.AddComponent<BestItemGetWindow>();
    w.ChestRoomWindow = &room;
    WindowPose& pose = Animated(game, root, "RewardWindow", w.WindowAnimator);
    Faded(pose, root, {1}, {3});
    Box(root, "Panel", {0, 60}, {900, 1000}, {0.14f, 0.1f, 0.3f, 0.97f}, 40);
    w.skinTxt = &Label(root, "SkinTxt", {0, 430}, {860, 110}, "NEW SKIN!", 90, kGold);
    w.actionTxt = &Label(root, "ActionTxt", {0, 430}, {860, 110}, "NEW ACTION!", 90, kGold);
    w.skinImage = &Box(root, "SkinImage", {0, 120}, {420, 420}, kWhite, 40);
    w.actionImage = &Box(root, "ActionImage", {0, 120}, {420, 420}, kWhite, 40);
    BestItemGetWindow* window = &w;
    // Not listed for state 3, so the button is gone while the window fades out and cannot be
    // pressed again.
    pose.Add(Button(root, "OKButton", {0, -280}, {420, 140}, "OK", kGreen, [window] { window->OKButton(); })
                 .gameObject(),
             {1, 2});
    root.SetActive(false);
    return w;
}

// The window shown before the chest room. It keeps a pointer to the room, which must therefore be
// built first.
GoChestRoomWindow& BuildEntry(GameScene& game, SceneObject& canvas, ChestRoomWindow& room) {
    SceneObject& root = Window(canvas, "GoChestRoomWindow", {0, 0}, {1080, 1920});
    auto& w = root.AddComponent<GoChestRoomWindow>();
    w.ChestRoomWindow = &room;
    WindowPose& pose = Animated(game, root, "RewardWindow", w.WindowAnimator);
    Faded(pose, root, {1}, {3});
    Box(root, "Panel", {0, 60}, {900, 900}, {0.2f, 0.12f, 0.09f, 0.97f}, 40);
    Label(root, "Title", {0, 400}, {860, 110}, "3 KEYS!", 96, kGold);
    Label(root, "Text", {0, -80}, {860, 80}, "The chest room is open", 56);
    for (size_t i = 0; i < 3; ++i) {
        const Vec2 rest{-220.0f + 220.0f * static_cast<float>(i), 150.0f};
        // Each key gets a separate marker at its resting point: x is -220, 0 and 220, all at y
        // 150. The key can be moved about while the marker keeps the place to return to.
        w.defaultPosition[i] = &Node(root, "KeyRest" + std::to_string(i), rest, {1, 1}).node();
        w.keyTransform[i] = &Key(root, "Key" + std::to_string(i), rest, 170).gameObject().node();
    }
    GoChestRoomWindow* window = &w;
    pose.Add(Button(root, "ChestRoomButton", {0, -250}, {640, 150}, "ENTER", kGreen,
                    [window] { window->ChestRoomButton(); })
                 .gameObject(),
             {1, 2});
    root.SetActive(false);
    return w;
}

// Fills the room's key fields for the HUD and for the award flight. The slots hang under the top
// HUD so that they move with it; without a HUD they go straight on the canvas.
void BuildKeys(SceneObject& canvas, ChestRoomWindow& room) {
    TopUI* hud = UIManager::instance ? UIManager::instance->TopUI : nullptr;
    SceneObject& parent = hud ? hud->gameObject() : canvas;
    SceneObject& slots = Node(parent, "TopKeyRoot", {40, 90}, {220, 70});
    for (size_t i = 0; i < 3; ++i) {
        SceneObject& slot =
            Node(slots, "KeySlot" + std::to_string(i), {-70.0f + 70.0f * static_cast<float>(i), 0}, {58, 58});
        Image(slot, kGold, 0.0f, false, "key");
        auto& toggle = slot.AddComponent<platform::UiToggle>();
        // These slots are display only: they take no taps and are not interactable.
        toggle.raycastTarget = false;
        toggle.interactable = false;
        // Node and toggle go under the same index, the node giving the place and the toggle the
        // filled or empty look.
        room.topUIKey[i] = &slot.node();
        room.topUIKeyToggle[i] = &toggle;
    }
    room.TopKeyRoot = &slots;

    // Over everything: the key flies from the middle of the screen to its slot, under its caption,
    // which it passes on the way.
    SceneObject& award = Node(canvas, "KeyGetAnimation", {0, 200}, {1, 1});
    room.keyMove = &Key(award, "Key", {0, 0}, 200).gameObject().node();
    Label(award, "Caption", {0, 190}, {800, 110}, "KEY GET!", 96, kGold);
    room.keyGetAnimation = &award;
    // Starts hidden; whoever plays the award activates it through keyGetAnimation.
    award.SetActive(false);
}

}  // namespace

// BuildScreens reads the two window pointers set at the end when it wires the result screen, so
// this has to run before it.
void BuildRewards(GameScene& game) {
    // A file that failed to load has been named in the log already; the built-in values stand in.
    std::shared_ptr<const RewardValues> read;
    if (platform::DataAssetLoader* assets = game.services().assets) read = LoadRewardValues(*assets);
    // Copied out, so the builders always have a full set of values, whether or not the file was
    // read.
    const RewardValues v = read ? *read : RewardValues{};
    SceneObject& canvas = game.Root("Interface");
    UIManager* ui = UIManager::instance;

    // The collection screen keeps the lists of items still to be won.
    SkinUI* items = ui ? ui->SkinUI : nullptr;

    // Stages first: the windows bind to the box and the chests of the off-screen render.
    if (OutRenderManager* stages = OutRenderManager::instance; stages && stages->LuckyBox) {
        // The animator is added before the lucky box window exists, so the window picks it up
        // further down. With no box on the stage both steps are skipped and LuckyBoxAnimator is
        // left untouched.
        if (SceneObject* box = stages->LuckyBox->FindChild("Box")) {
            auto& animator = box->AddComponent<platform::AnimatorHandle>();
            if (auto* loader = game.services().addressLoader) {
                animator.SetController(platform::AnimController::Load(*loader, "Animator/LuckyBox"));
            }
            auto& poser = box->AddComponent<RewardStagePoser>();
            poser.animator = &animator;
            poser.kind = RewardStagePoser::Kind::LuckyBox;
        }
    }

    // Built first, since the keys, the entry window and the best-item window all take a reference
    // to it. The two windows are then stored back in the room, which closes the loop in both
    // directions.
    ChestRoomWindow& room = BuildChestRoom(game, v, canvas, items);
    BuildKeys(canvas, room);
    room.GoChestRoomWindow = &BuildEntry(game, canvas, room);
    room.BestItemGetWindow = &BuildBestItem(game, canvas, room);
    LuckyBoxWindow& box = BuildLuckyBox(game, v, canvas, items);
    if (OutRenderManager* stages = OutRenderManager::instance; stages && stages->LuckyBox) {
        // Looks up the same Box as above and finds the animator added there; adding another here
        // would leave the poser and the window on different ones.
        if (SceneObject* b = stages->LuckyBox->FindChild("Box"))
            box.LuckyBoxAnimator = b->GetComponent<platform::AnimatorHandle>();
    }
    // Without a UIManager the windows are still built, but nothing gets to them through it.
    if (ui) {
        ui->LuckyBoxWindow = &box;
        ui->ChestRoomWindow = &room;
    }
}

}  // namespace scene
