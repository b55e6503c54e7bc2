// The level file and the level record. A level is one little-endian image
// of 238120 bytes, read whole into CurrentLevel, which is both the file
// image and the live state of the level's aliens. The records below are the
// one definition of the layout: the game reads them, and the data set
// generator and the tests write files through them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/level/Alien.h"

struct PathPoint;  // Paths.h

constexpr int kMaxLayers = 32;
constexpr int kMaxSegments = 10;
constexpr int kLevelFileSize = 238120;
constexpr int kLayerSize = 7424;

// One cubic Bezier segment. The end point sits between the two control
// points.
struct BezierSegment {
    uint8_t reserved[8];  // 0
    double startX;        // 8
    double startY;        // 16
    double control1X;     // 24: the control point nearer the start
    double control1Y;     // 32
    double endX;          // 40
    double endY;          // 48
    double control2X;     // 56: the control point nearer the end
    double control2Y;     // 64
};
static_assert(sizeof(BezierSegment) == 72, "a segment is 72 bytes");
static_assert(offsetof(BezierSegment, startX) == 8 && offsetof(BezierSegment, control1X) == 24 &&
                  offsetof(BezierSegment, endX) == 40 && offsetof(BezierSegment, control2X) == 56 &&
                  offsetof(BezierSegment, control2Y) == 64,
              "segment offsets");

// A layer (a wave): 32 aliens flying one path. Also the image of a kamikaze
// path file (.spl).
struct LevelLayer {
    uint32_t reserved0;                    // 0: cleared with the layer
    int32_t startPosition;                 // 4: the wave runs once ScrollPosition is down to it
    uint8_t reserved8[264];                // 8
    uint32_t reserved272;                  // 272
    int32_t praiseFlag;                    // 276: >= 0 one praise text when cleared, then -1
    uint32_t reserved280;                  // 280
    uint32_t reserved284;                  // 284
    Alien aliens[kAliensPerLayer];         // 288
    uint32_t segmentCount;                 // 6688: at most 10 are used
    uint32_t reserved6692;                 // 6692
    BezierSegment segments[kMaxSegments];  // 6696
    // 7416: the point list as a handle into the game's table of point lists
    // (the slot is 32 bits wide): 0 = no list. Never taken from a file.
    uint32_t pointList;
    int32_t pointCount;                    // 7420: never taken from a file
};
static_assert(sizeof(LevelLayer) == kLayerSize, "a layer is 7424 bytes");
static_assert(offsetof(LevelLayer, startPosition) == 4 && offsetof(LevelLayer, reserved272) == 272 &&
                  offsetof(LevelLayer, praiseFlag) == 276 && offsetof(LevelLayer, reserved284) == 284 &&
                  offsetof(LevelLayer, aliens) == 288 && offsetof(LevelLayer, segmentCount) == 6688 &&
                  offsetof(LevelLayer, segments) == 6696 && offsetof(LevelLayer, pointList) == 7416 &&
                  offsetof(LevelLayer, pointCount) == 7420,
              "layer offsets");

// The whole level file image.
struct LevelImage {
    uint32_t reserved0;               // 0
    char reservedText[260];           // 4
    uint32_t reserved264;             // 264
    uint32_t reserved268;             // 268
    uint32_t reserved272;             // 272
    int32_t levelHeight;              // 276: ScrollPosition starts at height + 80
    uint32_t reserved280;             // 280
    char levelName[256];              // 284: zero-terminated in a good file
    int16_t layerCount;               // 540: 1..32 in a good file
    uint16_t reserved542;             // 542
    LevelLayer layers[kMaxLayers];    // 544
    uint8_t reserved238112[8];        // 238112
};
static_assert(sizeof(LevelImage) == kLevelFileSize, "a level file is 238120 bytes");
static_assert(offsetof(LevelImage, reserved264) == 264 && offsetof(LevelImage, levelHeight) == 276 &&
                  offsetof(LevelImage, reserved280) == 280 && offsetof(LevelImage, levelName) == 284 &&
                  offsetof(LevelImage, layerCount) == 540 && offsetof(LevelImage, layers) == 544 &&
                  offsetof(LevelImage, reserved238112) == 238112,
              "level file offsets");

// The level record: the image with its accessors. A layer index is valid
// when it is 0 or more, below the layer count and below 32; an alien index
// when it is 0..31.
class LevelMap : public LevelImage {
public:
    // All zero, height 480, layer count 0.
    LevelMap();
    ~LevelMap();
    LevelMap(const LevelMap&) = delete;
    LevelMap& operator=(const LevelMap&) = delete;

    // Reads a level file (an absolute path) into the record. False, after
    // the "level size is not matching" box, for a short or unreadable file;
    // the record then holds no live alien and no layer. A longer file is
    // cut. The image is then taken in: the layer count is clamped into
    // 0..32, records of an unknown type or an active byte other than 1 are
    // switched off, records whose size or target no number can hold are
    // switched off, every dive path and point list is cleared.
    bool LoadLevelFile(const char* path);
    int GetLayerCount();
    int GetLevelHeight();
    LevelLayer* GetLayer(int layer);
    Alien* GetAlien(int layer, int alien);
    // Aliens of the layer with a type above 0 and active 1.
    int CountActiveAliens(int layer);
    int GetSegmentCount(int layer);
    // False for an invalid layer or a segment outside 0..9; else each
    // non-null output gets its double narrowed to float.
    bool GetSegment(int layer, int segment, float* startX, float* startY, float* endX, float* endY,
                    float* control1X, float* control1Y, float* control2X, float* control2Y);
    void BuildLayerPoints(int layer);
    // The layer's point list (null and count 0 for an invalid layer or an
    // empty list).
    PathPoint* GetLayerPoints(int layer, int* count);
    void FreeLayerPoints(int layer);
    // Back to the constructor's state (frees the point lists).
    void Clear();
};
static_assert(sizeof(LevelMap) == kLevelFileSize, "the level record is the file image");

extern LevelMap CurrentLevel;
// The layer count of the loaded level, copied by StartLevel (game/LevelStart.h).
extern int LevelLayerCount;
// Set by StartLevel: true when the level file could not be read or holds
// no layers. The level then holds no live alien, and the scene driver
// counts it complete at once.
extern bool LevelLoadFailed;
