/*
 * Samples a gradient's colour and alpha keys independently of each other; a list without keys
 * leaves its channels at 1.
 */
#include "platform/graphics/ColorGradient.h"

#include <algorithm>

namespace platform {
namespace {

// Needs at least one key, sorted by time; outside the keys' range the nearest end key's value
// holds. With keys at 0.2 and 0.6, t = 0.3 gives u = 0.25, a quarter of the way to the second.
template <typename Key, typename Get>
auto Sample(const std::vector<Key>& keys, float t, Get get) {
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float u = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            const auto a = get(keys[i - 1]);
            const auto b = get(keys[i]);
            return a + (b - a) * u;
        }
    }
    return get(keys.back());
}

}  // namespace

Rgba ColorGradient::Evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    Rgba out;
    if (!colorKeys.empty()) {
        const Vec3 c = Sample(colorKeys, t, [](const ColorKey& k) { return Vec3(k.r, k.g, k.b); });
        out.r = c.x;
        out.g = c.y;
        out.b = c.z;
    }
    if (!alphaKeys.empty()) out.a = Sample(alphaKeys, t, [](const AlphaKey& k) { return k.alpha; });
    return out;
}

}  // namespace platform
