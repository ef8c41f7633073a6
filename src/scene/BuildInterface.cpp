/*
 * Builds the 2D interface as a tree of objects on a 1080 by 1920 canvas measured from the screen's
 * centre, and hands pointers to the finished parts to UIManager and TutorialManager.
 * BuildInterface loads layout, colours and timings once, makes the managers, then calls one
 * builder per part, which creates nodes, adds components and stores them in the managers' fields.
 * Parts created later lie over earlier ones, so the order of those calls decides what covers what.
 * Parts not needed at the start are left inactive. BuildPauseButtonPlace adds one more tap area
 * under the same root.
 */
#include <cmath>
#include <memory>
#include <string>

#include "data/AudioList.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/ui/RectTrigger.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiFloatingStick.h"
#include "platform/ui/UiGroupAlpha.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "presentation/AudioManager.h"
#include "presentation/Palette.h"
#include "scene/GameScene.h"
#include "scene/SceneParts.h"
#include "scene/SceneValues.h"
#include "scene/WidgetParts.h"
#include "screens/ActionButton.h"
#include "screens/HighScoreWindowAlpha.h"
#include "screens/LevelUI.h"
#include "screens/PanelPlacement.h"
#include "screens/PauseMenu.h"
#include "screens/PopUISet.h"
#include "screens/TapManager.h"
#include "screens/TopUI.h"
#include "screens/TutorialManager.h"
#include "screens/TutorialUI.h"
#include "screens/UIManager.h"
#include "screens/circleGauge.h"
#include "screens/powerGauge.h"

namespace scene {

namespace {

using palette::kShadow;
using palette::kWhite;

using platform::Rgba;
using platform::SceneObject;
using platform::UiImage;
using platform::UiText;
using platform::Vec2;
using platform::Vec3;

// The scene values of the interface, checked on load. The built-in values here are only for a
// file that was refused (one error line from the loader, and the start stops at the data check).
class Values {
public:
    // A null pointer is accepted and means that no values were loaded: every getter below then
    // answers with the caller's fallback.
    explicit Values(std::shared_ptr<const InterfaceValues> values) : values_(std::move(values)) {}

    // The fallback stands in for a whole missing file, not for a single missing entry: once values
    // are loaded, the pointer goes to them and the fallback is ignored. Changing a fallback
    // therefore changes nothing on screen while the file loads.
    float Float(const char* pointer, float fallback) const {
        return values_ ? values_->Float(pointer) : fallback;
    }
    int Int(const char* pointer, int fallback) const { return values_ ? values_->Int(pointer) : fallback; }
    Vec2 Point(const char* pointer, Vec2 fallback) const {
        return values_ ? values_->Point(pointer) : fallback;
    }
    Rgba Color(const char* pointer, Rgba fallback) const {
        return values_ ? values_->Color(pointer) : fallback;
    }

private:
    // Shared and const, so the loaded values stay alive while the builders read them and cannot be
    // altered here.
    std::shared_ptr<const InterfaceValues> values_;
};

// Decorations let taps through: only buttons, the HUD strip and the stick may stop a title tap.
UiImage& Box(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size, Rgba color,
             float radius = 0.0f) {
    // Leaves out Image's last argument, which the parts that have to stop taps pass as true.
    return Image(Node(parent, name, at, size), color, radius);
}

// A square whose corner radius is half its side, so a diameter of 360 gets a radius of 180 and
// reads as a disc. The radial fill turns it into a dial: the caller sets the fill amount, or
// leaves it alone for a plain background.
UiImage& Ring(SceneObject& parent, const std::string& name, Vec2 at, float diameter, Rgba color) {
    UiImage& ring = Box(parent, name, at, {diameter, diameter}, color, diameter * 0.5f);
    ring.fillMethod = UiImage::FillMethod::Radial;
    ring.fillOrigin = 0;
    return ring;
}

// Puts the animator and the PanelPlacement that refers to it on the same object and returns the
// animator, which is what the managers keep. The slot order matters: place 0 is where the panel is
// built, place 1 is where it goes when moved away.
platform::AnimatorHandle& Placement(SceneObject& o, Vec2 home, Vec2 away) {
    auto& animator = o.AddComponent<platform::AnimatorHandle>();
    auto& place = o.AddComponent<PanelPlacement>();
    place.animator = &animator;
    place.places[0] = Vec3{home.x, home.y, 0.0f};
    place.places[1] = Vec3{away.x, away.y, 0.0f};
    return animator;
}

// Every measure follows from size, so one function serves the counter and the bursts. At size 64
// the disc has a radius of 32, and the shine is 22.4 across, shifted 7.68 to the left and up.
SceneObject& CoinIcon(SceneObject& parent, const std::string& name, Vec2 at, float size, Rgba coin) {
    SceneObject& icon = Node(parent, name, at, {size, size});
    Image(icon, coin, size * 0.5f);
    Box(icon, "Shine", {-size * 0.12f, size * 0.12f}, {size * 0.35f, size * 0.35f}, {1.0f, 1.0f, 0.85f, 0.8f},
        size * 0.17f);
    return icon;
}

// Fills the TopUI fields and, on the way, ui.LevelUI; the caller stores the returned TopUI itself.
// With the default place, y 810 and a height of 300 put the strip's top edge at 960, the top of
// the canvas.
TopUI& BuildTopUI(SceneObject& canvas, const Values& v, UIManager& ui) {
    const Vec2 title = v.Point("/layout/topUI/title", {0, 810});
    SceneObject& top = Node(canvas, "TopUI", title, {1080, 300});
    auto& hud = top.AddComponent<TopUI>();
    hud.TopUIMoveAnimator = &Placement(top, title, v.Point("/layout/topUI/skin", {0, 900}));
    // The strip itself stops taps, so a title tap on the counters does not start a charge.
    Image(top, v.Color("/colors/panel", {0.05f, 0.06f, 0.14f, 0.78f}), 0.0f, true);

    const Rgba coin = v.Color("/colors/coin", {1.0f, 0.8f, 0.2f, 1.0f});
    CoinIcon(top, "CoinIcon", {-470, 90}, 64, coin);
    hud.possessionCoin = &Label(top, "Coin", {-260, 90}, {360, 70}, "0", 56, coin, UiText::Alignment::Left);

    // Everything along the bar is derived from this one value. With 400 the bar is 800 wide, the
    // end points lie at -400 and 400, the NEXT caption at 250 and the target score at 380.
    const float half = v.Float("/layout/levelBarHalfWidth", 400);
    const float markerY = v.Float("/layout/markerHeight", 48);
    SceneObject& bar = Node(top, "LevelBar", {0, -60}, {half * 2.0f, 30});
    Image(bar, v.Color("/colors/bar", {0.24f, 0.28f, 0.5f, 1.0f}), 15);
    hud.gauge =
        &Box(bar, "Fill", {0, 0}, {half * 2.0f, 30}, v.Color("/colors/barFill", {0.35f, 0.85f, 1, 1}), 15);
    // A horizontal fill lets the bar grow by its fill amount while its rectangle keeps the full
    // width. It begins at zero, so no progress shows before a score arrives.
    hud.gauge->fillMethod = UiImage::FillMethod::Horizontal;
    hud.gauge->SetFillAmount(0.0f);
    // These two nodes draw nothing; they mark the ends of the markers' path. They share markerY
    // with both score windows, which start exactly on PointStart, so the height has to stay the
    // same in all four places.
    hud.pointStart = &Node(bar, "PointStart", {-half, markerY}, {1, 1}).node();
    hud.pointEnd = &Node(bar, "PointEnd", {half, markerY}, {1, 1}).node();

    // High-score marker first so the play's own marker is drawn over it.
    SceneObject& high = Node(bar, "HighScoreWindow", {-half, markerY}, {190, 58});
    Image(high, v.Color("/colors/highMarker", {0.55f, 0.2f, 0.85f, 1}), 18);
    Label(high, "Caption", {0, 42}, {190, 30}, "BEST", 26, {0.9f, 0.8f, 1.0f, 1.0f});
    hud.highScore = &Label(high, "Text", {0, 0}, {180, 54}, "0", 38);
    auto& fade = high.AddComponent<HighScoreWindowAlpha>();
    // The group sits on the marker object itself, so the box, the BEST caption and the number are
    // under one alpha. HighScoreWindowAlpha needs this pointer as well as alphaPower.
    fade.highScoreWindowGroup = &high.AddComponent<platform::UiGroupAlpha>();
    fade.alphaPower = v.Float("/highScoreWindow/alphaPower", 0.3f);
    high.AddComponent<platform::RectTrigger>();
    hud.highScoreWindow = &high.node();

    SceneObject& current = Node(bar, "CurrentScoreWindow", {-half, markerY}, {190, 58});
    Image(current, v.Color("/colors/currentMarker", {0.1f, 0.4f, 0.85f, 1}), 18);
    hud.currentScore = &Label(current, "Text", {0, 0}, {180, 54}, "0", 38);
    current.AddComponent<platform::RectTrigger>();
    hud.currentScoreWindow = &current.node();

    Label(top, "NextCaption", {half - 150, -115}, {160, 40}, "NEXT", 30, {0.7f, 0.8f, 1.0f, 1.0f},
          UiText::Alignment::Right);
    hud.levelUpScore =
        &Label(top, "LevelUpScore", {half - 20, -115}, {220, 44}, "0", 38, kWhite, UiText::Alignment::Right);

    SceneObject& level = Node(top, "LevelUI", {330, 90}, {380, 110});
    auto& panel = level.AddComponent<LevelUI>();
    panel.levelNo = &Label(level, "Level", {-110, 0}, {150, 80}, "1", 60, kWhite, UiText::Alignment::Center);
    Label(level, "LvCaption", {-110, 42}, {150, 30}, "LEVEL", 24, {0.7f, 0.8f, 1.0f, 1.0f});
    // Each level bonus carries its sign: a bolt for the beam's strength, a coin for the earnings.
    const Rgba strength{1.0f, 0.6f, 0.5f, 1.0f};
    Image(Node(level, "StrengthIcon", {-8, 22}, {30, 36}), strength).picture = "bolt";
    panel.strengthPercent =
        &Label(level, "Strength", {112, 22}, {200, 40}, "0%", 32, strength, UiText::Alignment::Left);
    CoinIcon(level, "EarningsIcon", {-8, -22}, 30, coin);
    panel.earningsPercent =
        &Label(level, "Earnings", {112, -22}, {200, 40}, "0%", 32, coin, UiText::Alignment::Left);
    ui.LevelUI = &panel;
    return hud;
}

// The two title lines are children of the panel, 360 and 290 above its centre, so they leave
// together with it. At the default down place of -1520 the upper line is centred at -1160, below
// the canvas edge at -960, and nothing of the panel remains in view.
void BuildLowerPanel(SceneObject& canvas, const Values& v, UIManager& ui) {
    const Vec2 home = v.Point("/layout/lowerPanel/default", {0, -830});
    SceneObject& lower = Node(canvas, "UIUnder", home, {1080, 260});
    ui.UIUnder = &Placement(lower, home, v.Point("/layout/lowerPanel/down", {0, -1520}));
    Image(lower, v.Color("/colors/panel", {0.05f, 0.06f, 0.14f, 0.78f}), 0.0f, true);
    Label(lower, "TapToLaunch", {0, 360}, {900, 90}, "TAP TO LAUNCH", 72, kWhite);
    Label(lower, "Hint", {0, 290}, {900, 50}, "then drag down and let go", 36, {0.75f, 0.85f, 1.0f, 1.0f});
}

// Wires the power bar, the release ring and the PERFECT text into ui and leaves all three
// inactive.
void BuildGauges(SceneObject& screen, const Values& v, UIManager& ui) {
    // The two gauges fade together (the developer panel hides them for clean recordings).
    SceneObject& canvas = Node(screen, "Gauges", {0, 0}, {1080, 1920});
    canvas.AddComponent<platform::UiGroupAlpha>();
    // Both gauges stand left of the player model, which fills the lower right while it charges.
    SceneObject& pull = Node(canvas, "PowerGauge", v.Point("/layout/powerGauge", {-470, -170}), {64, 440});
    auto& power = pull.AddComponent<powerGauge>();
    power.powerAnimator = &pull.AddComponent<platform::AnimatorHandle>();
    Image(pull, {0.08f, 0.08f, 0.15f, 0.85f}, 32);
    // The fill is 16 smaller than its frame each way, 48 by 424 inside 64 by 440, which leaves a
    // rim of 8 all round.
    UiImage& fill = Box(pull, "Fill", {0, 0}, {48, 424}, v.Color("/colors/power", {1, 0.55f, 0.15f, 1}), 24);
    fill.fillMethod = UiImage::FillMethod::Vertical;
    fill.fillOrigin = 0;
    auto& fillFrom = pull.AddComponent<FillFrom>();
    // The animator parameter is looked up once here and its handle kept, so each reading is a
    // plain Get. The lambda captures the pointer and the handle by value because it is called
    // after this function has returned; capturing locals by reference would leave it dangling.
    platform::AnimatorHandle* animator = power.powerAnimator;
    fillFrom.source = [animator, point = animator->FindFloat(power.animatorPoint)] {
        return animator->Get(point);
    };
    fillFrom.image = &fill;
    Label(pull, "Caption", {0, -260}, {200, 50}, "POWER", 34, v.Color("/colors/power", {1, 0.55f, 0.15f, 1}));
    ui.powerGauge = &power;
    pull.SetActive(false);

    SceneObject& ringObject =
        Node(canvas, "CircleGauge", v.Point("/layout/circleGauge", {-250, -600}), {360, 360});
    auto& circle = ringObject.AddComponent<circleGauge>();
    circle.circleAnimator = &ringObject.AddComponent<platform::AnimatorHandle>();
    // Two sweep times are set, one for normal play and one for the guided play. The built-in 2.4
    // seconds against 1.2 gives a learner twice as long to let go.
    circle.mainSweepSeconds = v.Float("/circleGauge/mainSweepSeconds", 1.2f);
    circle.tutorialSweepSeconds = v.Float("/circleGauge/tutorialSweepSeconds", 2.4f);
    // The ring is built from the back forwards. The track and the perfect zone reach a radius of
    // 180, the sweep 162 and the hub 113, so an outer rim of 18 keeps the zone visible while the
    // sweep shows as a band 49 wide. Reordering these children would hide some of them.
    Ring(ringObject, "Track", {0, 0}, 360, {0.1f, 0.12f, 0.22f, 0.85f});
    // The perfect window: the last stretch of the sweep, just left of the top.
    UiImage& perfect =
        Ring(ringObject, "PerfectZone", {0, 0}, 360, v.Color("/colors/perfect", {1, 0.86f, 0.2f, 1}));
    // Filled against the sweep's direction from the same origin, 0.05 of the circle covers the 18
    // degrees before the full turn, which the sweep enters at 0.95. The amount goes to this image
    // alone and is not passed to circleGauge, so changing it alters the picture and not the
    // timing.
    perfect.fillClockwise = false;
    perfect.SetFillAmount(0.05f);
    UiImage& sweep = Ring(ringObject, "Sweep", {0, 0}, 324, v.Color("/colors/circle", {0.4f, 0.95f, 1, 1}));
    auto& sweepFrom = ringObject.AddComponent<FillFrom>();
    // The pointer is captured by value, as a lambda holding the local reference would outlive it.
    // The gauge and the FillFrom that reads it sit on the same object.
    circleGauge* gauge = &circle;
    sweepFrom.source = [gauge] { return gauge->point; };
    sweepFrom.image = &sweep;
    Box(ringObject, "Hub", {0, 0}, {226, 226}, {0.05f, 0.06f, 0.14f, 0.95f}, 113);
    Label(ringObject, "Caption", {0, 0}, {216, 56}, "RELEASE!", 40, kWhite);
    ui.circleGauge = &circle;
    ringObject.SetActive(false);

    // A child of the canvas and not of Gauges, so it lies outside the group that fades the two
    // gauges. It is made without Node, which is why its position and rectangle are set by hand.
    SceneObject& text = screen.CreateChild("PerfectText");
    const Vec2 at = v.Point("/layout/perfectText", {0, 260});
    text.node().localPosition = Vec3{at.x, at.y, 0};
    text.AddComponent<platform::UiRect>(Vec2{900, 180});
    auto& caption = text.AddComponent<UiText>("PERFECT!");
    caption.fontSize = 150;
    caption.bold = true;
    caption.outline = true;
    caption.outlineWidth = 6;
    caption.outlineColor = {0.5f, 0.2f, 0.0f, 1.0f};
    caption.color = v.Color("/colors/perfect", {1, 0.86f, 0.2f, 1});
    ui.PerfectText = &text;
    text.SetActive(false);
}

void BuildActionButton(SceneObject& canvas, const Values& v, UIManager& ui) {
    SceneObject& root =
        Node(canvas, "ActionButton", v.Point("/layout/actionButton", {330, -690}), {300, 300});
    auto& action = root.AddComponent<ActionButton>();
    root.AddComponent<platform::UiGroupAlpha>();  // faded by the developer panel
    // The component's own colours serve as fallbacks, so without loaded values it keeps its
    // defaults. Both have to be read before the pips are made, because the pips start in
    // enableColor.
    action.enableColor = v.Color("/actionButton/enableColor", action.enableColor);
    action.disableColor = v.Color("/actionButton/disableColor", action.disableColor);
    Ring(root, "StaminaTrack", {0, 0}, 280, {0.1f, 0.12f, 0.22f, 0.85f});
    // The stamina dial lies exactly over a dark track of the same diameter, so the spent part
    // shows as track. The button, 220 across inside 280, leaves a rim 30 wide for them.
    action.staminaGauge =
        &Ring(root, "Stamina", {0, 0}, 280, v.Color("/colors/stamina", {0.35f, 1, 0.55f, 1}));
    SceneObject& button = Node(root, "Button", {0, 0}, {220, 220});
    Image(button, v.Color("/colors/action", {0.78f, 0.16f, 0.13f, 1}), 110, true);
    auto& click = button.AddComponent<platform::UiButton>();
    ActionButton* owner = &action;
    // The listener holds a plain pointer to ActionButton, which sits on the button's parent
    // object, so the two have to be destroyed together.
    click.AddListener([owner] { owner->ActionButtonPush(); });
    action.actionButton = &click;
    Label(button, "Caption", {0, 0}, {210, 70}, "ACTION", 48, kWhite);
    // Two rows of eight pips above the button, filled left to right, bottom row first.
    for (int i = 0; i < 16; ++i) {
        // The remainder picks the column and the whole division the row. Pip 0 is at (-122.5,
        // 185), pip 7 at (122.5, 185), and pip 8 starts the upper row at (-122.5, 223). Steps of
        // 35 leave gaps of 7 between pips 28 wide.
        const float x = -122.5f + 35.0f * static_cast<float>(i % 8);
        const float y = 185.0f + 38.0f * static_cast<float>(i / 8);
        action.actionGauge[static_cast<size_t>(i)] =
            &Box(root, "Pip" + std::to_string(i), {x, y}, {28, 28}, action.enableColor, 14);
    }
    ui.ActionButton = &action;
    root.SetActive(false);
}

// Builds fixed pools of pop-up numbers and two coin bursts, all inactive, so that showing one
// during play needs no new objects.
void BuildPopUps(SceneObject& canvas, const Values& v, UIManager& ui) {
    SceneObject& area = Node(canvas, "PopUpUI", {0, 0}, {1080, 1920});
    ui.PopUpUI = area.GetComponent<platform::UiRect>();
    ui.offset = Vec3{0.0f};
    const Rgba coin = v.Color("/colors/coin", {1, 0.8f, 0.2f, 1});
    // Each turn makes one score pop-up and one coin pop-up for the same index, so both arrays in
    // UIManager need at least ten places.
    for (size_t i = 0; i < 10; ++i) {
        SceneObject& score = Node(area, "PopScore" + std::to_string(i), {0, 0}, {360, 80});
        auto& pop = score.AddComponent<PopUISet>();
        pop.NumText = &score.AddComponent<UiText>("0");
        pop.NumText->fontSize = 64;
        pop.NumText->bold = true;
        pop.NumText->outline = true;
        pop.NumText->outlineColor = kShadow;
        pop.lifetime = v.Float("/popUp/lifetime", 0.9f);
        pop.riseDistance = v.Float("/popUp/riseDistance", 90);
        ui.PopScoreSet[i] = &pop;
        score.SetActive(false);

        SceneObject& coins = Node(area, "PopCoin" + std::to_string(i), {0, 0}, {360, 80});
        auto& popCoin = coins.AddComponent<PopUISet>();
        popCoin.NumText = &coins.AddComponent<UiText>("0");
        popCoin.NumText->fontSize = 56;
        popCoin.NumText->bold = true;
        popCoin.NumText->outline = true;
        popCoin.NumText->outlineColor = kShadow;
        popCoin.NumText->color = coin;
        // Copied from the score pop-up made in the same turn, so a score and its coins rise
        // equally far and for equally long.
        popCoin.lifetime = pop.lifetime;
        popCoin.riseDistance = pop.riseDistance;
        CoinIcon(coins, "Icon", {-150, 0}, 44, coin);
        ui.PopCoinSet[i] = &popCoin;
        coins.SetActive(false);
    }
    const Vec2 offset = v.Point("/popUp/offset", {0, 0});
    ui.offset = Vec3{offset.x, offset.y, 0.0f};

    // The drop burst plays at the coin counter, where the coins go: they come in from the free side
    // (left and below the icon) and shrink into it, so the count beside it stays readable.
    SceneObject& burst = Node(canvas, "CoinFx", {-470, 900}, {120, 120});
    for (int i = 0; i < 5; ++i) {
        // The factor turns degrees into radians. The five coins stand at 165, 190, 215, 240 and
        // 265 degrees, from just above the left to almost straight below.
        const float a = (165.0f + 25.0f * static_cast<float>(i)) * 0.0174533f;
        CoinIcon(burst, "Coin" + std::to_string(i), {60.0f * std::cos(a), 60.0f * std::sin(a)}, 34, coin);
    }
    burst.AddComponent<UiBurst>().growth = -0.7f;
    ui.CoinFx = &burst;
    burst.SetActive(false);

    SceneObject& buttonBurst = Node(canvas, "UIOnCoinFx", {0, 0}, {160, 160});
    for (int i = 0; i < 8; ++i) {
        // The step is an eighth of a full turn in radians, so the coins form a closed circle: coin
        // 0 lies to the right and coin 2 straight up at about (0, 70).
        const float a = static_cast<float>(i) * 0.7854f;
        CoinIcon(buttonBurst, "Coin" + std::to_string(i), {70.0f * std::cos(a), 70.0f * std::sin(a)}, 38,
                 coin);
    }
    buttonBurst.AddComponent<UiBurst>();
    ui.UIOnCoinFx = &buttonBurst;
    buttonBurst.SetActive(false);
}

// The guided play's shade dims the field and the top strip but lies under the gauges, the ACTION
// button and the hints, which it is there to point out: they keep their full contrast.
UiImage& BuildTutorialShade(SceneObject& canvas) {
    // The shade is made apart from the hints because its place among the canvas children decides
    // what it darkens; the caller passes the returned image on to BuildTutorial.
    SceneObject& black = Node(canvas, "BgBlack", {0, 0}, {1080, 1920});
    UiImage& shade = Image(black, {0.0f, 0.0f, 0.03f, 0.55f});
    black.SetActive(false);
    return shade;
}

// Fills both of the guide's pointers and returns the hints for UIManager. The shade is no child of
// this root, so hiding the root does not hide the shade.
TutorialUI& BuildTutorial(SceneObject& canvas, TutorialManager& guide, UiImage& shade) {
    SceneObject& root = Node(canvas, "TutorialUI", {0, 0}, {1080, 1920});
    auto& hints = root.AddComponent<TutorialUI>();
    hints.TutorialAnimator = &root.AddComponent<platform::AnimatorHandle>();
    hints.BgBlack = &shade;

    const Rgba accent{1.0f, 0.9f, 0.35f, 1.0f};
    // The marks are drawn arrows ("arrow:" and the directions in degrees, 0 right, 90 up).
    auto hint = [&](int no, const std::string& name, Vec2 at, const std::string& line,
                    const std::string& arrow, Vec2 markAt, Vec2 markSize) {
        SceneObject& h = Node(root, name, at, {1000, 300});
        Label(h, "Text", {0, 0}, {1000, 90}, line, 60, kWhite);
        Image(Node(h, "Mark", markAt, markSize), accent).picture = arrow;
        // The hint's number is its slot. The calls below use 1 to 4, so the array needs at least
        // five places and slot 0 is not filled here.
        hints.hints[static_cast<size_t>(no)] = &h;
        h.SetActive(false);
    };
    hint(1, "PowerSwipe", {0, 80}, "Touch, then drag down to charge", "arrow:270", {0, -150}, {110, 150});
    // The mark ends up at (-250, -170) on the canvas, straight above the ring's default place at
    // (-250, -600). The hint positions are fixed, so moving a gauge in the layout file calls for
    // moving its arrow as well.
    hint(2, "CircleRelease", {0, 160}, "Let go when the ring is full!", "arrow:270", {-250, -330},
         {110, 150});
    hint(3, "BeamMove", {0, 200}, "Drag anywhere to steer the beam", "arrow:0,180", {0, -140}, {300, 100});
    // From (110, -500) on the canvas the arrow points down and to the right, towards the button's
    // default place at (330, -690).
    hint(4, "ActionTap", {0, -300}, "Tap ACTION to blast!", "arrow:-45", {110, -200}, {150, 150});
    guide.TutorialUI = &hints;

    // Hangs on the canvas and not under TutorialUI, so the guide can show it independently of the
    // hints.
    SceneObject& tap = Node(canvas, "TapImage", {0, -620}, {600, 120});
    Label(tap, "Text", {0, 0}, {600, 80}, "Upgrade here!", 56, accent);
    Image(Node(tap, "Mark", {0, -100}, {80, 100}), accent).picture = "arrow:270";
    guide.TapImage = &tap;
    tap.SetActive(false);
    return hints;
}

}  // namespace

void BuildInterface(GameScene& game) {
    // Lives until the end of this function and is lent to the builders by reference. Callbacks
    // that stay behind must copy what they need and must not hold on to it.
    const Values v(game.services().assets ? LoadInterfaceValues(*game.services().assets) : nullptr);
    SceneObject& canvas = game.Root("Interface");
    // Children are laid out from the screen's centre.
    canvas.node().localPosition = Vec3{540.0f, 960.0f, 0.0f};

    // Looks for an existing event system first, so that the scene does not end up with two.
    if (!game.Find<platform::UiEventSystem>())
        canvas.CreateChild("UiEventSystem").AddComponent<platform::UiEventSystem>();

    SceneObject& managers = canvas.CreateChild("UIManagers");
    auto& audio = managers.AddComponent<AudioManager>();
    // The list is in place before LoadClips runs. Without an asset loader it keeps its initial
    // value, while the channels are still made and LoadClips is still called.
    if (game.services().assets) audio.AudioList = ::AudioList::Load(*game.services().assets);
    audio.CreateChannels(v.Int("/audio/shotChannels", 10), v.Int("/audio/loopChannels", 4));
    audio.LoadClips();
    managers.AddComponent<TapManager>();
    auto& guide = managers.AddComponent<TutorialManager>();
    auto& ui = managers.AddComponent<UIManager>();

    // The stick lies under everything else, so a press on a button never reaches it.
    SceneObject& stick = Node(canvas, "Joystick", {0, -180}, {1080, 1500});
    ui.joystick = &stick.AddComponent<platform::UiFloatingStick>();
    ui.joystick->radius = 140.0f;

    // The shade has to come after the two panels it dims and before the gauges, the button and the
    // hints, which stay bright above it. It is also made early enough to be handed to
    // BuildTutorial at the end.
    BuildLowerPanel(canvas, v, ui);
    ui.TopUI = &BuildTopUI(canvas, v, ui);
    UiImage& shade = BuildTutorialShade(canvas);
    BuildGauges(canvas, v, ui);
    BuildActionButton(canvas, v, ui);
    BuildPopUps(canvas, v, ui);
    ui.TutorialUI = &BuildTutorial(canvas, guide, shade);
    // Comes after ui.joystick has been set, so the stick exists when it is switched off for the
    // start.
    ui.ActiveJoystick(false);
}

platform::UiElement& BuildPauseButtonPlace(GameScene& game) {
    // Unseen (the front end draws the button): it only takes the button's taps from the field and
    // tells whether a window lies over it.
    const PauseMenu::Box b = PauseMenu::PauseButton();
    const Vec2 centre = b.Center();
    // PauseMenu measures from the screen's corner and the canvas from its centre, so half of 1080
    // and half of 1920 are taken off: a centre of (1000, 1800) becomes (460, 840).
    SceneObject& place =
        Node(game.Root("Interface"), "PauseButton", {centre.x - 540.0f, centre.y - 960.0f}, {b.w, b.h});
    // Zero alpha keeps the image unseen, while the final true still makes it stop taps.
    return Image(place, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true);
}

}  // namespace scene
