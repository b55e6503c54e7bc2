/*
 * Gives a test a ship and an effects manager in a virtual window, with generated pictures. SetUp
 * writes the pictures, then makes the two objects and presents a frame; TearDown deletes them in
 * reverse order. The pictures are flat areas of colour, so one pixel of the last presented frame
 * tells which part of a picture was drawn there. The alien and debris helpers work on the same
 * globals as the game code.
 */
#include "tests/game/ship/ship_fixture.h"

#include <cstring>

#include "engine/window/QorWindow.h"
#include "game/level/LevelFile.h"
#include "platform/host/virtual/input_control.h"
#include "platform/host/virtual/virtual.h"

namespace {

// A sprite rectangle (x1, y1)-(x2, y2) of the weapons picture, x2 and y2
// exclusive.
struct Rect {
    int x1, y1, x2, y2;
};

// The sprites the ship draws: shots, shield rings, the arm blob.
const Rect kWeaponSprites[] = {{5, 33, 11, 43},    {23, 31, 31, 50},    {88, 7, 119, 77},
                               {60, 156, 76, 187}, {189, 17, 196, 76},  {166, 4, 176, 175},
                               {21, 235, 41, 257}, {313, 89, 381, 161}, {397, 20, 477, 101}};

}  // namespace

void ShipTest::SetUp() {
    GameTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so the failure has to be
    // asked for here.
    if (HasFatalFailure()) return;
    WriteShipPictures();
    Effects = new EffectsManager();
    PlayerShip = new Ship();
    ship = PlayerShip;
    // The first present begins the first scene to draw into.
    PresentFrames(1);
}

void ShipTest::TearDown() {
    delete PlayerShip;
    // Clearing the globals keeps later code from using or deleting a freed object.
    PlayerShip = nullptr;
    delete Effects;
    Effects = nullptr;
    GameTest::TearDown();
}

void ShipTest::WriteShipPictures() {
    std::vector<uint32_t> shippy(46 * 210);
    for (int y = 0; y < 210; y++)
        for (int x = 0; x < 46; x++)
            shippy[y * 46 + x] = y < 70 ? kStillColour : (y < 140 ? kRightColour : kLeftColour);
    ASSERT_TRUE(WritePicture("data\\gfx\\shippy.tga", 46, 210, shippy));

    // Outside the sprites the picture is 0, alpha included, so a white pixel on the screen points
    // to a sprite area.
    std::vector<uint32_t> weapons(512 * 512, 0);
    for (const Rect& r : kWeaponSprites)
        for (int y = r.y1; y < r.y2; y++)
            for (int x = r.x1; x < r.x2; x++) weapons[y * 512 + x] = kShotColour;
    ASSERT_TRUE(WritePicture("data\\gfx\\weapons.tga", 512, 512, weapons));

    std::vector<uint32_t> bar(800 * 120);
    for (int y = 0; y < 120; y++)
        for (int x = 0; x < 800; x++) bar[y * 800 + x] = y < 60 ? kBarContentColour : kBarFrameColour;
    ASSERT_TRUE(WritePicture("data\\gfx\\bar1.tga", 800, 120, bar));

    ASSERT_TRUE(WritePicture("data\\gfx\\jungle.tga", 64, 64, 0xFF000000u));
}

void ShipTest::Press(unsigned virtualKey) { virt::PressKey(virtualKey); }

void ShipTest::Release(unsigned virtualKey) { virt::ReleaseKey(virtualKey); }

void ShipTest::MoveMouse(int x, int y) {
    std::vector<virt::WindowState> windows = virt::Windows();
    ASSERT_FALSE(windows.empty());
    // The pointer is moved in screen coordinates, so the window's own position is added to the
    // client point.
    virt::MovePointer(windows.back().x + x, windows.back().y + y);
}

uint32_t ShipTest::PixelAt(int x, int y) const { return virt::LastFrame().Rgb(x, y); }

uint32_t ShipTest::PresentAndRead(int x, int y) {
    PresentFrames(1);
    return PixelAt(x, y);
}

Alien ShipTest::AlienAt(int type, float x, float y, float life) {
    Alien alien;
    // Fields that are not set below stay 0 instead of holding stray values.
    std::memset(&alien, 0, sizeof alien);
    alien.type = type;
    alien.active = 1;
    alien.x = x;
    alien.y = y;
    alien.width = 40;
    alien.height = 40;
    alien.life = life;
    alien.maxLife = life;
    alien.charge = 1.0f;
    alien.pathPosition = 10;
    return alien;
}

Alien* ShipTest::PlaceAlien(int index, const Alien& alien) {
    // The level needs a layer 0 before an alien can go into it, and the global count is kept equal
    // to the level's. If GetAlien gives no slot, nothing is stored and the result is null.
    if (CurrentLevel.layerCount < 1) CurrentLevel.layerCount = 1;
    LevelLayerCount = CurrentLevel.layerCount;
    Alien* slot = CurrentLevel.GetAlien(0, index);
    if (slot != nullptr) *slot = alien;
    return slot;
}

std::vector<int> ShipTest::LiveDebrisKinds() const {
    std::vector<int> kinds;
    // Dead entries stay in the pool, so life above 0 decides.
    for (const Debris& d : Effects->debris)
        if (d.life > 0) kinds.push_back(d.kind);
    return kinds;
}

int ShipTest::ActiveShots(const ShipShot* pool, int count) const {
    int n = 0;
    for (int i = 0; i < count; i++) n += pool[i].active == 1;
    return n;
}
