// Test controls of the virtual host's modal dialogs: a script of clicks,
// keys and closes that the dialog plays while it waits for input, one step
// each time it finds no message, and a record of what every dialog did.
// When the script is used up, the next wait clicks the dialog's default
// button (so a program run without a script passes its start dialog with
// Play); a dialog still open at the wait after that gets a close request.
// virt::Reset clears the script and the records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/windows.h"

namespace virt {

struct DialogStep {
    enum class Kind {
        Click,        // press and release the left button over a control
        Press,        // press the left button over a control
        Release,      // release it over a control
        ClickAt,      // press and release the left button at a client point
        ReleaseAt,    // release it at a client point
        Key,          // press and release a key
        ShiftKey,     // the same with Shift held
        Close,        // the window manager's close button
        Quit,         // a close of the whole program (SIGINT, SIGTERM)
        SavePicture,  // write the dialog's picture as a PNG (a Linux path)
    };
    Kind kind = Kind::Click;
    int id = 0;        // control id, or the virtual key
    int x = 0, y = 0;  // ClickAt, ReleaseAt
    std::string path;  // SavePicture
};

DialogStep ClickOn(int id);
DialogStep PressOn(int id);
DialogStep ReleaseOn(int id);
DialogStep ClickAt(int x, int y);
DialogStep ReleaseAt(int x, int y);
DialogStep TypeKey(UINT virtualKey);
DialogStep TypeShiftKey(UINT virtualKey);
DialogStep CloseDialog();
DialogStep QuitProgram();
DialogStep SavePicture(const std::string& linuxPath);

// The script of the next dialogs (one script, shared by the dialogs in
// order).
void SetDialogScript(std::vector<DialogStep> steps);

struct DialogRun {
    std::string caption;
    // The window when it was shown: position and size as MoveWindow left
    // them (the layer's window rectangle is its client rectangle).
    int x = 0, y = 0, width = 0, height = 0;
    bool shown = false;
    // WM_COMMAND sent to the procedure: (id, notification code), in order.
    std::vector<std::pair<int, int>> commands;
    // Check box changes: (id, BST_CHECKED or BST_UNCHECKED), in order, the
    // procedure's own CheckDlgButton calls among them.
    std::vector<std::pair<int, int>> checks;
    // Check states of the check boxes when the dialog ended: (id, checked).
    std::vector<std::pair<int, bool>> finalChecks;
    bool ended = false;
    intptr_t result = 0;
    // The last picture drawn: 0x00RRGGBB, rows top to bottom.
    std::vector<uint32_t> picture;
    int pictureWidth = 0, pictureHeight = 0;
};
// Every dialog run since Reset, oldest first.
const std::vector<DialogRun>& DialogRuns();

// Writes a 0x00RRGGBB picture as a PNG file (Linux path); false on failure.
bool WritePicturePng(const std::vector<uint32_t>& pixels, int width, int height, const std::string& linuxPath);

}  // namespace virt
