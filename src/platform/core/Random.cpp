#include "platform/core/Random.h"

#include <sstream>

#include "platform/core/Distributions.h"

namespace platform {

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // 64-bit span so ranges across the whole int domain do not overflow.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    return static_cast<int>(static_cast<int64_t>(min) +
                            static_cast<int64_t>(UniformUint(engine_, 0, span - 1)));
}

float Random::Range(float min, float max) {
    if (!(max > min)) return min;
    // uniform_real_distribution is half-open; 24 bits of a float's mantissa over a closed grid keeps
    // both ends reachable.
    const float t = static_cast<float>(UniformUint(engine_, 0, 1u << 24)) / static_cast<float>(1u << 24);
    return min + (max - min) * t;
}

std::string Random::State() const {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << engine_;
    return out.str();
}

}  // namespace platform
