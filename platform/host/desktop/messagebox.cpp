// The desktop host's message boxes: the layer's own modal box, drawn in the
// program's process with the dialog's widgets in an SDL window of its own.
// Its modal loop keeps handling the program's events, so SIGINT, SIGTERM and
// the game window's close end the box at once and the program's quit goes
// on; no helper process is ever started that could outlive the program.

#include "platform/host/host.h"

namespace host {

int ShowMessageBox(const char* caption, const char* text) {
    // Without a display the box cannot be shown: its text has gone to the
    // standard error already, and the box counts as answered.
    int result = platform::RunMessageBox(caption, text);
    return result < 0 ? IDOK : result;
}

}  // namespace host
