// Paths: Bezier segments turned into whole-pixel point lists, and the dive
// (kamikaze) paths of data\kamikaze\kami%d.spl.
#pragma once

#include <cstdint>

#include "game/level/LevelFile.h"

// One point of a path: whole pixels (truncated toward zero) and the heading
// in the path-angle convention (up 360, left 90, down 179, right 269).
struct PathPoint {
    int32_t x;
    int32_t y;
    int32_t angle;
};
static_assert(sizeof(PathPoint) == 12, "a path point is three int32");

constexpr int kMaxKamikazePaths = 100;

// A dive path: a record of the layer layout (the .spl image); only the
// segment count, the segments and the point list are used. Coordinates are
// relative to where the dive starts.
struct KamikazePath : LevelLayer {
    KamikazePath();
    ~KamikazePath();
    KamikazePath(const KamikazePath&) = delete;
    KamikazePath& operator=(const KamikazePath&) = delete;

    // Reads a .spl file (an absolute path; a short file fills a prefix and
    // counts as loaded) and builds its points; false when it cannot be
    // opened.
    bool LoadPath(const char* path);
    void BuildPathPoints();
    int PathPointCount();
    // False outside 0..count - 1; else copies the point.
    bool GetPathPoint(int index, int* x, int* y, int* angle);
    void FreePathPoints();
    // The point list (null when empty).
    PathPoint* Points();
};
static_assert(sizeof(KamikazePath) == kLayerSize, "a kamikaze path has the layer layout");

extern KamikazePath KamikazePaths[kMaxKamikazePaths];
extern int KamikazePathCount;

// Loads kami0.spl, kami1.spl, ... up to the first missing number (at most
// 100); returns KamikazePathCount.
int LoadKamikazePaths();

// The dive path of an alien's kamikazePath handle: null for 0 or a handle
// past the table.
KamikazePath* DivePathOf(const Alien* alien);
// The handle of KamikazePaths[index] (0 for an index outside the table).
uint32_t DivePathHandle(int index);

// The point builder both path kinds use: the points of up to 10 segments
// (only segments 0..9 exist, whatever count says), 501 samples a segment, a
// point where the whole pixel changes. A segment with a non-finite
// coordinate gives no points. The result replaces *handle / *count.
void BuildPoints(const BezierSegment* segments, uint32_t segmentCount, uint32_t* handle, int32_t* count);
// Frees the list behind a handle (0: nothing) and zeroes handle and count.
void FreePoints(uint32_t* handle, int32_t* count);
// The list behind a handle, null for 0 or a stale handle.
PathPoint* PointsOf(uint32_t handle);
