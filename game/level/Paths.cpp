// Point lists of Bezier paths and the kamikaze paths.
//
// The records keep their point lists as 32-bit handles (the slots of the
// file layout are 32 bits wide): handle k + 1 is entry k of the table
// below. The table is plain memory, ready before any static record is
// built and still there after the last one is destroyed.

#include "game/level/Paths.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/system/Curves.h"
#include "engine/system/Paths.h"
#include "engine/system/SystemServices.h"
#include "game/Convert.h"
#include "game/RunState.h"
#include "platform/core/windows.h"

KamikazePath KamikazePaths[kMaxKamikazePaths];
int KamikazePathCount;

namespace {

struct PointList {
    PathPoint* points;
    int32_t count;
    bool used;
};

PointList* pointLists = nullptr;
uint32_t pointListCapacity = 0;

// A free entry of the table (grown as needed); its handle, or 0 when memory
// runs out.
uint32_t NewPointList(PathPoint* points, int32_t count) {
    for (uint32_t i = 0; i < pointListCapacity; ++i) {
        if (!pointLists[i].used) {
            pointLists[i] = PointList{points, count, true};
            return i + 1;
        }
    }
    uint32_t capacity = pointListCapacity ? pointListCapacity * 2 : 256;
    void* grown = std::realloc(pointLists, capacity * sizeof(PointList));
    if (!grown) return 0;
    pointLists = static_cast<PointList*>(grown);
    for (uint32_t i = pointListCapacity; i < capacity; ++i) pointLists[i] = PointList{nullptr, 0, false};
    uint32_t index = pointListCapacity;
    pointListCapacity = capacity;
    pointLists[index] = PointList{points, count, true};
    return index + 1;
}

struct SegmentFloats {
    float startX, startY, endX, endY, control1X, control1Y, control2X, control2Y;
    bool Finite() const {
        return std::isfinite(startX) && std::isfinite(startY) && std::isfinite(endX) && std::isfinite(endY) &&
               std::isfinite(control1X) && std::isfinite(control1Y) && std::isfinite(control2X) &&
               std::isfinite(control2Y);
    }
};

SegmentFloats Narrow(const BezierSegment& s) {
    return SegmentFloats{NarrowToFloat(s.startX),    NarrowToFloat(s.startY),    NarrowToFloat(s.endX),
                         NarrowToFloat(s.endY),      NarrowToFloat(s.control1X), NarrowToFloat(s.control1Y),
                         NarrowToFloat(s.control2X), NarrowToFloat(s.control2Y)};
}

// One walk over the segments: 501 samples each (t from 0 in float steps of
// 0.002, t = 1 never reached), a point wherever the whole pixel changes.
// With out null it only counts.
int32_t WalkSegments(const BezierSegment* segments, uint32_t used, PathPoint* out) {
    float previousX = -1000.0f;
    float previousY = -1000.0f;
    int32_t count = 0;
    for (uint32_t i = 0; i < used; ++i) {
        SegmentFloats s = Narrow(segments[i]);
        if (!s.Finite()) continue;
        float t = 0.0f;
        while (t < 1.0f) {
            QorPoint point;
            CubicBezier(&point, s.startX, s.startY, s.endX, s.endY, s.control1X, s.control1Y, s.control2X,
                        s.control2Y, t);
            float x = NarrowToFloat(point.x);
            float y = NarrowToFloat(point.y);
            if (TruncToInt(x) != TruncToInt(previousX) || TruncToInt(y) != TruncToInt(previousY)) {
                if (out) {
                    float dx = previousX - x;
                    float dy = previousY - y;
                    PathPoint& p = out[count];
                    p.x = TruncToInt(x);
                    p.y = TruncToInt(y);
                    float length = std::sqrt(dy * dy + dx * dx);
                    if (length == 0.0f) length = 1.0f;
                    // Up is 360 (dx exactly 0), left 90, down 179, right
                    // 269: the angle is kept in a float before the
                    // multiplication, as the movers expect.
                    float a = dx > 0.0f ? static_cast<float>(std::acos(static_cast<double>(dy / length)))
                                        : static_cast<float>(6.28 - std::acos(static_cast<double>(dy / length)));
                    p.angle = TruncToInt(a * 57.3248405);
                }
                ++count;
                previousX = x;
                previousY = y;
            }
            t = static_cast<float>(t + 0.002);
        }
    }
    return count;
}

void FreeAllKamikazePaths() {
    for (KamikazePath& path : KamikazePaths) {
        path.FreePathPoints();
        std::memset(static_cast<LevelLayer*>(&path), 0, sizeof(LevelLayer));
    }
    KamikazePathCount = 0;
}

RunStateRegistration pathsReset(FreeAllKamikazePaths);

}  // namespace

PathPoint* PointsOf(uint32_t handle) {
    if (handle == 0 || handle > pointListCapacity || !pointLists[handle - 1].used) return nullptr;
    return pointLists[handle - 1].points;
}

void FreePoints(uint32_t* handle, int32_t* count) {
    if (handle && *handle != 0 && *handle <= pointListCapacity && pointLists[*handle - 1].used) {
        delete[] pointLists[*handle - 1].points;
        pointLists[*handle - 1] = PointList{nullptr, 0, false};
    }
    if (handle) *handle = 0;
    if (count) *count = 0;
}

void BuildPoints(const BezierSegment* segments, uint32_t segmentCount, uint32_t* handle, int32_t* count) {
    FreePoints(handle, count);
    // Only segments 0..9 exist, whatever the count says.
    uint32_t used = segmentCount < static_cast<uint32_t>(kMaxSegments) ? segmentCount : kMaxSegments;
    if (used == 0) return;
    int32_t counted = WalkSegments(segments, used, nullptr);
    if (counted <= 0) return;
    PathPoint* points = new (std::nothrow) PathPoint[static_cast<size_t>(counted)];
    if (!points) return;
    WalkSegments(segments, used, points);
    uint32_t made = NewPointList(points, counted);
    if (made == 0) {
        delete[] points;
        return;
    }
    *handle = made;
    *count = counted;
}

KamikazePath::KamikazePath() { std::memset(static_cast<LevelLayer*>(this), 0, sizeof(LevelLayer)); }

KamikazePath::~KamikazePath() { FreePathPoints(); }

bool KamikazePath::LoadPath(const char* path) {
    FreePathPoints();
    std::memset(static_cast<LevelLayer*>(this), 0, sizeof(LevelLayer));
    FILE* file = path ? PlatformFopen(path, "rb") : nullptr;
    if (!file) return false;
    // A short file fills the start of the record; it still counts as loaded.
    size_t got = std::fread(static_cast<LevelLayer*>(this), 1, sizeof(LevelLayer), file);
    (void)got;
    std::fclose(file);
    // The handle and count slots of a file mean nothing here.
    pointList = 0;
    pointCount = 0;
    reserved0 = static_cast<uint32_t>(LittleEndianLong(static_cast<int32_t>(reserved0)));
    startPosition = LittleEndianLong(startPosition);
    reserved272 = static_cast<uint32_t>(LittleEndianLong(static_cast<int32_t>(reserved272)));
    praiseFlag = LittleEndianLong(praiseFlag);
    reserved280 = static_cast<uint32_t>(LittleEndianLong(static_cast<int32_t>(reserved280)));
    reserved284 = static_cast<uint32_t>(LittleEndianLong(static_cast<int32_t>(reserved284)));
    segmentCount = static_cast<uint32_t>(LittleEndianLong(static_cast<int32_t>(segmentCount)));
    BuildPathPoints();
    return true;
}

void KamikazePath::BuildPathPoints() { BuildPoints(segments, segmentCount, &pointList, &pointCount); }

int KamikazePath::PathPointCount() { return pointCount; }

bool KamikazePath::GetPathPoint(int index, int* x, int* y, int* angle) {
    PathPoint* points = PointsOf(pointList);
    if (!points || pointCount <= 0 || index < 0 || index >= pointCount) return false;
    if (x) *x = points[index].x;
    if (y) *y = points[index].y;
    if (angle) *angle = points[index].angle;
    return true;
}

void KamikazePath::FreePathPoints() { FreePoints(&pointList, &pointCount); }

PathPoint* KamikazePath::Points() { return PointsOf(pointList); }

int LoadKamikazePaths() {
    int count = 0;
    char name[kMaxPath];
    for (int i = 0; i < kMaxKamikazePaths; ++i) {
        std::snprintf(name, sizeof name, "data\\kamikaze\\kami%d.spl", i);
        if (!KamikazePaths[i].LoadPath(MakeFullPath(name))) break;
        ++count;
    }
    KamikazePathCount = count;
    return count;
}

KamikazePath* DivePathOf(const Alien* alien) {
    if (!alien || alien->kamikazePath == 0 || alien->kamikazePath > static_cast<uint32_t>(kMaxKamikazePaths))
        return nullptr;
    return &KamikazePaths[alien->kamikazePath - 1];
}

uint32_t DivePathHandle(int index) {
    if (index < 0 || index >= kMaxKamikazePaths) return 0;
    return static_cast<uint32_t>(index) + 1;
}
