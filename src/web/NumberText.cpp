// Prints the game's number text for a table of cases: the readable numbers, the save's number text
// read and written, and the library conversions under them; then the library behaviour the game's
// events lean on. The desktop and browser builds must print the same bytes (tests/web/run.sh
// compares them).
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "economy/DoubleExtensions.h"
#include "platform/bridge/Culture.h"
#include "platform/core/Distributions.h"
#include "platform/core/Event.h"
#include "save/PrefText.h"

namespace {

// By name: the numbers behind std::errc are the platform's errno values, which differ.
const char* Verdict(std::errc ec) {
    if (ec == std::errc()) return "ok";
    if (ec == std::errc::invalid_argument) return "invalid";
    if (ec == std::errc::result_out_of_range) return "range";
    return "other";
}

}  // namespace

int main() {
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             999999.0,
                             1000000.0,
                             1000001.0,
                             1234567.0,
                             0.1,
                             1.0 / 3.0,
                             2.5e-7,
                             9.995e9,
                             9.9949999999999999e9,
                             123456789012345678.0,
                             1e15,
                             1e21,
                             5e-324,
                             2.2250738585072014e-308,
                             1.7976931348623157e308,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             -12345.678,
                             0.000123456789012345678};
    for (const double v : values) {
        char sci[64], gen[64];
        const auto s = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific, 14);
        const auto g = std::to_chars(gen, gen + sizeof gen, v, std::chars_format::general, 15);
        std::printf("%.17g | readable %s | pref %s | sci %.*s | gen %.*s\n", v,
                    DoubleExtensions::ToReadableString(v).c_str(), PrefText::FormatNumber(v).c_str(),
                    static_cast<int>(s.ptr - sci), sci, static_cast<int>(g.ptr - gen), gen);
    }
    // A buffer too small is refused, not overrun.
    char tiny[4];
    const auto small = std::to_chars(tiny, tiny + sizeof tiny, 12345.5, std::chars_format::general, 15);
    std::printf("small buffer: %s\n", small.ec == std::errc::value_too_large ? "too large" : "written");

    const char* texts[] = {"0",
                           "-0",
                           "+1",
                           " 1",
                           "1e-400",
                           "1e-310",
                           "4.9e-324",
                           "2.4e-324",
                           "1e400",
                           "-1e400",
                           "0x10",
                           "inf",
                           "-INF",
                           "infinity",
                           "infx",
                           "nan",
                           "nan(1)",
                           "nan(",
                           ".5",
                           "5.",
                           "1e",
                           "1e+",
                           "1e+5x",
                           ".",
                           "-",
                           ".e5",
                           "1.7976931348623157e308",
                           "1.7976931348623159e308",
                           "123456789012345678901234567890",
                           "0.1e-5",
                           "00012",
                           "1E5",
                           "-.5e-3",
                           "",
                           "3.4028235e38",
                           "3.4028236e38",
                           "1e-45",
                           "1e-46",
                           "0.30000000000000004"};
    const std::chars_format formats[] = {std::chars_format::general, std::chars_format::fixed,
                                         std::chars_format::scientific};
    for (const char* t : texts) {
        const size_t n = std::strlen(t);
        std::printf("[%s]", t);
        for (const auto f : formats) {
            double d = -99.0;
            const auto r = std::from_chars(t, t + n, d, f);
            std::printf(" d%d:%s/%d/%.17g", static_cast<int>(f), Verdict(r.ec), static_cast<int>(r.ptr - t),
                        d);
        }
        float x = -99.0f;
        const auto r = std::from_chars(t, t + n, x);
        std::printf(" f:%s/%d/%.9g", Verdict(r.ec), static_cast<int>(r.ptr - t), static_cast<double>(x));
        const auto pref = PrefText::ParseNumber(t, platform::Culture::Invariant());
        std::printf(" pref:%s\n", pref ? PrefText::FormatNumber(*pref).c_str() : "none");
    }
    // The random draws of a seed: the browser's library maps an engine to a range its own way, so
    // the game draws through platform/core/Distributions.h.
    std::mt19937_64 wide(5);
    std::mt19937 narrow(5);
    // Drawn one by one: the order a call's arguments are worked out in differs between compilers.
    for (const uint64_t hi : {uint64_t{1}, uint64_t{6}, uint64_t{1} << 24, uint64_t{4000000000}}) {
        unsigned long long d[4];
        for (int i = 0; i < 4; ++i)
            d[i] = i < 2 ? platform::UniformUint(wide, 0, hi) : platform::UniformUint(narrow, 0, hi);
        std::printf("draws [0, %llu]: %llu %llu / %llu %llu\n", static_cast<unsigned long long>(hi), d[0],
                    d[1], d[2], d[3]);
    }
    const float f1 = platform::UniformFloat(wide, -120.0f, 120.0f);
    const float f2 = platform::UniformFloat(narrow, -120.0f, 120.0f);
    std::printf("draws [-120, 120): %.9g %.9g\n", static_cast<double>(f1), static_cast<double>(f2));
    // Tokens kept in a vector that grows (as every screen keeps its subscriptions) must stay
    // subscribed through the moves: each handler hears the raise.
    platform::Event<int> event;
    int heard = 0;
    {
        std::vector<platform::Event<int>::Token> tokens;
        for (int i = 0; i < 20; ++i) tokens.push_back(event.Subscribe([&heard](int) { ++heard; }));
        event.Raise(1);
    }
    event.Raise(2);
    std::printf("event: %d of 20 handlers heard the raise; %zu left after their tokens\n", heard,
                event.HandlerCount() - 1);
    return 0;
}
