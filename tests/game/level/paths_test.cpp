// The point builder and the kamikaze paths.

#include <cmath>
#include <cstring>
#include <set>

#include "engine/system/Paths.h"
#include "game/level/Paths.h"
#include "tests/support/game/game_fixture.h"

namespace {

// Runs the point builder on segments held in memory, without any level file.
class PathsTest : public GameTest {
protected:
    // The points of segments through the builder the layers and dives use.
    static std::vector<PathPoint> Build(const std::vector<BezierSegment>& segments, uint32_t count) {
        // Two segments longer than the builder's limit, so a test can place real segments behind
        // the tenth and see that they are not used.
        BezierSegment all[kMaxSegments + 2];
        std::memset(all, 0, sizeof all);
        for (size_t i = 0; i < segments.size() && i < kMaxSegments + 2; ++i) all[i] = segments[i];
        uint32_t handle = 0;
        int32_t n = 0;
        BuildPoints(all, count, &handle, &n);
        std::vector<PathPoint> out;
        // The points belong to the builder and are reached through a handle, so they are copied
        // out before FreePoints releases them. A handle without points leaves the vector empty.
        if (PathPoint* p = PointsOf(handle)) out.assign(p, p + n);
        FreePoints(&handle, &n);
        return out;
    }
    static std::vector<PathPoint> Build(const BezierSegment& s) { return Build({s}, 1); }
};

TEST_F(PathsTest, AStraightSegmentGivesOnePointPerRowAndItsAngles) {
    BezierSegment s = StraightSegment(100, 100, 100, 200);
    // Control points at one and two thirds of the way make the curve advance evenly, so that no
    // row is skipped.
    s.control1Y = 133.33;
    s.control2Y = 166.67;
    std::vector<PathPoint> points = Build(s);
    ASSERT_EQ(points.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(points[i].x, 100);
        EXPECT_EQ(points[i].y, 100 + i);
        // The first point gets an angle of its own, 224; from the second on it is the 179 of a
        // path going down.
        EXPECT_EQ(points[i].angle, i == 0 ? 224 : 179);
    }
}

TEST_F(PathsTest, TheFourDirectionsGiveThePathAngles) {
    struct Case {
        const char* name;
        BezierSegment segment;
        int angle;
    };
    // The angles are the builder's exact integers: down is 179 and right 269, not 180 and 270, and
    // up is 360 rather than 0.
    const Case cases[] = {
        {"up", StraightSegment(300, 300, 300, 200), 360},
        {"left", StraightSegment(300, 300, 200, 300), 90},
        {"down", StraightSegment(300, 300, 300, 400), 179},
        {"right", StraightSegment(300, 300, 400, 300), 269},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PathPoint> points = Build(c.segment);
        // 100 pixels, and one more where the last sample truncates toward
        // the end (going up or left).
        EXPECT_GE(points.size(), 100u);
        EXPECT_LE(points.size(), 101u);
        // Begins at 1 because the first point doesn't carry the angle of the direction.
        for (size_t i = 1; i < points.size(); ++i) ASSERT_EQ(points[i].angle, c.angle) << i;
    }
}

TEST_F(PathsTest, NoTwoPointsFollowOnOnePixel) {
    // A slow curve: control points bunched at the ends, a loop back.
    BezierSegment s{};
    s.startX = 10;
    s.startY = 10;
    s.control1X = 10.5;
    s.control1Y = 10.2;
    s.control2X = 300;
    s.control2Y = -50;
    s.endX = 20;
    s.endY = 11;
    std::vector<PathPoint> points = Build(s);
    ASSERT_GT(points.size(), 10u);
    // One segment gives at most 501 points, however long or slow its curve is.
    EXPECT_LE(points.size(), 501u);
    // Only neighbours are compared: a curve that loops back may cross an earlier pixel again.
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_FALSE(points[i].x == points[i - 1].x && points[i].y == points[i - 1].y) << i;
}

TEST_F(PathsTest, SamplesEitherSideOfZeroFallIntoOnePixel) {
    // x from -5 to 5: -0.7 and 0.7 both truncate to 0.
    std::vector<PathPoint> points = Build(StraightSegment(-5, 10, 5, 10));
    std::vector<int> xs;
    for (const PathPoint& p : points) xs.push_back(p.x);
    // Truncation maps everything between -1 and 1 to 0, a stretch twice as wide as for other
    // pixels, yet 0 appears once. The end, 5, is not part of the path.
    EXPECT_EQ(xs, (std::vector<int>{-5, -4, -3, -2, -1, 0, 1, 2, 3, 4}));
}

TEST_F(PathsTest, OnlyTenSegmentsExistWhateverTheCountSays) {
    std::vector<BezierSegment> chain;
    // Each piece covers 20 rows and starts where the last one ended, so ten pieces give 200 points
    // and an eleventh would show as 220.
    for (int i = 0; i < 12; ++i) chain.push_back(StraightSegment(100, 20 * i, 100, 20 * (i + 1)));
    std::vector<PathPoint> ten = Build(chain, 10);
    ASSERT_EQ(ten.size(), 200u);
    EXPECT_EQ(Build(chain, 11).size(), ten.size());
    EXPECT_EQ(Build(chain, 0xFFFFFFFFu).size(), ten.size());
    EXPECT_TRUE(Build(chain, 0).empty());
}

TEST_F(PathsTest, ASegmentWithANonFiniteCoordinateGivesNoPoints) {
    BezierSegment nan = StraightSegment(0, 0, 0, 100);
    nan.control2X = std::nan("");
    BezierSegment huge = StraightSegment(0, 0, 0, 100);
    // Finite as a double but infinite once narrowed to float, so it has to be refused just like
    // the NaN.
    huge.endY = 1e300;  // beyond every float
    BezierSegment good = StraightSegment(50, 0, 50, 10);
    EXPECT_TRUE(Build(nan).empty());
    EXPECT_TRUE(Build(huge).empty());
    // A bad segment is skipped on its own: the good one between the two still gives its 10 points.
    EXPECT_EQ(Build({nan, good, huge}, 3).size(), 10u);
    // Coordinates far beyond the screen but finite as floats build safely.
    EXPECT_FALSE(Build(StraightSegment(-3e38, 0, 3e38, 1e38)).empty());
}

// Adds path files to the fixture, numbered from 0 in the way LoadKamikazePaths looks for them.
class KamikazeTest : public PathsTest {
protected:
    void WritePath(int n, const BezierSegment& s) {
        KamikazePath path;
        path.segmentCount = 1;
        path.segments[0] = s;
        path.pointList = 0x1234;  // a file's value means nothing
        path.pointCount = 77;
        ASSERT_TRUE(WriteLayer("data\\kamikaze\\kami" + std::to_string(n) + ".spl", path));
    }
};

TEST_F(KamikazeTest, PathsLoadUpToTheFirstMissingNumber) {
    WritePath(0, StraightSegment(0, 0, 0, 50));
    WritePath(1, StraightSegment(0, 0, 30, 0));
    // Path 2 is missing, so loading stops there and this file is not reached; its record stays
    // without points.
    WritePath(3, StraightSegment(0, 0, 0, 10));
    EXPECT_EQ(LoadKamikazePaths(), 2);
    EXPECT_EQ(KamikazePathCount, 2);
    EXPECT_EQ(KamikazePaths[0].PathPointCount(), 50);
    EXPECT_EQ(KamikazePaths[1].PathPointCount(), 30);
    EXPECT_EQ(KamikazePaths[3].PathPointCount(), 0);
    int x = -1, y = -1, angle = -1;
    // Index 29 is the last of the 30 points. Its x is 29, since the end at 30 is left out.
    EXPECT_TRUE(KamikazePaths[1].GetPathPoint(29, &x, &y, &angle));
    EXPECT_EQ(x, 29);
    EXPECT_EQ(angle, 269);
    // Outside 0..count - 1 nothing is read and the outputs stay.
    x = -1;
    EXPECT_FALSE(KamikazePaths[1].GetPathPoint(30, &x, &y, &angle));
    EXPECT_FALSE(KamikazePaths[1].GetPathPoint(-1, &x, &y, &angle));
    EXPECT_EQ(x, -1);
    // Handles name the records.
    Alien alien{};
    // A handle is a number, not a pointer: 0 stands for no path, and a number beyond the records,
    // such as 101, also gives null.
    alien.kamikazePath = DivePathHandle(1);
    EXPECT_EQ(DivePathOf(&alien), &KamikazePaths[1]);
    alien.kamikazePath = 0;
    EXPECT_EQ(DivePathOf(&alien), nullptr);
    alien.kamikazePath = 101;
    EXPECT_EQ(DivePathOf(&alien), nullptr);
}

TEST_F(KamikazeTest, AShortFileCountsAsAPathWithoutPointsAndNoFileZeroGivesNone) {
    EXPECT_EQ(LoadKamikazePaths(), 0);
    WritePath(1, StraightSegment(0, 0, 0, 50));
    // File 1 exists, but the search begins at 0 and stops at the first gap.
    EXPECT_EQ(LoadKamikazePaths(), 0);
    KamikazePath path;
    path.segmentCount = 1;
    path.segments[0] = StraightSegment(0, 0, 0, 50);
    // Just the first 100 bytes are written, too few for a record. The file still counts, so the
    // search goes on and path 1 keeps its number.
    ASSERT_TRUE(WriteLayer("data\\kamikaze\\kami0.spl", path, 100));
    EXPECT_EQ(LoadKamikazePaths(), 2);
    EXPECT_EQ(KamikazePaths[0].PathPointCount(), 0);
    int x = 0, y = 0, angle = 0;
    EXPECT_FALSE(KamikazePaths[0].GetPathPoint(0, &x, &y, &angle));
    EXPECT_EQ(KamikazePaths[1].PathPointCount(), 50);
}

}  // namespace
