// The fire patterns, the shot limits, the moves of the shots and their
// drawing.

#include <string>
#include <vector>

#include "tests/game/ship/ship_fixture.h"

namespace {

// The ship stands at (300, 400) unless a test moves it. Whole numbers keep the offsets from it
// exact, which lets shots be compared with == on floats.
class WeaponsTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        // The ship pointer is still null when the base SetUp has failed.
        if (HasFatalFailure()) return;
        ship->x = 300;
        ship->y = 400;
    }
    // The active shots of a pool as (x offset, y offset, dx, dy) from the ship.
    struct Spawn {
        float ox, oy, dx, dy;
        bool operator==(const Spawn& o) const { return ox == o.ox && oy == o.oy && dx == o.dx && dy == o.dy; }
    };
    // Shots are listed in pool order, so comparing with a list also checks the order in which a
    // volley fills the pool.
    std::vector<Spawn> Spawns(const ShipShot* pool, int count) const {
        std::vector<Spawn> spawns;
        for (int i = 0; i < count; i++)
            if (pool[i].active == 1)
                spawns.push_back({pool[i].x - ship->x, pool[i].y - ship->y, pool[i].dx, pool[i].dy});
        return spawns;
    }
};

TEST_F(WeaponsTest, EachKindAndLevelFiresItsPatternAndTheTwinFiresItAgain41PixelsRight) {
    // The values index the pools and counts arrays below, so the three orders must stay the same.
    enum PoolId { Main, Fireballs, Bolts, Beams };
    struct Case {
        std::string name;
        uint8_t kind, level, twin;
        PoolId pool;
        std::vector<Spawn> spawns;
        int otherShots = 0;  // in the other pools
    };
    // The twin repeats a shot 41 pixels to the right: 13 and 27 become 54 and 68. The front shots
    // of both come first, then the side shots of both. With the twin the laser fires bolts and no
    // beams, so otherShots stays 0 there; laser 2 without it adds 2 beams to its bolts.
    const Case cases[] = {
        {"small 0", 0, 0, 0, Main, {{13, 5, 0, -6}, {27, 5, 0, -6}}},
        {"small 1", 0, 1, 0, Main, {{13, 5, 0, -6}, {27, 5, 0, -6}, {2, 26, -1, -6}, {38, 26, 1, -6}}},
        {"medium 2",
         1,
         2,
         0,
         Main,
         {{13, 5, 0, -6},
          {27, 5, 0, -6},
          {2, 26, -1, -6},
          {38, 26, 1, -6},
          {2, 26, -2, -6},
          {38, 26, 2, -6}}},
        {"medium 1 twin",
         1,
         1,
         1,
         Main,
         {{13, 5, 0, -6},
          {27, 5, 0, -6},
          {54, 5, 0, -6},
          {68, 5, 0, -6},
          {2, 26, -1, -6},
          {38, 26, 1, -6},
          {43, 26, -1, -6},
          {79, 26, 1, -6}}},
        {"fireball 0", 2, 0, 0, Fireballs, {{15, -5, 0, 1.5f}}},
        {"fireball 2 twin",
         2,
         2,
         1,
         Fireballs,
         {{15, -5, 0, 1.5f},
          {56, -5, 0, 1.5f},
          {0, 20, 0, 2},
          {30, 20, 0, 2},
          {41, 20, 0, 2},
          {71, 20, 0, 2}}},
        {"piercing twin", 3, 1, 1, Main, {{10, -5, 0, -8}, {51, -5, 0, -8}}},
        {"laser 0", 4, 0, 0, Beams, {{11, -5, 0, -6}, {24, -5, 0, -6}}},
        {"laser 2: beams and bolts", 4, 2, 0, Bolts, {{5, 0, 0, -5}, {33, 0, 0, -5}}, 2},
        {"laser twin first", 4, 0, 1, Bolts, {{52, -5, 0, -6}, {65, -5, 0, -6}}},
        {"laser 2 twin first",
         4,
         2,
         1,
         Bolts,
         {{52, -5, 0, -6}, {65, -5, 0, -6}, {5, 0, 0, -5}, {33, 0, 0, -5}, {46, 0, 0, -5}, {74, 0, 0, -5}}},
        {"special", 5, 2, 0, Main, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ship->ResetWeapons();
        // This state lives outside the ship, so it is cleared as well to keep a case from
        // depending on shots fired in an earlier one.
        WeaponsState = WeaponsRunState{};
        ship->liveShotCounter = 0;
        // High enough to keep the shot limit out of this test.
        ship->maxShots = 100;
        ship->weaponKind = c.kind;
        ship->weaponLevel = c.level;
        ship->twin = c.twin;
        ship->fireMultiplier = c.twin ? 2 : 1;
        ship->FireWeapon();
        const ShipShot* pools[] = {ship->mainPool, ship->fireballPool, ship->boltPool, ship->beamPool};
        const int counts[] = {kMainShots, kFireballShots, kBoltShots, kBeamShots};
        EXPECT_TRUE(Spawns(pools[c.pool], counts[c.pool]) == c.spawns);
        int others = 0;
        for (int p = 0; p < 4; p++)
            if (p != c.pool) others += ActiveShots(pools[p], counts[p]);
        EXPECT_EQ(others, c.otherShots);
    }
}

TEST_F(WeaponsTest, TheTwinAlternatesFastBoltsFromItsSideAndSlowOnesFromTheShip) {
    ship->weaponKind = WeaponLaser;
    ship->twin = 1;
    ship->fireMultiplier = 2;
    ship->FireWeapon();
    ship->FireWeapon();
    ship->FireWeapon();
    // 52 and 65 are the laser's 11 and 24 plus 41, so the first and third volleys leave from the
    // twin at speed 6, and the second from the ship at speed 4.
    std::vector<Spawn> want = {{52, -5, 0, -6}, {65, -5, 0, -6}, {11, -5, 0, -4},
                               {24, -5, 0, -4}, {52, -5, 0, -6}, {65, -5, 0, -6}};
    EXPECT_TRUE(Spawns(ship->boltPool, kBoltShots) == want);
    EXPECT_EQ(ActiveShots(ship->beamPool, kBeamShots), 0);
}

TEST_F(WeaponsTest, TheLiveShotLimitStopsAtMaxShotsAndTheTwinDoublesIt) {
    LoadTestSounds();
    struct Case {
        std::string name;
        int alive;
        uint8_t twin;
        int spawned;
        uint64_t sounds;
    };
    // Weapon 0 at level 0, max shots 4: the counter is 1 + the shots alive.
    const Case cases[] = {
        {"none alive", 0, 0, 2, 2},          {"three alive: half a pair", 3, 0, 1, 1},
        {"four alive: nothing", 4, 0, 0, 0}, {"twin, seven alive", 7, 1, 1, 1},
        {"twin, eight alive", 8, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ship->ResetWeapons();
        ship->maxShots = 4;
        ship->weaponKind = WeaponSmallShot;
        ship->weaponLevel = 0;
        // The twin's own pair comes after the ship's and meets the limit
        // first; look only at the ship's pair.
        ship->twin = 0;
        ship->fireMultiplier = c.twin ? 2 : 1;
        // The shots stand well inside the screen, or the move below would drop them instead of
        // counting them.
        for (int i = 0; i < c.alive; i++) {
            ship->mainPool[i].active = 1;
            ship->mainPool[i].x = 100;
            ship->mainPool[i].y = 100;
            ship->mainPool[i].height = 10;
        }
        // Moving the shots is what counts them, so it must come before FireWeapon. With 3 alive
        // the counter is 4, equal to the limit: one shot goes, and the second is held back. A
        // multiplier of 2 makes the limit 8, so 7 alive also leave room for just one.
        ship->MoveMainShots();
        ASSERT_EQ(ship->liveShotCounter, 1 + c.alive);
        uint64_t before = Plays(ShotSound);
        ship->FireWeapon();
        EXPECT_EQ(ActiveShots(ship->mainPool, kMainShots), c.alive + c.spawned);
        EXPECT_EQ(Plays(ShotSound) - before, c.sounds);
    }
}

TEST_F(WeaponsTest, NothingIsFiredWhileTheSpecialWeaponIsOn) {
    // The pools are not cleared between kinds, so the one sum at the end covers all five.
    for (uint8_t kind = 0; kind <= 4; kind++) {
        ship->weaponKind = kind;
        ship->specialWeaponOn = 1;
        ship->FireWeapon();
    }
    EXPECT_EQ(ActiveShots(ship->mainPool, kMainShots) + ActiveShots(ship->fireballPool, kFireballShots) +
                  ActiveShots(ship->beamPool, kBeamShots) + ActiveShots(ship->boltPool, kBoltShots),
              0);
}

TEST_F(WeaponsTest, ShotsAreDroppedOnlyOnceWhollyAboveTheScreenOrOffItsSides) {
    struct Case {
        float x, y;
        bool alive;
    };
    // A small shot is 10 high and moves up 6 a frame.
    const Case cases[] = {{100, -9.5f, true},  {100, -10.5f, false}, {0, 100, true},      {-0.5f, 100, false},
                          {799.5f, 100, true}, {800, 100, false},    {100, 599.5f, true}, {100, 600, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        ship->ResetWeapons();
        // Spawned 6 lower because the move comes first, so the case gives the position after one
        // step. At y -9.5 the shot still reaches 0.5 into the screen; at -10.5 it ends above it.
        // Sideways only x counts, from 0 to below 800.
        ship->SpawnSmallShot(c.x, c.y + 6, 0, -6);
        ship->MoveMainShots();
        EXPECT_EQ(ship->mainPool[0].active == 1, c.alive);
        EXPECT_EQ(ship->liveShotCounter, c.alive ? 2 : 1);
    }
}

TEST_F(WeaponsTest, AFireballFallsForSevenFramesThenBendsUpToItsTerminalSpeed) {
    ship->y = 300;
    ship->SpawnFireball(100, 300, 0, 1.5f);
    ship->SpawnFireball(200, 300, 0, 2.0f);
    // The start speed decides the terminal speed: 1.5 gives -8.5 and 2.0 gives -7.
    EXPECT_FLOAT_EQ(ship->fireballPool[0].terminalSpeed, -8.5f);
    EXPECT_FLOAT_EQ(ship->fireballPool[1].terminalSpeed, -7.0f);
    int downFrames = 0;
    float last = ship->fireballPool[0].y;
    for (int frame = 0; frame < 60; frame++) {
        ship->MoveFireballs();
        // Screen y grows downwards, so a larger y means a frame of falling.
        if (ship->fireballPool[0].y > last) downFrames++;
        last = ship->fireballPool[0].y;
    }
    EXPECT_EQ(downFrames, 7);
    // Compared exactly, because the speed has to settle on the limit and not just near it.
    EXPECT_EQ(ship->fireballPool[0].dy, -8.5f);
    EXPECT_EQ(ship->fireballPool[1].dy, -7.0f);
}

TEST_F(WeaponsTest, BeamsHangFromTheShipUntilTheirBottomPassesItThenKeepItsLastSpeed) {
    ship->weaponKind = WeaponLaser;
    ship->FireWeapon();
    ASSERT_EQ(ActiveShots(ship->beamPool, kBeamShots), 2);
    ship->FireWeapon();  // two attached: no second pair
    EXPECT_EQ(ActiveShots(ship->beamPool, kBeamShots), 2);

    ship->speedX = 2;
    int attachedFrames = 0;
    // The bound of 100 ends the loop if the beam never comes loose. The ship is moved before its
    // shots, so the beams are compared with its new position.
    while (ship->beamPool[0].attached == 1 && attachedFrames < 100) {
        ship->x += ship->speedX;
        ship->UpdateShipShots();
        attachedFrames++;
        if (ship->beamPool[0].attached == 1) {
            EXPECT_FLOAT_EQ(ship->beamPool[0].x, ship->x + 11);
            EXPECT_FLOAT_EQ(ship->beamPool[1].x, ship->x + 24);
        }
    }
    // Bottom at y - 5 + 171 - 6k; it passes y + 10 once 6k >= 156.
    EXPECT_EQ(attachedFrames, 26);
    // The ship turns to -3, but the loose beam goes on by +2, the ship's speed when it came loose.
    float x = ship->beamPool[0].x;
    ship->speedX = -3;
    ship->UpdateShipShots();
    EXPECT_FLOAT_EQ(ship->beamPool[0].x, x + 2);
    EXPECT_EQ(ship->beamPool[0].attached, 0);
}

// ---------------------------------------------------------------- drawing

TEST_F(WeaponsTest, ShotsAreDrawnWholeAndHangingBeamsCutAtTheShip) {
    ship->SpawnSmallShot(100, 100, 0, 0);
    ship->SpawnLaserBeam(400, 200, 0, 0);  // bottom at 371, ship line at y + 10
    ship->y = 300;
    ship->DrawMainShots();
    ship->DrawLaserShots();
    PresentFrames(1);
    EXPECT_EQ(PixelAt(102, 105), kScreenWhite);
    // The ship at y 300 cuts the beam at 310: row 305 is drawn, while row 312 stays empty although
    // the beam itself reaches 371.
    EXPECT_EQ(PixelAt(404, 305), kScreenWhite);
    EXPECT_EQ(PixelAt(404, 312), 0u);  // below the ship's line
    // Drawing cuts only the picture; the beam stays attached.
    EXPECT_EQ(ship->beamPool[0].attached, 1);
}

TEST_F(WeaponsTest, ABeamWhoseTopIsBelowTheShipDrawsNothing) {
    ship->SpawnLaserBeam(400, 200, 0, 0);
    // The visible height would be 0, -1 and -40 rows.
    for (float shipY : {190.0f, 189.0f, 150.0f}) {
        SCOPED_TRACE(shipY);
        // The visible height is the ship's y + 10 less the beam's top at 200, so 190 gives 0 and
        // 150 gives -40.
        ship->y = shipY;
        ship->DrawLaserShots();
        PresentFrames(1);
        // The scan starts at 150, above the beam's top, so that a height of -40 drawn upwards from
        // 200 would be seen too.
        for (int y = 150; y < 380; y += 5) EXPECT_EQ(PixelAt(404, y), 0u) << y;
        EXPECT_EQ(ship->beamPool[0].attached, 1);
    }
}

}  // namespace
