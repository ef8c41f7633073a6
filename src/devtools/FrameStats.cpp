/*
 * Keeps one sample per frame for each measured cost and turns them into a percentile table. Add
 * appends to every vector at once, so they stay equally long and one index means the same frame in
 * each; count and Report rely on this when they take the frame total from a single vector.
 */
#include "devtools/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace devtools {

namespace {

// Picks the sample whose rank is nearest to p: with 10 samples, 0.9 gives 0.9 * 9 + 0.5 = 8.6, so
// index 8. The vector is taken by value because sorting must not disturb the stored frame order.
// No samples give 0.
template <typename T>
T Percentile(std::vector<T> v, double p) {
    if (v.empty()) return T{};
    std::sort(v.begin(), v.end());
    const auto i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

std::string Line(const char* name, const std::vector<double>& v) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "%-22s p50 %7.3f  p90 %7.3f  p99 %7.3f  max %7.3f ms\n", name,
                  Percentile(v, 0.5), Percentile(v, 0.9), Percentile(v, 0.99), Percentile(v, 1.0));
    return buf;
}

}  // namespace

void FrameStats::Add(double sim, double bot, double build, double submit, double finish, int calls) {
    finish_.push_back(finish);
    sim_.push_back(sim);
    bot_.push_back(bot);
    build_.push_back(build);
    submit_.push_back(submit);
    calls_.push_back(calls);
}

std::string FrameStats::Report() const {
    std::string out = "frames: " + std::to_string(sim_.size()) + "\n";
    out += Line("simulation (CPU)", sim_);
    out += Line("bot (CPU)", bot_);
    out += Line("draw lists (CPU)", build_);
    out += Line("GL submit (CPU)", submit_);
    out += Line("GL finish (rasterise)", finish_);
    char buf[160];
    std::snprintf(buf, sizeof buf, "%-22s p50 %7d  p90 %7d  p99 %7d  max %7d\n", "draw calls / frame",
                  Percentile(calls_, 0.5), Percentile(calls_, 0.9), Percentile(calls_, 0.99),
                  Percentile(calls_, 1.0));
    out += buf;
    return out;
}

}  // namespace devtools
