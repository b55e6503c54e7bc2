// The capturer's beam and pull, the end of a capture, the freed ship's
// return and docking, and the loss of the twin.
#include <cmath>

#include "tests/support/game/aliens_fixture.h"
#include "game/aliens/AlienStates.h"
#include "game/aliens/Capture.h"
#include "game/aliens/Scene.h"
#include "game/level/Alien.h"
#include "game/level/Paths.h"

namespace {

// Every capturer in these tests dives on path 0, the single straight drop of 550 that SetUp loads.
class CaptureTest : public EmptyLayerTest {
protected:
    void SetUp() override {
        EmptyLayerTest::SetUp();
        // A fatal check in the base SetUp leaves that function alone, not this one, so the failure
        // has to be asked for before the paths are loaded.
        if (HasFatalFailure()) return;
        LoadDivePaths({StraightSegment(0, 0, 0, 550)});
    }
    // A capturer standing at y 370 with its beam on and turned about, its
    // centre at x 400; the ship below it, centres offset by dx.
    Alien* BeamingCapturer(int slot, float shipDx, float shipY) {
        // The capturer's left edge is 370 and its centre 400, so it is 60 wide. The ship's centre
        // lies 23 from its left edge, hence 400 - 23 for a ship exactly below.
        Alien* capturer = PlaceDetached(slot, 2, 370, 370, Dive);
        capturer->kamikazePath = DivePathHandle(0);
        capturer->pathPosition = 2;
        capturer->beaming = 1;
        capturer->heading = 0;
        capturer->captureCounter = 0;
        PlayerShip->x = 400 - 23 + shipDx;
        PlayerShip->y = shipY;
        return capturer;
    }
};

// The pull is half a pixel a frame. 189 frames lift the ship 94.5, from 486 to 391.5, and the
// 190th brings it to the catch line at 391.
TEST_F(CaptureTest, TheShipUnderTheBeamIsPulledUpIn190FramesAndCaught) {
    Alien* capturer = BeamingCapturer(0, 10, 486);
    Frames(189);
    EXPECT_EQ(PlayerShip->y, 391.5f);
    EXPECT_EQ(PlayerShip->spinAngle, 180);
    EXPECT_EQ(PlayerShip->captureInProgress, 1);
    EXPECT_EQ(capturer->caughtShip, 0);
    EXPECT_EQ(Plays(WormSound), 0u);
    EXPECT_EQ(PlayerShip->x, 400 - 23) << "moved onto the beam's centre";
    Frame();
    EXPECT_EQ(PlayerShip->y, 391);
    EXPECT_EQ(capturer->caughtShip, 1);
    EXPECT_EQ(Plays(WormSound), 1u);

    // The beam retracts; then the capturer holds the ship and the player
    // has a fresh one at the bottom.
    for (int i = 0; i < 40 && capturer->beaming == 1; i++) Frame();
    // The beam shrinks by 0.5 a frame from at most 20 to its rest length 3, which takes 34 frames
    // and fits into the 40 of the loop.
    EXPECT_EQ(capturer->beaming, 0);
    EXPECT_EQ(capturer->holdsShip, 1);
    EXPECT_EQ(PlayerShip->shipHeld, 1);
    EXPECT_EQ(PlayerShip->x, 400);
    EXPECT_EQ(PlayerShip->y, 486);
    EXPECT_EQ(PlayerShip->spinAngle, 0);
    EXPECT_EQ(TractorBeamLength, 3);
    Frame();
    EXPECT_EQ(capturer->state, MoveToTarget);
    // Holding, it circles the held ship 30 pixels about its top left.
    EXPECT_NEAR(std::hypot(PlayerShip->heldShipX - (capturer->x + 10), PlayerShip->heldShipY - (capturer->y - 10)), 30,
                0.01);
}

// Unlike the tests that start with the beam on, this one runs the whole way from hovering through
// dive, beam and capture back to hovering.
TEST_F(CaptureTest, ACapturerDivesBeamsTakesTheShipAndHoversWithIt) {
    Alien* capturer = PlaceDetached(0, 2, 370, 100, Hover);
    capturer->diveDelay = 1;
    capturer->captureCounter = 1001;  // a dive start clears it
    // The ship's centre is put at x 400, right below the capturer's.
    PlayerShip->x = 370 + 30 - 23;
    PlayerShip->y = 486;
    int frames = 0;
    // The frame counter runs on through all three loops, so 400, 1200 and 1500 are limits on the
    // total and not on one phase.
    while (capturer->beaming == 0 && frames < 400) {
        Frame();
        frames++;
    }
    ASSERT_EQ(capturer->beaming, 1) << "it beams once it is low enough";
    EXPECT_EQ(capturer->y, 370);
    while (PlayerShip->shipHeld == 0 && frames < 1200) {
        Frame();
        frames++;
    }
    ASSERT_EQ(PlayerShip->shipHeld, 1);
    EXPECT_EQ(capturer->holdsShip, 1);
    EXPECT_EQ(PlayerShip->captureInProgress, 1) << "until the holder hovers again";
    while (capturer->state != Hover && frames < 1500) {
        Frame();
        frames++;
    }
    Frame();
    EXPECT_EQ(PlayerShip->captureInProgress, 0);
    EXPECT_EQ(PlayerShip->spinAngle, 0);
    // Holding, it never beams again.
    capturer->y = 380;
    capturer->captureCounter = 0;
    Frame();
    EXPECT_EQ(capturer->beaming, 0);
}

// The ship is 16 off the beam's centre and stays where it is, whereas an offset of 10 in the first
// test was still pulled.
TEST_F(CaptureTest, AShipOutsideTheBeamIsNeverPulledAndTheBeamEndsAfter600Frames) {
    Alien* capturer = BeamingCapturer(0, 16, 486);
    Frames(599);
    EXPECT_EQ(PlayerShip->y, 486);
    EXPECT_EQ(PlayerShip->captureInProgress, 0);
    EXPECT_EQ(capturer->beaming, 1);
    EXPECT_EQ(TractorBeamLength, 20);
    Frame();
    EXPECT_EQ(TractorBeamLength, 19.5f) << "the 600th frame starts the retraction";
    for (int i = 0; i < 40 && capturer->beaming == 1; i++) Frame();
    EXPECT_EQ(capturer->beaming, 0);
    EXPECT_EQ(capturer->holdsShip, 0);
    EXPECT_EQ(PlayerShip->shipHeld, 0);
    Frame();
    EXPECT_EQ(capturer->state, MoveToTarget) << "it glides back empty-handed";
}

// A beam that ends without a catch must give the ship back: the spin angle and the capture flag
// return to 0. They are shared by all capturers, so they have to stay while a second one is still
// beaming.
TEST_F(CaptureTest, ACaptureThatEndsEmptyHandedLeavesTheShipFree) {
    struct Case {
        const char* what;
        float shipY;        // where the ship is when the beam comes on
        int liftAfter;      // frames after which the ship is put above the catch line (0: never)
        bool otherBeaming;  // a second capturer beams meanwhile
    } cases[] = {{"ship above the line from the start", 380, 0, false},
                 {"ship lifted above the line while pulled", 486, 40, false},
                 {"ship above, another capturer beaming", 380, 0, true}};
    for (const Case& c : cases) {
        // Beam length, retraction, spin and capture flag belong to no single alien and would carry
        // over from one case to the next.
        TractorBeamLength = 3;
        TractorBeamRetracting = 0;
        PlayerShip->spinAngle = 0;
        PlayerShip->captureInProgress = 0;
        Alien* capturer = BeamingCapturer(0, 0, c.shipY);
        Alien* other = nullptr;
        if (c.otherBeaming) {
            other = PlaceDetached(1, 2, 100, 370, Dive);
            other->kamikazePath = DivePathHandle(0);
            other->beaming = 1;
            other->heading = 90;  // still turning: it does not pull
            other->captureCounter = 0;
            PlayerShip->spinAngle = 30;  // as if it had pulled the ship
            PlayerShip->captureInProgress = 1;
        }
        if (c.liftAfter > 0) {
            Frames(c.liftAfter);
            // Without a pull already under way, lifting the ship would test nothing.
            ASSERT_GT(PlayerShip->spinAngle, 0);
            // y grows downward, so 300 is well above the catch line at 391.
            PlayerShip->y = 300;
        }
        for (int i = 0; i < 60 && capturer->beaming == 1; i++) Frame();
        EXPECT_EQ(capturer->beaming, 0) << c.what << ": the beam ends";
        EXPECT_EQ(capturer->caughtShip, 0) << c.what;
        EXPECT_EQ(PlayerShip->shipHeld, 0) << c.what;
        if (c.otherBeaming) {
            EXPECT_EQ(PlayerShip->captureInProgress, 1) << c.what << ": the other capture goes on";
            EXPECT_NE(PlayerShip->spinAngle, 0) << c.what;
            // The second capturer is taken out so that its beam can't reach into the last frame or
            // the next case.
            other->active = 0;
        } else {
            EXPECT_EQ(PlayerShip->spinAngle, 0) << c.what << ": the ship can be steered";
            EXPECT_EQ(PlayerShip->captureInProgress, 0) << c.what << ": the aliens dive and fire again";
        }
        Frame();
        EXPECT_EQ(capturer->state, MoveToTarget) << c.what;
    }
}

// Height and side are tested apart: x 370 is well inside and only y decides, then y 380 is low
// enough and the two places near the edges refuse the beam.
TEST_F(CaptureTest, ACapturerBeamsOnlyLowEnoughAndInsideTheScreen) {
    struct Case {
        float x, y;
        bool beams;
    } cases[] = {{370, 371, true}, {370, 365, false}, {10, 380, false}, {785, 380, false}};
    for (const Case& c : cases) {
        Alien* capturer = PlaceDetached(0, 2, c.x, c.y, Dive);
        capturer->kamikazePath = DivePathHandle(0);
        capturer->pathPosition = 2;
        // The position is the anchor plus the path point. At point 2 the drop has gone down 2, so
        // an anchor of y - 2 keeps the alien at the height under test.
        capturer->anchorY = c.y - 2;  // point 2 of the straight dive
        capturer->captureCounter = 0;
        Frame();
        EXPECT_EQ(capturer->beaming, c.beams ? 1 : 0) << c.x << ", " << c.y;
    }
    // With the twin flying (ship held) no capturer beams.
    PlayerShip->shipHeld = 1;
    // This is the place of the first case, where the beam did come on.
    Alien* capturer = PlaceDetached(0, 2, 370, 371, Dive);
    capturer->kamikazePath = DivePathHandle(0);
    capturer->captureCounter = 0;
    Frame();
    EXPECT_EQ(capturer->beaming, 0);
}

// The freed ship heads for 395, 486 and the player's ship for x 354. The freed ship moves 1 a
// frame sideways and 2 down, the player's ship 2 sideways, and the slowest of the three decides.
// In the last case that is the largest of 105, 386 / 2 = 193 and 246 / 2 = 123.
TEST_F(CaptureTest, TheFreedShipDocksOnlyWhenAllThreeHaveArrived) {
    struct Case {
        float heldX, heldY, shipX;
        int frames;
    } cases[] = {{395, 486, 354, 1}, {300, 486, 354, 95}, {395, 286, 354, 100}, {395, 486, 100, 127}, {500, 100, 600, 193}};
    for (const Case& c : cases) {
        Ship* ship = PlayerShip;
        ship->twin = 0;
        ship->fireMultiplier = 1;
        ship->shipReturning = 1;
        ship->captureInProgress = 1;
        ship->heldShipX = c.heldX;
        ship->heldShipY = c.heldY;
        ship->heldShipAngle = 180;
        ship->x = c.shipX;
        ship->y = 486;
        int frames = 0;
        while (frames < 400 && ship->ReturnTwinShip()) {
            frames++;
            // The call that docks still returns true and is counted, so ships already in place
            // need 1 frame. The call after it returns false.
            if (ship->twin == 1) break;
        }
        EXPECT_EQ(frames, c.frames) << c.heldX << ", " << c.heldY << ", " << c.shipX;
        EXPECT_EQ(ship->twin, 1);
        EXPECT_EQ(ship->fireMultiplier, 2);
        EXPECT_EQ(ship->captureInProgress, 0);
        EXPECT_EQ(ship->shipReturning, 0);
        EXPECT_FALSE(ship->ReturnTwinShip());
    }
    // One sound for each of the five dockings.
    EXPECT_EQ(Plays(WormSound), 5u);
}

// The laser is 30 wide and the ship, at x 100, ends at 146. A laser at 150 covers 150..180 and
// meets just the twin, one at 120 just the ship, and one at 130 covers 130..160 and meets both.
TEST_F(CaptureTest, ALaserOnTheTwinLosesItAndSparesTheShip) {
    Ship* ship = PlayerShip;
    ship->x = 100;
    ship->y = 400;
    ship->twin = 1;
    ship->shipHeld = 1;
    ship->fireMultiplier = 2;
    ship->energy = 50;
    Effects->VerticalLaser(150, 0);  // the twin's box starts at x 153
    EXPECT_EQ(ship->twin, 0);
    EXPECT_EQ(ship->shipHeld, 0);
    EXPECT_EQ(ship->fireMultiplier, 1);
    EXPECT_EQ(ship->energy, 50);
    EXPECT_GT(LiveDebris(), 0) << "the burst at the twin";

    // Both under the laser: the ship loses energy, then the twin is lost.
    ship->twin = 1;
    // Losing the twin cleared both flags, so they are set again for the second part.
    ship->shipHeld = 1;
    Effects->VerticalLaser(120, 0);
    EXPECT_EQ(ship->energy, 49);
    EXPECT_EQ(ship->twin, 1) << "the laser at 120..150 misses the twin's box from 153";
    Effects->VerticalLaser(130, 0);
    EXPECT_EQ(ship->energy, 48);
    EXPECT_EQ(ship->twin, 0);
}

}  // namespace
