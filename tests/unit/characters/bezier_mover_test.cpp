// The path follower: the closed curve through the waypoints, the step per
// frame at its speed, pausing and resuming, the reversed list.
#include <glm/geometric.hpp>

#include <cmath>

#include "engine/core/Math.h"
#include "tests/unit/characters/CharacterFixture.h"

namespace chartest {
namespace {

const std::vector<Vec3> kTriangle{{0, 0, 0}, {10, 0, 0}, {5, 0, 8.66f}};

using BezierMoverTest = CharacterFixture;

TEST_F(BezierMoverTest, TheCurveIsClosedAndPassesThroughEveryWaypoint) {
    auto& m = follower(path(kTriangle), kTriangle[0]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(glm::distance(m.Plot(static_cast<float>(i)), kTriangle[i]), 0, 1e-4f) << i;
        EXPECT_NEAR(glm::distance(m.Plot(i + 3.f), kTriangle[i]), 0, 1e-4f) << "one lap later " << i;
    }
    EXPECT_NEAR(glm::distance(m.Plot(-1), kTriangle[2]), 0, 1e-4f) << "before the start: the last segment";
    // No corner: the direction runs on smoothly through a waypoint.
    Vec3 in = glm::normalize(m.Plot(1) - m.Plot(0.999f));
    Vec3 out = glm::normalize(m.Plot(1.001f) - m.Plot(1));
    EXPECT_LT(engine::angleBetween(in, out), 1.f);
}

// Around the triangle at 2 m/s: every frame moves one step along the curve
// (no jumps, no standing still), the object faces where it goes, and after a
// full lap it is back at its start.
TEST_F(BezierMoverTest, CirclesTheTriangleSmoothlyAndReturnsToItsStart) {
    auto& m = follower(path(kTriangle), kTriangle[0], 2);
    const float step = 2.f / 60;
    Vec3 last = m.transform().position();
    int frame = 0;
    float maxTurn = 0;
    Vec3 lastForward(0);
    while (m.time < 3 && frame < 60 * 60) {
        frames(1);
        ++frame;
        Vec3 now = m.transform().position();
        ASSERT_NEAR(glm::distance(now, last), step, step * 0.02f) << "frame " << frame;
        Vec3 forward = m.transform().forward();
        EXPECT_GT(glm::dot(forward, glm::normalize(now - last)), 0.99f) << "faces along the path";
        if (frame > 1) maxTurn = std::max(maxTurn, engine::angleBetween(forward, lastForward));
        lastForward = forward;
        last = now;
    }
    EXPECT_LT(maxTurn, 10.f) << "degrees in one frame: it turns smoothly, also at the corners";
    EXPECT_LT(glm::distance(m.transform().position(), kTriangle[0]), step * 1.01f) << "back at the start";
    EXPECT_NEAR(frame / 60.f, 14, 1.5f) << "seconds for a lap of a little under 30 m at 2 m/s";
}

// Each frame's step is the speed's share of the frame, give or take the
// bisection's precision along the curve (a millimetre or two here); over
// many frames the faster one covers 1.5 times as much.
TEST_F(BezierMoverTest, HalfAsFastAgainCoversHalfAsMuchAgainPerFrame) {
    Object& p = path(kTriangle);
    auto& slow = follower(p, kTriangle[0], 1);
    auto& fast = follower(p, kTriangle[0], 1.5f);
    float slowTotal = 0, fastTotal = 0;
    for (int i = 0; i < 600; ++i) {
        Vec3 a = slow.transform().position(), b = fast.transform().position();
        frames(1);
        float ds = glm::distance(slow.transform().position(), a);
        float df = glm::distance(fast.transform().position(), b);
        ASSERT_NEAR(ds, 1.f / 60, 0.003f) << "frame " << i;
        ASSERT_NEAR(df, 1.5f / 60, 0.003f) << "frame " << i;
        slowTotal += ds;
        fastTotal += df;
    }
    EXPECT_NEAR(fastTotal / slowTotal, 1.5f, 0.03f);
    EXPECT_NEAR(slowTotal, 10, 0.4f) << "metres in 10 s at 1 m/s";
}

TEST_F(BezierMoverTest, ADisabledFollowerKeepsItsPlaceAndGoesOnFromIt) {
    auto& m = follower(path(kTriangle), kTriangle[0], 3);
    frames(50);
    m.setEnabled(false);
    float t = m.time;
    Vec3 at = m.transform().position();
    frames(60);
    EXPECT_EQ(m.time, t);
    EXPECT_EQ(m.transform().position(), at);
    m.setEnabled(true);
    frames(1);
    EXPECT_GT(m.time, t);
    EXPECT_NEAR(glm::distance(m.transform().position(), at), 3.f / 60, 1e-3f)
        << "one step on from where it stopped";
}

TEST_F(BezierMoverTest, AReversedListIsTravelledTheOtherWayRound) {
    auto& forward = follower(path(kTriangle), kTriangle[0]);
    auto& backward = follower(path(kTriangle, true), kTriangle[2]);  // reversed: C, B, A
    frames(1);
    EXPECT_LT(glm::distance(backward.Plot(1), kTriangle[1]), 1e-4f);
    EXPECT_LT(glm::distance(backward.Plot(2), kTriangle[0]), 1e-4f);
    EXPECT_GT(glm::dot(forward.transform().forward(), kTriangle[1] - kTriangle[0]), 0);
    EXPECT_GT(glm::dot(backward.transform().forward(), kTriangle[1] - kTriangle[2]), 0);
}

// Paths the data may hold: two points (there and back), a point given twice,
// one point, none; at speed 0 the follower stands. Never an undefined position.
TEST_F(BezierMoverTest, ShortAndDegeneratePathsKeepTheObjectWhereItCanBe) {
    struct Case {
        const char* what;
        std::vector<Vec3> points;
        Vec3 start;
        float speed;
    };
    for (const Case& c : {Case{"two points", {{0, 0, 0}, {6, 0, 0}}, {0, 0, 0}, 2},
                          Case{"a point twice", {{0, 0, 0}, {0, 0, 0}, {6, 0, 0}}, {0, 0, 0}, 2},
                          Case{"one point", {{1, 0, 1}}, {1, 0, 1}, 2}, Case{"no points", {}, {4, 0, 4}, 2},
                          Case{"speed 0", kTriangle, kTriangle[0], 0}}) {
        SCOPED_TRACE(c.what);
        auto& m = follower(path(c.points), c.start, c.speed);
        float t0 = m.time;
        frames(90);
        Vec3 p = m.transform().position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        if (c.points.size() <= 1) {
            EXPECT_EQ(p, c.start);
        }
        if (c.speed == 0) {
            EXPECT_LT(m.time - t0, 90 * 0.0001f);
        }
        if (c.points.size() == 2) {
            EXPECT_LE(p.x, 6.001f);
            EXPECT_NEAR(p.x, 3, 0.01f) << "1.5 s at 2 m/s along the straight line";
        }
        scene().destroy(&m.object());
        frames(1);
    }
}

}  // namespace
}  // namespace chartest
