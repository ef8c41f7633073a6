/*
 * Covers the beam's steering, scaling and action burst, then the colour sets and charge effect
 * that go with it. The first fixture builds a beam hierarchy on request and steers it through a
 * replaceable stick function. The second joins a BeamColorSet to a ChargeBeam, so that one colour
 * choice must reach the emitters and trail of both. Tests set the game state or levels, run frames
 * and read scene nodes and effect components directly.
 */
#include <cmath>

#include "data/BeamColor.h"
#include "field/BeamAction.h"
#include "field/BulletBeam.h"
#include "platform/graphics/ParticleEmitter.h"
#include "platform/graphics/TrailView.h"
#include "platform/motion/TriggerVolume.h"
#include "presentation/BeamColorSet.h"
#include "presentation/ChargeBeam.h"
#include "presentation/PresentationFixture.h"

namespace {

// Exact comparison, since the gradients are expected to be copied from the colour data, not
// computed. The sizes are compared first, so both loops can index the two key lists together.
bool SameGradient(const platform::ColorGradient& a, const platform::ColorGradient& b) {
    if (a.colorKeys.size() != b.colorKeys.size() || a.alphaKeys.size() != b.alphaKeys.size()) return false;
    for (size_t i = 0; i < a.colorKeys.size(); ++i) {
        const auto &x = a.colorKeys[i], &y = b.colorKeys[i];
        if (x.time != y.time || x.r != y.r || x.g != y.g || x.b != y.b) return false;
    }
    for (size_t i = 0; i < a.alphaKeys.size(); ++i) {
        if (a.alphaKeys[i].time != b.alphaKeys[i].time || a.alphaKeys[i].alpha != b.alphaKeys[i].alpha)
            return false;
    }
    return true;
}

class BeamTest : public PresentationFixture {
protected:
    // The beam as the scene wires it: body, hit effect, collider and one action.
    BulletBeam& MakeBeam() {
        platform::SceneObject& obj = Object("Beam");
        // Kept inactive until the references are set; activation then hides the body, the hit
        // effect and the action.
        obj.SetActive(false);
        platform::SceneObject& scaleRoot = obj.CreateChild("ScaleRoot");
        platform::SceneObject& body = scaleRoot.CreateChild("Body");
        platform::SceneObject& hit = scaleRoot.CreateChild("Hit");
        auto& col = scaleRoot.CreateChild("Collider").AddComponent<platform::TriggerVolume>();
        platform::SceneObject& actionObj = scaleRoot.CreateChild("Action");
        auto& action = actionObj.AddComponent<BeamAction>();
        // The visuals and the attack collider sit on separate children because they close at
        // different times after a burst.
        action.enableRoot = &actionObj.CreateChild("Visual");
        action.attackCol = &actionObj.CreateChild("ActionCol").AddComponent<platform::TriggerVolume>();
        auto& beam = obj.AddComponent<BulletBeam>();
        beam.beamScaleRoot = &scaleRoot.node();
        beam.beamRoot = &body;
        beam.hitEffect = &hit;
        beam.beamCollider = &col;
        beam.beamAction = {&action};
        obj.SetActive(true);
        return beam;
    }
};

TEST_F(BeamTest, CreatedHiddenWithTheActionClosed) {
    BulletBeam& beam = MakeBeam();
    EXPECT_FALSE(beam.beamRoot->activeSelf());
    EXPECT_FALSE(beam.hitEffect->activeSelf());
    EXPECT_FALSE(beam.beamAction[0]->attackCol->enabled());
    EXPECT_FALSE(beam.beamAction[0]->enableRoot->activeSelf());
}

TEST_F(BeamTest, FullStickUpWalksOneUnitPerFrameToTheLimit) {
    BulletBeam& beam = MakeBeam();
    // Replacing the input function lets a test hold the stick without a device; the beam reads it
    // on each frame.
    beam.stickInput = [] { return platform::Vec2(0.0f, 1.0f); };
    state->ChangeState(StateManager::gameState::Main);
    // Stick up lowers local x by one unit a frame until the limit of -3. The remaining frames show
    // that it holds there.
    const float expected[] = {-1, -2, -3, -3, -3, -3, -3, -3, -3, -3};
    for (float x : expected) {
        Frames(1);
        EXPECT_FLOAT_EQ(beam.gameObject().node().localPosition.x, x);
    }
    // The horizontal axis moves local y, and z is always put back on the track.
    beam.stickInput = [] { return platform::Vec2(-1.0f, 0.0f); };
    // Pushes the beam off its track on purpose; the next steering step must write z back to 0.
    beam.gameObject().node().localPosition.SetZ(5.0f);
    Frames(1);
    EXPECT_EQ(beam.gameObject().node().localPosition, platform::Vec3(-3.0f, -1.0f, 0.0f));
}

TEST_F(BeamTest, SteeringOnlyFliesFreelyInMain) {
    BulletBeam& beam = MakeBeam();
    // The same full stick is held throughout, so only the state and the hit flag decide whether
    // the beam moves.
    beam.stickInput = [] { return platform::Vec2(1.0f, 1.0f); };
    state->ChangeState(StateManager::gameState::Charge);
    Frames(2);
    EXPECT_EQ(beam.gameObject().node().localPosition, platform::Vec3(0.0f));
    state->ChangeState(StateManager::gameState::Main);
    game->beamHitFlg = true;
    Frames(2);
    EXPECT_EQ(beam.gameObject().node().localPosition, platform::Vec3(0.0f));
    game->beamHitFlg = false;
    Frames(1);
    // One frame of stick (1, 1) gives (-1, 1): stick y is negated into local x, and stick x goes
    // to local y.
    EXPECT_EQ(beam.gameObject().node().localPosition, platform::Vec3(-1.0f, 1.0f, 0.0f));
    beam.ResetBeamPos();
    EXPECT_EQ(beam.gameObject().node().localPosition, platform::Vec3(0.0f));
}

TEST_F(BeamTest, ScaleAtOnceOverridesAShrinkStillRunning) {
    BulletBeam& beam = MakeBeam();
    beam.BeamSetScale(2.0f);
    // Target scale first, then seconds. After 30 frames the shrink from 2 has run 0.5 of its 1.3
    // s, so the scale must lie strictly between the two ends.
    beam.BeamChangeMoveScale(0.0f, 1.3f);
    Frames(30);  // half a second into the shrink
    const float mid = beam.beamScaleRoot->localScale.x;
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 2.0f);
    beam.BeamSetScale(0.0f);
    Frames(60);
    EXPECT_EQ(beam.beamScaleRoot->localScale, platform::Vec3(0.0f));

    // A move started after the override must work normally. It runs from 0 to 3, so the end value
    // is exact and can be compared without a tolerance.
    beam.BeamChangeMoveScale(3.0f, 1.0f);
    Frames(61);
    EXPECT_EQ(beam.beamScaleRoot->localScale, platform::Vec3(3.0f));
}

TEST_F(BeamTest, ActionBurstOpensForATenthOfARealSecond) {
    BulletBeam& beam = MakeBeam();
    BeamAction& action = *beam.beamAction[0];
    // At scale 0.2, five frames of 0.02 s are 0.1 s real but only 0.02 s of game time, so a
    // collider timed in game time would still be open at the check.
    runtime.time.SetTimeScale(0.2f);  // slow motion must not stretch the burst
    beam.BeamActionEnable();
    EXPECT_TRUE(action.attackCol->enabled());
    EXPECT_TRUE(action.enableRoot->activeSelf());
    Frames(5, 0.02f);  // 0.1 s real
    EXPECT_FALSE(action.attackCol->enabled());
    EXPECT_TRUE(action.enableRoot->activeSelf());
    Frames(30, 0.02f);  // 0.7 s real: a second burst restarts the visuals
    // The first burst's pending hide must not end the second one's visuals. They are still shown
    // 0.4 s after this call and gone after 0.82 s.
    beam.BeamActionEnable();
    Frames(20, 0.02f);  // 1.1 s after the first burst, 0.4 s after the second
    EXPECT_TRUE(action.enableRoot->activeSelf());
    Frames(21, 0.02f);
    EXPECT_FALSE(action.enableRoot->activeSelf());
}

class BeamColourTest : public PresentationFixture {
protected:
    // Builds one emitter or trail per colour role. The dark colour is given only to the charge
    // effect, so checking it proves that a change reached the ChargeBeam as well.
    BeamColourTest() {
        colors = BeamColor::Load(assets);
        // A fatal assertion cannot be used in a constructor, so a failed load is only recorded
        // here.
        EXPECT_TRUE(colors);
        platform::SceneObject& fx = Object("Fx");
        light = &fx.CreateChild("Light").AddComponent<platform::ParticleEmitter>();
        main = &fx.CreateChild("Main").AddComponent<platform::ParticleEmitter>();
        trail = &fx.CreateChild("Trail").AddComponent<platform::TrailView>();
        platform::SceneObject& chargeObj = Object("Charge");
        charge = &chargeObj.AddComponent<ChargeBeam>();
        chargeDark = &chargeObj.CreateChild("Dark").AddComponent<platform::ParticleEmitter>();
        BeamParticleSet beamSet;
        beamSet.LightColor = {light};
        beamSet.MainGradient = {main};
        beamSet.trail = {trail};
        beamSet.BeamColor = colors;
        BeamParticleSet chargeSet;
        chargeSet.DarkColor = {chargeDark};
        chargeSet.BeamColor = colors;
        charge->BeamFx = {chargeSet};
        set = &Object("Colors").AddComponent<BeamColorSet>();
        set->BeamFx = {beamSet};
        // Without this link the colour set would have no charge effect to pass its colour on to.
        set->SetChargeBeam(charge);
    }

    // Checks one colour set everywhere it must arrive. The mode matters as much as the value: an
    // emitter holds both a plain colour and a gradient, and the mode says which one applies.
    void ExpectColourSet(int index) {
        const auto& c = colors->BeamColorList[static_cast<size_t>(index)];
        EXPECT_EQ(set->setColorNo, index);
        EXPECT_EQ(light->startColor.mode, platform::ParticleEmitter::StartColor::Mode::Color);
        EXPECT_EQ(light->startColor.color, c.LightColor);
        EXPECT_EQ(main->startColor.mode, platform::ParticleEmitter::StartColor::Mode::Gradient);
        EXPECT_TRUE(SameGradient(main->startColor.gradient, c.MainGradient));
        EXPECT_TRUE(SameGradient(trail->colorGradient, c.TrailGradient));
        EXPECT_EQ(chargeDark->startColor.color, c.DarkColor);
    }

    std::shared_ptr<const BeamColor> colors;
    platform::ParticleEmitter* light = nullptr;
    platform::ParticleEmitter* main = nullptr;
    platform::ParticleEmitter* chargeDark = nullptr;
    platform::TrailView* trail = nullptr;
    ChargeBeam* charge = nullptr;
    BeamColorSet* set = nullptr;
};

TEST_F(BeamColourTest, StatusTotalPicksTheColourSet) {
    // Thresholds 9, 24, 45, 90; a total equal to a threshold takes the next row.
    struct Case {
        int strength, speed, stamina, colour;
    };
    // Each pair sits on either side of a threshold: 3 + 3 + 2 = 8 still gives set 1, while 3 + 3 +
    // 3 = 9 gives set 2. The sets are not in order of strength, and totals of 90 and above stay on
    // set 3.
    const Case cases[] = {{1, 1, 1, 1},    {3, 3, 2, 1},    {3, 3, 3, 2},    {8, 8, 7, 2},
                          {8, 8, 8, 0},    {15, 15, 14, 0}, {15, 15, 15, 4}, {30, 30, 29, 4},
                          {30, 30, 30, 3}, {99, 99, 99, 3}};
    for (const Case& c : cases) {
        SetLevels(c.strength, c.speed, c.stamina);
        set->CheckBeamColor();
        SCOPED_TRACE(c.strength + c.speed + c.stamina);
        ExpectColourSet(c.colour);
    }
}

TEST_F(BeamColourTest, DeveloperCycleWrapsAndAMissingSetIsRefused) {
    // Starts one short of the last set, so two steps cover both a plain advance and the wrap from
    // 4 to 0.
    set->setColorNo = 3;
    set->DebugChangeColor();
    ExpectColourSet(4);
    set->DebugChangeColor();
    ExpectColourSet(0);

    const platform::Rgba before = light->startColor.color;
    // The list size is the first index past the end. It must be refused with a warning and leave
    // the colours as they were.
    set->SetColor(static_cast<int>(colors->BeamColorList.size()));
    EXPECT_EQ(light->startColor.color, before);
    EXPECT_TRUE(log.Contains(platform::Log::Level::Warning, "no beam colour set"));
}

TEST_F(BeamColourTest, ChargeEffectScales) {
    platform::SceneObject& root = charge->gameObject();
    auto& core = root.CreateChild("Core");
    auto& in = root.CreateChild("In");
    auto& out = root.CreateChild("Out");
    auto& ground = root.CreateChild("Ground");
    charge->chargeFx = {&core};
    charge->chargeInFx = {&in};
    charge->chargeOutFx = {&out};
    charge->groundFx = {&ground};

    // The first value scales core and ground directly. The second drives the inward effect from a
    // base of one half: 0.5 + 0.5 x 0.4 = 0.7, and a full gauge gives 1.0.
    charge->SetFxUpdateScale(0.6f, 0.4f);
    EXPECT_FLOAT_EQ(core.node().localScale.x, 0.6f);
    EXPECT_FLOAT_EQ(ground.node().localScale.y, 0.6f);
    EXPECT_FLOAT_EQ(in.node().localScale.z, 0.7f);

    // Only while charging do the gauges drive it.
    charge->gaugeInput = [] { return platform::Vec2(0.9f, 1.0f); };
    // The state is not Charge yet, so the new gauge values must be ignored and the core stays at
    // 0.6.
    Frames(1);
    EXPECT_FLOAT_EQ(core.node().localScale.x, 0.6f);
    state->ChangeState(StateManager::gameState::Charge);
    Frames(1);
    EXPECT_FLOAT_EQ(core.node().localScale.x, 0.9f);
    EXPECT_FLOAT_EQ(in.node().localScale.x, 1.0f);

    // The outward effect grows with the cube root of the level total: 1 + 1 + 1 = 3 gives 1.44225,
    // and 4 + 2 + 2 = 8 gives 2.
    SetLevels(1, 1, 1);
    charge->SetFxScale();
    EXPECT_NEAR(out.node().localScale.x, 1.44225f, 1e-5f);
    SetLevels(4, 2, 2);
    charge->SetFxScale();
    EXPECT_FLOAT_EQ(out.node().localScale.y, 2.0f);
}

}  // namespace
