#include <gtest/gtest.h>

#include <string>

#include "devtools/FrameStats.h"

namespace {

std::string LineOf(const std::string& report, const std::string& start) {
    const size_t at = report.find(start);
    if (at == std::string::npos) return {};
    return report.substr(at, report.find('\n', at) - at);
}

// A frame of exactly the budget still fits it; the share is rounded down, so "95 %" never stands
// for fewer; the triangles' percentiles are whole counts of the frames sent.
TEST(FrameStats, TheReportTellsTheFramesWithinTheBudgetAndTheTrianglesSent) {
    devtools::FrameStats stats;
    const double frames[] = {8.0, 16.0, devtools::FrameStats::kFrameBudgetMs, 16.7, 30.0, 9.0, 10.0};
    long long triangles = 1000;
    for (const double ms : frames) {
        devtools::FrameStats::Sample s;
        s.frameMs = ms;
        s.triangles = triangles;
        triangles += 1000;
        stats.Add(s);
    }
    const std::string report = stats.Report();
    EXPECT_EQ(LineOf(report, "frames within"), "frames within 16.67 ms: 71 %");  // 5 of 7
    EXPECT_EQ(LineOf(report, "frame (wall)"),
              "frame (wall)           p50  16.000  p90  16.700  p99  30.000  max  30.000 ms");
    EXPECT_EQ(LineOf(report, "triangles / frame"),
              "triangles / frame      p50    4000  p90    6000  p99    7000  max    7000");

    EXPECT_EQ(LineOf(devtools::FrameStats().Report(), "frames within"), "frames within 16.67 ms: 0 %");
}

}  // namespace
