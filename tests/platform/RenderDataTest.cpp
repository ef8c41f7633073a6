/*
 * Checks the data that drawing is based on, without drawing: material values, screen positions,
 * live particles, trail points and shake strength. The tests set public fields on components,
 * advance the fixture by frames of known length and compare the resulting state with numbers
 * worked out by hand. Effects that age depend on the sum of those frame times, so frame lengths
 * and counts have to be changed together with the expected values. Activation matters too: an
 * emitter is set up on an inactive object and begins when the object is switched on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/graphics/MaterialHandle.h"
#include "platform/graphics/ParticleEmitter.h"
#include "platform/graphics/RenderView.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/ShakeSource.h"
#include "platform/graphics/TrailView.h"
#include "support/EngineFixture.h"

namespace {

using platform::Rgba;
using platform::Vec3;

TEST(MaterialHandle, SharedByNameUntilARendererTakesItsOwnCopy) {
    testsupport::EngineFixture f;
    auto& library = f.runtime.materials;
    auto& a = f.scene.CreateObject("rock a").AddComponent<platform::Renderer>();
    auto& b = f.scene.CreateObject("rock b").AddComponent<platform::Renderer>();
    a.sharedMaterial = library.Get("Meteorite");
    b.sharedMaterial = library.Get("Meteorite");
    // Written through a third handle got by the same name, so both renderers can only see it if
    // the handles share one material.
    library.Get("Meteorite").SetColor("_BaseColor", Rgba{1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(a.sharedMaterial.GetColor("_BaseColor"), (Rgba{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(b.sharedMaterial.GetColor("_BaseColor"), (Rgba{1.0f, 0.0f, 0.0f, 1.0f}));

    b.material().SetColor("_BaseColor", Rgba{0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(a.sharedMaterial.GetColor("_BaseColor").g, 0.0f)
        << "an own copy leaves the shared material alone";
    // Changed after the copy was taken: the copy keeps its own values and does not pick up later
    // edits of the shared material.
    library.Get("Meteorite").SetFloat("_Glow", 2.0f);
    EXPECT_FALSE(b.material().HasFloat("_Glow"));
    // The first material() call also put the copy into sharedMaterial; a second call returns that
    // one instead of copying again.
    EXPECT_TRUE(b.material() == b.sharedMaterial) << "the copy is made once";

    platform::MaterialHandle none;
    // A handle without a material ignores writes, and reading it gives a default colour.
    none.SetColor("_BaseColor", Rgba{0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(none.GetColor("_BaseColor"), Rgba{});
}

TEST(RenderView, WorldToScreenOnThePortraitCanvas) {
    testsupport::EngineFixture f;
    auto& cam = f.scene.CreateObject("cam");
    auto& view = cam.AddComponent<platform::RenderView>();
    view.fieldOfView = 90.0f;  // tan(45) = 1: the top edge is as high as the point is far
    const float aspect = 1080.0f / 1920.0f;
    const struct {
        Vec3 world;
        Vec3 screen;
    } cases[] = {
        {{0.0f, 0.0f, 10.0f}, {540.0f, 960.0f, 10.0f}},
        {{0.0f, 10.0f, 10.0f}, {540.0f, 1920.0f, 10.0f}},
        {{0.0f, -5.0f, 10.0f}, {540.0f, 480.0f, 10.0f}},
        {{10.0f * aspect, 0.0f, 10.0f}, {1080.0f, 960.0f, 10.0f}},
    };
    // Screen y grows upwards from the bottom edge and z is the distance ahead. For (0, -5, 10) the
    // point lies half way from the centre to the lower edge, so y = 960 - 0.5 x 960 = 480. The
    // half width at distance 10 is 10 x aspect, which lands on x = 1080.
    for (const auto& c : cases) {
        const Vec3 s = view.WorldToScreen(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-2f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
    }
    cam.node().localPosition = {100.0f, 0.0f, 0.0f};
    cam.node().localEulerAngles = {0.0f, 90.0f, 0.0f};  // looking along +X
    // The view stands at x = 100 and looks along +X, so x = 150 is 50 ahead in the middle of the
    // canvas, and x = 50 has a negative depth.
    const Vec3 ahead = view.WorldToScreen({150.0f, 0.0f, 0.0f});
    EXPECT_NEAR(ahead.x, 540.0f, 1e-2f);
    EXPECT_NEAR(ahead.z, 50.0f, 1e-3f);
    EXPECT_LT(view.WorldToScreen({50.0f, 0.0f, 0.0f}).z, 0.0f) << "behind the view";

    auto& other = f.scene.CreateObject("other").AddComponent<platform::RenderView>();
    other.priority = 20;
    EXPECT_EQ(platform::RenderView::SelectLive({&view, &other}), &other);
    // Priority only decides between active views, so the lower one takes over as soon as this one
    // is switched off.
    other.gameObject().SetActive(false);
    EXPECT_EQ(platform::RenderView::SelectLive({&view, &other}), &view);
}

TEST(ParticleEmitter, ActivationRestartsAndColoursComeFromTheStartColour) {
    testsupport::EngineFixture f;
    auto& fx = f.scene.CreateObject("fx");
    // Switched off before the emitter is added, so that it does not start before the burst, rate
    // and lifetime are set.
    fx.SetActive(false);
    auto& emitter = fx.AddComponent<platform::ParticleEmitter>();
    emitter.burstCount = 5;
    emitter.emissionRate = 20.0f;
    emitter.startLifetime = 0.5f;
    platform::ColorGradient g;
    // Both ends of the gradient are equal, so the expected colour is the same wherever in the
    // gradient a particle's colour is taken from.
    g.colorKeys = {{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
    g.alphaKeys = {{0.0f, 0.5f}, {1.0f, 0.5f}};
    emitter.SetStartGradient(g);
    EXPECT_FALSE(emitter.isPlaying());

    fx.SetActive(true);
    EXPECT_TRUE(emitter.isPlaying());
    EXPECT_EQ(emitter.particles().size(), 5u);
    f.Frames(10, 0.1f);  // 20 a second living 0.5 s: about 10 alive
    EXPECT_NEAR(static_cast<double>(emitter.particles().size()), 10.0, 1.0);
    for (const auto& p : emitter.particles()) {
        EXPECT_EQ(p.color, (Rgba{1.0f, 0.0f, 0.0f, 0.5f}));
        EXPECT_LT(p.age, 0.5f);
    }
    emitter.Stop();
    // 0.6 s is longer than the 0.5 s lifetime, so even a particle made just before the stop is
    // gone.
    f.Frames(6, 0.1f);
    EXPECT_TRUE(emitter.particles().empty()) << "a stopped emitter's particles play out";
    emitter.SetStartColor(Rgba{0.0f, 0.0f, 1.0f, 1.0f});
    // Off and on again restarts the emitter with a new burst, which now uses the plain colour in
    // place of the gradient.
    fx.SetActive(false);
    fx.SetActive(true);
    EXPECT_EQ(emitter.particles().size(), 5u);
    EXPECT_EQ(emitter.particles().front().color, (Rgba{0.0f, 0.0f, 1.0f, 1.0f}));
}

// Nobody sees the particles of a scene that draws nothing: the effect still plays and stops as
// told, and makes none.
TEST(ParticleEmitter, PlaysWithoutParticlesInASceneThatDrawsNothing) {
    testsupport::EngineFixture f;
    f.scene.SetDrawsNothing(true);
    auto& fx = f.scene.CreateObject("fx");
    fx.SetActive(false);
    auto& emitter = fx.AddComponent<platform::ParticleEmitter>();
    emitter.burstCount = 5;
    emitter.emissionRate = 20.0f;
    fx.SetActive(true);
    EXPECT_TRUE(emitter.isPlaying());
    f.Frames(10, 0.1f);
    EXPECT_TRUE(emitter.particles().empty());
    emitter.Stop();
    EXPECT_FALSE(emitter.isPlaying());
}

TEST(TrailViewAndShake, TrailFollowsTheNodeAndShakesDieOut) {
    testsupport::EngineFixture f;
    auto& beam = f.scene.CreateObject("beam");
    auto& trail = beam.AddComponent<platform::TrailView>();
    trail.time = 0.25f;
    for (int i = 0; i < 10; ++i) {
        beam.node().localPosition.SetZ(static_cast<float>(i));
        f.loop.RunFrame(0.1f);
    }
    // One point is added per 0.1 s frame. Those aged 0, 0.1 and 0.2 s fit within 0.25 s and the
    // one aged 0.3 s does not, which leaves three, newest first.
    ASSERT_EQ(trail.points().size(), 3u) << "points older than the trail time are dropped";
    EXPECT_FLOAT_EQ(trail.points().front().position.z, 9.0f);
    f.Frames(3, 0.1f);  // standing still adds nothing
    // 0.3 s have passed, more than the trail time, yet one point remains.
    EXPECT_EQ(trail.points().size(), 1u);

    auto& shake = f.scene.CreateObject("impulse").AddComponent<platform::ShakeSource>();
    shake.amplitude = 2.0f;
    shake.duration = 0.5f;
    shake.GenerateImpulse();
    f.loop.RunFrame(0.0f);
    EXPECT_FLOAT_EQ(shake.Intensity(), 2.0f);
    f.runtime.time.SetTimeScale(0.0f);
    f.Frames(5, 0.1f);
    EXPECT_FLOAT_EQ(shake.Intensity(), 2.0f) << "a game-time shake waits out a pause";
    f.runtime.time.SetTimeScale(1.0f);
    f.Frames(2, 0.125f);
    // 0.25 s of the 0.5 s duration have run, so half of the amplitude of 2 is left.
    EXPECT_NEAR(shake.Intensity(), 1.0f, 1e-5f);
    f.Frames(3, 0.1f);
    // Another 0.3 s brings the total to 0.55 s, past the duration. The active count falls back to
    // 0, while impulseCount still holds the one impulse fired.
    EXPECT_EQ(shake.activeImpulses(), 0);
    EXPECT_EQ(shake.Offset(), Vec3(0.0f));
    EXPECT_EQ(shake.impulseCount(), 1);
}

}  // namespace
