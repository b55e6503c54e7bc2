// The alien record: 200 bytes, the same in a level file and in memory, so a
// layer of a level file is the live state of its aliens, with the values of
// its state field and the spread of its dive delay. Also the sprite tables
// the aliens draw from, filled from data\sprites\sprites.ini.
#pragma once

#include <cstddef>
#include <cstdint>

class QorGraphic;

// The value of Alien::type. The types have no names: 0 is an empty record,
// 1 a placeholder (a gap in the column), 2..25 the alien types.
using AlienType = int32_t;
constexpr AlienType kAlienEmpty = 0;
constexpr AlienType kAlienPlaceholder = 1;
constexpr int kAlienTypeCount = 26;  // valid types are 0..25
constexpr int kAlienPictureCount = 150;  // AlienPictures and AlienLives entries
constexpr int kAliensPerLayer = 32;

// The value of an alien's state field. The numbers are stored in level
// files and carried over with the records, so they never change.
enum AlienState : int32_t {
    MoveToTarget = 0,     // glide from the anchor to the target in 100 frames
    Hover = 1,            // circle of radius 6 about the anchor; the dive delay counts down
    Dive = 2,             // the kamikaze path relative to the dive origin, 2 points a frame
    Boss = 3,             // the boss behaviour (game/aliens/Bosses.h)
    FollowLayerPath = 4,  // moved by the layer update; the state machine has no step for it
};

// Every dive delay set during play is rand() % FireDelaySpread + 30.
constexpr int FireDelaySpread = 20;

struct Alien {
    AlienType type;           // 0
    int32_t reserved4;        // 4
    int32_t reserved8;        // 8
    float x;                  // 12: left edge of the picture
    float y;                  // 16: top edge
    float anchorX;            // 20: start of the current motion
    float anchorY;            // 24
    float targetX;            // 28: a centre point in a file, a top-left once set up
    float targetY;            // 32
    float reserved36;         // 36
    float reserved40;         // 40
    float divesMade;          // 44
    float speedX;             // 48
    float speedY;             // 52
    int32_t bossCounter;      // 56
    float width;              // 60
    float height;             // 64
    float life;               // 68
    float maxLife;            // 72
    float pathPosition;       // 76: point index along the layer or dive path
    uint8_t detached;         // 80
    uint8_t active;           // 81: 1 = alive
    uint8_t killed;           // 82
    uint8_t reserved83;       // 83
    int32_t state;            // 84: an AlienState
    float heading;            // 88: degrees, 180 down the screen
    float spinSpeed;          // 92
    int32_t moveMode;         // 96
    int32_t reserved100;      // 100
    float pulse;              // 104
    float charge;             // 108
    float timer;              // 112
    uint8_t targeted;         // 116
    uint8_t beaming;          // 117
    uint8_t reserved118[2];   // 118
    int32_t frame;            // 120: index into AlienPictures
    int32_t lastFrame;        // 124
    int32_t firstFrame;       // 128
    int32_t frameDelay;       // 132
    int32_t frameCounter;     // 136
    int32_t captureCounter;   // 140
    uint8_t holdsShip;        // 144
    uint8_t caughtShip;       // 145
    uint8_t reserved146[2];   // 146
    int32_t diveDelay;        // 148
    float insetLeft;          // 152
    float insetRight;         // 156
    float insetTop;           // 160
    float insetBottom;        // 164
    float drawAngle;          // 168
    float reserved172[4];     // 172
    uint8_t reserved188[4];   // 188: set-up zeroes the first byte
    // 192: the dive path as a handle, never a pointer (the slot is 32 bits
    // wide): 0 = none, k + 1 = KamikazePaths[k]. See Paths.h.
    uint32_t kamikazePath;
    int32_t reserved196;      // 196
};

static_assert(sizeof(Alien) == 200, "an alien record is 200 bytes");
static_assert(offsetof(Alien, type) == 0 && offsetof(Alien, x) == 12 && offsetof(Alien, anchorX) == 20 &&
                  offsetof(Alien, targetX) == 28 && offsetof(Alien, divesMade) == 44 &&
                  offsetof(Alien, speedX) == 48 && offsetof(Alien, bossCounter) == 56 &&
                  offsetof(Alien, width) == 60 && offsetof(Alien, height) == 64 && offsetof(Alien, life) == 68 &&
                  offsetof(Alien, maxLife) == 72 && offsetof(Alien, pathPosition) == 76 &&
                  offsetof(Alien, detached) == 80 && offsetof(Alien, active) == 81 &&
                  offsetof(Alien, killed) == 82 && offsetof(Alien, state) == 84 &&
                  offsetof(Alien, heading) == 88 && offsetof(Alien, spinSpeed) == 92 &&
                  offsetof(Alien, moveMode) == 96 && offsetof(Alien, pulse) == 104 &&
                  offsetof(Alien, charge) == 108 && offsetof(Alien, timer) == 112 &&
                  offsetof(Alien, targeted) == 116 && offsetof(Alien, beaming) == 117 &&
                  offsetof(Alien, frame) == 120 && offsetof(Alien, lastFrame) == 124 &&
                  offsetof(Alien, firstFrame) == 128 && offsetof(Alien, frameDelay) == 132 &&
                  offsetof(Alien, frameCounter) == 136 && offsetof(Alien, captureCounter) == 140 &&
                  offsetof(Alien, holdsShip) == 144 && offsetof(Alien, caughtShip) == 145 &&
                  offsetof(Alien, diveDelay) == 148 && offsetof(Alien, insetLeft) == 152 &&
                  offsetof(Alien, insetRight) == 156 && offsetof(Alien, insetTop) == 160 &&
                  offsetof(Alien, insetBottom) == 164 && offsetof(Alien, drawAngle) == 168 &&
                  offsetof(Alien, reserved188) == 188 && offsetof(Alien, kamikazePath) == 192 &&
                  offsetof(Alien, reserved196) == 196,
              "alien record offsets");

// One row of the type table: what set-up gives an alien of the type.
struct AlienTypeSetUp {
    int32_t firstFrame;
    int32_t lastFrame;
    int32_t startSpread;   // the starting frame is firstFrame + rand() % startSpread (when above 0)
    int32_t frameDelay;
    int32_t frameCounter;
    bool tableInsets;      // false: the record keeps the file's insets
    float insets[4];       // left, right, top, bottom
};
// Rows 0 and 1 are empty (no set-up for empty records and placeholders).
extern const AlienTypeSetUp AlienTypeTable[kAlienTypeCount];

// The animation frames (index 0 is never loaded; entries without a picture
// are null) and the starting lives by type. Zero at program start.
extern QorGraphic* AlienPictures[kAlienPictureCount];
extern int32_t AlienLives[kAlienPictureCount];

// The picture of a frame index: null outside 0..149 and for an empty entry,
// so a bad frame draws nothing.
QorGraphic* AlienPicture(int32_t frame);
// The size of a frame's picture; 0 where AlienPicture is null.
float AlienPictureWidth(int32_t frame);
float AlienPictureHeight(int32_t frame);

// Loads the sprite list and its pictures (at the start of each game).
void LoadSprites();
// Deletes every picture of AlienPictures; AlienLives keeps its values.
void FreeSprites();
