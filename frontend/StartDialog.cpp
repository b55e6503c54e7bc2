#include "frontend/StartDialog.h"

#include <cstdio>

#include "engine/system/Paths.h"

namespace {

// Reads the one byte of a settings file into the value; a missing or empty
// file leaves it as it is. Only the first byte of a longer file counts.
void LoadSetting(const char* file, uint8_t* value) {
    FILE* f = PlatformFopen(MakeFullPath(file), "rb");
    if (!f) return;
    uint8_t byte = 0;
    if (std::fread(&byte, 1, 1, f) == 1) *value = byte;
    std::fclose(f);
}

// Writes the value as the file's one byte; a file that cannot be written is
// not reported.
void SaveSetting(const char* file, uint8_t value) {
    FILE* f = PlatformFopen(MakeFullPath(file), "wb");
    if (!f) return;
    std::fwrite(&value, 1, 1, f);
    std::fclose(f);
}

}  // namespace

void LoadFullScreenSetting() { LoadSetting("data\\fullscreen.stt", &Windowed); }
void SaveFullScreenSetting() { SaveSetting("data\\fullscreen.stt", Windowed); }
void LoadGamepadSetting() { LoadSetting("data\\gamepad.stt", &UseGamepad); }
void SaveGamepadSetting() { SaveSetting("data\\gamepad.stt", UseGamepad); }

void OpenHelpPage() {
    ShellExecuteA(nullptr, "open", MakeFullPath("data\\help\\index.html"), nullptr, nullptr, SW_SHOWMAXIMIZED);
}

INT_PTR StartDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            // The caption's height in pixels is added to a height in dialog
            // units before the conversion, and the window is centred on h
            // although it is made 60 pixels taller: that is the dialog's
            // known look.
            RECT r;
            SetRect(&r, 0, 0, 240, GetSystemMetrics(SM_CYCAPTION) + 95);
            MapDialogRect(window, &r);
            int w = r.right - r.left;
            int h = r.bottom - r.top;
            int screenWidth = GetSystemMetrics(SM_CXSCREEN);
            int screenHeight = GetSystemMetrics(SM_CYSCREEN);
            MoveWindow(window, (screenWidth - w) / 2, (screenHeight - h) / 2, w, h + 60, FALSE);
            if (Windowed == 0) CheckDlgButton(window, FullScreenCheckBox, BST_CHECKED);
            if (UseGamepad == 1) CheckDlgButton(window, GamepadCheckBox, BST_CHECKED);
            return TRUE;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case PlayButton:
                    Windowed = IsDlgButtonChecked(window, FullScreenCheckBox) ? 0 : 1;
                    UseGamepad = IsDlgButtonChecked(window, GamepadCheckBox) ? 1 : 0;
                    EndDialog(window, 1);
                    break;
                case QuitButton: EndDialog(window, 0); break;
                case HelpButton: OpenHelpPage(); break;
                default: break;  // the check boxes, and IDCANCEL from Escape
            }
            return TRUE;
        default: return FALSE;
    }
}

bool RunStartDialog() {
    InitProgramFolder();
    LoadFullScreenSetting();
    LoadGamepadSetting();
    INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), "DIALOGINTRO", nullptr, StartDialogProc, 0);
    SaveFullScreenSetting();
    SaveGamepadSetting();
    // 1 is Play and 0 Quit; a dialog that could not be made (-1) lets the
    // game start with the settings read.
    return result != 0;
}
