// The level banner: the level's title slides in from the right, rests in the
// middle and slides out to the left, speeding up. BannerX also gates the
// level's scroll (the scene driver scrolls only while it is at most 100).
// It runs only while the background is fully shown.
#pragma once

// Set by the level start to the screen's width, 0 and 0.
extern float BannerX;      // gate position; the text's x while holding and leaving
extern int BannerHold;     // 0 while sliding in, then frames spent in the middle
extern float BannerPhase;  // slide-in angle (radians), then the slide-out step

// One frame of the banner: move it and draw it. Once a frame after the
// energy update and before Flip.
void UpdateLevelBanner();
// The text with its shadow, in TextFont at (x, y).
void DrawLevelBanner(const char* text, float x, float y);
