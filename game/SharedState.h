// Front-end state that the game reads: the one game window, the text font,
// the drawn mouse cursor, the player's preferences and the two choices of
// the start dialog. The front end owns and fills them; the game only reads
// them (and writes the best scores and the scene set of the preferences).
// Also the screen-shake timer, which the game sets and counts down.
#pragma once

#include <cstddef>
#include <cstdint>

class QorWindow;
class QorGraphic;
class QorFont;

// The screen the game and the front end draw on, in pixels: the window's
// size and the play field's.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// The one game window: made at start-up by the program's entry through
// CreateGameWindow and deleted at exit. Every screen and the game draw,
// present and handle messages through it. Null at program start.
extern QorWindow* GameWindow;

// The game's text font ("data\gfx\trebuchet.tga" with TextFontGlyphs): the
// score line, the level banner, "Paused" and the game-over countdown. Made
// by the first main loop and kept for the whole run. Null at program start.
extern QorFont* TextFont;

// The drawn mouse cursor ("data\gfx\mouse.tga"), made on entry to the main
// loop and deleted when it returns. Null at program start.
extern QorGraphic* CursorPicture;

// The three ways of playing a game.
enum Way : int16_t { Eagle = 1, Tiger = 2, Dragon = 3 };

// The three difficulty levels.
enum DifficultyLevel : int16_t { Easy = 1, Normal = 2, Hard = 3 };

// The player's settings and best scores: one 84-byte block, in memory and
// in "preferences.raw" alike (the file is its little-endian image).
struct PreferencesBlock {
    int16_t Difficulty = Normal;      // DifficultyLevel, 1..3
    int16_t MusicVolume = 100;        // 0..100
    int16_t EffectsVolume = 80;       // 0..100
    int16_t ChosenWay = Eagle;        // Way of the current or last game, 1..3
    // Best score by scene set (1..2), way (1..3) and difficulty (1..3),
    // indexed [set - 1][way - 1][difficulty - 1].
    int32_t BestScores[2][3][3] = {
        {{1000, 1100, 1200}, {1000, 1100, 1200}, {1000, 1100, 1200}},
        {{1000, 1100, 1200}, {1000, 1100, 1200}, {1000, 1100, 1200}}};
    int16_t SceneSet = 1;             // level set played, 1 or 2
    uint8_t Reserved[2] = {0, 0};     // kept and written back as held
};

static_assert(sizeof(PreferencesBlock) == 84, "the preferences block is 84 bytes");
static_assert(offsetof(PreferencesBlock, Difficulty) == 0, "Difficulty at 0");
static_assert(offsetof(PreferencesBlock, MusicVolume) == 2, "MusicVolume at 2");
static_assert(offsetof(PreferencesBlock, EffectsVolume) == 4, "EffectsVolume at 4");
static_assert(offsetof(PreferencesBlock, ChosenWay) == 6, "ChosenWay at 6");
static_assert(offsetof(PreferencesBlock, BestScores) == 8, "BestScores at 8");
static_assert(offsetof(PreferencesBlock, SceneSet) == 80, "SceneSet at 80");
static_assert(offsetof(PreferencesBlock, Reserved) == 82, "reserved pair at 82");

// Size of the block in the file.
constexpr int kPreferencesSize = 84;

// The player's preferences for the whole run; defaults until loaded.
extern PreferencesBlock Preferences;

// The start dialog's choices and the screen-shake timer, kept for the whole
// run, at their program-start values; the game and the front end read and
// write them through the names below.
struct SharedRunState {
    uint8_t windowed = 1;
    uint8_t useGamepad = 0;
    float screenShakeTimer = 0.0f;
};
extern SharedRunState SharedState;

// The start dialog's choices, one byte each.
// Windowed: 1 = play in a window (any value other than 0), 0 = full screen.
inline uint8_t& Windowed = SharedState.windowed;
// UseGamepad: 1 = joystick 0 is used; any other value = no gamepad.
inline uint8_t& UseGamepad = SharedState.useGamepad;

// Frames of screen shake left: set by boss attacks, counted down once a
// frame by the game loop (the background alone shakes), set to 0 at each
// level start. Here rather than with the game loop, so that the boss attacks
// and the level start can set it without the whole game loop.
inline float& ScreenShakeTimer = SharedState.screenShakeTimer;
