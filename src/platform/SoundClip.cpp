/*
 * Synthesizes a sound clip from a definition made of layers. Each layer is an oscillator with a
 * pitch glide, vibrato and envelope, added into one shared buffer sized to the latest layer end.
 * The sum is then scaled down if it exceeds full scale, and a loopable clip has its tail blended
 * into its start. The noise is seeded from name and layer index, so the same definition gives the
 * same samples.
 */
#include "platform/SoundClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace platform {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// FNV-1a, so a clip's noise depends on its name and layer and on nothing else.
uint32_t Seed(const std::string& name, size_t layer) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    h = (h ^ static_cast<uint32_t>(layer)) * 16777619u;
    // Zero would stay zero through every shift and xor in NextNoise, giving a constant instead of
    // noise.
    return h == 0 ? 1u : h;
}

// Advances a xorshift state that is never zero and maps it to just above -1 up to 1.
float NextNoise(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(static_cast<double>(state) / 2147483647.5 - 1.0);
}

double Envelope(const SoundClipDef::Layer& l, double t, double length) {
    double a = std::max(0.0, static_cast<double>(l.attack));
    double d = std::max(0.0, static_cast<double>(l.decay));
    double r = std::max(0.0, static_cast<double>(l.release));
    // Envelope phases longer than the layer are squeezed to fit, keeping their proportions.
    const double total = a + d + r;
    if (total > length && total > 0.0) {
        // With a length of 1 s, an attack of 1 s and decay and release of 0.5 s each, k is 0.5 and
        // they become 0.5, 0.25 and 0.25 s.
        const double k = length / total;
        a *= k;
        d *= k;
        r *= k;
    }
    const double s = std::clamp(static_cast<double>(l.sustain), 0.0, 1.0);
    double level;
    // The strict comparisons also guard the divisions: a zero attack or decay never enters its
    // branch.
    if (t < a) {
        level = t / a;
    } else if (t < a + d) {
        // Falls in a line from 1 to the sustain level: with a sustain of 0.5, halfway through the
        // decay gives 0.75.
        level = 1.0 - (1.0 - s) * (t - a) / d;
    } else {
        level = s;
    }
    const double untilEnd = length - t;
    // The release scales whatever level is reached, so the layer fades towards zero at its end.
    if (r > 0.0 && untilEnd < r) level *= std::max(0.0, untilEnd / r);
    return level;
}

void RenderLayer(const SoundClipDef::Layer& l, uint32_t seed, std::vector<float>& out) {
    const double rate = SoundClip::kSampleRate;
    const double length = std::max(0.0, static_cast<double>(l.length));
    const size_t start = static_cast<size_t>(std::lround(std::max(0.0, static_cast<double>(l.delay)) * rate));
    const size_t count = static_cast<size_t>(std::lround(length * rate));
    // At least 1 Hz, so the ratio and the power below stay defined for zero or negative pitches.
    const double f0 = std::max(1.0, static_cast<double>(l.startHz));
    const double f1 = std::max(1.0, static_cast<double>(l.endHz));
    const double volume = std::clamp(static_cast<double>(l.volume), 0.0, 1.0);
    double phase = 0.0;
    uint32_t noise = seed;
    float held = NextNoise(noise);
    // The buffer bound matters because delay and length are rounded separately: half a sample each
    // gives 1 and 1, while the buffer for their sum holds 1.
    for (size_t i = 0; i < count && start + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double u = length > 0.0 ? t / length : 0.0;
        // Glides by equal ratios, as pitch is heard: from 400 to 100 Hz, the midpoint is 200 Hz,
        // not 250.
        double hz = f0 * std::pow(f1 / f0, u);
        if (l.vibratoHz > 0.0f) hz *= 1.0 + l.vibratoDepth * std::sin(kTwoPi * l.vibratoHz * t);
        const double before = phase;
        // Summed step by step, so a changing pitch bends the wave without jumps; computing it from
        // time and the current pitch would break it.
        phase += hz / rate;
        const double frac = phase - std::floor(phase);
        double v = 0.0;
        switch (l.wave) {
            case SoundClipDef::Wave::Sine:
                v = std::sin(kTwoPi * phase);
                break;
            case SoundClipDef::Wave::Square:
                v = frac < 0.5 ? 1.0 : -1.0;
                break;
            case SoundClipDef::Wave::Saw:
                v = 2.0 * frac - 1.0;
                break;
            case SoundClipDef::Wave::Triangle:
                // Runs from -1 at the start of a cycle to 1 at its middle and back.
                v = 1.0 - 4.0 * std::fabs(frac - 0.5);
                break;
            // Draws happen each half cycle, so 100 Hz gives 200 new values a second.
            case SoundClipDef::Wave::Noise:
                // Sample-and-hold noise: the pitch sets how often a new value is drawn, so a
                // falling pitch sounds like a falling rumble.
                if (std::floor(phase * 2.0) != std::floor(before * 2.0)) held = NextNoise(noise);
                v = held;
                break;
        }
        out[start + i] += static_cast<float>(v * volume * Envelope(l, t, length));
    }
}

}  // namespace

SoundClip::SoundClip(std::string name, std::vector<float> samples, bool loopable)
    : name_(std::move(name)), samples_(std::move(samples)), loopable_(loopable) {}

std::shared_ptr<const SoundClip> SoundClip::Synthesize(const SoundClipDef& def) {
    double end = 0.0;
    for (const auto& l : def.layers) {
        end = std::max(
            end, std::max(0.0, static_cast<double>(l.delay)) + std::max(0.0, static_cast<double>(l.length)));
    }
    std::vector<float> samples(static_cast<size_t>(std::lround(end * kSampleRate)), 0.0f);
    for (size_t i = 0; i < def.layers.size(); ++i) RenderLayer(def.layers[i], Seed(def.name, i), samples);

    // Layers add up; keep the sum inside full scale rather than let the mixer clip it.
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    // Only loud clips are scaled; quiet ones keep their level.
    if (peak > 1.0f) {
        for (float& s : samples) s /= peak;
    }

    // With fewer than 8 samples the clip is left unblended.
    if (def.loopable && samples.size() >= 8) {
        // Fold the last few milliseconds over the start, so the seam of the loop is continuous.
        const size_t fade = std::min<size_t>(samples.size() / 4, kSampleRate / 100);
        const size_t n = samples.size();
        for (size_t i = 0; i < fade; ++i) {
            // At i = 0 the weight is 0, so the first sample becomes the one that followed the new
            // last sample. The original start then fades in, and the used tail is cut off, which
            // shortens the clip by the fade.
            const float w = static_cast<float>(i) / static_cast<float>(fade);
            samples[i] = samples[i] * w + samples[n - fade + i] * (1.0f - w);
        }
        samples.resize(n - fade);
    }
    return std::make_shared<const SoundClip>(def.name, std::move(samples), def.loopable);
}

}  // namespace platform
