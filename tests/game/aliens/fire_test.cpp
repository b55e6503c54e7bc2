// The alien fire: draws against the fire odds with a seeded generator, the
// aimed shots' 80-pixel rule, type 10's sight and creature, the alert
// alien's awakening, and no fire during a capture.
#include <cstdlib>

#include "tests/support/game/aliens_fixture.h"
#include "engine/picture/QorGraphic.h"
#include "game/aliens/AlienFire.h"
#include "game/aliens/AlienStates.h"
#include "game/aliens/Scene.h"
#include "game/level/Alien.h"

namespace {

// Each test stands one alien off its path, picks a seed whose coming draws are known to hit or
// miss, calls AlienFire directly and reads the result from Effects. The predicate given to
// SeedWhere repeats the draws AlienFire will make, in the same order, so a first draw for the
// spread comes before the one tested against the odds. Effects outlive a call, so the tests either
// reset them between cases or count on shots left from the call before.
class FireTest : public EmptyLayerTest {
protected:
    void SetUp() override {
        EmptyLayerTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure()) return;
        // The divisors in the tests below are worked out from this value; another one would make
        // their seeds miss.
        FireOdds = 600;
    }
    int LiveCreatures() const {
        int n = 0;
        for (const SegmentedCreature& c : Effects->creatures) n += c.active == 1;
        return n;
    }
};

TEST_F(FireTest, AimedShotsOnlyAtAShipMoreThan80PixelsBelow) {
    // The rows straddle each limit. Type 3 fires with the ship 81 below and not at 80, and from y
    // 450 but not from 451, though the gap is still 81. Types 23 and 24 stop after y 400.
    struct Case {
        int type;
        // 150 is a quarter of the odds, 300 a half and 120 a fifth.
        int divisor;  // of the fire odds 600
        float alienY, shipY;
        int kind;  // 0: no shot
    } cases[] = {
        {3, 150, 100, 181, 7},   {3, 150, 100, 180, 0}, {3, 150, 450, 531, 7}, {3, 150, 451, 532, 0},
        {17, 150, 100, 300, 7},  {23, 300, 400, 481, 15}, {23, 300, 401, 500, 0}, {24, 120, 400, 486, 7},
        {24, 120, 401, 486, 0},
    };
    for (const Case& c : cases) {
        Effects->ResetEffects();
        Alien* alien = PlaceDetached(0, c.type, 300, c.alienY, Hover);
        PlayerShip->x = 340;
        PlayerShip->y = c.shipY;
        // The draw hits in the no-shot rows too, so a missing shot there comes from the positions
        // and not from the odds.
        SeedWhere([&] {
            rand();  // the spread
            return rand() % c.divisor == 1;
        });
        AlienFire(alien);
        EXPECT_EQ(LiveShots(), c.kind ? 1 : 0) << "type " << c.type << " at y " << c.alienY << ", ship at " << c.shipY;
        if (c.kind) {
            const EnemyShot& shot = Effects->enemyShots[0];
            EXPECT_EQ(shot.kind, c.kind);
            EXPECT_EQ(shot.x, 306);
            // The ship is 40 to the right, and the shot falls 2 a step. With a gap of 81 that
            // gives 80 / 81, about 0.99 across, so it has covered the 40 when it reaches the
            // ship's height.
            EXPECT_FLOAT_EQ(shot.dx, 2 * 40 / (c.shipY - c.alienY));
            EXPECT_EQ(shot.dy, 2);
        }
    }
}

TEST_F(FireTest, TheDrawsOfTheOrdinaryTypes) {
    struct Case {
        int type;
        int divisor, hit;  // the draw after the spread that fires
        int kind;
        float dy;
    } cases[] = {{4, 600, 10, 2, 2.0f}, {14, 600, 10, 2, 2.0f}, {11, 600, 10, 2, 2.5f}, {13, 600, 10, 2, 2.5f},
                 {6, 100, 1, 9, 0}, {7, 20, 1, 8, 0.5f}, {10, 60, 1, 4, 3.0f}};
    for (const Case& c : cases) {
        Effects->ResetEffects();
        Alien* alien = PlaceDetached(0, c.type, 300, 100, Hover);
        SeedWhere([&] {
            rand();
            return rand() % c.divisor == c.hit;
        });
        AlienFire(alien);
        ASSERT_EQ(LiveShots(), 1) << "type " << c.type;
        EXPECT_EQ(Effects->enemyShots[0].kind, c.kind) << "type " << c.type;
        EXPECT_EQ(Effects->enemyShots[0].dy, c.dy) << "type " << c.type;
        // The effects are not reset here: the count of 1 is the shot from the hit above, and a
        // miss must add nothing to it.
        SeedWhere([&] {
            rand();
            return rand() % c.divisor != c.hit;
        });
        AlienFire(alien);
        EXPECT_EQ(LiveShots(), 1) << "type " << c.type << " misses";
    }
    // Type 16 fires its three shots on (rand % 600) / 5 == 1, never as a boss.
    Effects->ResetEffects();
    Alien* laser = PlaceDetached(0, 16, 300, 100, Dive);
    // The integer division makes this true for draws 5 to 9, five in 600.
    SeedWhere([] {
        rand();
        return (rand() % 600) / 5 == 1;
    });
    AlienFire(laser);
    EXPECT_EQ(LiveShots(7), 3);
    laser->state = Boss;
    // The same winning draw again, so only the Boss state can hold the shots back; the three
    // counted are those already in flight.
    SeedWhere([] {
        rand();
        return (rand() % 600) / 5 == 1;
    });
    AlienFire(laser);
    EXPECT_EQ(LiveShots(7), 3);
}

TEST_F(FireTest, TheTwoGunsFallStraightWhileHoveringAndAimElsewhere) {
    PlayerShip->x = 300;
    PlayerShip->y = 500;
    for (int state : {Hover, MoveToTarget}) {
        Effects->ResetEffects();
        Alien* alien = PlaceDetached(0, 12, 300, 100, state);
        SeedWhere([] {
            rand();
            return rand() % 150 == 1;
        });
        AlienFire(alien);
        ASSERT_EQ(LiveShots(), 1);
        const EnemyShot& shot = Effects->enemyShots[0];
        if (state == Hover) {
            EXPECT_EQ(shot.kind, 6);
            EXPECT_EQ(shot.dy, 2.9f);
            EXPECT_EQ(LiveLargeShots(10), 1) << "the muzzle flash";
        } else {
            EXPECT_EQ(shot.kind, 5);
            // The ship is 400 below the alien, so the aimed shot falls at 400 / 150, about 2.67,
            // where the hovering one has a fixed speed.
            EXPECT_FLOAT_EQ(shot.dy, 400.0f / 150);
        }
    }
}

TEST_F(FireTest, TheDiverSightsTheShipAndStartsOneCreaturePerAim) {
    // Headings grow anticlockwise from 0 at straight up. A ship 20 right and 200 below bears about
    // 185.7, so heading 186 sights it, while 170 against a bearing of 180 is too far off.
    struct Case {
        float heading;
        float shipX, shipY;  // the alien stands at (400, 300)
        bool aimed;
    } cases[] = {{180, 400, 500, true}, {186, 420, 500, true}, {170, 400, 500, false},
                 // Straight up, a little to the left, is about 0.3; no turn wraps round to 359.
                 {359, 399, 100, false}, {2, 399, 100, true}, {359, 401, 100, true}};
    for (const Case& c : cases) {
        Effects->ResetEffects();
        Alien* alien = PlaceDetached(0, 10, 400, 300, Dive);
        alien->pathPosition = 20;
        alien->heading = c.heading;
        alien->charge = 0;
        PlayerShip->x = c.shipX;
        PlayerShip->y = c.shipY;
        AlienFire(alien);
        EXPECT_EQ(LiveCreatures(), c.aimed ? 1 : 0) << "heading " << c.heading;
        EXPECT_FLOAT_EQ(alien->charge, c.aimed ? 0.1f : 0) << "heading " << c.heading;
        EXPECT_EQ(LiveShots(), 0) << "no shot while it sights";
        // Nothing has moved, so the ship is still in sight; the charge left above zero by the
        // first call is what tells this aim from a new one.
        AlienFire(alien);
        EXPECT_EQ(LiveCreatures(), c.aimed ? 1 : 0) << "one creature per aim";
    }
    // Without the picture of frame 1 the line is not drawn; the aim and the
    // creature run all the same.
    // An empty entry of the table (the picture itself is kept and put back).
    QorGraphic* kept = AlienPictures[1];
    AlienPictures[1] = nullptr;
    Effects->ResetEffects();
    Alien* alien = PlaceDetached(0, 10, 400, 300, Dive);
    alien->pathPosition = 20;
    alien->charge = 0;
    PlayerShip->x = 400;
    PlayerShip->y = 500;
    AlienFire(alien);
    // A non-fatal check, so that the picture is put back even when it fails.
    EXPECT_EQ(LiveCreatures(), 1);
    AlienPictures[1] = kept;
}

TEST_F(FireTest, TheSleeperWakesOnlyOffItsPath) {
    for (int detached : {0, 1}) {
        Alien* alien = PlaceDetached(0, 18, 300, 100, Hover);
        alien->detached = static_cast<uint8_t>(detached);
        // Cleared so that the -0.01 checked below can only come from the awakening.
        PlayerShip->tintSpeed = 0;
        // True for draws 20 and 21. Both passes get the winning draw, which leaves the detached
        // flag as the only difference.
        SeedWhere([] {
            rand();
            return (rand() % 600) / 2 == 10;
        });
        AlienFire(alien);
        EXPECT_EQ(alien->type, detached ? 19 : 18);
        if (detached) {
            EXPECT_EQ(PlayerShip->tintSpeed, -0.01f) << "the red alert begins";
            EXPECT_EQ(alien->frame, 26);
            EXPECT_EQ(alien->frameDelay, 500);
            EXPECT_EQ(alien->charge, 0.15f);
            EXPECT_EQ(LiveDebris(18), 1);
            EXPECT_EQ(Plays(TeleportSound), 1u);
        }
    }
}

TEST_F(FireTest, NoAlienFiresDuringACapture) {
    PlayerShip->captureInProgress = 1;
    Alien* alien = PlaceDetached(0, 4, 300, 100, Hover);
    SeedWhere([] {
        rand();
        return rand() % 600 == 10;
    });
    int before = rand();
    // Seeds again to undo the draw just taken. The next rand() can equal the saved value only if
    // AlienFire takes no draw at all.
    SeedWhere([] {
        rand();
        return rand() % 600 == 10;
    });
    AlienFire(alien);
    EXPECT_EQ(LiveShots(), 0);
    EXPECT_EQ(rand(), before) << "not even the spread is drawn";
}

}  // namespace
