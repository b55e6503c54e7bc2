// The scrolling backgrounds: a picture tiled over the screen that moves down
// at the level's scroll speed, with a second layer by kind (water with its
// creatures, glowing lava, the strips of a planet landscape), faded out and
// in on a change and tinted red on alert.
//
// The state lives in the ship record, and UpdateBackgroundChange,
// DrawBackground, DrawPlanetLayers, DrawWaterLayer and DrawLavaLayer are
// member functions of Ship (declared in game/ship/Ship.h, defined in
// Backgrounds.cpp).
#pragma once

#include <cstdint>

// The level list's "B" value.
enum BackgroundKind : int32_t {
    Jungle = 0,
    Marine = 1,
    Volcano = 2,
    Planet = 3,
};

// The level list's "S" value, kept by the ship as a float.
enum ScrollMode : int32_t {
    ScrollSlow = 0,    // the speed falls to 0.4
    ScrollMedium = 1,  // the speed approaches 4.0 (also during a change)
    ScrollFast = 2,    // the speed rises to 8.0
};

// Background phases of the ship record.
constexpr int32_t kBackgroundFadingOut = 0;
constexpr int32_t kBackgroundFadingIn = 1;
constexpr int32_t kBackgroundShown = 2;

// Kept for the whole run of the program, never reset by a game.
struct BackgroundRunState {
    float backgroundOffset = 0;
    float waterOffset = 0;
    float lavaOffset = 0;
    float stripA = 0;  // the near side strips
    float stripB = 0;  // the second picture's strips
    float stripC = 0;  // the far middle strip
    float lavaGlowPhase = 0;
};
extern BackgroundRunState BackgroundState;

// Steps of the planet strips a frame for the level's "S" value: S + 1,
// computed without overflow, 0 when that is 0 or less, at most 1024.
int PlanetStripSteps(int scrollMode);
