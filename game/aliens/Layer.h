// The layers of a level: each is a wave of up to 32 aliens that fly in a
// column along the layer's path, four points a frame, once the scroll has
// reached the layer's start; at the path's end each alien is handed to the
// state machine. Also the aliens' shadows, their trails and the praise for
// a wave cleared on its path.
#pragma once

#include <cstdint>

struct Alien;

// Kept for the whole run, at their program-start values.
struct LayerRunState {
    int eggLayCounter = 0;
    int trailSparkCounter = 0;
    // Whether the egg counter has already advanced in this frame: the
    // aliens that lay eggs on their paths share one counter that counts
    // frames, so two of them lay one egg every 11 frames between them.
    bool eggCountedThisFrame = false;
};
extern LayerRunState LayerState;

// Frames counted toward the next egg of the type 7 and 20 aliens on their
// paths, shared by all of them. Never reset during play.
inline int& EggLayCounter = LayerState.eggLayCounter;
// Calls counted toward the next trail spark of types 4, 14 and 15. Never
// reset during play.
inline int& TrailSparkCounter = LayerState.trailSparkCounter;

// One frame of a layer's aliens.
void UpdateLayer(int layer);
// The shadows of a started layer's aliens, before any alien is drawn.
void DrawLayerShadows(int layer);
// The shadow of one alien (and of the ship a capturer holds).
void DrawAlienShadow(Alien* alien);
// One praise text when the layer's last alien died on its path.
void PraiseClearedWave(int layer, Alien* alien);
// The per-type trail of a moving alien, placed behind it by the angle.
void AlienTrail(Alien* alien, float angle);

// Starts a frame of the layers: the egg counter may advance once in it.
void BeginLayerFrame();
// The animation step: the frame advances when its counter exceeds the
// delay, and wraps to the first frame after the last.
void AdvanceAnimation(Alien* alien);

// Draws the alien's current picture at its position, rotated by angle;
// nothing when the frame has no picture.
void DrawAlien(const Alien* alien, float angle, float alpha);
// The angle that points the alien at the ship (about 180 straight above it).
float FacingShipAngle(const Alien* alien);
// The direction of the step (-dx, -dy) in degrees, in the convention of the
// path angles: 0 up, 90 left, about 180 down (dx, dy are "from minus to").
float DirectionAngle(float dx, float dy);
