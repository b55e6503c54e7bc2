// The title screen: the logo zooming in over white, the menu items Play,
// Options and Quit, the maker's and the engine's logos, the intro music.
#pragma once

#include <cstdint>

enum MenuItem : int { PlayGame = 1, ShowOptions = 2, QuitGame = 3 };

// Kept for the whole run, at their program-start values; the front end
// reads and writes them through the names below.
struct TitleRunState {
    int menuChoice = PlayGame;
    uint8_t fullScreenToggle = 0;
};
extern TitleRunState TitleState;

// The item highlighted and, when the title returns, the item chosen; kept
// from one title screen to the next.
inline int& MenuChoice = TitleState.menuChoice;
// The full-screen state last asked for with the F key (1 = full screen);
// 0 at program start whatever the start mode.
inline uint8_t& FullScreenToggle = TitleState.fullScreenToggle;

// The screen; returns with MenuChoice set (Play or Quit after the fade-out,
// Options when it was chosen during the fade-out, any value on a close).
// Options runs the options screen inside it.
void RunTitleScreen();

// Space, Return, the left mouse button, Z or LeftControl is down, or, with
// the gamepad in use, button 1 or 2 of joystick 0.
bool IsConfirmDown();
