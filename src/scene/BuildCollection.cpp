/*
 * Builds the collection screen with its open button, and the consent dialog, under the "Interface"
 * root. BuildCollection and BuildConsent are the ways in; both need a UIManager to exist already,
 * and hand it the finished screen or dialog. Small helpers make the objects, the builders store
 * pointers to them in the screen components, and listeners pass taps on to those components.
 * Pages, items and page indicators are supplied as templates to be copied later, so what they
 * capture must outlive the build. Which panels show is tied to animator state numbers, and these
 * must agree between a controller and its visibility list.
 */
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "bridges/LocalizationManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/AnimController.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiPager.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiToggle.h"
#include "platform/ui/UiToggleGroup.h"
#include "play/StateManager.h"
#include "presentation/Palette.h"
#include "save/SavePrefs.h"
#include "scene/GameScene.h"
#include "scene/LocalizationTable.h"
#include "scene/SceneParts.h"
#include "scene/TextKeys.h"
#include "scene/WidgetParts.h"
#include "screens/ActionGroup.h"
#include "screens/GDPRLink.h"
#include "screens/GDPRUI.h"
#include "screens/PageStatus.h"
#include "screens/SkinGroup.h"
#include "screens/SkinUI.h"
#include "screens/SkinUIAnimationEvent.h"
#include "screens/StateVisibility.h"
#include "screens/UIManager.h"

namespace scene {

namespace {

using palette::kAccent;
using palette::kButton;
using palette::kButtonDim;
using palette::kNew;
using palette::kPanel;
using palette::kShadow;
using palette::kWhite;

using platform::Rgba;
using platform::SceneObject;
using platform::UiImage;
using platform::UiText;
using platform::Vec2;
using platform::Vec3;

// Returns the image rather than the object, so a caller can set its picture in the same statement.
UiImage& Box(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size, Rgba color,
             float radius = 0.0f) {
    return Image(Node(parent, name, at, size), color, radius);
}

// A pressable panel with a caption; the caption sits on a child so its text can be localised alone.
platform::UiButton& Button(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size,
                           const std::string& caption, Rgba color = kButton, float fontSize = 46.0f) {
    SceneObject& o = Node(parent, name, at, size);
    Image(o, color, 24.0f, true);
    auto& button = o.AddComponent<platform::UiButton>();
    // The caption box is inset by 12 at each side and 6 above and below: a 700 by 120 button gets
    // a 676 by 108 caption.
    Label(o, "Caption", {0, 0}, {size.x - 24.0f, size.y - 12.0f}, caption, fontSize);
    return button;
}

// A toggle whose `graphic` (shown while on) is a highlight drawn over its background.
platform::UiToggle& Toggle(SceneObject& o, Rgba onColor, float radius) {
    auto& toggle = o.AddComponent<platform::UiToggle>();
    // The highlight takes its size from the object's own UiRect, which must therefore be there
    // before this call. A later resize of the object is not copied to the highlight.
    const Vec2 size = o.GetComponent<platform::UiRect>()->size;
    SceneObject& on = o.CreateChild("On");
    on.AddComponent<platform::UiRect>(size);
    Image(on, onColor, radius);
    toggle.SetGraphic(&on);
    return toggle;
}

// Turns a controller written in code as JSON into a shared, read-only one. A refused description
// is logged with the reason and gives null, so a slip in the JSON shows in the log rather than in
// the build.
std::shared_ptr<const platform::AnimController> Controller(const nlohmann::json& json) {
    std::string why;
    auto c = platform::AnimController::FromJson(json, &why);
    if (!c) {
        platform::Log::Error("collection: built-in controller refused: " + why);
        return nullptr;
    }
    return std::make_shared<const platform::AnimController>(std::move(*c));
}

// The table and the chosen language, passed around together. Templates keep a copy, and the shared
// pointer in it keeps the table alive for as long as they may still be run. Without a table the
// English given by the caller stands.
struct Texts {
    std::shared_ptr<const LocalizationTable> table;
    int language = 0;
    // A key of scene/TextKeys.h: one the table lacks was named as an error at start, and keeps the
    // English the screen starts with.
    std::string Get(const std::string& key, const std::string& english) const {
        return table ? table->Text(key, language, english) : english;
    }
    // Get returns a string once; this hands the text object itself to the table under `key`. With
    // no table it does nothing, and the text keeps the words it was made with.
    void Attach(UiText& text, const std::string& key) const {
        if (table) table->Attach(text, key);
    }
};

// ---- Item groups and pages (templates copied at start) ----

template <typename Group>
platform::Template ItemTemplate(const char* name, Texts texts, Rgba frame) {
    // Captured by value because the template runs after the builder's locals are gone. `name` is
    // still a bare pointer, so it has to be a string literal or something else that lives as long.
    return [name, texts, frame](SceneObject& parent) -> SceneObject& {
        SceneObject& o = Node(parent, name, {0, 0}, {280, 300});
        // Kept inactive while it is put together and switched on as the last step, so anything
        // that runs on activation finds the group's pointers already filled.
        o.SetActive(false);
        Image(o, {0.1f, 0.12f, 0.22f, 0.9f}, 22.0f, true);
        auto& toggle = Toggle(o, frame, 22.0f);
        auto& group = o.AddComponent<Group>();
        UiImage& picture = Box(o, "Picture", {0, 20}, {220, 220}, kWhite, 16.0f);
        picture.picture = "placeholder";
        // The two group types name their picture field differently. The branch not taken is
        // discarded at compile time, so each type needs only its own field; any Group other than
        // SkinGroup must have actionImage.
        if constexpr (std::is_same_v<Group, SkinGroup>) {
            group.skinImage = &picture;
        } else {
            group.actionImage = &picture;
        }
        group.toggleBt = &toggle;
        group.activeColor = kWhite;
        group.disableColor = {0.22f, 0.22f, 0.28f, 1.0f};
        // Locked until its picture arrives with its data.
        picture.color = group.disableColor;
        // Goes with the dimmed picture colour: whatever unlocks the item has to change both, or it
        // would look open and refuse taps, or the reverse.
        toggle.interactable = false;
        group.levelText = &Label(o, "Level", {0, -120}, {260, 44}, " ", 34, {0.8f, 0.9f, 1.0f, 1.0f});
        // The group's own default word serves as the English to fall back on.
        group.levelWord = texts.Get(textkey::kItemLevel, group.levelWord);
        UiText& flash = Label(o, "New", {85, 125}, {120, 46}, "NEW!", 34, kNew);
        texts.Attach(flash, "Template/Item/New");
        group.newFlash = &flash;
        flash.gameObject().SetActive(false);
        o.SetActive(true);
        return o;
    };
}

// One builder serves both kinds of page. The coming-soon page gets two more texts but also keeps
// the item grid and the line under it, so PageStatus finds the same pointers set on either.
platform::Template PageTemplate(Texts texts, bool comingSoon) {
    return [texts, comingSoon](SceneObject& parent) -> SceneObject& {
        SceneObject& o = parent.CreateChild(comingSoon ? "ComingSoonPage" : "Page");
        // The same size as the pager made in BuildList, so one page fills its window exactly;
        // change the two together.
        o.AddComponent<platform::UiRect>(Vec2{1040, 720});
        auto& page = o.AddComponent<PageStatus>();
        page.pageBG = &Box(o, "Background", {0, 0}, {1000, 700}, {0.16f, 0.42f, 0.3f, 0.92f}, 28.0f);
        page.greenBG = {0.12f, 0.36f, 0.3f, 0.95f};
        page.orangeBG = {0.45f, 0.26f, 0.1f, 0.95f};
        if (comingSoon) {
            UiText& soon = Label(o, "Text", {0, 20}, {900, 140}, "COMING SOON", 90, kAccent);
            texts.Attach(soon, "Template/ComingSoon/Text");
            UiText& more = Label(o, "More", {0, -110}, {900, 60}, "More items are on the way", 40);
            texts.Attach(more, "Template/ComingSoon/More");
        }
        SceneObject& spawn = Node(o, "Items", {0, 40}, {960, 600});
        auto& grid = spawn.AddComponent<GridLayout>();
        // Three cells of 310 take 930 of the 960 available, and an item 280 wide leaves 30 between
        // neighbours.
        grid.columns = 3;
        grid.cellWidth = 310.0f;
        grid.cellHeight = 320.0f;
        // This is the node that carries the grid, so items must be created directly under it to be
        // laid out.
        page.spawnPoint = &spawn.node();
        page.underText = &Label(o, "UnderText", {0, -305}, {940, 60}, " ", 40, kAccent);
        return o;
    };
}

platform::Template IndicatorTemplate() {
    return [](SceneObject& parent) -> SceneObject& {
        SceneObject& o = Node(parent, "Indicator", {0, 0}, {44, 44});
        Image(o, {0.3f, 0.34f, 0.5f, 1.0f}, 22.0f, true, "circle");
        auto& t = Toggle(o, kAccent, 22.0f);
        // Toggle makes its highlight as a plain box, so the circle has to be set on it afterwards;
        // otherwise the lit indicator would not share the shape of the unlit one.
        t.graphic->GetComponent<UiImage>()->picture = "circle";
        return o;
    };
}

// Carries the pieces of one list from BuildList to the screen. The pointers are borrowed: nothing
// is freed through them.
struct ListParts {
    platform::UiPager* pager = nullptr;
    SceneObject* content = nullptr;
    SceneObject* pagination = nullptr;
    platform::UiToggleGroup* items = nullptr;
};

// Makes the pager window, the content it moves and the row for page indicators. Two separate
// toggle groups result: one on the row for the indicators, one on the tab group for the items, so
// picking a page cannot clear the picked item.
ListParts BuildList(SceneObject& tabGroup, const std::string& name) {
    ListParts parts;
    SceneObject& pagerObject = Node(tabGroup, name + "SSS", {0, -40}, {1040, 720});
    // Cuts off what lies outside the 1040 by 720 window, so the pages next to the current one do
    // not spill over the panel.
    pagerObject.GetComponent<platform::UiRect>()->clipChildren = true;
    // The pager takes drags over the whole page, behind the items.
    Image(pagerObject, {0, 0, 0, 0}, 0.0f, true);
    parts.pager = &pagerObject.AddComponent<platform::UiPager>();
    parts.content = &pagerObject.CreateChild("Content");
    parts.pager->SetContent(parts.content);
    parts.pagination = &Node(tabGroup, name + "Pagination", {0, -440}, {1000, 60});
    auto& pages = parts.pagination->AddComponent<platform::UiToggleGroup>();
    (void)pages;
    // Sits on the tab group rather than on a page, so a single choice can span the items of all
    // pages in the list.
    parts.items = &tabGroup.AddComponent<platform::UiToggleGroup>();
    return parts;
}

// ---- The collection screen ----

SkinUI& BuildSkinUI(GameScene& game, SceneObject& canvas, UIManager& ui, const Texts& texts) {
    // Builds the screen from the root down and fills the pointers in SkinUI as the pieces appear.
    // Starting states are chosen to agree with each other: the skin tab is on, the action list is
    // hidden and both badges are off.
    SceneObject& root = Node(canvas, "SkinUI", {0, 0}, {1080, 1920});
    auto& animator = root.AddComponent<platform::AnimatorHandle>();
    // The level-up state marks the moment the counters start.
    animator.SetController(Controller({{"name", "SkinUI"},
                                       {"unscaledTime", true},
                                       {"defaultState", 0},
                                       {"states",
                                        {{{"key", 0}, {"name", "Disable"}},
                                         {{"key", 1}, {"name", "Enable"}},
                                         {{"key", 2}, {"name", "Hide"}},
                                         {{"key", 3},
                                          {"name", "levelUp"},
                                          {"duration", 1.0},
                                          {"events", {{{"time", 0.5}, {"call", "LevelStatusUpdate"}}}}}}}}));
    auto& screen = root.AddComponent<SkinUI>();
    screen.SkinUIAnimator = &animator;
    root.AddComponent<SkinUIAnimationEvent>().SkinUI = &screen;
    // SavePrefs has to be set up before this runs for the screen to get its item lists; without it
    // they stay as SkinUI made them.
    if (SavePrefs::instance) {
        screen.skinList = SavePrefs::instance->skinList;
        screen.actionList = SavePrefs::instance->actionList;
    }

    // The panel covers the lower half; the player model stands above it.
    SceneObject& panel = Node(root, "Panel", {0, -200}, {1080, 1000});
    Image(panel, kPanel, 36.0f, true);

    // Tabs, the sound switch and the privacy button along the top.
    auto& tabs = panel.AddComponent<platform::UiToggleGroup>();
    // Centres at -190 and 190 with a width of 340 leave a gap of 40 between the two tabs.
    SceneObject& skinTab = Node(panel, "SkinTab", {-190, 435}, {340, 100});
    Image(skinTab, kButtonDim, 26.0f, true);
    screen.skinTab = &Toggle(skinTab, {0.12f, 0.55f, 0.42f, 1.0f}, 26.0f);
    Label(skinTab, "Caption", {0, 0}, {320, 84}, "SKINS", 50);
    // The badge overhangs the tab's upper right corner: it reaches 150 + 55 = 205 across where the
    // tab ends at 170, and 45 + 25 = 70 up where the tab ends at 50.
    screen.skinNewBadge = &Node(skinTab, "NewBadge", {150, 45}, {110, 50});
    Image(*screen.skinNewBadge, kNew, 25.0f);
    Label(*screen.skinNewBadge, "Text", {0, 0}, {104, 46}, "NEW", 32);

    SceneObject& actionTab = Node(panel, "ActionTab", {190, 435}, {340, 100});
    Image(actionTab, kButtonDim, 26.0f, true);
    screen.actionTab = &Toggle(actionTab, {0.7f, 0.4f, 0.12f, 1.0f}, 26.0f);
    Label(actionTab, "Caption", {0, 0}, {320, 84}, "ACTIONS", 50);
    screen.actionNewBadge = &Node(actionTab, "NewBadge", {150, 45}, {110, 50});
    Image(*screen.actionNewBadge, kNew, 25.0f);
    Label(*screen.actionNewBadge, "Text", {0, 0}, {104, 46}, "NEW", 32);
    // Lit only by a level that unlocks something (the level-up state).
    screen.skinNewBadge->SetActive(false);
    screen.actionNewBadge->SetActive(false);
    screen.skinTab->SetGroup(&tabs);
    screen.actionTab->SetGroup(&tabs);
    // Turned on quietly and before the listeners are attached. ActiveSkinTab would otherwise be
    // called while skinTabGroup and the lists, which are set further down, are not in place yet.
    screen.skinTab->SetIsOnWithoutNotify(true);
    // The listeners hold a reference to the component itself, not to a local of this function, so
    // they stay valid after the return for as long as the screen exists.
    screen.skinTab->AddListener([&screen](bool on) { screen.ActiveSkinTab(on); });
    screen.actionTab->AddListener([&screen](bool on) { screen.ActiveActionTab(on); });

    SceneObject& sound = Node(panel, "SoundToggle", {465, 435}, {110, 100});
    Image(sound, kButtonDim, 26.0f, true);
    // Made without the Toggle helper, so it has no highlight. Two icons share the same spot
    // instead, and the screen gets a pointer to each to show the one that fits.
    screen.soundToggle = &sound.AddComponent<platform::UiToggle>();
    screen.soundEnableImage =
        &Image(Node(sound, "SoundOn", {0, 0}, {70, 70}), {0.5f, 1.0f, 0.6f, 1.0f}, 0.0f, false, "speaker");
    screen.soundDisableImage = &Image(Node(sound, "SoundOff", {0, 0}, {70, 70}), {1.0f, 0.45f, 0.4f, 1.0f},
                                      0.0f, false, "speaker-off");
    screen.soundToggle->AddListener([&screen](bool on) { screen.SoundButton(on); });

    SceneObject& privacy = Node(panel, "GDPRButton", {-465, 435}, {110, 100});
    Image(privacy, kButtonDim, 26.0f, true, "shield");
    auto& privacyButton = privacy.AddComponent<platform::UiButton>();
    privacyButton.AddListener([&screen] { screen.OnOpenPrivacy(); });
    screen.GDPRButton = &privacy;

    // The two lists; pages and indicators are made at start from the sheets.
    SceneObject& skinGroup = Node(panel, "SkinTabGroup", {0, 0}, {1080, 1000});
    SceneObject& actionGroup = Node(panel, "ActionTabGroup", {0, 0}, {1080, 1000});
    const ListParts skins = BuildList(skinGroup, "skin");
    const ListParts actions = BuildList(actionGroup, "action");
    screen.skinTabGroup = &skinGroup;
    screen.actionTabGroup = &actionGroup;
    screen.skinSSS = skins.pager;
    screen.actionSSS = actions.pager;
    // The screen is given the pager's content node, the one handed to SetContent, so pages created
    // there are the ones the pager moves.
    screen.skinSpawnPoint = &skins.content->node();
    screen.actionSpawnPoint = &actions.content->node();
    screen.skinPagination = skins.pagination;
    screen.actionPagination = actions.pagination;
    screen.skinToggleGroup = skins.items;
    screen.actionToggleGroup = actions.items;
    // Matches the skin tab being the one switched on above; with both lists active they would lie
    // on top of each other.
    actionGroup.SetActive(false);

    screen.pagePrefab = PageTemplate(texts, false);
    screen.pageComingSoonPrefab = PageTemplate(texts, true);
    screen.toggle = IndicatorTemplate();
    screen.skinGrpPrefab = ItemTemplate<SkinGroup>("SkinItem", texts, {0.35f, 1.0f, 0.7f, 1.0f});
    screen.actionGrpPrefab = ItemTemplate<ActionGroup>("ActionItem", texts, {1.0f, 0.7f, 0.3f, 1.0f});
    // The field is passed as its own fallback, so a missing entry leaves the default text
    // unchanged.
    screen.LevelPageText = texts.Get(textkey::kLevelPageText, screen.LevelPageText);
    screen.LuckyBoxPageText = texts.Get(textkey::kLuckyBoxPageText, screen.LuckyBoxPageText);
    screen.ChestRoomPageText = texts.Get(textkey::kChestRoomPageText, screen.ChestRoomPageText);

    // The level-up panel above the list, in the level-up state only.
    // Left of centre: the right edge belongs to the pause and collection buttons.
    SceneObject& levelUp = Node(root, "LevelUpPanel", {-70, 470}, {820, 300});
    // Spans 320 to 620 in height, 20 above the list panel, whose top is at -200 + 500 = 300. On
    // the right it ends at -70 + 410 = 340, leaving 200 before the screen edge at 540.
    Image(levelUp, {0.08f, 0.1f, 0.26f, 0.94f}, 36.0f, true);
    Label(levelUp, "Title", {0, 100}, {780, 90}, "LEVEL UP!", 76, kAccent);
    Label(levelUp, "LevelCaption", {-270, 20}, {250, 44}, "LEVEL", 36, {0.75f, 0.85f, 1.0f, 1.0f});
    screen.LevelNo = &Label(levelUp, "Level", {-270, -60}, {250, 110}, "1", 96);
    Label(levelUp, "StrengthCaption", {0, 20}, {270, 44}, "POWER BONUS", 32, {1.0f, 0.65f, 0.55f, 1.0f});
    screen.strengthPercent =
        &Label(levelUp, "Strength", {0, -60}, {270, 90}, "0%", 70, {1.0f, 0.65f, 0.55f, 1.0f});
    Label(levelUp, "EarningsCaption", {270, 20}, {250, 44}, "COIN BONUS", 32, {1.0f, 0.85f, 0.3f, 1.0f});
    screen.earningsPercent =
        &Label(levelUp, "Earnings", {270, -60}, {250, 90}, "0%", 70, {1.0f, 0.85f, 0.3f, 1.0f});

    auto& show = root.AddComponent<StateVisibility>();
    show.animator = &animator;
    // The list panel shows in states 1 and 3, the level-up panel in 3 only, so a level-up shows
    // both, while states 0 and 2 show neither. Apply is called at once so the parts agree with the
    // animator from the start.
    show.parts = {{&panel, {1, 3}}, {&levelUp, {3}}};
    show.Apply();

    // Handed over last, when the pointers set in this function are all filled.
    ui.SkinUI = &screen;
    (void)game;
    return screen;
}

// The open/close switch of the collection screen, on the lower panel beside the launch hint.
void BuildOpenButton(SceneObject& canvas, SkinUI& screen) {
    // The lower panel's width belongs to the upgrade buttons; this one stands at the right edge
    // between the pause button and the open screen's panel, so it can close the screen too, and
    // only while the title or the screen is up.
    SceneObject& holder = Node(canvas, "SkinUIButtonPlace", {0, 0}, {0, 0});
    SceneObject& o = Node(holder, "SkinUIButton", {440, 380}, {170, 150});
    // The watcher sits on the holder and switches the child, so it is not part of what it hides
    // and can bring the button back.
    auto& shown = holder.AddComponent<GameStateVisibility>();
    shown.part = &o;
    shown.states = {static_cast<int>(StateManager::gameState::Title),
                    static_cast<int>(StateManager::gameState::Skin)};
    Image(o, {0.15f, 0.5f, 0.45f, 1.0f}, 30.0f, true);
    // Spans 355 to 525 across and 305 to 455 up: 15 to the right of the level-up panel's edge at
    // 340, and 5 above the list panel's top at 300.
    auto& toggle = Toggle(o, {0.9f, 0.55f, 0.2f, 1.0f}, 30.0f);
    Box(o, "Icon", {0, 20}, {74, 74}, {1.0f, 1.0f, 1.0f, 0.95f}, 0.0f).picture = "grid";
    Label(o, "Caption", {0, -46}, {160, 42}, "ITEMS", 32);
    // One switch both opens and closes, with `on` telling which. The button is not under the
    // screen's root, so the screen must live as long as the button can be pressed.
    toggle.AddListener([&screen](bool on) { screen.SkinUIChange(on); });
    screen.SkinUIButton = &toggle;
}

// ---- The consent dialog ----

GDPRUI& BuildGDPRUI(SceneObject& canvas, UIManager& ui, const std::string& policyAddress) {
    SceneObject& root = Node(canvas, "GDPRUI", {0, 0}, {1080, 1920});
    // States 1 to 5 in the visibility list at the end of this function are states of this
    // animator, so they have to agree with the controller it is given.
    auto& animator = root.AddComponent<platform::AnimatorHandle>();
    auto& dialog = root.AddComponent<GDPRUI>();
    dialog.GDPRUIAnimator = &animator;

    // While a page is up, the dim layer takes every tap so nothing behind starts a play.
    SceneObject& dim = Node(root, "Dim", {0, 0}, {1080, 1920});
    Image(dim, {0.0f, 0.0f, 0.03f, 0.72f}, 0.0f, true);

    // The shared frame of the four pages: the same size and place, with the title at the top, so
    // switching pages changes only what is inside.
    auto card = [&](const std::string& name, const std::string& title) -> SceneObject& {
        SceneObject& page = Node(root, name, {0, 0}, {940, 1180});
        Image(page, {0.1f, 0.12f, 0.24f, 0.98f}, 40.0f, true);
        Label(page, "Title", {0, 500}, {860, 100}, title, 64, kAccent);
        return page;
    };
    // The text starts at the top of its box, so short texts leave their space below. At y 130 with
    // height 560 the box runs from 410 down to -150, between the title, which ends at 450, and the
    // first button, which starts at -170.
    auto body = [&](SceneObject& page, float y, float height, const std::string& text) {
        UiText& t = Label(page, "Body", {0, y}, {840, height}, text, 40, kWhite, UiText::Alignment::Left);
        t.outline = false;
        t.verticalAlignment = UiText::VerticalAlignment::Top;
    };

    SceneObject& pop1 = card("Pop1", "Your privacy");
    body(
        pop1, 130, 560,
        "We use data to count how the game is played\nand to show adverts that suit you.\n\nYou can agree to "
        "both now, or choose\nin the settings. You can change your\nchoice later from the collection "
        "screen.");
    Button(pop1, "Accept", {0, -230}, {700, 120}, "Agree and play").AddListener([&dialog] {
        dialog.Accept();
    });
    // This button and the next are 330 wide at -185 and 185, so with the gap of 40 they line up
    // with the 700 of the button above.
    Button(pop1, "Settings", {-185, -380}, {330, 110}, "Settings", kButtonDim).AddListener([&dialog] {
        dialog.OnGoToPop3();
    });
    Button(pop1, "More", {185, -380}, {330, 110}, "Learn more", kButtonDim).AddListener([&dialog] {
        dialog.OnGoToPop2();
    });
    SceneObject& link = Node(pop1, "PolicyLink", {0, -505}, {760, 60});
    // Fully transparent: it gives the link an area of 760 by 60 to tap without drawing anything.
    Image(link, {0, 0, 0, 0}, 0.0f, true);
    // No listener is added here, unlike the other buttons. GDPRLink goes on the same object last,
    // when the button and the address label are already there for it to find.
    link.AddComponent<platform::UiButton>();
    UiText& address = Label(link, "Address", {0, 0}, {760, 56}, policyAddress, 32, {0.55f, 0.8f, 1.0f, 1.0f});
    address.outline = false;
    link.AddComponent<GDPRLink>();

    SceneObject& pop2 = card("Pop2", "How we use data");
    body(pop2, 130, 560,
         "Analytics: which screens are opened and\nhow long a play lasts, with no "
         "name\nattached.\n\nPersonalised "
         "adverts: adverts chosen\nfrom what you like, shown only when\nyou ask for a reward.");
    Button(pop2, "Accept", {0, -260}, {700, 120}, "Agree and play").AddListener([&dialog] {
        dialog.Accept();
    });
    Button(pop2, "Settings", {0, -410}, {700, 110}, "Settings", kButtonDim).AddListener([&dialog] {
        dialog.OnGoToPop3();
    });

    SceneObject& pop3 = card("Pop3", "Settings");
    // Makes one row and files its two marks under `index`. The number ties a row to its switch: 0
    // goes with analyticToggle and SwitchA, 1 with adToggle and SwitchB, so a mismatch would flip
    // the marks of the wrong row.
    auto setting = [&](int index, float y, const std::string& name,
                       const std::string& caption) -> platform::UiToggle& {
        SceneObject& row = Node(pop3, name, {0, y}, {840, 170});
        Image(row, {0.16f, 0.19f, 0.34f, 1.0f}, 26.0f);
        Label(row, "Caption", {-130, 0}, {540, 120}, caption, 44, kWhite, UiText::Alignment::Left);
        SceneObject& sw = Node(row, "Switch", {300, 0}, {200, 100});
        Image(sw, {0.2f, 0.7f, 0.4f, 1.0f}, 50.0f, true);
        // On means refused: the switch turns red and the "OFF" mark shows.
        auto& toggle = Toggle(sw, {0.8f, 0.25f, 0.25f, 1.0f}, 50.0f);
        // The marks speak of the use of data, not of the toggle: "ON" belongs to a toggle that is
        // off, "OFF" to one that is on.
        SceneObject& on = Node(sw, "OnMark", {0, 0}, {190, 90});
        on.AddComponent<UiText>("ON").fontSize = 44;
        on.GetComponent<UiText>()->bold = true;
        SceneObject& off = Node(sw, "OffMark", {0, 0}, {190, 90});
        off.AddComponent<UiText>("OFF").fontSize = 44;
        off.GetComponent<UiText>()->bold = true;
        // Both marks fill the same spot, so just one may show at a time; a row starts with "ON".
        off.SetActive(false);
        dialog.On[static_cast<size_t>(index)] = &on;
        dialog.Off[static_cast<size_t>(index)] = &off;
        return toggle;
    };
    dialog.analyticToggle = &setting(0, 230, "Analytics", "Usage analytics");
    dialog.adToggle = &setting(1, 30, "Ads", "Personalised adverts");
    // Attached once both rows exist, so the marks of both are filled in before a switch can
    // report. The value is passed on unchanged: true means this use of data is refused.
    dialog.analyticToggle->AddListener([&dialog](bool on) { dialog.SwitchA(on); });
    dialog.adToggle->AddListener([&dialog](bool on) { dialog.SwitchB(on); });
    body(pop3, -200, 200, "Tap a switch to turn a use of data off.");
    Button(pop3, "Confirm", {0, -420}, {700, 120}, "Confirm").AddListener([&dialog] { dialog.Confirm(); });

    SceneObject& pop4 = card("Pop4", "Are you sure?");
    body(pop4, 130, 560,
         "With a setting off, some adverts may suit\nyou less, and we learn less about what\nto make "
         "better.\n\n"
         "You can change this later from the\ncollection screen.");
    // Calls the same Accept as "Agree and play" on Pop1 and Pop2, so that method has to serve a
    // full agreement as well as choices made on Pop3.
    Button(pop4, "Accept", {0, -260}, {700, 120}, "Keep my choice").AddListener([&dialog] {
        dialog.Accept();
    });
    Button(pop4, "Back", {0, -410}, {700, 110}, "Back to settings", kButtonDim).AddListener([&dialog] {
        dialog.OnBackToPop3();
    });

    auto& show = root.AddComponent<StateVisibility>();
    show.animator = &animator;
    // Pop3 shows in two states, 3 and 5. The dim layer lists each state that shows a page; a new
    // page needs its state added there too, or taps beside it would reach what lies behind.
    show.parts = {{&dim, {1, 2, 3, 4, 5}}, {&pop1, {1}}, {&pop2, {2}}, {&pop3, {3, 5}}, {&pop4, {4}}};
    show.Apply();
    ui.GDPRUI = &dialog;
    return dialog;
}

}  // namespace

// Sets up the language first, then the screen, then its open button, which needs the finished
// screen to call. Without a UIManager it logs an error and builds nothing.
void BuildCollection(GameScene& game) {
    SceneObject& canvas = game.Root("Interface");
    UIManager* ui = game.Find<UIManager>();
    if (!ui) {
        platform::Log::Error("collection: no UIManager to hold the collection screen");
        return;
    }
    // The language manager decides before any localised text is enabled.
    SceneObject& bridges = game.Root("Localization");
    // A manager that already exists is kept, fonts included; only a new one is filled from the
    // table.
    if (!LocalizationManager::instance) {
        auto& manager = bridges.AddComponent<LocalizationManager>();
        const auto& fonts = game.localization()->fonts();
        // Stops at the shorter of the two lists: 3 fonts for 5 places would fill the first 3 and
        // leave the rest as they were.
        for (size_t i = 0; i < fonts.size() && i < manager.LanguageFont.size(); ++i)
            manager.LanguageFont[i] = fonts[i];
    }
    // By now `instance` must be set, either beforehand or by adding the component above. The
    // language is copied as a number, so strings already fetched through Get do not follow a later
    // change.
    Texts texts{game.localization(), static_cast<int>(LocalizationManager::instance->GetLanguage())};
    SkinUI& screen = BuildSkinUI(game, canvas, *ui, texts);
    BuildOpenButton(canvas, screen);
}

// Needs the UIManager as BuildCollection does, but not the collection screen, and returns with
// nothing built when there is none.
void BuildConsent(GameScene& game) {
    UIManager* ui = game.Find<UIManager>();
    if (!ui) return;
    // The page the link opens is the language's own.
    BuildGDPRUI(game.Root("Interface"), *ui, game.texts().Get(textkey::kPolicyAddress));
}

}  // namespace scene
