// The desktop host's part of the modal dialogs: the dialog is a real SDL
// window of the layer (made without SDL_WINDOW_RESIZABLE, so the window
// manager offers no resizing), drawn by the layer and shown through the
// window's software presenting; between events the dialog sleeps in the
// event wait.

#include "platform/host/dialog_host.h"
#include "platform/host/host.h"

namespace host {

void DialogIdle(HWND) { WaitForEvents(100); }

void DialogNotify(HWND, DialogNote, intptr_t, intptr_t) {}

}  // namespace host
