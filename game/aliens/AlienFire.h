// The fire of the ordinary alien types: once a frame for each live alien, a
// per-type draw against the frame's fire odds decides whether it attacks
// and with which shots. Also type 10's sight line and the sea creature it
// starts, and type 18 turning into the blinking alert alien 19.
#pragma once

struct Alien;

// Nothing for a null alien, and no alien fires while a capture is in
// progress.
void AlienFire(Alien* alien);
