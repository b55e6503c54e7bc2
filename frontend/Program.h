// The program's entry, its main loop over the title screen and new games,
// and one new game from the choice of way to its end.
#pragma once

#include "platform/core/windows.h"

// Starts and ends the program: the start dialog, the game window, the
// sounds, the preferences and the joystick, the main loop, then the exit
// sequence. 0 after Quit in the dialog or a normal end; 1 when the game
// window could not be made or opened (the preferences are then neither
// read nor written). None of the arguments is used.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

// Alternates the title screen and new games until the window is closing or
// Quit was chosen. Makes CursorPicture for its run and TextFont once.
void RunMainLoop();

// One new game: the choice of way, the kamikaze paths, the game.
void StartNewGame();
