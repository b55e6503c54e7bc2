// The scan codes of the layer's keyboard layout and the mapping calls.

#include "platform/core/keys.h"

namespace {

struct KeyMapping {
    UINT virtualKey;
    UINT scanCode;   // set 1; 0xE0 prefix for the extended keys
    char character;  // MAPVK_VK_TO_CHAR, 0 for none
};

// The left and right keys come before their shared virtual key, so that a
// scan code finds the one-sided key first (folded by MAPVK_VSC_TO_VK).
// Keypad digits have the plain codes and the navigation block the prefixed
// ones, so each reads its own key.
const KeyMapping kKeys[] = {
    {VK_ESCAPE, 0x01, 0x1B}, {'1', 0x02, '1'}, {'2', 0x03, '2'}, {'3', 0x04, '3'}, {'4', 0x05, '4'},
    {'5', 0x06, '5'}, {'6', 0x07, '6'}, {'7', 0x08, '7'}, {'8', 0x09, '8'}, {'9', 0x0A, '9'},
    {'0', 0x0B, '0'}, {VK_OEM_MINUS, 0x0C, '-'}, {VK_OEM_PLUS, 0x0D, '='}, {VK_BACK, 0x0E, 0x08},
    {VK_TAB, 0x0F, 0x09}, {'Q', 0x10, 'Q'}, {'W', 0x11, 'W'}, {'E', 0x12, 'E'}, {'R', 0x13, 'R'},
    {'T', 0x14, 'T'}, {'Y', 0x15, 'Y'}, {'U', 0x16, 'U'}, {'I', 0x17, 'I'}, {'O', 0x18, 'O'},
    {'P', 0x19, 'P'}, {VK_OEM_4, 0x1A, '['}, {VK_OEM_6, 0x1B, ']'}, {VK_RETURN, 0x1C, '\r'},
    {VK_LCONTROL, 0x1D, 0}, {'A', 0x1E, 'A'}, {'S', 0x1F, 'S'}, {'D', 0x20, 'D'}, {'F', 0x21, 'F'},
    {'G', 0x22, 'G'}, {'H', 0x23, 'H'}, {'J', 0x24, 'J'}, {'K', 0x25, 'K'}, {'L', 0x26, 'L'},
    {VK_OEM_1, 0x27, ';'}, {VK_OEM_7, 0x28, '\''}, {VK_OEM_3, 0x29, '`'}, {VK_LSHIFT, 0x2A, 0},
    {VK_OEM_5, 0x2B, '\\'}, {'Z', 0x2C, 'Z'}, {'X', 0x2D, 'X'}, {'C', 0x2E, 'C'}, {'V', 0x2F, 'V'},
    {'B', 0x30, 'B'}, {'N', 0x31, 'N'}, {'M', 0x32, 'M'}, {VK_OEM_COMMA, 0x33, ','},
    {VK_OEM_PERIOD, 0x34, '.'}, {VK_OEM_2, 0x35, '/'}, {VK_RSHIFT, 0x36, 0}, {VK_MULTIPLY, 0x37, '*'},
    {VK_LMENU, 0x38, 0}, {VK_SPACE, 0x39, ' '}, {VK_CAPITAL, 0x3A, 0}, {VK_F1, 0x3B, 0},
    {VK_F2, 0x3C, 0}, {VK_F3, 0x3D, 0}, {VK_F4, 0x3E, 0}, {VK_F5, 0x3F, 0}, {VK_F6, 0x40, 0},
    {VK_F7, 0x41, 0}, {VK_F8, 0x42, 0}, {VK_F9, 0x43, 0}, {VK_F10, 0x44, 0}, {VK_NUMLOCK, 0x45, 0},
    {VK_SCROLL, 0x46, 0}, {VK_NUMPAD7, 0x47, '7'}, {VK_NUMPAD8, 0x48, '8'}, {VK_NUMPAD9, 0x49, '9'},
    {VK_SUBTRACT, 0x4A, '-'}, {VK_NUMPAD4, 0x4B, '4'}, {VK_NUMPAD5, 0x4C, '5'}, {VK_NUMPAD6, 0x4D, '6'},
    {VK_ADD, 0x4E, '+'}, {VK_NUMPAD1, 0x4F, '1'}, {VK_NUMPAD2, 0x50, '2'}, {VK_NUMPAD3, 0x51, '3'},
    {VK_NUMPAD0, 0x52, '0'}, {VK_DECIMAL, 0x53, '.'}, {VK_F11, 0x57, 0}, {VK_F12, 0x58, 0},
    {VK_RCONTROL, 0xE01D, 0}, {VK_DIVIDE, 0xE035, '/'}, {VK_RMENU, 0xE038, 0}, {VK_HOME, 0xE047, 0},
    {VK_UP, 0xE048, 0}, {VK_PRIOR, 0xE049, 0}, {VK_LEFT, 0xE04B, 0}, {VK_CLEAR, 0xE04C, 0},
    {VK_RIGHT, 0xE04D, 0}, {VK_END, 0xE04F, 0}, {VK_DOWN, 0xE050, 0}, {VK_NEXT, 0xE051, 0},
    {VK_INSERT, 0xE052, 0}, {VK_DELETE, 0xE053, 0}, {VK_LWIN, 0xE05B, 0}, {VK_RWIN, 0xE05C, 0},
    {VK_APPS, 0xE05D, 0}, {VK_SHIFT, 0x2A, 0}, {VK_CONTROL, 0x1D, 0}, {VK_MENU, 0x38, 0},
};

const KeyMapping* ByVirtualKey(UINT vk) {
    for (const KeyMapping& k : kKeys)
        if (k.virtualKey == vk) return &k;
    return nullptr;
}

const KeyMapping* ByScanCode(UINT scan) {
    for (const KeyMapping& k : kKeys)
        if (k.scanCode == scan) return &k;
    return nullptr;
}

}  // namespace

UINT MapVirtualKeyExA(UINT code, UINT mapType, HKL) {
    const KeyMapping* k = nullptr;
    switch (mapType) {
        case MAPVK_VK_TO_VSC:
            k = ByVirtualKey(code);
            return k ? k->scanCode : 0;
        case MAPVK_VSC_TO_VK:
            k = ByScanCode(code);
            return k ? FoldSides(k->virtualKey) : 0;
        case MAPVK_VSC_TO_VK_EX:
            k = ByScanCode(code);
            return k ? k->virtualKey : 0;
        case MAPVK_VK_TO_CHAR:
            k = ByVirtualKey(code);
            return k ? static_cast<UINT>(static_cast<unsigned char>(k->character)) : 0;
        default: return 0;
    }
}

UINT MapVirtualKeyA(UINT code, UINT mapType) { return MapVirtualKeyExA(code, mapType, kKeyboardLayout); }

// The virtual key both keys of a pair share (messages and the scan-code
// round trip carry it): VK_SHIFT, VK_CONTROL, VK_MENU.
UINT FoldSides(UINT vk) {
    switch (vk) {
        case VK_LSHIFT:
        case VK_RSHIFT: return VK_SHIFT;
        case VK_LCONTROL:
        case VK_RCONTROL: return VK_CONTROL;
        case VK_LMENU:
        case VK_RMENU: return VK_MENU;
        default: return vk;
    }
}
