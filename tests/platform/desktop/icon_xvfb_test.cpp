// The window icon under a real X display: a window of a class with the
// program's icon carries it as the X window's icon property, and keeps it
// when the SDL window is remade (as the OpenGL area does).

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <vector>

#include "platform/core/resources.h"
#include "platform/core/windows.h"
#include "platform/host/desktop/desktop.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v);
    Put16(out, v >> 16);
}

// An .ico of one 4 x 4 24-bit entry: the top row red, the rest blue, the
// left column masked out.
std::vector<uint8_t> SmallIcon() {
    std::vector<uint8_t> dib;
    Put32(dib, 40);
    Put32(dib, 4);
    Put32(dib, 8);
    Put16(dib, 1);
    Put16(dib, 24);
    for (int i = 0; i < 6; ++i) Put32(dib, 0);
    for (int y = 3; y >= 0; --y)
        for (int x = 0; x < 4; ++x) {
            dib.push_back(y == 0 ? 0 : 0xFF);
            dib.push_back(0);
            dib.push_back(y == 0 ? 0xFF : 0);
        }
    for (int y = 0; y < 4; ++y) Put32(dib, 0x80);
    std::vector<uint8_t> ico;
    Put16(ico, 0);
    Put16(ico, 1);
    Put16(ico, 1);
    ico.insert(ico.end(), {4, 4, 0, 0});
    Put16(ico, 1);
    Put16(ico, 24);
    Put32(ico, uint32_t(dib.size()));
    Put32(ico, 22);
    ico.insert(ico.end(), dib.begin(), dib.end());
    return ico;
}

// The X window's _NET_WM_ICON: width, height, then ARGB pixels.
std::vector<unsigned long> NetWmIcon(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    Display* d = info.info.x11.display;
    XSync(d, False);
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> out;
    if (XGetWindowProperty(d, info.info.x11.window, XInternAtom(d, "_NET_WM_ICON", False), 0, 1 << 16, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const unsigned long* longs = reinterpret_cast<const unsigned long*>(data);
        // Xlib hands 32-bit items as longs, sign-extended.
        for (unsigned long i = 0; i < count; ++i) out.push_back(longs[i] & 0xFFFFFFFFu);
    }
    if (data) XFree(data);
    return out;
}

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProcA(hwnd, msg, wParam, lParam); }

TEST(DesktopIcon, WindowCarriesTheProgramIconAndKeepsItWhenRemade) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    const std::vector<uint8_t> ico = SmallIcon();
    const ProgramResource table[] = {{160, RT_ICON, ico.data(), unsigned(ico.size())}};
    SetProgramResources(table, 1);
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(160));
    wc.lpszClassName = "DesktopIconTest";
    ASSERT_NE(wc.hIcon, nullptr);
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(0, "DesktopIconTest", "Icon", WS_VISIBLE | WS_CAPTION, 40, 40, 200, 150, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr) << SDL_GetError();
    host::NativeWindow* native = platform::NativeWindowOf(hwnd);
    ASSERT_NE(native, nullptr);

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as made" : "remade");
        const std::vector<unsigned long> icon = NetWmIcon(native->sdl);
        ASSERT_EQ(icon.size(), 2u + 16u);
        EXPECT_EQ(icon[0], 4u);
        EXPECT_EQ(icon[1], 4u);
        EXPECT_EQ(icon[2] & 0xFF000000u, 0u) << "the masked column is transparent";
        EXPECT_EQ(icon[3], 0xFFFF0000u) << "the top row comes first";
        EXPECT_EQ(icon[2 + 4 * 3 + 1], 0xFF0000FFu);
        if (pass == 0) {
            ASSERT_TRUE(host::RecreateSdlWindow(native, 0));
        }
    }
    DestroyWindow(hwnd);
    UnregisterClassA("DesktopIconTest", nullptr);
    SetProgramResources(nullptr, 0);
}

}  // namespace
