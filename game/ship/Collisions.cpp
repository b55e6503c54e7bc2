// Collisions and scoring: the ship's body, the twin and the ship's shots
// against one alien, the shots against shootable enemy shots, the explosion
// burst, and what a destroyed alien is worth.

#include "game/ship/Collisions.h"

#include <cstdlib>
#include <initializer_list>

#include "game/SharedState.h"
#include "game/effects/EffectsManager.h"
#include "game/effects/EnemyShots.h"
#include "game/effects/Particles.h"
#include "game/level/Alien.h"
#include "game/sound/SoundBank.h"

namespace {

// Left, top, right and bottom edges, in the order the brace initialisers below depend on.
struct Box {
    float x1, y1, x2, y2;
};

bool Overlap(const Box& a, const Box& b) {
    return Ship::BoxesOverlap(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2);
}

Box AlienBox(const Alien& alien) {
    // The insets shrink the picture's rectangle to the part that can be hit: x = 100, width 60 and
    // insets 5 and 8 give 105 to 152.
    return {alien.x + alien.insetLeft, alien.y + alien.insetTop, alien.x + alien.width - alien.insetRight,
            alien.y + alien.height - alien.insetBottom};
}

// Main-pool shots, bolts and beams.
Box ShotBox(const ShipShot& shot) {
    return {shot.x, shot.y, shot.x + shot.width - 2, shot.y + shot.height - 2};
}

// Trimmed by 2 on all four sides, where ShotBox trims only the right and bottom. A shot 20 wide at
// x = 100 spans 102 to 118 here and 100 to 118 there.
Box FireballBox(const ShipShot& shot) {
    return {shot.x + 2, shot.y + 2, shot.x + shot.width - 2, shot.y + shot.height - 2};
}

// Effects is used without a null test, so the effects manager must exist before any collision is
// handled.
void SpawnOneDebris(float x, float y, int kind) { Effects->SpawnDebris(x, y, kind); }

// A short list of at most N values, written as a braced list.
template <typename T, int N>
struct ShortList {
    T items[N] = {};
    int count = 0;
    constexpr ShortList() = default;
    constexpr ShortList(std::initializer_list<T> list) {
        for (T item : list)
            if (count < N) items[count++] = item;
    }
    const T* begin() const { return items; }
    const T* end() const { return items + count; }
};
using DebrisKinds = ShortList<int, 4>;

// n rounds of one debris of each of the kinds, in order, at one point.
void DebrisRounds(int rounds, float x, float y, const DebrisKinds& kinds) {
    for (int i = 0; i < rounds; i++) {
        for (int kind : kinds) SpawnOneDebris(x, y, kind);
    }
}

// n rounds of one debris of each kind, each debris at its own random point
// (x + base + rand % spread, y + base + rand % spread), the y drawn first.
void ScatteredRounds(int rounds, float x, float y, float base, int spread, const DebrisKinds& kinds) {
    for (int i = 0; i < rounds; i++) {
        for (int kind : kinds) {
            int drawY = rand();
            int drawX = rand();
            SpawnOneDebris(x + base + drawX % spread, y + base + drawY % spread, kind);
        }
    }
}

bool ShotOverlapsAlien(const ShipShot& shot, bool fireball, const Box& alien) {
    return Overlap(fireball ? FireballBox(shot) : ShotBox(shot), alien);
}

// A capturer that holds the captured ship dies at the first hit, whatever
// its life; the shot that hit it is spent.
void FreeingRule(Alien& alien, ShipShot& shot) {
    // Only sets the life to 0; the caller must still run its lethal check afterwards, which leads
    // to AlienDestroyed and the release of the ship.
    if (alien.type == 2 && alien.holdsShip == 1) {
        alien.life = 0;
        shot.active = 0;
    }
}


// Debris of a destroyed alien: rounds of the kinds at (x + dx, y + dy), or
// with a spread each debris at its own random point from there.
struct DebrisGroup {
    int rounds = 0;
    float dx = 0, dy = 0;
    DebrisKinds kinds;
    int spread = 0;
};

// What a destroyed alien of the types gives: score, energy, the sounds in
// order, then its debris groups in order.
struct KillRow {
    ShortList<int, 3> types;
    int32_t score;
    float energy;
    ShortList<SoundSlot, 3> sounds;
    ShortList<DebrisGroup, 5> debris;
};

const KillRow kKillRows[] = {
    {{2}, 50, 0.1f, {WeirdXploSound}, {{5, 15, 15, {DebrisSpark, DebrisRisingBit}}}},
    {{3, 11, 13}, 15, 0.1f, {ManteSound}, {{6, 8, 8, {DebrisShieldBit}}, {6, 8, 8, {DebrisTumbler}}}},
    {{4, 14, 15}, 10, 0.1f, {InsectExploSound}, {{1, 0, 0, {DebrisFlash}}, {11, 8, 8, {DebrisPellet}}}},
    {{5}, 5, 0.1f, {InsectExploSound}, {{13, 8, 8, {DebrisPellet, DebrisShieldBit}}}},
    {{6}, 100, 0.4f, {WeirdXploSound}, {{1, 0, 0, {DebrisBeamFlash}}, {10, 8, 12, {DebrisTumbler}}}},
    {{7}, 70, 0.4f, {WeirdXploSound}, {{11, 15, 15, {DebrisRisingBit, DebrisDust}}, {1, 15, 15, {DebrisGlowLeft}}}},
    {{8},
     500,
     0.7f,
     {ExploWolfSound, ExploWeSound},
     {{31, 55, 55, {DebrisShard, DebrisLongSmoke}},
      {11, 55, 55, {DebrisShard, DebrisSmoke, DebrisShard, DebrisLongSmoke}},
      {11, 30, 30, {DebrisSmoke, DebrisChunk}, 50},
      {2, 55, 55, {DebrisSmoke}},
      {1, 55, 55, {DebrisRing}}}},
    {{9, 25},
     1000,
     0.7f,
     {ExploWolfSound, SnakeDeadSound},
     {{11, 55, 55, {DebrisShard, DebrisLongSmoke, DebrisShard, DebrisLongSmoke}},
      {11, 30, 30, {DebrisLongSmoke, DebrisChunk}, 50},
      {3, 55, 55, {DebrisSmoke}},
      {1, 55, 55, {DebrisRing}}}},
    {{10}, 150, 0.4f, {SnakeDeadSound}, {{11, 15, 15, {DebrisChunk, DebrisRisingBit}}}},
    {{12, 21}, 150, 0.4f, {ExploWolfSound}, {{11, 15, 15, {DebrisSmoke, DebrisRisingBit}}}},
    {{16}, 150, 0.4f, {ExploWeSound}, {{11, 15, 15, {DebrisSmoke, DebrisRisingBit}}}},
    {{17}, 10, 0.2f, {InsectExploSound}, {{13, 8, 8, {DebrisPellet}}}},
    {{19},
     100,
     0.4f,
     {TeleportBackSound},
     {{1, -15, -15, {DebrisLargeFlash}}, {11, 5, 10, {DebrisSpark, DebrisRisingBit}}}},
    {{20}, 100, 0.4f, {WeirdXploSound}, {{11, 15, 15, {DebrisRisingBit, DebrisDust}}, {1, 15, 15, {DebrisGlowRight}}}},
    {{22},
     10000,
     0.7f,
     {ElephantEvilSound, ExploWolfSound, SnakeDeadSound},
     {{1, 55, 55, {DebrisRing}},
      {1, 5, 5, {DebrisRing}},
      {1, 155, 5, {DebrisRing}},
      {1, 5, 155, {DebrisRing}},
      {1, 155, 155, {DebrisRing}}}},
};
// Every other type (18, 23, 24 ...): a few debris and nothing else.
const KillRow kOtherKill = {{}, 0, 0, {}, {{4, 8, 8, {DebrisPellet}}, {3, 8, 8, {DebrisShieldBit}}}};

const KillRow& KillRowOf(int type) {
    for (const KillRow& row : kKillRows) {
        for (int rowType : row.types)
            if (rowType == type) return row;
    }
    return kOtherKill;
}

// The great boss's end: 51 rounds of a chunk and a smoke, each at its own
// random point of the screen (the y drawn first).
void ScreenWideDebris() {
    for (int i = 0; i < 51; i++) {
        for (int kind : {DebrisBombChunk, DebrisBombSmoke}) {
            int drawY = rand();
            int drawX = rand();
            SpawnOneDebris(static_cast<float>(drawX % kScreenWidth), static_cast<float>(drawY % kScreenHeight), kind);
        }
    }
}

}  // namespace

bool Ship::BoxesOverlap(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2,
                        float by2) {
    // Looks for a gap on either axis. The comparisons are strict, so boxes that merely touch count
    // as overlapping: a right edge at 50 meets a left edge at 50.
    if (ay1 > by2 || ay2 < by1 || ax1 > bx2 || ax2 < bx1) return false;
    return true;
}

// Tests the ship's body or twin first, then bolts, beams, fireballs and main shots. Damage adds up
// in that order, and each loop stops as soon as the alien is inactive.
void Ship::CollideShipWithAlien(Alien* alien) {
    if (alien == nullptr || alien->active == 0) return;
    // Until its charge reaches 1, type 22 is left out of every test below, shots included.
    if (alien->type == 22 && alien->charge < 1.0f) return;

    // A lethal hit destroys the alien; AlienDestroyed may give it back its
    // life (no energy left, a beaming capturer), and then the rest of the
    // frame's shots still meet it.
    auto lethal = [this, alien]() {
        if (alien->life > 0) return false;
        // Cleared before the call because AlienDestroyed may set it to 1 again; the other order
        // would undo that revival. The result is true even when the alien was revived.
        alien->active = 0;
        AlienDestroyed(alien);
        return true;
    };
    float centreX = alien->x + alien->width / 2;
    float centreY = alien->y + alien->height / 2;

    // Contact needs a charge of at least 0.6, and type 2 never collides with the ship's body.
    // Shots are not bound by these conditions.
    if (energy > 0 && alien->charge >= 0.6f && alien->type != 2) {
        Box alienBox = AlienBox(*alien);
        if (Overlap({x + 10, y + 10, x + 36, y + 60}, alienBox)) {
            alien->life -= 1;
            // Runs before the energy is charged. With 0.3 energy left a type 4 alien still dies
            // and adds 0.1, and only then does the 0.6 bring the energy to 0. Charging first would
            // leave none, and AlienDestroyed would give the alien its life back.
            lethal();
            energy -= electroShield != 0 ? 0.04f : 0.6f;
            if (energy < 0) energy = 0;
        } else if (twin && Overlap({x + 53, y + 10, x + 78, y + 60}, alienBox)) {
            alien->life -= 1;
            lethal();
            // Losing the twin costs no energy, but it returns the fire multiplier to 1 and clears
            // the capture and return flags along with it.
            twin = 0;
            shipHeld = 0;
            fireMultiplier = 1;
            shipReturning = 0;
            captureInProgress = 0;
            ShipExplosion(true);
        }
    }

    // Once a shot has destroyed the alien, the other shots fly on.
    for (ShipShot& bolt : boltPool) {
        if (alien->active == 0) return;
        if (bolt.active != 1 || !ShotOverlapsAlien(bolt, false, AlienBox(*alien))) continue;
        // A hit does not spend the bolt, so it does its damage again on each call in which it
        // still overlaps. In this loop only FreeingRule ends it.
        alien->life -= bolt.damage;
        DebrisRounds(2, centreX, centreY, {DebrisShieldBit});
        FreeingRule(*alien, bolt);
        lethal();
    }
    for (ShipShot& beam : beamPool) {
        if (alien->active == 0) return;
        if (beam.active != 1 || !ShotOverlapsAlien(beam, false, AlienBox(*alien))) continue;
        // Beams pass through aliens like bolts, except that any capturer stops them, whether or
        // not it holds the ship.
        if (alien->type == 2) beam.active = 0;
        alien->life -= beam.damage;
        DebrisRounds(2, centreX, centreY, {DebrisShieldBit});
        FreeingRule(*alien, beam);
        lethal();
    }
    for (ShipShot& fireball : fireballPool) {
        if (alien->active == 0) return;
        if (fireball.active != 1 || !ShotOverlapsAlien(fireball, true, AlienBox(*alien))) continue;
        // May come before the damage: the life is set to 0 and the subtraction below leaves it
        // there or lower, so the lethal check still succeeds.
        FreeingRule(*alien, fireball);
        fireball.active = 0;
        PlaySlot(FireballHitSound);
        DebrisRounds(11, fireball.x + 6, fireball.y - 2, {DebrisShard});
        alien->life -= fireball.damage;
        lethal();
    }
    for (ShipShot& shot : mainPool) {
        if (alien->active == 0) return;
        if (shot.active != 1 || !ShotOverlapsAlien(shot, false, AlienBox(*alien))) continue;
        // Strength counts the hits a main shot has left: with 2 it survives one hit, on this alien
        // or another, and is spent by the second.
        shot.strength -= 1;
        if (shot.strength <= 0) shot.active = 0;
        FreeingRule(*alien, shot);
        alien->life -= shot.damage;
        // A kill skips the hit sound and debris, since AlienDestroyed makes its own. The loop goes
        // on rather than returning because the alien may have been revived.
        if (lethal()) continue;
        if (shot.sourceX1 == 88)  // the piercing shot
            DebrisRounds(4, shot.x + 8, shot.y + 8, {DebrisShieldBit});
        else
            DebrisRounds(3, shot.x, shot.y, {DebrisPellet});
        PlaySlot(SimpleAlienHitSound);
    }
}

// The first overlapping shot in pool order destroys the enemy shot and is spent itself, even a
// bolt or beam that would pass through an alien. Returning at once keeps a second shot from being
// used up on the same target.
void Ship::ShootDownEnemyShot(EnemyShot* shot) {
    if (shot == nullptr || shot->life <= 0) return;
    // A fixed box of 10 by 14 pixels, whatever the kind of enemy shot.
    Box target = {shot->x + 2, shot->y + 2, shot->x + 12, shot->y + 16};
    struct Pool {
        ShipShot* shots;
        int count;
        bool fireball;
    };
    // The flag selects the tighter fireball box; the other pools share ShotBox.
    const Pool pools[] = {{boltPool, kBoltShots, false},
                          {beamPool, kBeamShots, false},
                          {fireballPool, kFireballShots, true},
                          {mainPool, kMainShots, false}};
    for (const Pool& pool : pools) {
        for (int i = 0; i < pool.count; i++) {
            ShipShot& mine = pool.shots[i];
            if (mine.active != 1 || !ShotOverlapsAlien(mine, pool.fireball, target)) continue;
            DebrisRounds(6, shot->x + 8, shot->y + 10, {DebrisDust});
            shot->life = 0;
            mine.active = 0;
            PlaySlot(OeufSound);
            return;
        }
    }
}

// Only sound and debris: the caller changes the ship's state. Each sound is skipped while it is
// already playing, and the burst is 28 pieces: 22 from the mixed rounds, 5 more smoke and one
// ring.
void Ship::ShipExplosion(bool atTwin) {
    float px = x + 15 + (atTwin ? kTwinOffset : 0);
    float py = y + 25;
    PlaySlotUnlessPlaying(ExploWolfSound);
    PlaySlotUnlessPlaying(ExploWeSound);
    DebrisRounds(11, px, py, {DebrisShard, DebrisSmoke});
    DebrisRounds(5, px, py, {DebrisSmoke});
    SpawnOneDebris(px, py, DebrisRing);
}

void Ship::AlienDestroyed(Alien* alien) {
    // No alien dies while the ship has no energy left: the hit gives its
    // life back.
    if (energy <= 0) {
        alien->active = 1;
        alien->life = alien->maxLife;
        return;
    }
    // A capturer that holds the captured ship lets it go however it dies
    // (shots, arms or the smart bomb): the freed ship flies back.
    if (alien->type == 2 && alien->holdsShip == 1) {
        shipReturning = 1;
        captureInProgress = 1;
    }
    alien->killed = 1;

    const float ax = alien->x;
    const float ay = alien->y;
    const KillRow& row = KillRowOf(alien->type);
    // The special alien drops its bonus first.
    if (alien->type == 5) Effects->DropBonus(alien);
    if (alien->type == 2) {
        energy += row.energy;
        // A capturer cannot die while its beam is on.
        if (alien->beaming == 1) {
            alien->active = 1;
            alien->life += 0.1f;
            return;
        }
        score += row.score;
    } else {
        score += row.score;
        energy += row.energy;
    }
    // The great boss's energy is given twice.
    if (alien->type == 22) energy += row.energy;
    // The falling bosses leave three glows falling apart.
    if (alien->type == 9 || alien->type == 25) {
        Effects->SpawnEnemyShot(ax + 30, ay + 30, 0, 3.5f, EnemyShotGlow);
        Effects->SpawnEnemyShot(ax + 30, ay + 30, 1.5f, 3.5f, EnemyShotGlow);
        Effects->SpawnEnemyShot(ax + 30, ay + 30, -1.5f, 3.5f, EnemyShotGlow);
    }
    for (SoundSlot sound : row.sounds) PlaySlot(sound);
    if (alien->type == 22) ScreenWideDebris();
    for (const DebrisGroup& group : row.debris) {
        if (group.spread == 0)
            DebrisRounds(group.rounds, ax + group.dx, ay + group.dy, group.kinds);
        else
            ScatteredRounds(group.rounds, ax, ay, group.dx, group.spread, group.kinds);
    }
    // The alert alien is gone: the red alert ends.
    if (alien->type == 19) tintSpeed = kAlertEndTintSpeed;
}
