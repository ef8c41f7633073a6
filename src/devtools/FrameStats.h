#pragma once

#include <string>
#include <vector>

namespace devtools {

// Per-frame samples of the CPU cost of the simulation and of building the draw lists, and the draw
// calls a frame issued; printed as percentiles by --stats.
class FrameStats {
public:
    void Add(double simulationMs, double drawBuildMs, double gpuSubmitMs, double gpuFinishMs, int drawCalls);
    std::string Report() const;
    size_t count() const { return sim_.size(); }

private:
    std::vector<double> sim_, build_, submit_, finish_;
    std::vector<int> calls_;
};

}  // namespace devtools
