// The segmented sea creature: a tail, a row of body pieces and a head that
// swim down the screen along a quadratic curve while the body undulates.
// The effects manager holds five of them. They are started and run by two
// member functions of EffectsManager (EffectsManager.h), defined in
// SegmentedCreature.cpp:
//   void SpawnSegmentedCreature();           the first free record, or nothing
//   void UpdateSegmentedCreature(int index); moves, draws and runs one creature
#pragma once

#include <cstdint>

constexpr int SegmentedCreaturePieces = 150;

struct SegmentedCreature {
    uint8_t active;       // 1 while it lives; a free record has 0
    float age;            // 0 at spawn, +4 a frame; below 200 it is young
    float length;         // body length in curve parameter, 0.35..0.44
    float tailPosition;   // curve parameter of the tail, +0.004 a frame
    float headPosition;   // length + tail position, at most 1.0
    float wavePhase;      // radians, +0.05 a frame
    float waveStep;       // phase added from one body sample to the next
    float startX, startY;      // the curve at parameter 0
    float controlX, controlY;  // the control point before the wave
    float endX, endY;          // the curve at parameter 1
    float lastIndex;           // index of the head piece stored this frame
    float pieceX[SegmentedCreaturePieces];      // top-left of each piece's sprite
    float pieceY[SegmentedCreaturePieces];
    float pieceAngle[SegmentedCreaturePieces];  // degrees
};
