// The alien type table and the sprite tables.

#include "game/level/Alien.h"

#include <cstdio>

#include "engine/picture/QorGraphic.h"
#include "engine/system/Factories.h"
#include "engine/system/IniFile.h"
#include "engine/system/Paths.h"
#include "game/RunState.h"

// first, last, start spread, delay, counter, table insets, insets
const AlienTypeSetUp AlienTypeTable[kAlienTypeCount] = {
    {0, 0, 0, 0, 0, false, {0, 0, 0, 0}},           // 0: empty
    {0, 0, 0, 0, 0, false, {0, 0, 0, 0}},           // 1: placeholder
    {10, 10, 0, 2, 0, true, {2, 2, 2, 2}},          // 2
    {11, 11, 0, 2, 1, true, {2, 2, 2, 2}},          // 3
    {12, 12, 0, 2, 0, true, {2, 2, 2, 2}},          // 4
    {13, 13, 0, 2, 0, true, {2, 2, 2, 2}},          // 5
    {7, 9, 2, 8, 1, true, {2, 2, 2, 2}},            // 6
    {3, 6, 3, 10, 0, true, {2, 2, 2, 2}},           // 7
    {15, 15, 0, 2, 0, true, {16, 16, 2, 16}},       // 8
    {16, 16, 0, 2, 0, true, {16, 16, 2, 16}},       // 9
    {14, 14, 0, 2, 0, true, {2, 2, 2, 2}},          // 10
    {1, 2, 0, 3, 0, true, {2, 2, 2, 2}},            // 11
    {17, 17, 0, 2, 0, true, {2, 2, 2, 2}},          // 12
    {20, 21, 0, 3, 0, true, {2, 2, 2, 2}},          // 13
    {18, 18, 0, 2, 0, true, {2, 2, 2, 2}},          // 14
    {19, 19, 0, 2, 0, true, {2, 2, 2, 2}},          // 15
    {22, 24, 0, 35, 1, false, {0, 0, 0, 0}},        // 16
    {27, 27, 0, 50, 1, true, {2, 2, 2, 2}},         // 17
    {25, 25, 0, 500, 1, false, {0, 0, 0, 0}},       // 18
    {25, 25, 0, 500, 1, false, {0, 0, 0, 0}},       // 19: set up as 18
    {29, 31, 3, 9, 0, true, {2, 2, 2, 2}},          // 20
    {32, 32, 0, 2, 0, true, {2, 2, 2, 2}},          // 21
    {33, 33, 0, 2, 0, true, {47, 47, 47, 47}},      // 22
    {37, 37, 0, 2, 0, true, {2, 2, 2, 2}},          // 23
    {38, 38, 0, 2, 0, true, {2, 2, 2, 2}},          // 24
    {39, 39, 0, 2, 0, true, {16, 16, 2, 16}},       // 25
};

// Owns its pictures: LoadSprites creates them and FreeSprites deletes them. Static storage starts
// out null, so a FreeSprites before the first load has nothing to delete.
QorGraphic* AlienPictures[kAlienPictureCount];
int32_t AlienLives[kAlienPictureCount];

namespace {

// Returns both tables to their program-start state; the lives need their own loop because
// FreeSprites handles the pictures alone.
RunStateRegistration spritesReset([] {
    FreeSprites();
    for (int32_t& life : AlienLives) life = 0;
});

}  // namespace

QorGraphic* AlienPicture(int32_t frame) {
    // TakeIn does not range-check a record's frame, so a bad value from a level file is caught
    // here before it indexes the array.
    if (frame < 0 || frame >= kAlienPictureCount) return nullptr;
    return AlienPictures[frame];
}

float AlienPictureWidth(int32_t frame) {
    QorGraphic* picture = AlienPicture(frame);
    return picture ? picture->GetPictureWidth() : 0.0f;
}

float AlienPictureHeight(int32_t frame) {
    QorGraphic* picture = AlienPicture(frame);
    return picture ? picture->GetPictureHeight() : 0.0f;
}

void LoadSprites() {
    QorIniFile list;
    list.LoadIniFile(MakeFullPath("data\\sprites\\sprites.ini"));
    // A second load without FreeSprites must not lose the pictures it
    // holds, so they go first.
    FreeSprites();
    char key[16];
    char value[kMaxPath];
    for (int n = 1; n < kAlienPictureCount; ++n) {
        std::snprintf(key, sizeof key, "A%d", n);
        // The first key that cannot be read ends the list, so the numbers must run without a gap:
        // with A1, A2 and A4 the loop stops at 3 and entry 4 stays null.
        if (!list.ReadIniString("ALIENSGFX", key, value, sizeof value)) break;
        // A name that does not fit is not cut into another one: the path
        // stays empty and the picture fails to load.
        char path[kMaxPath + 16];
        // The prefix is 13 characters and value holds at most kMaxPath - 1, so the 16 extra bytes
        // take the whole text and the test below sees its full length.
        const int length = std::snprintf(path, sizeof path, "data\\sprites\\%s", value);
        if (length < 0 || length >= kMaxPath) path[0] = '\0';
        QorGraphic* picture = CreatePicture();
        // Stored before loading, so FreeSprites deletes it even when the load fails.
        AlienPictures[n] = picture;
        if (picture) picture->LoadPicture(MakeFullPath(path), true, true);
    }
    // Starts at 2, the first real alien type. SPn only marks that type n is listed; its text goes
    // unused. Nothing is zeroed first, so types past the end of the list keep the lives of an
    // earlier load.
    for (int n = 2; n < kAlienPictureCount; ++n) {
        std::snprintf(key, sizeof key, "SP%d", n);
        if (!list.ReadIniString("SPRITES", key, value, sizeof value)) break;
        std::snprintf(key, sizeof key, "LIFE%d", n);
        AlienLives[n] = list.ReadIniInt("SPRITES", key, 0);
    }
}

void FreeSprites() {
    // The reference lets the null reach the table; with a copy the old address would stay and the
    // next call would delete it again.
    for (QorGraphic*& picture : AlienPictures) {
        delete picture;
        picture = nullptr;
    }
}
