#pragma once

#include <string>
#include <vector>

namespace devtools {

// Per-frame samples of the CPU cost of the game's simulation, of the bot playing it, of building the
// draw lists and of handing them to the GL, the wall time of the whole frame, and the draw calls and
// triangles a frame sent; printed as percentiles by --stats.
class FrameStats {
public:
    struct Sample {
        double simulationMs = 0.0;
        double botMs = 0.0;
        double drawBuildMs = 0.0;
        double gpuSubmitMs = 0.0;
        double gpuFinishMs = 0.0;
        double frameMs = 0.0;  // wall time from the frame's start until the GL has finished it
        int drawCalls = 0;
        long long triangles = 0;
    };
    // A frame fits a 60 Hz display within this.
    static constexpr double kFrameBudgetMs = 1000.0 / 60.0;

    void Add(const Sample& s);
    std::string Report() const;
    size_t count() const { return sim_.size(); }

private:
    std::vector<double> sim_, bot_, build_, submit_, finish_, frame_;
    std::vector<long long> calls_, triangles_;
};

}  // namespace devtools
