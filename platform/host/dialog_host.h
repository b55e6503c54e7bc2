// What a host provides to run the layer's modal dialogs
// (platform/core/dialog.h). The dialog is a window of the layer, made,
// moved, shown and presented through host.h; beyond that the host gives
// the dialog's text and its idle wait, and hears what the dialog did.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/windows.h"

namespace host {

// One line of the dialog's text as coverage (0 transparent .. 255 the full
// text colour), rows top to bottom; ascent is the baseline's row.
struct DialogText {
    int width = 0, height = 0, ascent = 0;
    std::vector<uint8_t> coverage;
};
// Renders a line of text in the dialog's font (DejaVu Sans at the given
// pixel height). False when no font can be had: the dialog then shows no
// text but still works.
bool RenderDialogText(const char* utf8, int pixelHeight, DialogText* out);

// The dialog's modal loop found no message waiting. The desktop host waits
// for the next event; the virtual host plays the next step of its script.
void DialogIdle(HWND dialog);

// What the dialog manager did, for the host to record (the virtual host) or
// ignore (the desktop host).
enum class DialogNote {
    Shown,     // the dialog's window is shown (a = x, b = y of its window)
    Command,   // WM_COMMAND sent to the procedure (a = id, b = notification)
    Checked,   // a check box changed (a = id, b = new state)
    Ended,     // the dialog ended (a = result)
};
void DialogNotify(HWND dialog, DialogNote note, intptr_t a, intptr_t b);

}  // namespace host
