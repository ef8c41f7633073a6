#pragma once

#include <string>
#include <vector>

namespace devtools {

// Per-frame samples of the CPU cost of the game's simulation, of the bot playing it, of building the
// draw lists and of handing them to the GL, and the draw calls a frame issued; printed as
// percentiles by --stats.
class FrameStats {
public:
    void Add(double simulationMs, double botMs, double drawBuildMs, double gpuSubmitMs, double gpuFinishMs,
             int drawCalls);
    std::string Report() const;
    size_t count() const { return sim_.size(); }

private:
    std::vector<double> sim_, bot_, build_, submit_, finish_;
    std::vector<int> calls_;
};

}  // namespace devtools
