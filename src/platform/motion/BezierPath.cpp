#include "platform/motion/BezierPath.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/SceneNode.h"

namespace platform {

BezierPath::BezierPath(std::vector<Vec3> anchors) : anchors_(std::move(anchors)) {
    Build();
}

BezierPath BezierPath::Through(const std::vector<const SceneNode*>& nodes) {
    BezierPath path;
    path.SetThrough(nodes);
    return path;
}

void BezierPath::SetThrough(const std::vector<const SceneNode*>& nodes) {
    anchors_.clear();
    anchors_.reserve(nodes.size());
    for (const SceneNode* n : nodes) {
        if (n) anchors_.push_back(n->position());
    }
    Build();
}

void BezierPath::Build() {
    lastSample_ = 1;
    controls_.clear();
    cumulative_.clear();
    const size_t n = anchors_.size();
    if (n < 2) return;
    auto at = [&](long i) {
        return anchors_[static_cast<size_t>(std::clamp<long>(i, 0, static_cast<long>(n) - 1))];
    };
    // Tangent at each anchor; the ends reflect the neighbour so the first and last segments do not
    // start with a flat spot.
    auto tangent = [&](size_t i) -> Vec3 {
        const long k = static_cast<long>(i);
        if (i == 0) return at(1) - at(0);
        if (i == n - 1) return at(k) - at(k - 1);
        return (at(k + 1) - at(k - 1)) * 0.5f;
    };
    controls_.reserve((n - 1) * 2);
    for (size_t i = 0; i + 1 < n; ++i) {
        controls_.push_back(anchors_[i] + tangent(i) / 3.0f);
        controls_.push_back(anchors_[i + 1] - tangent(i + 1) / 3.0f);
    }
    cumulative_.reserve((n - 1) * kSamplesPerSegment + 1);
    cumulative_.push_back(0.0f);
    float total = 0.0f;
    for (size_t s = 0; s + 1 < n; ++s) {
        Vec3 prev = anchors_[s];
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            const Vec3 p = Evaluate(s, static_cast<float>(k) / kSamplesPerSegment);
            total += glm::length(p - prev);
            cumulative_.push_back(total);
            prev = p;
        }
    }
}

Vec3 BezierPath::Evaluate(size_t segment, float t) const {
    if (anchors_.empty()) return Vec3(0.0f);
    if (anchors_.size() == 1) return anchors_[0];
    segment = std::min(segment, SegmentCount() - 1);
    t = std::clamp(t, 0.0f, 1.0f);
    const Vec3& p0 = anchors_[segment];
    const Vec3& p1 = controls_[segment * 2];
    const Vec3& p2 = controls_[segment * 2 + 1];
    const Vec3& p3 = anchors_[segment + 1];
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

void BezierPath::Locate(float distance, size_t& segment, float& t) const {
    distance = std::clamp(distance, 0.0f, length());
    // A follower asks for where it was or just beyond: the sample found last time, or the one after
    // it, is checked first. In a sorted table the one h with table[h - 1] <= distance < table[h] is
    // the first sample beyond the distance, which the search would find; a table with a sum that is
    // not finite is left to the search.
    size_t hi = 0;
    for (size_t h = lastSample_; h <= lastSample_ + 1 && h < cumulative_.size() && h > 0; ++h) {
        if (cumulative_[h - 1] <= distance && distance < cumulative_[h]) {
            hi = h;
            break;
        }
    }
    if (hi == 0 || !std::isfinite(length())) {
        auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
        hi = static_cast<size_t>(it - cumulative_.begin());
    }
    if (hi >= cumulative_.size()) hi = cumulative_.size() - 1;
    if (hi == 0) hi = 1;
    lastSample_ = hi;
    const size_t lo = hi - 1;
    const float span = cumulative_[hi] - cumulative_[lo];
    const float f = span > 0.0f ? (distance - cumulative_[lo]) / span : 0.0f;
    segment = lo / kSamplesPerSegment;
    const float local = static_cast<float>(lo % kSamplesPerSegment) + f;
    t = local / kSamplesPerSegment;
}

Vec3 BezierPath::PositionAt(float distance) const {
    if (anchors_.size() < 2) return anchors_.empty() ? Vec3(0.0f) : anchors_[0];
    size_t segment = 0;
    float t = 0.0f;
    Locate(distance, segment, t);
    return Evaluate(segment, t);
}

Vec3 BezierPath::TangentAt(float distance) const {
    if (anchors_.size() < 2) return Vec3(0.0f, 0.0f, 1.0f);
    size_t segment = 0;
    float t = 0.0f;
    Locate(distance, segment, t);
    const Vec3& p0 = anchors_[segment];
    const Vec3& p1 = controls_[segment * 2];
    const Vec3& p2 = controls_[segment * 2 + 1];
    const Vec3& p3 = anchors_[segment + 1];
    const float u = 1.0f - t;
    const Vec3 d = (p1 - p0) * (3.0f * u * u) + (p2 - p1) * (6.0f * u * t) + (p3 - p2) * (3.0f * t * t);
    const float len = glm::length(d);
    if (len > 1e-6f) return d / len;
    const Vec3 chord = p3 - p0;  // coincident anchors: fall back on the chord
    const float chordLen = glm::length(chord);
    return chordLen > 1e-6f ? chord / chordLen : Vec3(0.0f, 0.0f, 1.0f);
}

Vec3 BezierPath::EulerAnglesAt(float distance) const {
    const Vec3 f = TangentAt(distance);
    // forward of (pitch x, yaw y) in the node convention is (cos x sin y, -sin x, cos x cos y).
    const float pitch = -std::asin(std::clamp(f.y, -1.0f, 1.0f));
    const float yaw = std::atan2(f.x, f.z);
    return {glm::degrees(pitch), glm::degrees(yaw), 0.0f};
}

}  // namespace platform
