// The virtual host's part of the modal dialogs: the dialog's text (the
// desktop host's own rasteriser, compiled here as well), the script the
// dialog plays while it waits for input, and the record of each dialog.

#include "platform/host/virtual/dialog_control.h"

#include <memory>

#include "platform/core/keys.h"
#include "platform/host/dialog_host.h"
#include "platform/host/virtual/input_control.h"
#include "platform/host/virtual/virtual.h"
#include "platform/imaging/imaging.h"

namespace {

// Plays a script of input steps into modal dialogs and records what each dialog did. DialogIdle
// takes one step from the shared script per wait, and Play turns it into virtual pointer, key or
// close calls. DialogNotify fills the newest record, which Run finds or starts. Script, position
// and records live in one state object behind D(), shared by successive dialogs until a reset. The
// builders in virt make the steps, and SetDialogScript must install them before the waits that are
// to play them.
struct DialogScript {
    std::vector<virt::DialogStep> steps;
    size_t next = 0;
    int idlesAfterEnd = 0;  // waits since the script was used up
    std::vector<virt::DialogRun> runs;
    HWND current = nullptr;  // the dialog of runs.back() while it runs
};

// Created on first use, so it works whichever static initializer asks first, and never destroyed,
// so it also outlives code that runs at exit.
DialogScript& D() {
    static DialogScript* script = new DialogScript;
    return *script;
}

// Assigns over the object instead of replacing it, so a reference that DialogRuns gave out stays
// valid and then sees an empty list.
void ResetDialogs() { D() = DialogScript{}; }

// The comma expression exists for its side effect: the hook is registered during static
// initialization, and the variable just holds true.
[[maybe_unused]] const bool registered = (virt::AddResetHook(ResetDialogs), true);

// Starts a new record when the dialog is not the current one. The reference holds only until
// another record is added, since the vector may then move its elements.
virt::DialogRun& Run(HWND dialog) {
    DialogScript& d = D();
    if (d.current != dialog || d.runs.empty()) {
        d.runs.emplace_back();
        d.current = dialog;
        // Each new dialog gets its own default-button click, even when an earlier dialog already
        // used up the script.
        d.idlesAfterEnd = 0;
    }
    return d.runs.back();
}

// Leaves the rectangle untouched and returns false when the dialog has no control with this id.
bool ItemRect(HWND dialog, int id, RECT* rect) {
    for (const platform::DialogItemState& item : platform::DialogItems(dialog))
        if (item.id == id) {
            *rect = item.rect;
            return true;
        }
    return false;
}

// Moves the pointer to a client point of the dialog.
void PointTo(HWND dialog, int x, int y) {
    POINT p{x, y};
    ClientToScreen(dialog, &p);
    virt::MovePointer(p.x, p.y);
}

// Aims at the middle of the control: left 10 and right 85 give x 47. On false the pointer has not
// moved, and Play then skips the button action too, so the step is spent without effect.
bool PointToItem(HWND dialog, int id) {
    RECT r;
    if (!ItemRect(dialog, id, &r)) return false;
    PointTo(dialog, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    return true;
}

// Writes no file when the dialog has no picture to give.
void SaveDialogPicture(HWND dialog, const std::string& path) {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (platform::DialogPicture(dialog, &pixels, &w, &h)) virt::WritePicturePng(pixels, w, h, path);
}

void Play(HWND dialog, const virt::DialogStep& step) {
    using Kind = virt::DialogStep::Kind;
    switch (step.kind) {
        case Kind::Click:
            if (PointToItem(dialog, step.id)) {
                virt::PressKey(VK_LBUTTON);
                virt::ReleaseKey(VK_LBUTTON);
            }
            break;
        // The button stays down over the following waits until a release step, so a script can
        // save a picture of the pressed state in between.
        case Kind::Press:
            if (PointToItem(dialog, step.id)) virt::PressKey(VK_LBUTTON);
            break;
        case Kind::Release:
            if (PointToItem(dialog, step.id)) virt::ReleaseKey(VK_LBUTTON);
            break;
        case Kind::ClickAt:
            PointTo(dialog, step.x, step.y);
            virt::PressKey(VK_LBUTTON);
            virt::ReleaseKey(VK_LBUTTON);
            break;
        case Kind::ReleaseAt:
            // The pointer moves before the button goes up, so a press on a control can end outside
            // it.
            PointTo(dialog, step.x, step.y);
            virt::ReleaseKey(VK_LBUTTON);
            break;
        case Kind::Key:
            virt::PressKey(static_cast<UINT>(step.id));
            virt::ReleaseKey(static_cast<UINT>(step.id));
            break;
        case Kind::ShiftKey:
            // Shift goes down first and up last, so it is held for both the press and the release
            // of the key.
            virt::PressKey(VK_SHIFT);
            virt::PressKey(static_cast<UINT>(step.id));
            virt::ReleaseKey(static_cast<UINT>(step.id));
            virt::ReleaseKey(VK_SHIFT);
            break;
        case Kind::Close: virt::RequestClose(dialog); break;
        case Kind::Quit: virt::RequestClose(nullptr); break;
        case Kind::SavePicture: SaveDialogPicture(dialog, step.path); break;
    }
}

}  // namespace

namespace host {

// With two steps, waits 1 and 2 play them, wait 3 clicks the default button and wait 4 asks for a
// close. Without a default button, wait 3 already falls through to the close request.
void DialogIdle(HWND dialog) {
    DialogScript& d = D();
    if (d.next < d.steps.size()) {
        // The position moves on before the step plays, so a wait entered from within Play
        // continues with the following step.
        Play(dialog, d.steps[d.next++]);
        return;
    }
    if (d.idlesAfterEnd++ == 0) {
        for (const platform::DialogItemState& item : platform::DialogItems(dialog))
            if (item.defaultButton) {
                Play(dialog, virt::ClickOn(item.id));
                return;
            }
    }
    virt::RequestClose(dialog);
}

// The meaning of a and b depends on the note: id and code for Command, id and state for Checked,
// and the dialog's result in a for Ended.
void DialogNotify(HWND dialog, DialogNote note, intptr_t a, intptr_t b) {
    virt::DialogRun& run = Run(dialog);
    switch (note) {
        case DialogNote::Shown: {
            run.shown = true;
            RECT r{};
            GetWindowRect(dialog, &r);
            run.x = r.left;
            run.y = r.top;
            run.width = r.right - r.left;
            run.height = r.bottom - r.top;
            // The caption is read from the host's window list and stays empty if the dialog is not
            // in it.
            for (const virt::WindowState& w : virt::Windows())
                if (w.hwnd == dialog) run.caption = w.title;
            break;
        }
        case DialogNote::Command: run.commands.emplace_back(static_cast<int>(a), static_cast<int>(b)); break;
        case DialogNote::Checked: run.checks.emplace_back(static_cast<int>(a), static_cast<int>(b)); break;
        case DialogNote::Ended:
            run.ended = true;
            run.result = a;
            for (const platform::DialogItemState& item : platform::DialogItems(dialog))
                if (item.checkBox) run.finalChecks.emplace_back(item.id, item.checked);
            platform::DialogPicture(dialog, &run.picture, &run.pictureWidth, &run.pictureHeight);
            // A later dialog may get the same handle value; with current cleared, Run still starts
            // a separate record for it.
            D().current = nullptr;
            break;
    }
}

}  // namespace host

namespace virt {

// Like the other builders, sets only the fields that Play reads for this kind and leaves the rest
// at their defaults.
DialogStep ClickOn(int id) {
    DialogStep s;
    s.kind = DialogStep::Kind::Click;
    s.id = id;
    return s;
}
DialogStep PressOn(int id) {
    DialogStep s = ClickOn(id);
    s.kind = DialogStep::Kind::Press;
    return s;
}
DialogStep ReleaseOn(int id) {
    DialogStep s = ClickOn(id);
    s.kind = DialogStep::Kind::Release;
    return s;
}
DialogStep ClickAt(int x, int y) {
    DialogStep s;
    s.kind = DialogStep::Kind::ClickAt;
    s.x = x;
    s.y = y;
    return s;
}
DialogStep ReleaseAt(int x, int y) {
    DialogStep s = ClickAt(x, y);
    s.kind = DialogStep::Kind::ReleaseAt;
    return s;
}
// The key travels in id, and Play casts it back to UINT.
DialogStep TypeKey(UINT virtualKey) {
    DialogStep s;
    s.kind = DialogStep::Kind::Key;
    s.id = static_cast<int>(virtualKey);
    return s;
}
DialogStep TypeShiftKey(UINT virtualKey) {
    DialogStep s = TypeKey(virtualKey);
    s.kind = DialogStep::Kind::ShiftKey;
    return s;
}
DialogStep CloseDialog() {
    DialogStep s;
    s.kind = DialogStep::Kind::Close;
    return s;
}
DialogStep QuitProgram() {
    DialogStep s;
    s.kind = DialogStep::Kind::Quit;
    return s;
}
DialogStep SavePicture(const std::string& linuxPath) {
    DialogStep s;
    s.kind = DialogStep::Kind::SavePicture;
    s.path = linuxPath;
    return s;
}

// Replaces any steps not yet played and rewinds to the first one. Records of earlier dialogs are
// kept.
void SetDialogScript(std::vector<DialogStep> steps) {
    DialogScript& d = D();
    d.steps = std::move(steps);
    d.next = 0;
    d.idlesAfterEnd = 0;
}

const std::vector<DialogRun>& DialogRuns() { return D().runs; }

bool WritePicturePng(const std::vector<uint32_t>& pixels, int width, int height, const std::string& linuxPath) {
    // The cast comes first so that the product is computed as size_t and not as int.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height) return false;
    // 0x00RRGGBB is, byte by byte, blue, green, red and a zero the picture
    // turns into full opacity.
    std::vector<uint8_t> bgra(pixels.size() * 4);
    // 0x00112233 becomes the bytes 33 22 11 FF.
    for (size_t i = 0; i < pixels.size(); ++i) {
        bgra[i * 4 + 0] = static_cast<uint8_t>(pixels[i]);
        bgra[i * 4 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        bgra[i * 4 + 2] = static_cast<uint8_t>(pixels[i] >> 16);
        bgra[i * 4 + 3] = 255;
    }
    CxImage image(CXIMAGE_FORMAT_PNG);
    if (!ImageFromPixels(&image, bgra.data(), static_cast<uint32_t>(width), static_cast<uint32_t>(height), 32,
                         static_cast<uint32_t>(width) * 4, true))
        return false;
    return SaveImage(&image, linuxPath.c_str(), CXIMAGE_FORMAT_PNG);
}

}  // namespace virt
