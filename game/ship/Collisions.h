// Collisions and scoring: the ship's body, the twin and the ship's shots
// against aliens and shootable enemy shots, the explosion burst and the
// reward of a destroyed alien. The operations are members of Ship
// (game/ship/Ship.h); BoxesOverlap is also offered as a free function for
// code outside the ship.
#pragma once

#include "game/ship/Ship.h"

inline bool BoxesOverlap(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2,
                         float by2) {
    return Ship::BoxesOverlap(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2);
}
