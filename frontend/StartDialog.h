// The start dialog and its two settings files: before the game window
// exists, the player chooses full screen or a window and whether the gamepad
// is used, then Play or Quit; Help opens the help page. The choices live in
// "data\fullscreen.stt" and "data\gamepad.stt", one byte each (the values of
// Windowed and UseGamepad, game/SharedState.h), read before the dialog and
// written back after it whichever button ended it.
#pragma once

#include "game/SharedState.h"
#include "platform/core/windows.h"

// Control ids of the dialog "DIALOGINTRO".
constexpr int IntroBitmap = 1032;
constexpr int FullScreenCheckBox = 105;
constexpr int GamepadCheckBox = 136;
constexpr int PlayButton = 102;
constexpr int QuitButton = 103;
constexpr int HelpButton = 107;

// Reads the two files, shows the dialog modally, writes the two files back.
// True when the dialog ended with Play, or could not be made at all (which
// counts as Play); false for Quit (also the window's close button, SIGINT and
// SIGTERM while the dialog is up).
bool RunStartDialog();

// The dialog procedure.
INT_PTR StartDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// One byte each of "data\fullscreen.stt" (Windowed) and "data\gamepad.stt"
// (UseGamepad). A file that cannot be opened or holds no byte leaves the
// global as it is; a file that cannot be written is not reported.
void LoadFullScreenSetting();
void SaveFullScreenSetting();
void LoadGamepadSetting();
void SaveGamepadSetting();

// Opens "data\help\index.html" with the shell's "open"; the result is not
// looked at.
void OpenHelpPage();
