#include "game/GameLoop.h"

#include "engine/input/Input.h"
#include "engine/picture/QorGraphic.h"
#include "game/RunState.h"
#include "game/SharedState.h"

float ScreenShakeTimer = 0.0f;

namespace {

RunStateRegistration gameLoopReset([] { ScreenShakeTimer = 0.0f; });

}  // namespace

void DrawMouseCursor() {
    if (!CursorPicture) return;
    const short x = GetMouseX();
    const short y = GetMouseY();
    // The drawn cursor covers the screen's 800 x 600 plus its right and
    // bottom edge lines; beyond them the system cursor takes over.
    if (x < 0 || y < 0 || x > 800 || y > 600) {
        ShowMouseCursor();
        return;
    }
    HideMouseCursor();
    CursorPicture->BlitAlpha(0, 0, CursorPicture->GetPictureWidth(), CursorPicture->GetPictureHeight(), x,
                             y, false, false);
}
