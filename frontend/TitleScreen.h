// The title screen: the logo zooming in over white, the menu items Play,
// Options and Quit, the maker's and the engine's logos, the intro music.
#pragma once

#include <cstdint>

enum MenuItem : int { PlayGame = 1, ShowOptions = 2, QuitGame = 3 };

// The item highlighted and, when the title returns, the item chosen; kept
// from one title screen to the next. PlayGame at program start.
extern int MenuChoice;
// The full-screen state last asked for with the F key (1 = full screen);
// 0 at program start whatever the start mode.
extern uint8_t FullScreenToggle;

// The screen; returns with MenuChoice set (Play or Quit after the fade-out,
// Options when it was chosen during the fade-out, any value on a close).
// Options runs the options screen inside it.
void RunTitleScreen();

// Space, Return, the left mouse button, Z or LeftControl is down, or, with
// the gamepad in use, button 1 or 2 of joystick 0.
bool IsConfirmDown();
