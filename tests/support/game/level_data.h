// Level and path files built in memory through the game's own records, for
// the game tests, the fuzz seeds and anyone else who writes game data.
// Header only: the fuzz seed programs link no test library of the game.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>

#include "game/level/LevelFile.h"
#include "tests/support/files.h"

namespace gametest {

// A zeroed level image with a height and a name (no layers yet).
inline std::unique_ptr<LevelImage> NewLevel(int height = 480, const char* name = "Test level") {
    std::unique_ptr<LevelImage> level(new LevelImage);
    std::memset(level.get(), 0, sizeof(LevelImage));
    level->levelHeight = height;
    std::snprintf(level->levelName, sizeof level->levelName, "%s", name);
    return level;
}

// A live alien record as the data set writes it: type, the picture's size,
// its settling centre, active 1, heading and draw angle 180.
inline Alien MakeAlien(int type, float width, float height, float centreX, float centreY) {
    Alien alien;
    std::memset(&alien, 0, sizeof alien);
    alien.type = type;
    alien.active = 1;
    alien.width = width;
    alien.height = height;
    alien.targetX = centreX;
    alien.targetY = centreY;
    alien.heading = 180;
    alien.drawAngle = 180;
    return alien;
}

// A straight segment with its control points at a third and two thirds.
inline BezierSegment StraightSegment(double x0, double y0, double x1, double y1) {
    BezierSegment s;
    std::memset(&s, 0, sizeof s);
    s.startX = x0;
    s.startY = y0;
    s.control1X = x0 + (x1 - x0) / 3;
    s.control1Y = y0 + (y1 - y0) / 3;
    s.control2X = x0 + 2 * (x1 - x0) / 3;
    s.control2Y = y0 + 2 * (y1 - y0) / 3;
    s.endX = x1;
    s.endY = y1;
    return s;
}

// The first size bytes of an image; beyond it, zero bytes.
inline qortest::Bytes ImagePrefix(const void* image, size_t imageSize, size_t size) {
    qortest::Bytes bytes(size, 0);
    if (size > 0) std::memcpy(bytes.data(), image, size < imageSize ? size : imageSize);
    return bytes;
}
inline qortest::Bytes LevelBytes(const LevelImage& level, size_t size = sizeof(LevelImage)) {
    return ImagePrefix(&level, sizeof level, size);
}
inline qortest::Bytes LayerBytes(const LevelLayer& layer, size_t size = sizeof(LevelLayer)) {
    return ImagePrefix(&layer, sizeof layer, size);
}

}  // namespace gametest
