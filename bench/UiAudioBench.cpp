/*
 * Times four pieces of work apart from the game: hit-testing an interface, walking it in draw
 * order, synthesising a sound clip and mixing sixteen channels. The two interface benchmarks build
 * the same object tree through one helper, sized by the benchmark argument, so their figures at 10
 * and 40 screens can be set side by side. Each benchmark does its setup before the timing loop,
 * leaving only the measured call and its result sink inside.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Scene.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/UiDrawOrder.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace {

// An interface about the size of the game's: screens of panels, each with a few images and texts.
void BuildInterface(platform::Scene& scene, int screens) {
    auto& canvas = scene.CreateObject("Canvas");
    canvas.node().localPosition = {540.0f, 960.0f, 0.0f};
    for (int s = 0; s < screens; ++s) {
        auto& screen = canvas.CreateChild("screen");
        // With 10 screens, numbers 0, 3, 6 and 9 are active; with 40, fourteen are.
        screen.SetActive(s % 3 == 0);  // most screens are closed at any time
        for (int p = 0; p < 10; ++p) {
            auto& panel = screen.CreateChild("panel");
            // Rows are 90 apart and panels 80 high, leaving a gap of 10 between neighbours.
            panel.node().localPosition = {static_cast<float>(p * 40 - 200), static_cast<float>(p * 90 - 450),
                                          0.0f};
            panel.AddComponent<platform::UiRect>(platform::Vec2{300.0f, 80.0f});
            panel.AddComponent<platform::UiImage>();
            auto& label = panel.CreateChild("label");
            label.AddComponent<platform::UiRect>(platform::Vec2{280.0f, 60.0f});
            label.AddComponent<platform::UiText>("1.23m");
        }
    }
}

void BM_HitTest(benchmark::State& state) {
    platform::Scene scene;
    BuildInterface(scene, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(platform::HitTest::IsOverUi(scene, {20.0f, 15.0f}));
}
BENCHMARK(BM_HitTest)->Arg(10)->Arg(40);

void BM_DrawOrderWalk(benchmark::State& state) {
    platform::Scene scene;
    BuildInterface(scene, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int n = 0;
        // Counting gives the callback a result to hand to DoNotOptimize, so the compiler can't
        // drop the walk as unused.
        platform::UiDrawOrder::ForEach(scene, [&](const platform::UiDrawItem&) { ++n; });
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_DrawOrderWalk)->Arg(10)->Arg(40);

void BM_SynthesiseHalfSecondClip(benchmark::State& state) {
    platform::SoundClipDef def;
    def.name = "bench";
    platform::SoundClipDef::Layer tone;
    tone.length = 0.5f;
    tone.endHz = 220.0f;
    tone.vibratoHz = 6.0f;
    tone.vibratoDepth = 0.02f;
    // Copied after the tone is filled in, so both layers share length and vibrato and differ only
    // in their wave.
    platform::SoundClipDef::Layer noise = tone;
    noise.wave = platform::SoundClipDef::Wave::Noise;
    def.layers = {tone, noise};
    for (auto _ : state) benchmark::DoNotOptimize(platform::SoundClip::Synthesize(def));
}
BENCHMARK(BM_SynthesiseHalfSecondClip);

// One device buffer (1024 frames, about 21 ms) with every channel of the game's pools playing.
void BM_Mix16Channels(benchmark::State& state) {
    platform::AudioSystem audio;
    auto clip = std::make_shared<const platform::SoundClip>("loop", std::vector<float>(48000, 0.1f), true);
    for (int i = 0; i < 16; ++i) {
        auto& c = audio.CreateChannel();
        c.SetClip(clip);
        // Looping keeps all sixteen channels busy however many iterations run; 48000 samples
        // played once at one per frame would be used up after about 47 buffers.
        c.SetLoop(true);
        c.Play();
    }
    std::vector<float> out(1024);
    for (auto _ : state) {
        audio.Mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts frames, not channel samples: each iteration adds 1024, whatever the number of
    // channels.
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_Mix16Channels);

}  // namespace
