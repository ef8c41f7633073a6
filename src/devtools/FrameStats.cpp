/*
 * Collects one sample per frame into parallel vectors and turns them into a text table on request.
 * Report() sends each vector through Line(), which asks Percentile() for four ranks, and adds the
 * share of frames within the budget.
 */
#include "devtools/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace devtools {

namespace {

// Takes the vector by value, so sorting leaves the recorded frame order alone. The rank is rounded
// to the nearest sample: with 11 values, p = 0.9 gives 9.5, cut to index 9. No samples give zero.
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

// Counts need their own overload because the format must match long long.
std::string Line(const char* name, const std::vector<long long>& v) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "%-22s p50 %7lld  p90 %7lld  p99 %7lld  max %7lld\n", name,
                  Percentile(v, 0.5), Percentile(v, 0.9), Percentile(v, 0.99), Percentile(v, 1.0));
    return buf;
}

}  // namespace

// Every vector grows by one here, which lets count() read the size of just one of them.
void FrameStats::Add(const Sample& s) {
    sim_.push_back(s.simulationMs);
    bot_.push_back(s.botMs);
    build_.push_back(s.drawBuildMs);
    submit_.push_back(s.gpuSubmitMs);
    finish_.push_back(s.gpuFinishMs);
    frame_.push_back(s.frameMs);
    calls_.push_back(s.drawCalls);
    triangles_.push_back(s.triangles);
}

std::string FrameStats::Report() const {
    std::string out = "frames: " + std::to_string(sim_.size()) + "\n";
    out += Line("simulation (CPU)", sim_);
    out += Line("bot (CPU)", bot_);
    out += Line("draw lists (CPU)", build_);
    out += Line("GL submit (CPU)", submit_);
    out += Line("GL finish (rasterise)", finish_);
    out += Line("frame (wall)", frame_);
    // A frame exactly on the budget counts as within it. Two of three frames print 66 %, and no
    // frames print 0 instead of dividing by zero.
    const auto within =
        std::count_if(frame_.begin(), frame_.end(), [](double ms) { return ms <= kFrameBudgetMs; });
    char buf[120];
    // Rounded down, so 95 % means at least 95 % of the frames.
    std::snprintf(
        buf, sizeof buf, "frames within 16.67 ms: %d %%\n",
        frame_.empty() ? 0 : static_cast<int>(100 * within / static_cast<long long>(frame_.size())));
    out += buf;
    out += Line("draw calls / frame", calls_);
    out += Line("triangles / frame", triangles_);
    return out;
}

}  // namespace devtools
