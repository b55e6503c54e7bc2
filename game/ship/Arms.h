// The special weapon's arms: chains of blobs along Bezier curves from the
// ship's nose to the aliens they drain. The per-frame update is a member of
// Ship (UpdateSpecialWeapon, UpdateSpecialArms in game/ship/Ship.h).
#pragma once

#include <cstdint>

struct Alien;

struct SpecialWeaponArm {
    uint8_t shown;            // only arms with 1 are drawn
    double restX, restY;      // where the tip goes without a target
    double wanderX, wanderY;  // centre of the circle of the bending point
    double wanderPhase;       // radians, 0..6.28
    double extension;         // 0..1: how far along its curve the arm reaches
    double wanderSpeed;       // radians a frame
    Alien* target;            // the alien the arm reaches for, or null
};

constexpr int kArmCount = 10;
// Arms in use: this many times the fire multiplier; arms 5..9 start from the twin.
constexpr int kArmsPerShip = 5;

// The first suitable alien of the current level's layers (aliens on the
// screen, past the start of their path, preferring those no arm has chosen),
// or null. Carried-over aliens are never targets.
Alien* FindHomingTarget();

// Kept for the whole run: the volumes of the buzz and of the drain.
struct ArmsRunState {
    float octopusVolume = 0;
    float pumpVolume = 0;
};
extern ArmsRunState ArmsState;
