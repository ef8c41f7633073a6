#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/EngineRuntime.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/PathFollower.h"
#include "platform/motion/TriggerVolume.h"

namespace {

struct Counter : platform::Component {
    int contacts = 0;
    void OnTriggerStay(platform::TriggerVolume&) override { ++contacts; }
};

// One frame of a busy flight: a beam riding the track through 60 target volumes, with 100 tweens
// running, at 60 frames a second (so some frames run one fixed step and some none).
void BM_RuntimeFrame(benchmark::State& state) {
    platform::EngineRuntime runtime;
    platform::Scene scene(runtime.MakeServices());
    platform::FrameLoop loop(scene);

    std::vector<platform::Vec3> anchors;
    for (int i = 0; i < 21; ++i) anchors.push_back({(i % 3) * 20.0f - 20.0f, (i % 2) * 10.0f, i * 100.0f});
    auto& beam = scene.CreateObject("beam");
    beam.SetTag("Beam");
    auto& follower = beam.AddComponent<platform::PathFollower>();
    follower.SetPath(platform::BezierPath(anchors));
    follower.endOfPath = platform::PathFollower::EndOfPath::Loop;
    follower.speed = 150.0f;
    beam.AddComponent<platform::TriggerVolume>().radius = 5.0f;

    for (int i = 0; i < 60; ++i) {
        auto& target = scene.CreateObject("target");
        target.SetTag("Meteorite");
        target.node().localPosition =
            anchors[static_cast<size_t>(i / 3)] + platform::Vec3((i % 3) * 8.0f - 8.0f, 0.0f, 0.0f);
        target.node().localScale = platform::Vec3(2.0f);
        target.AddComponent<platform::TriggerVolume>().radius = 3.0f;
        target.AddComponent<Counter>();
    }
    std::vector<float> values(100, 0.0f);
    for (size_t i = 0; i < values.size(); ++i) {
        runtime.tweens.To<float>([&values, i] { return values[i]; }, [&values, i](float v) { values[i] = v; },
                                 1.0f, 1.0e6f);
    }

    for (auto _ : state) {
        loop.RunFrame(1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    // Share of the 16.67 ms frame budget one frame of the runtime takes (CPU time / budget).
    state.counters["budget_fraction"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RuntimeFrame);

}  // namespace
