// The fixture of the ship tests: the game fixture with the ship's pictures
// written, Effects and PlayerShip made as RunGame makes them, input helpers
// in the game window's client coordinates. The tests that count sounds fill
// the sound bank with the game fixture's LoadTestSounds.
#pragma once

#include <cstdint>
#include <vector>

#include "game/effects/EffectsManager.h"
#include "game/ship/Ship.h"
#include "game/sound/SoundBank.h"
#include "tests/support/game/game_fixture.h"

class ShipTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Colours of the generated pictures (0xAARRGGBB).
    static constexpr uint32_t kStillColour = 0xFFFF0000u;       // ship frame rows 0..69
    static constexpr uint32_t kRightColour = 0xFF00FF00u;       // rows 70..139
    static constexpr uint32_t kLeftColour = 0xFF0000FFu;        // rows 140..209
    static constexpr uint32_t kBarFrameColour = 0xFFFF0000u;    // bar rows 60..119
    static constexpr uint32_t kBarContentColour = 0xFF00FF00u;  // bar rows 0..59
    static constexpr uint32_t kShotColour = 0xFFFFFFFFu;        // every sprite of the weapons picture

    // The same colours as a 16-bit screen shows them (0x00RRGGBB).
    static constexpr uint32_t kScreenWhite = 0xF8FCF8u;
    static constexpr uint32_t kScreenRed = 0xF80000u;
    static constexpr uint32_t kScreenGreen = 0x00FC00u;
    static constexpr uint32_t kScreenBlue = 0x0000F8u;

    // Writes shippy.tga, weapons.tga, bar1.tga and jungle.tga.
    void WriteShipPictures();

    void Press(unsigned virtualKey);
    void Release(unsigned virtualKey);
    // The pointer at a point of the game window's client area.
    void MoveMouse(int x, int y);

    // The colour (0x00RRGGBB) of a pixel of the last presented frame.
    uint32_t PixelAt(int x, int y) const;
    // Presents the frame drawn so far and returns the pixel.
    uint32_t PresentAndRead(int x, int y);

    // A live alien of a type at (x, y), 40 x 40, no insets, full charge.
    static Alien AlienAt(int type, float x, float y, float life = 1);
    // Puts an alien into layer 0 of the current level and returns it.
    Alien* PlaceAlien(int index, const Alien& alien);

    // Debris spawned since the last ResetEffects, as kinds in pool order.
    std::vector<int> LiveDebrisKinds() const;
    int ActiveShots(const ShipShot* pool, int count) const;

    Ship* ship = nullptr;
};
