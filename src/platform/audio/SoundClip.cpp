#include "platform/audio/SoundClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <numbers>

namespace platform {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// FNV-1a, so a clip's noise depends on its name and layer and on nothing else.
uint32_t Seed(const std::string& name, size_t layer) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    h = (h ^ static_cast<uint32_t>(layer)) * 16777619u;
    return h == 0 ? 1u : h;
}

float NextNoise(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(static_cast<double>(state) / 2147483647.5 - 1.0);
}

// One cycle of a sine, read with linear interpolation: far cheaper than std::sin per sample and
// well below what anyone hears in a sound effect.
class SineTable {
public:
    static constexpr int kSize = 4096;
    SineTable() {
        for (int i = 0; i <= kSize; ++i) table_[static_cast<size_t>(i)] = std::sin(kTwoPi * i / kSize);
    }
    // `cycles` may be any non-negative phase; only its fraction matters.
    double operator()(double cycles) const {
        cycles -= static_cast<double>(static_cast<int64_t>(cycles));
        if (cycles < 0.0) cycles += 1.0;
        const double x = cycles * kSize;
        const int i = std::min(static_cast<int>(x), kSize - 1);
        const double f = x - i;
        return table_[static_cast<size_t>(i)] * (1.0 - f) + table_[static_cast<size_t>(i) + 1] * f;
    }

private:
    std::array<double, kSize + 1> table_{};
};

const SineTable& Sine() {
    static const SineTable table;
    return table;
}

struct EnvelopeShape {
    double attack, decay, release, sustain, length;

    EnvelopeShape(const SoundClipDef::Layer& l, double length) : length(length) {
        attack = std::max(0.0, static_cast<double>(l.attack));
        decay = std::max(0.0, static_cast<double>(l.decay));
        release = std::max(0.0, static_cast<double>(l.release));
        // Envelope phases longer than the layer are squeezed to fit, keeping their proportions.
        const double total = attack + decay + release;
        if (total > length && total > 0.0) {
            const double k = length / total;
            attack *= k;
            decay *= k;
            release *= k;
        }
        sustain = std::clamp(static_cast<double>(l.sustain), 0.0, 1.0);
    }

    double operator()(double t) const {
        double level;
        if (t < attack) {
            level = t / attack;
        } else if (t < attack + decay) {
            level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
        } else {
            level = sustain;
        }
        const double untilEnd = length - t;
        if (release > 0.0 && untilEnd < release) level *= std::max(0.0, untilEnd / release);
        return level;
    }
};

void RenderLayer(const SoundClipDef::Layer& l, uint32_t seed, std::vector<float>& out) {
    const double rate = SoundClip::kSampleRate;
    const double length = std::max(0.0, static_cast<double>(l.length));
    const size_t start = static_cast<size_t>(std::lround(std::max(0.0, static_cast<double>(l.delay)) * rate));
    const size_t count = static_cast<size_t>(std::lround(length * rate));
    if (count == 0) return;
    const double f0 = std::max(1.0, static_cast<double>(l.startHz));
    const double f1 = std::max(1.0, static_cast<double>(l.endHz));
    const double volume = std::clamp(static_cast<double>(l.volume), 0.0, 1.0);
    const EnvelopeShape envelope(l, length);
    const SineTable& sine = Sine();
    // The exponential sweep as a constant ratio per sample.
    const double step = std::pow(f1 / f0, 1.0 / static_cast<double>(count));
    const bool vibrato = l.vibratoHz > 0.0f && l.vibratoDepth != 0.0f;
    double hz = f0;
    double phase = 0.0;
    uint32_t noise = seed;
    float held = NextNoise(noise);
    bool wasHalf = false;
    for (size_t i = 0; i < count && start + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double now = vibrato ? hz * (1.0 + l.vibratoDepth * sine(l.vibratoHz * t)) : hz;
        hz *= step;
        // The phase stays in 0..1; `half` notes which half-cycle it is in, for the noise.
        phase += now / rate;
        while (phase >= 1.0) phase -= 1.0;
        const bool half = phase >= 0.5;
        double v = 0.0;
        switch (l.wave) {
            case SoundClipDef::Wave::Sine:
                v = sine(phase);
                break;
            case SoundClipDef::Wave::Square:
                v = half ? -1.0 : 1.0;
                break;
            case SoundClipDef::Wave::Saw:
                v = 2.0 * phase - 1.0;
                break;
            case SoundClipDef::Wave::Triangle:
                v = 1.0 - 4.0 * std::fabs(phase - 0.5);
                break;
            case SoundClipDef::Wave::Noise:
                // Sample-and-hold noise: the pitch sets how often a new value is drawn, so a
                // falling pitch sounds like a falling rumble.
                if (half != wasHalf) held = NextNoise(noise);
                v = held;
                break;
        }
        wasHalf = half;
        out[start + i] += static_cast<float>(v * volume * envelope(t));
    }
}

}  // namespace

SoundClip::SoundClip(std::string name, std::vector<float> samples, bool loopable)
    : name_(std::move(name)), samples_(std::move(samples)), loopable_(loopable) {
    for (float s : samples_) peak_ = std::max(peak_, std::fabs(s));
}

std::shared_ptr<const SoundClip> SoundClip::Shared(const SoundClipDef& def) {
    // The description as bytes: equal descriptions, and only they, give equal keys.
    std::string key = def.name;
    key.push_back('\0');
    key.push_back(def.loopable ? '1' : '0');
    for (const SoundClipDef::Layer& l : def.layers) {
        const float fields[] = {static_cast<float>(l.wave),
                                l.startHz,
                                l.endHz,
                                l.delay,
                                l.length,
                                l.attack,
                                l.decay,
                                l.sustain,
                                l.release,
                                l.volume,
                                l.vibratoHz,
                                l.vibratoDepth};
        key.append(reinterpret_cast<const char*>(fields), sizeof fields);
    }
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const SoundClip>> made;
    {
        std::lock_guard lock(mutex);
        if (auto it = made.find(key); it != made.end()) return it->second;
    }
    // Rendered outside the lock, so threads asking for other clips need not wait; if two threads
    // render the same clip, the first to finish is kept (both results are equal).
    auto clip = Synthesize(def);
    std::lock_guard lock(mutex);
    return made.emplace(std::move(key), std::move(clip)).first->second;
}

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
    if (peak > 1.0f) {
        for (float& s : samples) s /= peak;
    }

    if (def.loopable && samples.size() >= 8) {
        // Fold the last few milliseconds over the start, so the seam of the loop is continuous.
        const size_t fade = std::min<size_t>(samples.size() / 4, kSampleRate / 100);
        const size_t n = samples.size();
        for (size_t i = 0; i < fade; ++i) {
            const float w = static_cast<float>(i) / static_cast<float>(fade);
            samples[i] = samples[i] * w + samples[n - fade + i] * (1.0f - w);
        }
        samples.resize(n - fade);
    }
    return std::make_shared<const SoundClip>(def.name, std::move(samples), def.loopable);
}

}  // namespace platform
