// The level banner: the level's title slides in from the right, rests in the
// middle and slides out to the left, speeding up. BannerX also gates the
// level's scroll (the scene driver scrolls only while it is at most 100).
// It runs only while the background is fully shown.
#pragma once

#include "game/SharedState.h"

// The banner's values kept for the whole run, at their program-start
// values, which the level start sets again; the game reads and writes them
// through the names below.
struct BannerRunState {
    float x = kScreenWidth;  // off the screen to the right
    int hold = 0;
    float phase = 0.0f;
};
extern BannerRunState BannerState;

inline float& BannerX = BannerState.x;          // gate position; the text's x while holding and leaving
inline int& BannerHold = BannerState.hold;      // 0 while sliding in, then frames spent in the middle
inline float& BannerPhase = BannerState.phase;  // slide-in angle (radians), then the slide-out step

// One frame of the banner: move it and draw it. Once a frame after the
// energy update and before Flip.
void UpdateLevelBanner();
// The text with its shadow, in TextFont at (x, y).
void DrawLevelBanner(const char* text, float x, float y);
