// Hit tests of the ship's body, the twin and the shots, the shoot-down of
// enemy shots, and the reward of a destroyed alien.

#include "game/ship/Collisions.h"

#include <string>
#include <vector>

#include "game/effects/EnemyShots.h"
#include "game/effects/Particles.h"
#include "tests/game/ship/ship_fixture.h"

namespace {

// Places aliens, shots and enemy shots at exact spots, calls the ship's collision methods directly
// and checks energy, life, score, sounds and debris. CollideShipWithAlien tests the body, the twin
// and the ship's shots against one alien, and a lethal hit leads on to AlienDestroyed, which pays
// the reward or refuses the death. Some tests call AlienDestroyed themselves with an alien already
// switched off, as a caller would. ShootDownEnemyShot is the separate path for enemy shots. Many
// checks read pool slot 0 or absolute counts, so pools and effects must be empty before each case.
class CollisionsTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        // A failed ASSERT in the base set-up only returns from that function, so without this
        // check the lines below would go on with a ship that may not exist.
        if (HasFatalFailure()) return;
        ship->x = 300;
        ship->y = 400;
        // The energy must be above 0 here, because a ship without energy cannot destroy an alien
        // and the reward tests would see nothing.
        ship->energy = 50;
        Effects->ResetEffects();
    }
    // Sums the plays of every slot, so that comparing the sum before and after an event can prove
    // that no sound at all was started.
    uint64_t AllPlays() const {
        uint64_t n = 0;
        for (int slot = 0; slot < SoundSlotCount; slot++) n += Plays(static_cast<SoundSlot>(slot));
        return n;
    }
    // A slot whose life is 0 or less counts as free, whatever kind it still holds.
    int LiveEnemyShots(int kind) const {
        int n = 0;
        for (const EnemyShot& s : Effects->enemyShots) n += s.life > 0 && s.kind == kind;
        return n;
    }
};

// Edges belong to the box: one starting at x = 20 overlaps a box ending at 20, and one starting at
// 20.5 does not. The table covers this on all four sides and also has a box that encloses the
// other.
TEST_F(CollisionsTest, BoxesThatOnlyTouchOverlap) {
    struct Case {
        float bx1, by1, bx2, by2;
        bool overlap;
    };
    // Against (10, 10)-(20, 20).
    const Case cases[] = {{20, 10, 30, 20, true},   {20.5f, 10, 30, 20, false}, {0, 0, 10, 10, true},
                          {0, 0, 9.5f, 30, false},  {12, 20, 14, 25, true},     {12, 20.5f, 14, 25, false},
                          {12, 0, 14, 9.5f, false}, {0, 0, 30, 30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bx1 << "," << c.by1 << "-" << c.bx2 << "," << c.by2);
        EXPECT_EQ(BoxesOverlap(10, 10, 20, 20, c.bx1, c.by1, c.bx2, c.by2), c.overlap);
        // The same case with the two boxes swapped, since the result must not depend on which one
        // is passed first.
        EXPECT_EQ(Ship::BoxesOverlap(c.bx1, c.by1, c.bx2, c.by2, 10, 10, 20, 20), c.overlap);
    }
}

// Calls AlienDestroyed once per type and compares the whole reward with a table row. Several types
// share a reward, such as 3 with 11, 4 with 15, 9 with 25 and 12 with 21, so a change to one of a
// pair shows up here.
TEST_F(CollisionsTest, EachTypeGivesItsScoreEnergySoundDebrisAndDrop) {
    LoadTestSounds();
    struct Case {
        int type;
        int score;
        float energy;
        SoundSlot sound;  // the first sound; MusicStream for none
        int debrisKind;   // the first debris
        int debrisCount;
        bool bonus;
    };
    // The last four rows are types that give no score, energy or sound, only seven pellets.
    const Case cases[] = {
        {2, 50, 0.1f, WeirdXploSound, DebrisSpark, 10, false},
        {3, 15, 0.1f, ManteSound, DebrisShieldBit, 12, false},
        {11, 15, 0.1f, ManteSound, DebrisShieldBit, 12, false},
        {4, 10, 0.1f, InsectExploSound, DebrisFlash, 12, false},
        {15, 10, 0.1f, InsectExploSound, DebrisFlash, 12, false},
        {5, 5, 0.1f, InsectExploSound, DebrisPellet, 26, true},
        {6, 100, 0.4f, WeirdXploSound, DebrisBeamFlash, 11, false},
        {7, 70, 0.4f, WeirdXploSound, DebrisRisingBit, 23, false},
        {8, 500, 0.7f, ExploWolfSound, DebrisShard, 131, false},
        {9, 1000, 0.7f, ExploWolfSound, DebrisShard, 70, false},
        {25, 1000, 0.7f, ExploWolfSound, DebrisShard, 70, false},
        {10, 150, 0.4f, SnakeDeadSound, DebrisChunk, 22, false},
        {12, 150, 0.4f, ExploWolfSound, DebrisSmoke, 22, false},
        {21, 150, 0.4f, ExploWolfSound, DebrisSmoke, 22, false},
        {16, 150, 0.4f, ExploWeSound, DebrisSmoke, 22, false},
        {17, 10, 0.2f, InsectExploSound, DebrisPellet, 13, false},
        {19, 100, 0.4f, TeleportBackSound, DebrisLargeFlash, 23, false},
        {20, 100, 0.4f, WeirdXploSound, DebrisRisingBit, 23, false},
        {22, 10000, 1.4f, ElephantEvilSound, DebrisBombChunk, 107, false},
        {18, 0, 0, MusicStream, DebrisPellet, 7, false},
        {23, 0, 0, MusicStream, DebrisPellet, 7, false},
        {24, 0, 0, MusicStream, DebrisPellet, 7, false},
        {40, 0, 0, MusicStream, DebrisPellet, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Debris, bonuses and enemy shots are checked as absolute numbers below, so the leftovers
        // of the previous row have to go first.
        Effects->ResetEffects();
        ship->score = 0;
        ship->energy = 50;
        // Type 19 sets this to 0.01; without the reset the rows after it would fail their check
        // for 0.
        ship->tintSpeed = 0;
        Alien alien = AlienAt(c.type, 200, 100);
        alien.active = 0;
        uint64_t plays = AllPlays();
        uint64_t first = c.sound == MusicStream ? 0 : Plays(c.sound);
        ship->AlienDestroyed(&alien);
        EXPECT_EQ(ship->score, c.score);
        EXPECT_NEAR(ship->energy, 50 + c.energy, 1e-4);
        EXPECT_EQ(alien.killed, 1);
        EXPECT_EQ(alien.active, 0);
        // A silent type must leave the sum over all slots unchanged. For the others only the named
        // slot is checked, so a type may start further sounds.
        if (c.sound == MusicStream)
            EXPECT_EQ(AllPlays(), plays);
        else
            EXPECT_EQ(Plays(c.sound), first + 1);
        std::vector<int> kinds = LiveDebrisKinds();
        ASSERT_FALSE(kinds.empty());
        EXPECT_EQ(kinds.front(), c.debrisKind);
        EXPECT_EQ(static_cast<int>(kinds.size()), c.debrisCount);
        // Only type 5 drops a bonus, and it lands in the first slot because the effects were just
        // cleared.
        EXPECT_EQ(Effects->bonuses[0].life > 0, c.bonus);
        // Types 9 and 25 leave three glowing enemy shots behind when they die.
        EXPECT_EQ(LiveEnemyShots(EnemyShotGlow), c.type == 9 || c.type == 25 ? 3 : 0);
        EXPECT_FLOAT_EQ(ship->tintSpeed, c.type == 19 ? 0.01f : 0);
    }
}

// AlienDestroyed can undo a death, so a caller must read the alien's active flag again afterwards.
// Without ship energy the alien returns with its full life, here from -1 to 3, and nothing is
// scored.
TEST_F(CollisionsTest, NoAlienDiesWithoutEnergyAndABeamingCapturerCannotDie) {
    Alien alien = AlienAt(4, 200, 100, 3);
    alien.active = 0;
    alien.life = -1;
    ship->energy = 0;
    ship->AlienDestroyed(&alien);
    EXPECT_EQ(alien.active, 1);
    EXPECT_FLOAT_EQ(alien.life, 3);
    EXPECT_EQ(ship->score, 0);
    EXPECT_TRUE(LiveDebrisKinds().empty());

    // A capturer that is beaming survives differently: 0.1 is added to its life and to the ship's
    // energy, so life goes from 0 to 0.1 and energy from 50 to 50.1.
    Alien capturer = AlienAt(2, 200, 100, 1);
    capturer.beaming = 1;
    capturer.active = 0;
    capturer.life = 0;
    ship->energy = 50;
    ship->AlienDestroyed(&capturer);
    EXPECT_EQ(capturer.active, 1);
    EXPECT_FLOAT_EQ(capturer.life, 0.1f);
    EXPECT_NEAR(ship->energy, 50.1f, 1e-4);
    EXPECT_EQ(ship->score, 0);
    EXPECT_TRUE(LiveDebrisKinds().empty());
}

// Contact is charged per frame, not once per alien. Three frames cost 3 x 0.6 = 1.8 energy, or 3 x
// 0.04 = 0.12 with the shield up, while the alien loses 1 life a frame either way. A capturer, or
// an alien whose charge is still 0.5, neither hurts nor is hurt.
TEST_F(CollisionsTest, TheBodyTakesEnergyEveryFrameOfOverlapLessWithTheShield) {
    struct Case {
        std::string name;
        int type;
        float charge, shield;
        float energyLoss, lifeLoss;
    };
    const Case cases[] = {{"plain", 4, 1, 0, 0.6f, 1},
                          {"shield", 4, 1, 0.5f, 0.04f, 1},
                          {"capturer", 2, 1, 0, 0, 0},
                          {"fading in", 4, 0.5f, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ship->energy = 50;
        ship->electroShield = c.shield;
        Alien alien = AlienAt(c.type, ship->x + 30, ship->y + 50, 10);  // touches the ship's box corner
        alien.charge = c.charge;
        for (int frame = 0; frame < 3; frame++) ship->CollideShipWithAlien(&alien);
        EXPECT_NEAR(ship->energy, 50 - 3 * c.energyLoss, 1e-4);
        EXPECT_FLOAT_EQ(alien.life, 10 - 3 * c.lifeLoss);
    }
}

// The alien stands 60 pixels right of the ship, beyond its 46-pixel picture but within the twin,
// which starts 41 pixels to the right. The twin is lost with its doubled fire, yet the alien still
// pays the usual 1 life.
TEST_F(CollisionsTest, AnAlienTouchingOnlyTheTwinCostsTheTwinNotEnergy) {
    ship->twin = 1;
    ship->shipHeld = 1;
    ship->fireMultiplier = 2;
    Alien alien = AlienAt(4, ship->x + 60, ship->y + 20, 10);
    ship->CollideShipWithAlien(&alien);
    EXPECT_EQ(ship->twin, 0);
    EXPECT_EQ(ship->shipHeld, 0);
    EXPECT_EQ(ship->fireMultiplier, 1);
    EXPECT_FLOAT_EQ(ship->energy, 50);
    EXPECT_FLOAT_EQ(alien.life, 9);
    // The burst at the twin's point, 41 pixels right of the ship's.
    ASSERT_FALSE(LiveDebrisKinds().empty());
    EXPECT_FLOAT_EQ(Effects->debris[0].x, ship->x + 15 + 41);
}

// Both shots overlap an alien with 1 life. The first one takes it and switches the alien off, so
// the second finds no target and stays active. The second call shows that a dead alien is not
// scored again.
TEST_F(CollisionsTest, TwoShotsInOneFrameRewardOnceAndTheSecondFliesOn) {
    Alien alien = AlienAt(4, 100, 100, 1);
    ship->SpawnSmallShot(110, 110, 0, -6);
    ship->SpawnSmallShot(112, 110, 0, -6);
    ship->CollideShipWithAlien(&alien);
    EXPECT_EQ(alien.active, 0);
    EXPECT_EQ(ship->score, 10);
    EXPECT_EQ(ship->mainPool[0].active, 0);
    EXPECT_EQ(ship->mainPool[1].active, 1);
    ship->CollideShipWithAlien(&alien);
    EXPECT_EQ(ship->score, 10);
}

// A refused death must not end the pass over the shots, so the second shot hits in the same call.
// For the beaming capturer the life runs 0.5, -0.5, -0.4, -1.4, -1.3: it can stay below 0 while
// the alien is active.
TEST_F(CollisionsTest, AnAlienThatALethalHitLeavesAliveMeetsTheFramesOtherShots) {
    struct Case {
        std::string name;
        int type;
        float energy;
        uint8_t beaming;
        float life, maxLife;
        float lifeAfter, energyAfter;
    };
    // No energy: the first shot's lethal hit gives back the full life and
    // the second takes 1 of it. A beaming capturer gives 0.1 energy and 0.1
    // life back for each of the two lethal hits.
    const Case cases[] = {{"no energy", 4, 0, 0, 1, 5, 4, 0}, {"beaming capturer", 2, 50, 1, 0.5f, 1, -1.3f, 50.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the pools so that the two new shots take slots 0 and 1 again, which the checks
        // below rely on.
        ship->ResetWeapons();
        ship->energy = c.energy;
        Alien alien = AlienAt(c.type, 100, 100, c.life);
        alien.maxLife = c.maxLife;
        alien.beaming = c.beaming;
        ship->SpawnSmallShot(110, 110, 0, -6);
        ship->SpawnSmallShot(112, 110, 0, -6);
        ship->CollideShipWithAlien(&alien);
        EXPECT_EQ(alien.active, 1);
        EXPECT_NEAR(alien.life, c.lifeAfter, 1e-4);
        EXPECT_NEAR(ship->energy, c.energyAfter, 1e-4);
        EXPECT_EQ(ship->score, 0);
        EXPECT_EQ(ship->mainPool[0].active, 0);
        EXPECT_EQ(ship->mainPool[1].active, 0);
    }
}

// The piercing shot takes 0.5 and stays in flight, the small shot takes 1 and is spent. The first
// call therefore leaves 98.5 life, and the second, with only the piercing shot left, 98.
TEST_F(CollisionsTest, ANonLethalHitShowsItsEffectsAndPassingShotsHurtEveryFrame) {
    LoadTestSounds();
    Alien alien = AlienAt(6, 100, 100, 100);
    ship->SpawnPiercingShot(100, 100, 0, -8);
    ship->SpawnSmallShot(110, 110, 0, -6);
    uint64_t hits = Plays(SimpleAlienHitSound);
    ship->CollideShipWithAlien(&alien);
    EXPECT_FLOAT_EQ(alien.life, 100 - 0.5f - 1);
    EXPECT_EQ(Plays(SimpleAlienHitSound), hits + 2);
    std::vector<int> kinds = LiveDebrisKinds();
    EXPECT_EQ(kinds, (std::vector<int>{DebrisShieldBit, DebrisShieldBit, DebrisShieldBit, DebrisShieldBit,
                                       DebrisPellet, DebrisPellet, DebrisPellet}));
    EXPECT_FLOAT_EQ(Effects->debris[0].x, 108);
    EXPECT_EQ(ship->mainPool[0].active, 1);  // 99 hits left
    EXPECT_EQ(ship->mainPool[1].active, 0);
    ship->CollideShipWithAlien(&alien);
    EXPECT_FLOAT_EQ(alien.life, 100 - 0.5f - 1 - 0.5f);
}

// One hit is enough to end a holder with 100 life, because freeing the ship does not wait for the
// life to run out. Without ship energy the death is refused as for any other alien, so the holder
// stays and the ship is not freed.
TEST_F(CollisionsTest, AShotFreesTheShipFromItsHolderAtOnceUnlessTheShipHasNoEnergy) {
    struct Case {
        std::string name;
        float energy;
        bool freed;
    };
    for (const Case& c : {Case{"energy", 50, true}, Case{"no energy", 0, false}}) {
        SCOPED_TRACE(c.name);
        ship->ResetWeapons();
        ship->energy = c.energy;
        // The row that frees the ship leaves both flags at 1, so they are cleared for the next
        // row.
        ship->shipReturning = 0;
        ship->captureInProgress = 0;
        Alien holder = AlienAt(2, 100, 100, 100);
        holder.holdsShip = 1;
        ship->SpawnLaserBolt(110, 110, 0, -6);
        ship->SpawnLaserBolt(120, 110, 0, -6);
        ship->CollideShipWithAlien(&holder);
        EXPECT_EQ(ship->boltPool[0].active, 0);  // spent on the holder
        EXPECT_EQ(holder.active, c.freed ? 0 : 1);
        EXPECT_EQ(ship->shipReturning, c.freed ? 1 : 0);
        EXPECT_EQ(ship->captureInProgress, c.freed ? 1 : 0);
        // The holder keeps its flag even after the release; shipReturning and captureInProgress
        // are what tell that the ship is on its way back.
        EXPECT_EQ(holder.holdsShip, 1);
        if (!c.freed) {
            EXPECT_FLOAT_EQ(holder.life, 100);
        }
    }
}

// The release hangs on AlienDestroyed and not on the shot that hit, so any caller that kills a
// holder through it frees the ship. The 50 points are the normal reward of type 2.
TEST_F(CollisionsTest, AHolderDestroyedAnyOtherWayFreesTheShipToo) {
    // The smart bomb and the arms switch the alien off and score it.
    Alien holder = AlienAt(2, 100, 100, 0);
    holder.holdsShip = 1;
    holder.active = 0;
    ship->AlienDestroyed(&holder);
    EXPECT_EQ(ship->shipReturning, 1);
    EXPECT_EQ(ship->captureInProgress, 1);
    EXPECT_EQ(ship->score, 50);
}

// The boss covers both the ship and a shot, so a charge of 0.9 has to block body contact and shot
// hits alike. The shot is not used up.
TEST_F(CollisionsTest, TheGreatBossIsUntouchableWhileItFadesIn) {
    Alien boss = AlienAt(22, ship->x, ship->y, 5);
    boss.charge = 0.9f;
    ship->SpawnSmallShot(ship->x + 10, ship->y + 10, 0, -6);
    ship->CollideShipWithAlien(&boss);
    EXPECT_FLOAT_EQ(boss.life, 5);
    EXPECT_FLOAT_EQ(ship->energy, 50);
    EXPECT_EQ(ship->mainPool[0].active, 1);
}

TEST_F(CollisionsTest, AnEnemyShotIsStoppedByTheFirstShotInTheOrderBoltsBeamsFireballsMain) {
    LoadTestSounds();
    // The shots are created in the reverse of the expected order, so a result that merely followed
    // the order of creation would fail.
    ship->SpawnSmallShot(300, 100, 0, -6);
    ship->SpawnFireball(296, 96, 0, 1.5f);
    ship->SpawnLaserBeam(300, 100, 0, -6);
    ship->SpawnLaserBolt(300, 100, 0, -6);
    ShipShot* order[] = {&ship->boltPool[0], &ship->beamPool[0], &ship->fireballPool[0], &ship->mainPool[0]};
    // Each egg uses up exactly one shot, which leaves the next pool in the order to stop the
    // following egg.
    for (ShipShot* expected : order) {
        EnemyShot egg = {};
        egg.x = 300;
        egg.y = 100;
        egg.life = 1;
        egg.kind = EnemyShotEgg;
        uint64_t sounds = Plays(OeufSound);
        // Clears the dust of the previous egg, so that the six pieces counted below belong to this
        // one. The egg itself is a local and is not affected.
        Effects->ResetEffects();
        ship->ShootDownEnemyShot(&egg);
        EXPECT_EQ(egg.life, 0);
        EXPECT_EQ(expected->active, 0);
        EXPECT_EQ(Plays(OeufSound), sounds + 1);
        EXPECT_EQ(LiveDebrisKinds(), std::vector<int>(6, DebrisDust));
    }
    EnemyShot spent = {};
    spent.x = 300;
    spent.y = 100;
    // The earlier small shot was spent on the last egg, so slot 0 is free and this shot takes it.
    ship->SpawnSmallShot(300, 100, 0, -6);
    ship->ShootDownEnemyShot(&spent);  // life 0: nothing
    EXPECT_EQ(ship->mainPool[0].active, 1);
}

}  // namespace
