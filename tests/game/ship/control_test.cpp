// Steering, firing, the shield and the drawing of the ship.

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/picture/QorGraphic.h"
#include "engine/sound/QorSound.h"
#include "game/SharedState.h"
#include "game/effects/Bonuses.h"
#include "game/scenery/Backgrounds.h"
#include "platform/host/virtual/input_control.h"
#include "platform/input/keyboard.h"
#include "tests/game/ship/ship_fixture.h"

namespace {

// Drives the ship frame by frame through virtual keys, mouse and joystick, then reads its
// position, speed, energy, shots and the pixels on the screen. ControlShip turns input into
// movement and fire, while DrawShip also runs the shield, so shield tests advance time by drawing.
// Held keys, the pointer and ShipState outlast a single call, so tests with several cases clear
// what the next case would inherit. Many tests call ControlShip once at the start to use up the
// pointer position set by ResetShip; later calls then react only to what the test does.
class ControlTest : public ShipTest {
protected:
    // Runs frames of control and returns those (1-based) in which a shot left.
    std::vector<int> FireFrames(int frames) {
        std::vector<int> fired;
        for (int frame = 1; frame <= frames; frame++) {
            // A frame counts as fired when the number of active shots grows, so several shots
            // leaving together are listed once. Only the main pool is watched, and a weapon that
            // uses another pool would look silent.
            int before = ActiveShots(ship->mainPool, kMainShots);
            ship->ControlShip();
            if (ActiveShots(ship->mainPool, kMainShots) > before) fired.push_back(frame);
        }
        return fired;
    }
    // One piercing shot a fire and no shot limit in the way.
    void OneShotAFire() {
        ship->weaponKind = WeaponPiercingShot;
        ship->maxShots = 1000;
    }
};

TEST_F(ControlTest, TheNewShipFillsTheDropTableLendsItsWeaponsPictureAndShowsTheJungle) {
    // The checked counts add up to 19 + 1 + 6 x 5 = 50, which fits index 49 holding the last
    // entry. Moving one kind to another count also shifts the positions checked below.
    int counts[kBonusKindCount] = {};
    for (BonusKind kind : BonusDropTable) counts[kind]++;
    EXPECT_EQ(counts[ThousandPoints], 19);
    EXPECT_EQ(counts[MaxPower], 1);
    for (BonusKind kind : {Shield, PowerUp, SpeedUp, SmartBomb, Electro, AutoFire}) EXPECT_EQ(counts[kind], 5);
    EXPECT_EQ(BonusDropTable[0], Shield);
    EXPECT_EQ(BonusDropTable[29], AutoFire);
    EXPECT_EQ(BonusDropTable[49], MaxPower);
    EXPECT_EQ(Effects->weaponsPicture, ship->weaponsPicture);
    EXPECT_EQ(ship->backgroundKind, Jungle);
    EXPECT_NE(ship->backgroundPicture, nullptr);
    EXPECT_EQ(ship->backgroundPhase, 1);
    EXPECT_FLOAT_EQ(ship->shipPicture->GetPictureWidth(), 46);
    EXPECT_FLOAT_EQ(ship->energy, 20);
    // The difficulty is read during the reset, so it has to be set before: Easy starts with 30
    // energy where the fixture's ship had 20.
    Preferences.Difficulty = Easy;
    ship->ResetShip(Eagle);
    EXPECT_FLOAT_EQ(ship->energy, 30);
}

// The first shot leaves in the frame of the press and the wait counts from there: 1, 22, 43 are 21
// frames apart, and 1, 12, 23, 34, 45 are 11 apart.
TEST_F(ControlTest, HeldFireFiresOnThePressThenEvery21FramesOr11WithAutofire) {
    struct Case {
        uint8_t autofire;
        std::vector<int> frames;
    };
    for (const Case& c : {Case{0, {1, 22, 43}}, Case{1, {1, 12, 23, 34, 45}}}) {
        SCOPED_TRACE(c.autofire);
        ship->ResetShip(Eagle);
        // Resetting the ship is not enough between rows, since the run state lives outside the
        // ship object.
        ShipState = ShipRunState{};
        OneShotAFire();
        ship->autofire = c.autofire;
        Press(VK_SPACE);
        EXPECT_EQ(FireFrames(45), c.frames);
        Release(VK_SPACE);
        // One frame with the key up lets the control see the release, so that the next row begins
        // with a fresh press.
        ship->ControlShip();
    }
}

// The wait applies only while fire is held. The second shot leaves in the seventh frame overall,
// long before frame 22, where holding the key would have put it.
TEST_F(ControlTest, ReleasingForOneFrameFiresAgainAtTheNextPress) {
    OneShotAFire();
    Press(VK_SPACE);
    EXPECT_EQ(FireFrames(5), std::vector<int>{1});
    Release(VK_SPACE);
    EXPECT_TRUE(FireFrames(1).empty());
    Press(VK_SPACE);
    EXPECT_EQ(FireFrames(1), std::vector<int>{1});
}

TEST_F(ControlTest, EveryFireInputFiresAndTheGamepadOnlyWhenChosen) {
    struct Case {
        std::string name;
        uint8_t gamepad;
        std::function<void()> press;
        bool fires;
    };
    // The joystick values are bit masks, so 1, 2 and 4 are the first three buttons. The third must
    // not fire, and the last row presses a firing button with the gamepad not chosen.
    const Case cases[] = {
        {"Space", 0, [] { virt::PressKey(VK_SPACE); }, true},
        {"Z", 0, [] { virt::PressKey('Z'); }, true},
        {"LeftControl", 0, [] { virt::PressKey(VK_LCONTROL); }, true},
        {"mouse button", 0, [] { virt::PressKey(VK_LBUTTON); }, true},
        {"pad button 1", 1, [] { virt::SetJoystickButtons(0, 1); }, true},
        {"pad button 2", 1, [] { virt::SetJoystickButtons(0, 2); }, true},
        {"pad button 3", 1, [] { virt::SetJoystickButtons(0, 4); }, false},
        {"pad not chosen", 0, [] { virt::SetJoystickButtons(0, 1); }, false},
    };
    virt::PlugJoystick(0, true);
    // The joystick stays captured for all rows, so in the last one it is UseGamepad alone that
    // keeps the button from firing.
    ASSERT_TRUE(CaptureJoystick(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ship->ResetShip(Eagle);
        ShipState = ShipRunState{};
        OneShotAFire();
        UseGamepad = c.gamepad;
        c.press();
        EXPECT_EQ(FireFrames(1).size(), c.fires ? 1u : 0u);
        // Keys and buttons are both let go because a row may have used either, and a leftover
        // press would fire in the next one.
        virt::ReleaseAllKeys();
        virt::SetJoystickButtons(0, 0);
    }
    ReleaseJoystick(0);
}

TEST_F(ControlTest, AMovedMouseJumpsTheShipAndDoublesTheKeyLimitForThatFrame) {
    ship->ControlShip();  // the pointer stands where ResetShip put it
    EXPECT_FLOAT_EQ(ship->x, 400);
    EXPECT_FLOAT_EQ(ship->y, 300);

    Press(VK_RIGHT);
    for (int i = 0; i < 5; i++) ship->ControlShip();
    EXPECT_FLOAT_EQ(ship->speedX, 3);
    // The speed grows by 1 a frame up to 3 and is added in the same frame: 400 + 1 + 2 + 3 + 3 + 3
    // = 412.
    EXPECT_FLOAT_EQ(ship->x, 400 + 1 + 2 + 3 + 3 + 3);

    MoveMouse(100, 200);
    ship->ControlShip();
    // The ship first jumps to the pointer at 100 and then adds the key speed, which may rise from
    // 3 to 4 under the doubled limit, giving 104.
    EXPECT_FLOAT_EQ(ship->speedX, 4);  // limit 6 in this frame
    EXPECT_FLOAT_EQ(ship->x, 104);
    EXPECT_FLOAT_EQ(ship->y, 200);

    ship->ControlShip();  // the mouse did not move: the keys' own limit again
    EXPECT_FLOAT_EQ(ship->speedX, 3);
    EXPECT_FLOAT_EQ(ship->x, 107);
    Release(VK_RIGHT);
    // Without a key the speed falls by 1 a frame and stops at 0 instead of swinging to the other
    // side.
    for (float expected : {2.0f, 1.0f, 0.0f, 0.0f}) {
        ship->ControlShip();
        EXPECT_FLOAT_EQ(ship->speedX, expected);
    }
}

// Two limits act in turn. The pointer is first pulled back to (799, 0), then the ship that follows
// it is held at 754, so that its 46-pixel picture stays on the screen.
TEST_F(ControlTest, APointerOutsideTheScreenIsPutBackInsideFirst) {
    ship->ControlShip();
    MoveMouse(900, -20);
    ship->ControlShip();
    EXPECT_EQ(GetMouseX(), 799);
    EXPECT_EQ(GetMouseY(), 0);
    EXPECT_FLOAT_EQ(ship->x, 800 - 46);  // the right edge
    EXPECT_FLOAT_EQ(ship->y, 0);
}

TEST_F(ControlTest, AfterAResetTheShipGoesToThePointerAt400By300) {
    ship->ControlShip();
    MoveMouse(10, 10);
    ship->ControlShip();
    EXPECT_FLOAT_EQ(ship->x, 10);
    // The reset places the ship at its own start, y = 430 here, and the pointer at (400, 300). The
    // next control frame sees that pointer as moved and takes the ship there.
    ship->ResetShip(Dragon);
    EXPECT_FLOAT_EQ(ship->y, 430);
    ship->ControlShip();
    EXPECT_FLOAT_EQ(ship->x, 400);
    EXPECT_FLOAT_EQ(ship->y, 300);
}

// Both the Up key and a pointer at y = 100 try to lift the ship, and neither may. Its line, 486,
// is also the lowest y that the other ships can reach.
TEST_F(ControlTest, TigerKeepsTheShipOnLine486) {
    ship->ResetShip(Tiger);
    EXPECT_FLOAT_EQ(ship->y, 486);
    MoveMouse(100, 100);
    Press(VK_UP);
    for (int i = 0; i < 10; i++) ship->ControlShip();
    EXPECT_FLOAT_EQ(ship->y, 486);
    EXPECT_FLOAT_EQ(ship->x, 100);  // x follows the mouse
}

// The right limit is 754 for the ship alone and 754 - 41 = 713 with the twin, which flies 41
// pixels to its right.
TEST_F(ControlTest, TheShipStaysOnTheScreenAndTheTwinKeepsItsMargin) {
    struct Case {
        std::string name;
        float x, y;
        uint8_t twin;
        unsigned key;
        float wantX, wantY;
    };
    const Case cases[] = {
        {"left edge", 2, 300, 0, VK_LEFT, 0, 300},
        {"right edge", 752, 300, 0, VK_RIGHT, 754, 300},
        {"right edge with the twin", 712, 300, 1, VK_RIGHT, 713, 300},
        {"top", 400, 2, 0, VK_UP, 400, 0},
        {"bottom", 400, 484, 0, VK_DOWN, 400, 486},
    };
    ship->ControlShip();  // the pointer is seen; from now on it stands still
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ship->x = c.x;
        ship->y = c.y;
        ship->speedX = ship->speedY = 0;
        ship->twin = c.twin;
        Press(c.key);
        // Ten frames at speeds 1, 2, 3, 3 and so on would cover 27 pixels, far more than the one
        // or two left to the edge, so the limit has to act.
        for (int i = 0; i < 10; i++) ship->ControlShip();
        Release(c.key);
        EXPECT_FLOAT_EQ(ship->x, c.wantX);
        EXPECT_FLOAT_EQ(ship->y, c.wantY);
    }
}

TEST_F(ControlTest, TheGamepadSteersOnlyWhenChosen) {
    virt::PlugJoystick(0, true);
    ASSERT_TRUE(CaptureJoystick(0));
    ship->ControlShip();
    virt::SetJoystickPosition(0, 0, 65535);  // left and down
    // The stick is already pushed to its corner here, but the gamepad is not chosen yet. The same
    // position moves the ship by one pixel on each axis as soon as it is.
    ship->ControlShip();
    EXPECT_FLOAT_EQ(ship->x, 400);
    UseGamepad = 1;
    ship->ControlShip();
    EXPECT_FLOAT_EQ(ship->x, 399);
    EXPECT_FLOAT_EQ(ship->y, 301);
    ReleaseJoystick(0);
}

TEST_F(ControlTest, EnergyKeysWorkOnlyWithLeftShiftAndRaiseTheShieldToo) {
    struct Case {
        std::string name;
        bool shift;
        unsigned key;
        float change;
    };
    const Case cases[] = {{"Shift and Add", true, VK_ADD, 2.0f},
                          {"Shift and Subtract", true, VK_SUBTRACT, -2.0f},
                          {"Add alone", false, VK_ADD, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ship->energy = 50;
        ship->electroShield = 0;
        if (c.shift) Press(VK_LSHIFT);
        Press(c.key);
        for (int i = 0; i < 4; i++) {
            ship->ControlShip();
            // The shield and its energy cost are handled while drawing, so control frames alone
            // would miss the 0.02. With Shift and Add the sum is 50 + 4 x 0.5 - 4 x 0.005 = 51.98.
            ship->DrawShip();
        }
        virt::ReleaseAllKeys();
        // The shield, a LeftShift key too, took 0.005 a frame.
        EXPECT_NEAR(ship->energy, 50 + c.change - (c.shift ? 0.02f : 0), 1e-4);
        EXPECT_EQ(ship->electroShield > 0, c.shift);
    }
}

// Key, fire and a moved pointer all act at once in every row, so an unchanged x of 300 rules out
// both ways of steering. Each row has one condition that blocks control on its own.
TEST_F(ControlTest, NoSteeringOrFireWithoutEnergyUnderABeamOrDuringTheReturn) {
    struct Case {
        std::string name;
        float energy, spin;
        uint8_t returning, capture;
    };
    const Case cases[] = {
        {"no energy", 0, 0, 0, 0}, {"spinning", 20, 2, 0, 0}, {"freed ship returning", 20, 0, 1, 1}};
    ship->ControlShip();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ship->energy = c.energy;
        ship->spinAngle = c.spin;
        ship->shipReturning = c.returning;
        ship->captureInProgress = c.capture;
        ship->x = 300;
        Press(VK_LEFT);
        Press(VK_SPACE);
        MoveMouse(50, 50);
        ship->ControlShip();
        virt::ReleaseAllKeys();
        EXPECT_FLOAT_EQ(ship->x, 300);
        EXPECT_EQ(ActiveShots(ship->mainPool, kMainShots), 0);
    }
}

// ---------------------------------------------------------------- shield

TEST_F(ControlTest, AShieldBonusLasts1500FramesAndAShieldKeyCapsItAtOnce) {
    ship->electroShield = 150;
    int frames = 0;
    // The shield loses 0.1 a frame, so 150 lasts 1500 frames. Rounding can shift the end by a
    // frame, hence the tolerance, and the limit of 2000 ends the loop if the shield never runs
    // out.
    while (ship->electroShield > 0 && frames < 2000) {
        ship->DrawShip();
        frames++;
    }
    EXPECT_NEAR(frames, 1500, 1);

    // A shield key overrides a bonus: a single frame cuts 150 down to 1 and charges the normal
    // 0.005 energy, so pressing it throws the rest of the bonus away.
    ship->electroShield = 150;
    Press('X');
    ship->DrawShip();
    EXPECT_FLOAT_EQ(ship->electroShield, 1.0f);
    EXPECT_NEAR(ship->energy, 20 - 0.005f, 1e-5);
}

TEST_F(ControlTest, ElectricLoopIsSetOnlyWhenTheShieldGoesUpOrDown) {
    LoadTestSounds();
    // Taken before the shield goes up, as the reference for the loop being silent again at the
    // end.
    long silent = Attenuation(ElectricLoop);
    ship->electroShield = 0.3f;
    ship->DrawShip();
    long audible = Attenuation(ElectricLoop);
    EXPECT_GT(audible, silent);

    // Changed behind the shield's back: the shield does not set it again
    // while it stays up.
    SoundBank[ElectricLoop]->SetSoundVolume(30);
    long other = Attenuation(ElectricLoop);
    ASSERT_NE(other, audible);
    ship->electroShield = 0.9f;
    for (int i = 0; i < 3; i++) {
        Press('B');
        ship->DrawShip();
    }
    EXPECT_EQ(Attenuation(ElectricLoop), other);

    Release('B');
    // Twenty frames are more than enough for a shield of at most 1 to fall at 0.1 a frame. It must
    // end at exactly 0, and going down has to set the volume once more.
    for (int i = 0; i < 20; i++) ship->DrawShip();
    EXPECT_EQ(ship->electroShield, 0);
    EXPECT_EQ(Attenuation(ElectricLoop), silent);
}

// ---------------------------------------------------------------- drawing

class DrawShipTest : public ControlTest {
protected:
    // A white ground makes the shadow measurable, since darkening a black screen would change
    // nothing, and shows where nothing was drawn.
    void WhiteScreen() { ship->barPicture->FillRectangle(0, 0, 800, 600, 1, 1, 1, 1); }
};

TEST_F(DrawShipTest, TheFrameFollowsTheSpeedWithShadowAndTwin) {
    struct Case {
        float speedX;
        uint32_t colour;
    };
    // The sign of the speed picks the frame, not its size: red for standing still, green for
    // moving right and blue for moving left.
    for (const Case& c : {Case{0, kScreenRed}, Case{1, kScreenGreen}, Case{-2, kScreenBlue}}) {
        SCOPED_TRACE(c.speedX);
        ship->x = 300;
        ship->y = 200;
        ship->speedX = c.speedX;
        ship->twin = 1;
        WhiteScreen();
        ship->DrawShip();
        PresentFrames(1);
        EXPECT_EQ(PixelAt(323, 235), c.colour);
        EXPECT_EQ(PixelAt(380, 235), c.colour);  // the twin, 41 pixels right
        // The shadow: the frame darkened to 80 % at (x - 25, y + 12).
        uint32_t shadow = PixelAt(280, 240);
        // White darkened to 80 % is 255 x 0.8 = 204, or 0xCC, and the bounds leave room for
        // rounding on either side.
        EXPECT_GT(shadow & 0xFF, 0xB0u);
        EXPECT_LT(shadow & 0xFF, 0xE0u);
        EXPECT_EQ(PixelAt(296, 205), kScreenWhite);  // beside the ship, above its shadow
    }
}

// The speed of 2 would normally choose the green frame and the twin flag is set, so red at the
// ship and white at the twin's place show that the spin overrides both.
TEST_F(DrawShipTest, ASpinningShipIsDrawnFromTheStillFrameWithoutTheTwin) {
    ship->x = 300;
    ship->y = 200;
    ship->speedX = 2;
    ship->spinAngle = 90;
    ship->twin = 1;
    WhiteScreen();
    ship->DrawShip();
    PresentFrames(1);
    EXPECT_EQ(PixelAt(323, 235), kScreenRed);
    EXPECT_EQ(PixelAt(380, 235), kScreenWhite);
}

// Without energy DrawShip leaves the shield alone altogether: the held key does not raise it, and
// it does not lose its usual 0.1 either.
TEST_F(DrawShipTest, NothingIsDrawnAndTheShieldStaysWithoutEnergy) {
    ship->x = 300;
    ship->y = 200;
    ship->energy = 0;
    ship->electroShield = 0.5f;
    Press('X');
    WhiteScreen();
    ship->DrawShip();
    PresentFrames(1);
    EXPECT_EQ(PixelAt(323, 235), kScreenWhite);
    EXPECT_FLOAT_EQ(ship->electroShield, 0.5f);
}

// The tint is a state of the shared weapons picture, so a colour or alpha left behind by the rings
// would spoil whatever is drawn from it next.
TEST_F(DrawShipTest, ShieldRingsAreDrawnFromTheWeaponsPictureAndLeaveItUntinted) {
    ship->x = 300;
    ship->y = 200;
    ship->electroShield = 150;  // alphas far above 1
    ship->DrawShip();
    PresentFrames(1);
    // The rings reach left of the ship.
    EXPECT_NE(PixelAt(294, 236), 0u);
    // A shot drawn next is white: no tint left on the picture.
    ship->weaponsPicture->BlitAlpha(5, 33, 11, 43, 10, 10, false, false);
    PresentFrames(1);
    EXPECT_EQ(PixelAt(12, 12), kScreenWhite);
}

}  // namespace
