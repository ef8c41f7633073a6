/*
 * Runs the interface widgets in a small scene and drives them with touches, as a player would. The
 * fixture publishes the input and then runs the scene's starts and updates, and the event system
 * passes the touch on to buttons, toggles, sticks and pagers. Hit testing and draw order are asked
 * directly, without a frame. Positions are in canvas units with y pointing up, and the canvas sits
 * at the origin, so a widget's centre is also the point to tap.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiDrawOrder.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiFloatingStick.h"
#include "platform/ui/UiGroupAlpha.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiPager.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiToggle.h"
#include "platform/ui/UiToggleGroup.h"

namespace {

using namespace platform;

// A scene with input, an event system first, and a canvas root at the origin.
struct UiFixture : ::testing::Test {
    // Declared before the scene because the scene's services keep a pointer to it. Members are
    // destroyed in reverse order, so the input also outlives the scene.
    Input input;
    Scene scene{[this] {
        Services s;
        s.input = &input;
        return s;
    }()};
    UiEventSystem& events = scene.CreateObject("EventSystem").AddComponent<UiEventSystem>();
    SceneObject& canvas = scene.CreateObject("Canvas");

    // Takes the centre in canvas coordinates, whatever the parent, and stores it relative to the
    // parent: a child at {540, 960} under a parent at {540, 960} gets local {0, 0}. The parent has
    // to be in its place before the call, since its position is read once, here. Parents are
    // expected to be neither turned nor scaled.
    SceneObject& Widget(const char* name, Vec2 center, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject& o = (parent ? *parent : canvas).CreateChild(name);
        const Vec3 parentPos = (parent ? *parent : canvas).node().position();
        o.node().localPosition = Vec3(center.x - parentPos.x, center.y - parentPos.y, 0.0f);
        o.AddComponent<UiRect>(size);
        return o;
    }
    void Frame() {
        // The input frame comes first, so that the updates below already see the touches reported
        // since the last frame.
        input.BeginFrame();
        scene.RunStarts();
        scene.RunUpdate();
    }
    // A press and a release take a frame each, because a frame shows one phase of a touch. With a
    // single Frame at the end the widgets would see the press and not yet the release.
    void Tap(Vec2 p) {
        input.BeginTouch(p);
        Frame();
        input.EndTouch(p);
        Frame();
    }
};

TEST_F(UiFixture, HitTestFollowsActivityGroupsAndRaycastFlags) {
    SceneObject& panel = Widget("panel", {540, 960}, {600, 600});
    auto& group = panel.AddComponent<UiGroupAlpha>();
    panel.AddComponent<UiImage>();
    SceneObject& label = Widget("label", {540, 1500}, {200, 100});
    label.AddComponent<UiText>("caption");

    // The panel is 600 wide and high around {540, 960}, so it covers x 240 to 840 and y 660 to
    // 1260. The next two points are its corner and one unit beyond its right edge.
    EXPECT_TRUE(HitTest::IsOverUi(scene, {540, 960}));
    EXPECT_TRUE(HitTest::IsOverUi(scene, {840, 1260})) << "edges belong to the rectangle";
    EXPECT_FALSE(HitTest::IsOverUi(scene, {841, 960}));
    EXPECT_FALSE(HitTest::IsOverUi(scene, {540, 1500})) << "text lets taps through by default";

    group.blocksRaycasts = false;
    EXPECT_FALSE(HitTest::IsOverUi(scene, {540, 960}));
    group.blocksRaycasts = true;
    group.alpha = 0.0f;
    EXPECT_TRUE(HitTest::IsOverUi(scene, {540, 960})) << "an invisible group still blocks unless told not to";

    panel.SetActive(false);
    EXPECT_FALSE(HitTest::IsOverUi(scene, {540, 960}));
    panel.SetActive(true);

    // A child under a clipping parent is hit only inside the parent.
    panel.GetComponent<UiRect>()->clipChildren = true;
    // The child alone would reach from x 40 to 1040. The clipping parent cuts that to 240 to 840,
    // so x 1000 lies on the child's own rectangle and still misses.
    SceneObject& wide = Widget("wide", {540, 960}, {1000, 50}, &panel);
    wide.AddComponent<UiImage>();
    EXPECT_EQ(HitTest::Raycast(scene, {540, 960}), wide.GetComponent<UiImage>()) << "last drawn is on top";
    EXPECT_FALSE(HitTest::IsOverUi(scene, {1000, 960}));
}

// The hit test passes over the roots that hold no interface; it must still see one that gains a
// rectangle, moved in or added, stop at one that lost it, and never take a scene made where an old
// one stood for the old one.
TEST(UiHitTest, FollowsTheRootsThatHoldInterface) {
    // Builds a 100 by 100 image centred on the tested point. The position is local, so this holds
    // as long as the parents stay at the origin, which they do throughout this test.
    auto button = [](SceneObject& parent) -> UiImage& {
        SceneObject& o = parent.CreateChild("button");
        o.node().localPosition = {540.0f, 960.0f, 0.0f};
        o.AddComponent<UiRect>(Vec2(100.0f, 100.0f));
        return o.AddComponent<UiImage>();
    };
    const Vec2 at{540.0f, 960.0f};
    {
        Scene scene;
        SceneObject& field = scene.CreateObject("field");
        for (int i = 0; i < 20; ++i) field.CreateChild("rock").CreateChild("part");
        // The casts that find nothing matter as much as the others: they give the hit test the
        // chance to note a root as empty before that root gains a rectangle.
        EXPECT_EQ(HitTest::Raycast(scene, at), nullptr);
        SceneObject& ui = scene.CreateObject("ui");
        EXPECT_EQ(HitTest::Raycast(scene, at), nullptr) << "an empty root";
        UiImage& image = button(ui);
        EXPECT_EQ(HitTest::Raycast(scene, at), &image) << "a rectangle added under a root that held none";
        SceneObject& spare = scene.CreateObject("spare");
        image.gameObject().SetParent(&spare);
        EXPECT_EQ(HitTest::Raycast(scene, at), &image) << "moved to another root";
        // Destroys the image along with its new root, so the reference to it must not be used from
        // here on.
        scene.DestroyObject(spare);
        EXPECT_EQ(HitTest::Raycast(scene, at), nullptr) << "its root destroyed";
        UiImage& again = button(field.CreateChild("hud"));
        EXPECT_EQ(HitTest::Raycast(scene, at), &again) << "deep under a root that held none";
    }
    // Each scene is built by the same steps, so it reaches the same number of changes; only the
    // empty roots ahead of the interface differ.
    std::optional<Scene> scene;
    for (int round = 0; round < 3; ++round) {
        // The optional holds the scene inside itself, so emplace destroys the old scene and builds
        // the next at the same address. The interface then stands behind 0, 1 and 2 empty roots in
        // turn, and a root remembered from the scene before would be the wrong one.
        scene.emplace();
        for (int i = 0; i < round; ++i) scene->CreateObject("empty");
        UiImage& image = button(scene->CreateObject("ui"));
        EXPECT_EQ(HitTest::Raycast(*scene, at), &image) << "scene " << round;
    }
}

TEST_F(UiFixture, DrawOrderCarriesGroupAlphaAndClipping) {
    SceneObject& window = Widget("window", {540, 960}, {400, 400});
    window.AddComponent<UiGroupAlpha>().alpha = 0.5f;
    window.GetComponent<UiRect>()->clipChildren = true;
    SceneObject& inner = Widget("inner", {540, 960}, {100, 100}, &window);
    inner.AddComponent<UiGroupAlpha>().alpha = 0.5f;
    Widget("hidden", {0, 0}, {10, 10}).SetActive(false);
    Widget("last", {100, 100}, {10, 10});

    // Three entries are expected from the five objects made for this canvas: the canvas has no
    // rectangle and the hidden widget is inactive, so both are left out. A parent comes before its
    // child.
    const auto items = UiDrawOrder::Collect(scene);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].object, &window);
    EXPECT_FALSE(items[0].clip.has_value());
    // Group alphas multiply down the tree: 0.5 of the window times 0.5 of the inner group.
    EXPECT_FLOAT_EQ(items[1].alpha, 0.25f);
    ASSERT_TRUE(items[1].clip.has_value());
    // The clip is the window's rectangle, 400 wide and high around {540, 960}, so its lower corner
    // is 540 - 200 and 960 - 200. The window clips its children and not itself, which is why its
    // own entry has no clip.
    EXPECT_EQ(items[1].clip->min, Vec2(340, 760));
    EXPECT_EQ(items[2].object->name(), "last");
    EXPECT_FLOAT_EQ(items[2].alpha, 1.0f);
}

TEST_F(UiFixture, ButtonClickRouting) {
    int clicks = 0;
    SceneObject& o = Widget("button", {540, 300}, {400, 160});
    auto& button = o.AddComponent<UiButton>();
    button.AddListener([&] { ++clicks; });
    Widget("icon", {540, 300}, {100, 100}, &o).AddComponent<UiImage>();

    Tap({540, 300});
    EXPECT_EQ(clicks, 1) << "a tap on the button's child clicks the button";

    // A button drawn only by its child's rectangle still takes taps there.
    auto& bare = canvas.CreateChild("bare").AddComponent<UiButton>();
    int bareClicks = 0;
    bare.AddListener([&] { ++bareClicks; });
    // The bare button has no rectangle and stands at the origin, so the face is the one thing a
    // touch can land on.
    Widget("face", {900, 1700}, {100, 100}, &bare.gameObject()).AddComponent<UiImage>();
    Tap({900, 1700});
    EXPECT_EQ(bareClicks, 1);

    input.BeginTouch({540, 300});
    Frame();
    EXPECT_TRUE(button.pressed());
    // The button reaches up to y 380, so 600 is off it. Pressed follows the finger while it is
    // still down, before any release.
    input.MoveTouch({540, 600});
    Frame();
    EXPECT_FALSE(button.pressed());
    input.EndTouch({540, 600});
    Frame();
    EXPECT_EQ(clicks, 1) << "released away from the button";

    button.interactable = false;
    Tap({540, 300});
    EXPECT_EQ(clicks, 1);
    button.interactable = true;
    // The group sits on the button's own object, so a group counts for its own object and not just
    // for the children below it. The direct Click call below is refused in the same way as a tap.
    o.AddComponent<UiGroupAlpha>().interactable = false;
    Tap({540, 300});
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(clicks, 1) << "a non-interactable group switches its buttons off";
    // Switched back on so that the cover alone can stop the next tap.
    o.GetComponent<UiGroupAlpha>()->interactable = true;

    // A cover drawn later takes the tap even though the button lies beneath it.
    Widget("cover", {540, 960}, {1080, 1920}).AddComponent<UiImage>();
    Tap({540, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, ClickThatDestroysItsButtonIsSafe) {
    SceneObject& screen = Widget("screen", {540, 960}, {1080, 1920});
    auto& button = Widget("close", {540, 300}, {200, 200}, &screen).AddComponent<UiButton>();
    // The listener destroys the screen, and with it the button that is in the middle of its click.
    // After the tap neither screen nor button may be touched, so the test asks the scene by name.
    button.AddListener([&] { scene.DestroyObject(screen); });
    Tap({540, 300});
    EXPECT_EQ(scene.Find("screen"), nullptr);
    // One more frame, so that a pointer to the dead button left over in the event system would be
    // used here.
    Frame();
}

// A tab page that was never shown never woke its toggles, so they get no OnDestroy; whichever of
// group and toggle goes first must still leave the other without a pointer to it.
TEST_F(UiFixture, ToggleAndGroupThatNeverWokeForgetEachOtherWhenDestroyed) {
    SceneObject& hidden = canvas.CreateChild("hidden page");
    hidden.SetActive(false);
    auto& group = Widget("group", {540, 960}, {10, 10}, &hidden).AddComponent<UiToggleGroup>();
    SceneObject& first = Widget("tab", {200, 1700}, {250, 120}, &hidden);
    SceneObject& second = Widget("tab", {500, 1700}, {250, 120}, &hidden);
    first.AddComponent<UiToggle>().SetGroup(&group);
    auto& kept = second.AddComponent<UiToggle>();
    kept.SetGroup(&group);
    kept.SetIsOnWithoutNotify(true);
    // First order: a toggle goes while its group lives. The group must drop that one and still
    // know the other.
    hidden.DestroyChild(first);
    EXPECT_EQ(group.ActiveToggle(), &kept);
    // Second order: the group goes while a toggle lives. The toggle's pointer has to be cleared,
    // or destroying the toggle below would reach into a group that no longer exists.
    hidden.DestroyChild(group.gameObject());
    EXPECT_EQ(kept.group(), nullptr);
    hidden.DestroyChild(second);
}

TEST_F(UiFixture, ToggleGroupKeepsExactlyOneOn) {
    auto& group = canvas.AddComponent<UiToggleGroup>();
    std::vector<UiToggle*> toggles;
    std::vector<int> changes(3, 0);
    for (int i = 0; i < 3; ++i) {
        auto& t = Widget("tab", {200.0f + 300.0f * static_cast<float>(i), 1700}, {250, 120})
                      .AddComponent<UiToggle>();
        // Counts the changes of each toggle, in both directions.
        t.AddListener([&changes, i](bool) { ++changes[static_cast<size_t>(i)]; });
        t.SetGroup(&group);
        toggles.push_back(&t);
    }
    Frame();
    EXPECT_FALSE(group.AnyTogglesOn()) << "nothing is chosen behind the game's back";
    // With nothing on, this picks the first toggle of the group, and it notifies like an ordinary
    // change.
    group.EnsureValidState();
    EXPECT_TRUE(toggles[0]->isOn());

    Tap({800, 1700});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    Tap({800, 1700});
    EXPECT_TRUE(toggles[2]->isOn()) << "the toggle that is on cannot be tapped off";

    toggles[1]->SetIsOn(true);
    EXPECT_EQ(group.ActiveToggle(), toggles[1]);
    EXPECT_FALSE(toggles[2]->isOn());
    // Toggle 0 went on with EnsureValidState and off with the first tap, so 2. Toggle 2 went on
    // with that tap and off when toggle 1 was set, so 2 as well, and its second tap added nothing.
    // Toggle 1 has only gone on, so 1.
    EXPECT_EQ(changes, (std::vector<int>{2, 1, 2}));

    // Selecting quietly stays quiet for the one selected, not for the one it replaces.
    toggles[0]->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_EQ(changes, (std::vector<int>{2, 2, 2}));

    group.allowSwitchOff = true;
    // Toggle 0 is the one that is on, so this tap switches it off, which the group refused to
    // toggle 2 before allowSwitchOff was set.
    Tap({200, 1700});
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(UiFixture, StickDirectionIsClampedToUnitLength) {
    SceneObject& area = Widget("stickArea", {540, 600}, {1080, 1200});
    auto& stick = area.AddComponent<UiFloatingStick>();
    stick.radius = 100.0f;

    struct Case {
        Vec2 to;
        Vec2 expected;
    };
    // The offset from the press at {500, 400} is divided by the radius and cut to length 1. A drag
    // of 50 gives 0.5, a drag of 500 would give 5 and becomes 1. The diagonal {500, 500} keeps its
    // direction, so both parts are 0.7071. A finger that has not moved gives zero.
    const Case cases[] = {
        {{550, 400}, {0.5f, 0.0f}},
        {{1000, 400}, {1.0f, 0.0f}},
        {{500, 400}, {0.0f, 0.0f}},
        {{500, 0}, {0.0f, -1.0f}},
        {{1000, 900}, {0.7071068f, 0.7071068f}},
    };
    for (const Case& c : cases) {
        input.BeginTouch({500, 400});
        Frame();
        EXPECT_TRUE(stick.held());
        EXPECT_EQ(stick.origin(), Vec2(500, 400)) << "the stick appears where the finger lands";
        input.MoveTouch(c.to);
        Frame();
        EXPECT_NEAR(stick.direction().x, c.expected.x, 1e-5f) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(stick.direction().y, c.expected.y, 1e-5f) << c.to.x << "," << c.to.y;
        // Releasing resets the stick, so the next case starts from a fresh origin.
        input.EndTouch(c.to);
        Frame();
        EXPECT_FALSE(stick.held());
        EXPECT_EQ(stick.direction(), Vec2(0.0f));
    }
}

TEST_F(UiFixture, PagerSwipesSnapsAndDrivesIndicators) {
    SceneObject& view = Widget("pager", {540, 960}, {1000, 800});
    view.GetComponent<UiRect>()->clipChildren = true;
    auto& pager = view.AddComponent<UiPager>();
    SceneObject& content = view.CreateChild("content");
    pager.SetContent(&content);
    std::vector<SceneObject*> pageObjects;
    for (int i = 0; i < 3; ++i) {
        SceneObject& page = content.CreateChild("page");
        // Gives the page a height of its own before it is added: AddPage sets x to the page number
        // times the view's width of 1000 and has to leave y alone.
        page.node().localPosition.SetY(-20.0f);
        pager.AddPage(page);
        pageObjects.push_back(&page);
    }
    EXPECT_EQ(pager.pageCount(), 3);
    EXPECT_EQ(pageObjects[2]->node().localPosition, Vec3(2000.0f, -20.0f, 0.0f)) << "pages sit side by side";
    auto& button = Widget("item", {540, 960}, {200, 200}, pageObjects[0]).AddComponent<UiButton>();
    int clicks = 0;
    button.AddListener([&] { ++clicks; });
    std::vector<UiToggle*> dots;
    for (int i = 0; i < 3; ++i) {
        dots.push_back(&Widget("dot", {440.0f + 100.0f * static_cast<float>(i), 400}, {60, 60})
                            .AddComponent<UiToggle>());
    }
    // Lights the dot of the current page at once, with no frame run.
    pager.SetIndicators(dots);
    std::vector<int> pages;
    pager.AddListener([&](int p) { pages.push_back(p); });
    EXPECT_TRUE(dots[0]->isOn());

    // A swipe that starts on a button turns the page and does not click.
    input.BeginTouch({540, 960});
    Frame();
    // 240 of the view's 1000 units is far enough to turn the page; the drag of 100 further down is
    // not.
    input.MoveTouch({300, 960});
    Frame();
    EXPECT_TRUE(pager.dragging());
    EXPECT_FLOAT_EQ(content.node().localPosition.x, -240.0f) << "the content follows the finger";
    input.EndTouch({300, 960});
    Frame();
    EXPECT_EQ(clicks, 0);
    // The page number changes at the release, while the content is still sliding. The loop below
    // waits for the slide and gives up after 60 frames, so a pager that never settles fails the
    // test and does not hang it.
    EXPECT_EQ(pager.currentPage(), 1);
    for (int i = 0; i < 60 && pager.snapping(); ++i) Frame();
    EXPECT_FLOAT_EQ(content.node().localPosition.x, -1000.0f);
    EXPECT_EQ(std::vector<bool>({dots[0]->isOn(), dots[1]->isOn(), dots[2]->isOn()}),
              std::vector<bool>({false, true, false}));

    // A short drag springs back.
    input.BeginTouch({540, 960});
    Frame();
    // The listener must stay quiet for this drag too, which the list of pages further down
    // confirms by holding no second 1.
    input.MoveTouch({640, 960});
    Frame();
    input.EndTouch({640, 960});
    Frame();
    EXPECT_EQ(pager.currentPage(), 1);

    // Tapping an indicator goes to its page; the last page is the limit.
    Tap({640, 400});
    EXPECT_EQ(pager.currentPage(), 2);
    // Already on the last page, so nothing moves and the listener is not told.
    pager.NextPage();
    EXPECT_EQ(pager.currentPage(), 2);
    EXPECT_EQ(pages, (std::vector<int>{1, 2}));
    // Without animation the content is in place at once, which also brings the button of page 0
    // back under {540, 960} for the tap.
    pager.SetPage(0, false);
    EXPECT_FLOAT_EQ(content.node().localPosition.x, 0.0f);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1) << "a plain tap on a page's button still clicks it";
}

}  // namespace
