#include "game/SharedState.h"

#include "engine/picture/QorGraphic.h"
#include "engine/text/QorFont.h"
#include "game/RunState.h"

QorWindow* GameWindow = nullptr;
QorFont* TextFont = nullptr;
QorGraphic* CursorPicture = nullptr;
PreferencesBlock Preferences;
SharedRunState SharedState;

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
    SharedState = SharedRunState{};
});

}  // namespace
