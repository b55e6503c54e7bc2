// Points on the Bezier curves, with their argument orders.

#include <gtest/gtest.h>

#include "engine/system/Curves.h"

namespace {

// Evaluates both Bezier functions where the result can be worked out by hand, mainly to pin their
// argument orders. The quadratic one takes end, control, start; the cubic one takes coordinate
// pairs for start, end, control 1, control 2.
QorPoint Point(double x, double y) {
    QorPoint p;
    p.x = x;
    p.y = y;
    return p;
}

TEST(Curves, QuadraticRunsFromStartOverControlToEnd) {
    QorPoint end = Point(10, 2), control = Point(4, 8), start = Point(-2, -6);
    struct Case {
        double t, x, y;
    } cases[] = {
        {0.0, -2, -6},
        {1.0, 10, 2},
        // u = 0.5: start / 4 + control / 2 + end / 4
        {0.5, -0.5 + 2 + 2.5, -1.5 + 4 + 0.5},
        // u = 0.75: start 0.5625 + control 0.375 + end 0.0625
        {0.25, -2 * 0.5625 + 4 * 0.375 + 10 * 0.0625, -6 * 0.5625 + 8 * 0.375 + 2 * 0.0625},
    };
    for (const Case& c : cases) {
        // The 99s make a coordinate that was never written show up as a failure.
        QorPoint out = Point(99, 99);
        QuadraticBezier(&out, &end, &control, &start, c.t);
        EXPECT_DOUBLE_EQ(out.x, c.x) << c.t;
        EXPECT_DOUBLE_EQ(out.y, c.y) << c.t;
    }
}

TEST(Curves, CubicRunsFromStartToEndWithItsControls) {
    // At t = 0.5 the weights are 1/8, 3/8, 3/8, 1/8, so x = (3 x 4 + 4) / 8 = 2 and y = (3 x 4 + 3
    // x 4) / 8 = 3.
    struct Case {
        double t, x, y;
    } cases[] = {
        {0.0, 0, 0},
        {1.0, 4, 0},
        {0.5, 2, 3},
    };
    for (const Case& c : cases) {
        QorPoint out = Point(99, 99);
        // start (0, 0), end (4, 0), control1 (0, 4), control2 (4, 4)
        CubicBezier(&out, 0, 0, 4, 0, 0, 4, 4, 4, c.t);
        EXPECT_DOUBLE_EQ(out.x, c.x) << c.t;
        EXPECT_DOUBLE_EQ(out.y, c.y) << c.t;
    }
    // Control 1 pulls near the start, control 2 near the end.
    QorPoint out;
    // Only control 1 has an x and only control 2 a y, so swapped controls would exchange the
    // results 3.375 and 1.125.
    CubicBezier(&out, 0, 0, 0, 0, 8, 0, 0, 8, 0.25);
    EXPECT_DOUBLE_EQ(out.x, 8 * 3 * 0.75 * 0.75 * 0.25);
    EXPECT_DOUBLE_EQ(out.y, 8 * 3 * 0.75 * 0.25 * 0.25);
    CubicBezier(&out, 1, 2, 7, 9, 0, 0, 0, 0, 1.0);
    EXPECT_DOUBLE_EQ(out.x, 7);
    EXPECT_DOUBLE_EQ(out.y, 9);
}

TEST(Curves, NullOutTouchesNothing) {
    QorPoint end = Point(1, 1), control = Point(2, 2), start = Point(3, 3);
    QuadraticBezier(nullptr, &end, &control, &start, 0.5);
    CubicBezier(nullptr, 0, 0, 1, 1, 2, 2, 3, 3, 0.5);
    EXPECT_EQ(start.x, 3);
    EXPECT_EQ(end.y, 1);
}

}  // namespace
