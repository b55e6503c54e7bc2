// Small steps the front-end screens share: pictures that may fail, the
// gamepad's fire, the quit flag of the game window. The calls on the sound
// bank's slots come with game/sound/SoundBank.h.
#pragma once

#include "game/sound/SoundBank.h"  // PlaySlot, SetSlotVolume

class QorGraphic;

// A new picture loaded from a file relative to the program folder, with
// high colour and alpha on; with wrapOff the texture wrap is switched off
// before loading. Null only when no picture could be made.
QorGraphic* LoadScreenPicture(const char* file, bool wrapOff = false);

// With the gamepad in use, button 1 or 2 of joystick 0 is down.
bool IsGamepadFireDown();

// The game window's quit flag.
bool QuitRequested();
