// The stored coin, score and time texts. Oracle: whatever reads is finite, and what is written
// from it reads back to the same value (numbers to their fifteen written digits).
#include "save/PrefText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/bridge/Culture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const platform::Culture& culture : {platform::Culture::Invariant(), platform::Culture::German()}) {
        if (const auto v = PrefText::ParseNumber(text, culture)) {
            if (!std::isfinite(*v)) std::abort();
            const auto back =
                PrefText::ParseNumber(PrefText::FormatNumber(*v), platform::Culture::Invariant());
            if (!back || std::fabs(*back - *v) > std::fabs(*v) * 1e-14) std::abort();
        }
        if (const auto t = PrefText::ParseTime(text, culture)) {
            const auto back = PrefText::ParseTime(PrefText::FormatTime(*t), platform::Culture::Invariant());
            if (!back || *back != *t) std::abort();
        }
    }
    return 0;
}
