#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/motion/BezierPath.h"
#include "platform/motion/PathFollower.h"
#include "support/EngineFixture.h"

namespace {

using platform::BezierPath;
using platform::PathFollower;
using platform::Vec3;

TEST(BezierPath, ArcLengthAndLookups) {
    const BezierPath line({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 30.0f}});
    EXPECT_NEAR(line.length(), 30.0f, 1e-3f);
    EXPECT_NEAR(line.PositionAt(20.0f).z, 20.0f, 1e-2f);
    EXPECT_NEAR(line.TangentAt(5.0f).z, 1.0f, 1e-5f);
    EXPECT_NEAR(line.PositionAt(-5.0f).z, 0.0f, 1e-6f) << "distances clamp to the curve";
    EXPECT_NEAR(line.PositionAt(99.0f).z, 30.0f, 1e-4f);

    // Through the corners of a square: the curve passes every anchor and is longer than the chords.
    const BezierPath bend({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    EXPECT_GT(bend.length(), 30.0f);
    EXPECT_LT(bend.length(), 36.0f);
    for (size_t i = 0; i < bend.SegmentCount(); ++i) {
        const Vec3 start = bend.Evaluate(i, 0.0f);
        EXPECT_FLOAT_EQ(start.x, bend.anchors()[i].x);
        EXPECT_FLOAT_EQ(start.z, bend.anchors()[i].z);
    }
    // Equal distances give equal steps along the curve, whatever the segment lengths.
    const float step = bend.length() / 40.0f;
    for (int k = 0; k < 40; ++k) {
        const float gap = glm::length(bend.PositionAt(step * (k + 1)) - bend.PositionAt(step * k));
        EXPECT_NEAR(gap, step, step * 0.02f) << "at step " << k;
    }
    const Vec3 euler = BezierPath({{0, 0, 0}, {10, 0, 0}}).EulerAnglesAt(5.0f);
    EXPECT_NEAR(euler.y, 90.0f, 1e-3f) << "yaw 90 faces +X";

    EXPECT_EQ(BezierPath().length(), 0.0f);
    EXPECT_EQ(BezierPath({{1, 2, 3}}).PositionAt(4.0f), Vec3(1, 2, 3));
}

// A lookup starts where the last one ended; whatever came before, a distance gives the point and
// direction a curve asked for it alone gives.
TEST(BezierPath, ALookupDoesNotDependOnTheOneBefore) {
    const std::vector<Vec3> anchors{{0, 0, 0}, {4, 1, 3}, {4, 1, 3}, {9, -2, 8}, {3, 5, 20}, {0, 0, 21}};
    const BezierPath walked(anchors);
    const float length = walked.length();
    std::vector<float> distances;
    for (int k = 0; k <= 300; ++k) distances.push_back(length * static_cast<float>(k) / 300.0f);     // ahead
    for (int k = 300; k >= 0; k -= 7) distances.push_back(length * static_cast<float>(k) / 300.0f);  // back
    for (float d : {length, 0.0f, length * 0.5f, -3.0f, length + 3.0f, length * 0.25f, length * 0.2501f,
                    std::nextafter(length, 0.0f), std::nanf("")})
        distances.push_back(d);
    for (float d : distances) {
        const BezierPath fresh(anchors);
        const Vec3 p = walked.PositionAt(d), q = fresh.PositionAt(d);
        const Vec3 t = walked.TangentAt(d), u = BezierPath(anchors).TangentAt(d);
        for (int i = 0; i < 3; ++i) {
            if (std::isnan(q[i])) {
                EXPECT_TRUE(std::isnan(p[i])) << "at " << d;
                continue;
            }
            ASSERT_EQ(p[i], q[i]) << "at " << d;
            ASSERT_EQ(t[i], u[i]) << "at " << d;
        }
    }
}

TEST(PathFollower, AdvancesBySpeedAndHoldsAfterAStop) {
    testsupport::EngineFixture f;
    auto& beam = f.scene.CreateObject("beam");
    auto& follower = beam.AddComponent<PathFollower>();
    follower.SetPath(BezierPath({{0, 0, 0}, {0, 0, 100}}));
    follower.speed = 10.0f;
    f.Frames(5, 0.02f);
    EXPECT_NEAR(follower.distanceTravelled, 1.0f, 1e-5f);
    EXPECT_NEAR(beam.node().position().z, 1.0f, 1e-3f);

    follower.speed = 0.0f;  // a target holds the beam for two frames
    f.Frames(2, 0.02f);
    EXPECT_NEAR(follower.distanceTravelled, 1.0f, 1e-5f);
    follower.speed = 10.0f;
    // The last stopped frame's own step counts: 0.02 then 0.04 have passed, so one frame holds ...
    f.Frames(1, 0.02f);
    EXPECT_NEAR(follower.distanceTravelled, 1.0f, 1e-5f);
    EXPECT_TRUE(follower.holding());
    // ... and the next one, at 0.06 s, moves again by a full frame.
    f.Frames(1, 0.02f);
    EXPECT_NEAR(follower.distanceTravelled, 1.2f, 1e-5f);

    // At 100 fps the hold covers four frames after the stop (0.05 s exactly).
    follower.speed = 0.0f;
    f.Frames(1, 0.01f);
    follower.speed = 10.0f;
    const float before = follower.distanceTravelled;
    f.Frames(3, 0.01f);
    EXPECT_NEAR(follower.distanceTravelled, before, 1e-6f);
    f.Frames(1, 0.01f);
    EXPECT_NEAR(follower.distanceTravelled, before + 0.1f, 1e-5f);
}

TEST(PathFollower, HoldCountsGameTimeAndStopsAtTheEnd) {
    testsupport::EngineFixture f;
    auto& beam = f.scene.CreateObject("beam");
    auto& follower = beam.AddComponent<PathFollower>();
    follower.SetPath(BezierPath({{0, 0, 0}, {0, 0, 10}}), 9.0f);
    f.runtime.time.SetTimeScale(0.2f);
    follower.speed = 0.0f;
    f.Frames(1, 0.02f);
    follower.speed = 100.0f;
    f.Frames(11, 0.02f);  // 0.004 s of game time a frame: 12 x 0.004 = 0.048 < 0.05
    EXPECT_FLOAT_EQ(follower.distanceTravelled, 9.0f);
    f.Frames(1, 0.02f);
    EXPECT_GT(follower.distanceTravelled, 9.0f);
    f.Frames(10, 0.02f);
    EXPECT_FLOAT_EQ(follower.distanceTravelled, 10.0f) << "stops at the end of the curve";
    EXPECT_NEAR(beam.node().position().z, 10.0f, 1e-3f);

    // Rebuilding keeps the follower where the caller says.
    follower.SetPath(BezierPath({beam.node().position(), {0, 0, 50}}), 0.0f);
    f.Frames(1, 0.02f);
    EXPECT_NEAR(follower.distanceTravelled, 0.4f, 1e-4f);
    EXPECT_NEAR(beam.node().position().z, 10.4f, 1e-2f);
}

// A standing follower places its object as a freshly made one would, whatever moved since it last
// worked the placement out: the object itself, its parent, or the curve.
TEST(PathFollower, AStandingFollowerPutsItsObjectBackWhereTheCurveSays) {
    testsupport::EngineFixture f;
    auto& track = f.scene.CreateObject("track");
    track.node().localEulerAngles = Vec3(0.0f, 30.0f, 0.0f);
    auto& beam = f.scene.CreateObject("beam", &track);
    auto& follower = beam.AddComponent<PathFollower>();
    const std::vector<Vec3> anchors{{0, 0, 0}, {3, 1, 8}, {-2, 4, 20}};
    follower.SetPath(BezierPath(anchors), 7.0f);
    auto expectOnTheCurve = [&](const char* after) {
        auto& probe = f.scene.CreateObject("probe", &track);
        auto& fresh = probe.AddComponent<PathFollower>();
        fresh.SetPath(follower.path(), follower.distanceTravelled);
        fresh.Snap();
        EXPECT_EQ(Vec3(beam.node().localPosition), Vec3(probe.node().localPosition)) << after;
        EXPECT_EQ(Vec3(beam.node().localEulerAngles), Vec3(probe.node().localEulerAngles)) << after;
        f.scene.DestroyObject(probe);
    };
    f.Frames(2, 0.02f);
    expectOnTheCurve("standing");
    beam.node().localPosition = Vec3(50.0f, 0.0f, 0.0f);
    beam.node().localEulerAngles = Vec3(0.0f, 0.0f, 45.0f);
    f.Frames(1, 0.02f);
    expectOnTheCurve("the object moved by another hand");
    track.node().localPosition = Vec3(0.0f, 2.0f, -5.0f);
    track.node().localEulerAngles = Vec3(10.0f, -20.0f, 0.0f);
    f.Frames(1, 0.02f);
    expectOnTheCurve("the parent moved");
    EXPECT_NEAR(glm::length(beam.node().position() - follower.path().PositionAt(7.0f)), 0.0f, 1e-4f);
    follower.SetPath(BezierPath({{1, 1, 1}, {1, 1, 30}}), 7.0f);
    f.Frames(1, 0.02f);
    expectOnTheCurve("a new curve at the same distance");
    follower.distanceTravelled = 2.0f;
    f.Frames(1, 0.02f);
    expectOnTheCurve("the distance set by hand");
}

}  // namespace
