// Collisions and scoring: the ship's body, the twin and the ship's shots
// against one alien, the shots against shootable enemy shots, the explosion
// burst, and what a destroyed alien is worth.

#include "game/SharedState.h"
#include "game/ship/Collisions.h"

#include <cstdlib>
#include <initializer_list>

#include "game/effects/EffectsManager.h"
#include "game/effects/EnemyShots.h"
#include "game/effects/Particles.h"
#include "game/level/Alien.h"
#include "game/sound/SoundBank.h"

namespace {

struct Box {
    float x1, y1, x2, y2;
};

bool Overlap(const Box& a, const Box& b) {
    return Ship::BoxesOverlap(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2);
}

Box AlienBox(const Alien& alien) {
    return {alien.x + alien.insetLeft, alien.y + alien.insetTop, alien.x + alien.width - alien.insetRight,
            alien.y + alien.height - alien.insetBottom};
}

// Main-pool shots, bolts and beams.
Box ShotBox(const ShipShot& shot) {
    return {shot.x, shot.y, shot.x + shot.width - 2, shot.y + shot.height - 2};
}

Box FireballBox(const ShipShot& shot) {
    return {shot.x + 2, shot.y + 2, shot.x + shot.width - 2, shot.y + shot.height - 2};
}

void SpawnOneDebris(float x, float y, int kind) { Effects->SpawnDebris(x, y, kind); }

// n rounds of one debris of each of the kinds, in order, at one point.
void DebrisRounds(int rounds, float x, float y, std::initializer_list<int> kinds) {
    for (int i = 0; i < rounds; i++) {
        for (int kind : kinds) SpawnOneDebris(x, y, kind);
    }
}

// n rounds of one debris of each kind, each debris at its own random point
// (x + base + rand % spread, y + base + rand % spread), the y drawn first.
void ScatteredRounds(int rounds, float x, float y, float base, int spread, std::initializer_list<int> kinds) {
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
    if (alien.type == 2 && alien.holdsShip == 1) {
        alien.life = 0;
        shot.active = 0;
    }
}

}  // namespace

bool Ship::BoxesOverlap(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2,
                        float by2) {
    if (ay1 > by2 || ay2 < by1 || ax1 > bx2 || ax2 < bx1) return false;
    return true;
}

void Ship::CollideShipWithAlien(Alien* alien) {
    if (alien == nullptr || alien->active == 0) return;
    if (alien->type == 22 && alien->charge < 1.0f) return;

    // A lethal hit destroys the alien; AlienDestroyed may give it back its
    // life (no energy left, a beaming capturer), and then the rest of the
    // frame's shots still meet it.
    auto lethal = [this, alien]() {
        if (alien->life > 0) return false;
        alien->active = 0;
        AlienDestroyed(alien);
        return true;
    };
    float centreX = alien->x + alien->width / 2;
    float centreY = alien->y + alien->height / 2;

    if (energy > 0 && alien->charge >= 0.6f && alien->type != 2) {
        Box alienBox = AlienBox(*alien);
        if (Overlap({x + 10, y + 10, x + 36, y + 60}, alienBox)) {
            alien->life -= 1;
            lethal();
            energy -= electroShield != 0 ? 0.04f : 0.6f;
            if (energy < 0) energy = 0;
        } else if (twin && Overlap({x + 53, y + 10, x + 78, y + 60}, alienBox)) {
            alien->life -= 1;
            lethal();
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
        alien->life -= bolt.damage;
        DebrisRounds(2, centreX, centreY, {DebrisShieldBit});
        FreeingRule(*alien, bolt);
        lethal();
    }
    for (ShipShot& beam : beamPool) {
        if (alien->active == 0) return;
        if (beam.active != 1 || !ShotOverlapsAlien(beam, false, AlienBox(*alien))) continue;
        if (alien->type == 2) beam.active = 0;
        alien->life -= beam.damage;
        DebrisRounds(2, centreX, centreY, {DebrisShieldBit});
        FreeingRule(*alien, beam);
        lethal();
    }
    for (ShipShot& fireball : fireballPool) {
        if (alien->active == 0) return;
        if (fireball.active != 1 || !ShotOverlapsAlien(fireball, true, AlienBox(*alien))) continue;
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
        shot.strength -= 1;
        if (shot.strength <= 0) shot.active = 0;
        FreeingRule(*alien, shot);
        alien->life -= shot.damage;
        if (lethal()) continue;
        if (shot.sourceX1 == 88)  // the piercing shot
            DebrisRounds(4, shot.x + 8, shot.y + 8, {DebrisShieldBit});
        else
            DebrisRounds(3, shot.x, shot.y, {DebrisPellet});
        PlaySlot(SimpleAlienHitSound);
    }
}

void Ship::ShootDownEnemyShot(EnemyShot* shot) {
    if (shot == nullptr || shot->life <= 0) return;
    Box target = {shot->x + 2, shot->y + 2, shot->x + 12, shot->y + 16};
    struct Pool {
        ShipShot* shots;
        int count;
        bool fireball;
    };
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
    switch (alien->type) {
        case 2:
            energy += 0.1f;
            // A capturer cannot die while its beam is on.
            if (alien->beaming == 1) {
                alien->active = 1;
                alien->life += 0.1f;
                return;
            }
            score += 50;
            PlaySlot(WeirdXploSound);
            DebrisRounds(5, ax + 15, ay + 15, {DebrisSpark, DebrisRisingBit});
            break;
        case 3:
        case 11:
        case 13:
            score += 15;
            energy += 0.1f;
            PlaySlot(ManteSound);
            DebrisRounds(6, ax + 8, ay + 8, {DebrisShieldBit});
            DebrisRounds(6, ax + 8, ay + 8, {DebrisTumbler});
            break;
        case 4:
        case 14:
        case 15:
            score += 10;
            energy += 0.1f;
            PlaySlot(InsectExploSound);
            SpawnOneDebris(ax, ay, DebrisFlash);
            DebrisRounds(11, ax + 8, ay + 8, {DebrisPellet});
            break;
        case 5:
            Effects->DropBonus(alien);
            score += 5;
            energy += 0.1f;
            PlaySlot(InsectExploSound);
            DebrisRounds(13, ax + 8, ay + 8, {DebrisPellet, DebrisShieldBit});
            break;
        case 6:
            score += 100;
            energy += 0.4f;
            PlaySlot(WeirdXploSound);
            SpawnOneDebris(ax, ay, DebrisBeamFlash);
            DebrisRounds(10, ax + 8, ay + 12, {DebrisTumbler});
            break;
        case 7:
            score += 70;
            energy += 0.4f;
            PlaySlot(WeirdXploSound);
            DebrisRounds(11, ax + 15, ay + 15, {DebrisRisingBit, DebrisDust});
            SpawnOneDebris(ax + 15, ay + 15, DebrisGlowLeft);
            break;
        case 8:
            score += 500;
            energy += 0.7f;
            PlaySlot(ExploWolfSound);
            PlaySlot(ExploWeSound);
            DebrisRounds(31, ax + 55, ay + 55, {DebrisShard, DebrisLongSmoke});
            DebrisRounds(11, ax + 55, ay + 55, {DebrisShard, DebrisSmoke, DebrisShard, DebrisLongSmoke});
            ScatteredRounds(11, ax, ay, 30, 50, {DebrisSmoke, DebrisChunk});
            DebrisRounds(2, ax + 55, ay + 55, {DebrisSmoke});
            SpawnOneDebris(ax + 55, ay + 55, DebrisRing);
            break;
        case 9:
        case 25:
            score += 1000;
            energy += 0.7f;
            Effects->SpawnEnemyShot(ax + 30, ay + 30, 0, 3.5f, EnemyShotGlow);
            Effects->SpawnEnemyShot(ax + 30, ay + 30, 1.5f, 3.5f, EnemyShotGlow);
            Effects->SpawnEnemyShot(ax + 30, ay + 30, -1.5f, 3.5f, EnemyShotGlow);
            PlaySlot(ExploWolfSound);
            PlaySlot(SnakeDeadSound);
            DebrisRounds(11, ax + 55, ay + 55, {DebrisShard, DebrisLongSmoke, DebrisShard, DebrisLongSmoke});
            ScatteredRounds(11, ax, ay, 30, 50, {DebrisLongSmoke, DebrisChunk});
            DebrisRounds(3, ax + 55, ay + 55, {DebrisSmoke});
            SpawnOneDebris(ax + 55, ay + 55, DebrisRing);
            break;
        case 10:
            score += 150;
            energy += 0.4f;
            PlaySlot(SnakeDeadSound);
            DebrisRounds(11, ax + 15, ay + 15, {DebrisChunk, DebrisRisingBit});
            break;
        case 12:
        case 21:
            score += 150;
            energy += 0.4f;
            PlaySlot(ExploWolfSound);
            DebrisRounds(11, ax + 15, ay + 15, {DebrisSmoke, DebrisRisingBit});
            break;
        case 16:
            score += 150;
            energy += 0.4f;
            PlaySlot(ExploWeSound);
            DebrisRounds(11, ax + 15, ay + 15, {DebrisSmoke, DebrisRisingBit});
            break;
        case 17:
            score += 10;
            energy += 0.2f;
            PlaySlot(InsectExploSound);
            DebrisRounds(13, ax + 8, ay + 8, {DebrisPellet});
            break;
        case 19:
            score += 100;
            energy += 0.4f;
            PlaySlot(TeleportBackSound);
            SpawnOneDebris(ax - 15, ay - 15, DebrisLargeFlash);
            DebrisRounds(11, ax + 5, ay + 10, {DebrisSpark, DebrisRisingBit});
            // The alert alien is gone: the red alert ends.
            tintSpeed = kAlertEndTintSpeed;
            break;
        case 20:
            score += 100;
            energy += 0.4f;
            PlaySlot(WeirdXploSound);
            DebrisRounds(11, ax + 15, ay + 15, {DebrisRisingBit, DebrisDust});
            SpawnOneDebris(ax + 15, ay + 15, DebrisGlowRight);
            break;
        case 22:
            score += 10000;
            energy += 0.7f;
            energy += 0.7f;
            PlaySlot(ElephantEvilSound);
            PlaySlot(ExploWolfSound);
            PlaySlot(SnakeDeadSound);
            for (int i = 0; i < 51; i++) {
                for (int kind : {DebrisBombChunk, DebrisBombSmoke}) {
                    int drawY = rand();
                    int drawX = rand();
                    SpawnOneDebris(static_cast<float>(drawX % kScreenWidth), static_cast<float>(drawY % kScreenHeight),
                                   kind);
                }
            }
            SpawnOneDebris(ax + 55, ay + 55, DebrisRing);
            SpawnOneDebris(ax + 5, ay + 5, DebrisRing);
            SpawnOneDebris(ax + 155, ay + 5, DebrisRing);
            SpawnOneDebris(ax + 5, ay + 155, DebrisRing);
            SpawnOneDebris(ax + 155, ay + 155, DebrisRing);
            break;
        default:
            DebrisRounds(4, ax + 8, ay + 8, {DebrisPellet});
            DebrisRounds(3, ax + 8, ay + 8, {DebrisShieldBit});
            break;
    }
}
