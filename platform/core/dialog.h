// The Win32 dialog manager: modal dialogs made from the program's dialog
// templates, their dialog procedures, buttons and check boxes, with the
// Windows names and numbers. Included at the end of windows.h.
//
// A dialog is a window of the layer (its own class), so MoveWindow,
// GetWindowRect and the host's window events serve it as any other window.
// The manager lays out the controls from the template in dialog units, draws
// them itself in software and presents the picture through the host, and
// handles the keyboard and mouse as a dialog box does: Tab and Shift+Tab
// through the tab stops, Space on the focused control, Return on the focused
// push button or else the dialog's default button, a mouse press and release
// inside one control. Escape sends IDCANCEL to the procedure. The window's
// close request (the window manager's close button, SIGINT, SIGTERM) ends
// the dialog with 0, as a Quit button would: on Windows this dialog has no
// close box, but on the desktop the window manager always offers one.
//
// The same manager runs the message boxes (platform::RunMessageBox, declared
// with the core's services for the hosts): a template made for the caption
// and the text's lines, with one OK button, in the program's own process.
// Its close ends it with IDOK; a quit posted while it is up ends it too and
// stays posted, so a quit of the program is never held up by a box.
#pragma once

#include <vector>

#include "platform/core/windows.h"

typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

#define MAKEWPARAM(l, h) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(l, h))))

// GetSystemMetrics: the height of a window caption in pixels.
#define SM_CYCAPTION 4

// Window styles of dialog templates and controls.
#define WS_GROUP 0x00020000u
#define WS_TABSTOP 0x00010000u
#define DS_SETFONT 0x00000040u
#define DS_MODALFRAME 0x00000080u
#define BS_PUSHBUTTON 0x00000000u
#define BS_DEFPUSHBUTTON 0x00000001u
#define BS_AUTOCHECKBOX 0x00000003u
#define BS_TYPEMASK 0x0000000Fu
#define SS_LEFT 0x00000000u
#define SS_BITMAP 0x0000000Eu
#define SS_TYPEMASK 0x0000001Fu
#define SS_SUNKEN 0x00001000u

// Button notification and check states.
#define BN_CLICKED 0
#define BST_UNCHECKED 0x0000u
#define BST_CHECKED 0x0001u

// The id of a static control that is never addressed (IDC_STATIC).
#define IDC_STATIC 0xFFFF

// ---------------------------------------------------------------- templates
// A dialog template as the resource compiler writes it: the dialog's style,
// position and size in dialog units, caption and font, and its controls in
// tab order. Control classes are "BUTTON" and "STATIC".
struct DialogItemTemplate {
    WORD id;
    const char* windowClass;
    DWORD style;
    const char* text;
    short x, y, cx, cy;
    // SS_BITMAP: the bitmap's resource id (platform/core/resources.h).
    int imageId;
};

struct DialogTemplate {
    const char* name;
    DWORD style;
    short x, y, cx, cy;
    const char* caption;
    WORD pointSize;
    const char* typeface;
    const DialogItemTemplate* items;
    int itemCount;
};

// The program's template of that name (case-insensitive, as resource names
// are), or null. The program's one dialog is "DIALOGINTRO", the start
// dialog.
const DialogTemplate* FindDialogTemplate(const char* name);

// ---------------------------------------------------------------- calls
// Runs the dialog modally and returns the value given to EndDialog, or -1
// when the template is missing or the dialog's window cannot be made.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC dialogProc,
                        LPARAM initParam);
BOOL EndDialog(HWND dialog, INT_PTR result);
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
// Dialog units to pixels with the dialog font's base units: 6 x 13 pixels
// for the 8-point font (x * 6 / 4, y * 13 / 8, rounded to nearest).
BOOL MapDialogRect(HWND dialog, LPRECT rect);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

// ---------------------------------------------------------------- hosts and tests
namespace platform {

// A control of a running dialog as laid out: its client rectangle in pixels.
struct DialogItemState {
    int id = 0;
    RECT rect{};
    bool checkBox = false;       // an auto check box
    bool pushButton = false;     // a push button
    bool defaultButton = false;  // the dialog's default button (Return presses it unless a push button has the focus)
    bool checked = false;
    bool focused = false;
};
// The controls of the running dialog, in template order (empty when the
// window is no dialog).
std::vector<DialogItemState> DialogItems(HWND dialog);
// True while the window is a running message box (RunMessageBox).
bool IsMessageBoxWindow(HWND hwnd);
// The dialog's last drawn picture: 32-bit XRGB rows top to bottom, the
// client size. False when the window is no dialog.
bool DialogPicture(HWND dialog, std::vector<uint32_t>* pixels, int* width, int* height);

}  // namespace platform
