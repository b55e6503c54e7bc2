// The options screen: one full-screen picture with mouse-operated controls
// for the difficulty, the music and effects volumes and the scene set. Every
// change goes into Preferences at once; the volumes reach the engine at once.
#pragma once

// Returns when the exit area is clicked or the window is closing.
void RunOptionsScreen();
