#include "game/SharedState.h"

#include "engine/picture/QorGraphic.h"
#include "engine/text/QorFont.h"
#include "game/GameLoop.h"
#include "game/RunState.h"

QorWindow* GameWindow = nullptr;
QorFont* TextFont = nullptr;
QorGraphic* CursorPicture = nullptr;
PreferencesBlock Preferences;
uint8_t Windowed = 1;
uint8_t UseGamepad = 0;
// Declared with the game loop that counts it down; defined here so that the
// boss attacks and the level start can set it without the whole game loop.
float ScreenShakeTimer = 0.0f;

namespace {

// Back to the program-start values. The window is left alone: it belongs to
// whoever made it (the program's entry, or a test), which deletes it. The
// font and the cursor are made by the main loop and go with the run.
RunStateRegistration sharedStateReset([] {
    delete TextFont;
    TextFont = nullptr;
    delete CursorPicture;
    CursorPicture = nullptr;
    Preferences = PreferencesBlock{};
    Windowed = 1;
    UseGamepad = 0;
    ScreenShakeTimer = 0.0f;
});

}  // namespace
