/*
 * Gives the front-end screens their picture loading, gamepad fire test and quit test;
 * QuitRequested needs GameWindow to exist.
 */
#include "frontend/ScreenKit.h"

#include "engine/input/Input.h"
#include "engine/picture/QorGraphic.h"
#include "engine/system/Factories.h"
#include "engine/system/Paths.h"
#include "engine/window/QorWindow.h"
#include "game/SharedState.h"

QorGraphic* LoadScreenPicture(const char* file, bool wrapOff) {
    QorGraphic* picture = CreatePicture();
    if (!picture) return nullptr;
    if (wrapOff) picture->SetTextureWrap(false);
    picture->LoadPicture(MakeFullPath(file), true, true);
    // Returned without a check of the load, so a non-null picture does not prove the file was
    // read.
    return picture;
}

bool IsGamepadFireDown() {
    return UseGamepad == 1 && (IsJoystickButtonDown(0, 1) || IsJoystickButtonDown(0, 2));
}

bool QuitRequested() { return GameWindow->IsQuitRequested(); }
