#pragma once

#include <vector>

#include "platform/core/Types.h"

namespace platform {

class SceneNode;

// An open cubic Bezier curve through anchor points, one segment between each pair of neighbours.
// Control points are placed automatically from the neighbours (Catmull-Rom tangents: a third of
// the way along the chord of the two neighbouring anchors; end segments mirror their neighbour), so
// the curve passes through every anchor with a continuous tangent, free in all three axes.
// Distances along the curve come from a sampled arc-length table.
class BezierPath {
public:
    BezierPath() = default;
    explicit BezierPath(std::vector<Vec3> anchors);
    // World positions of the nodes, taken now; the curve does not follow the nodes afterwards.
    static BezierPath Through(const std::vector<const SceneNode*>& nodes);
    // The same in place, keeping the memory of the curve it replaces.
    void SetThrough(const std::vector<const SceneNode*>& nodes);

    bool empty() const { return anchors_.empty(); }
    const std::vector<Vec3>& anchors() const { return anchors_; }
    float length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }

    // Distance is clamped to 0..length(). A single anchor gives that point and +Z.
    Vec3 PositionAt(float distance) const;
    Vec3 TangentAt(float distance) const;  // unit direction of travel
    // Euler angles (degrees, the SceneNode convention) that turn +Z onto the tangent, no roll.
    Vec3 EulerAnglesAt(float distance) const;

    // Raw curve by segment and parameter t in 0..1.
    Vec3 Evaluate(size_t segment, float t) const;
    size_t SegmentCount() const { return anchors_.size() < 2 ? 0 : anchors_.size() - 1; }

private:
    static constexpr int kSamplesPerSegment = 32;
    void Build();
    // Segment and t for a distance.
    void Locate(float distance, size_t& segment, float& t) const;

    std::vector<Vec3> anchors_;
    std::vector<Vec3> controls_;     // two per segment
    std::vector<float> cumulative_;  // arc length at each sample, segment-major
    mutable size_t lastSample_ = 1;  // the sample the last distance was found below
};

}  // namespace platform
