// The host under the layer's WGL: OpenGL drawables and contexts of Win32
// windows. The desktop host gives the window's SDL window OpenGL; the
// virtual host keeps an off-screen SDL window (no display needed) beside
// each window that asks for OpenGL, and hands every swapped frame to the
// virtual display.
#pragma once

#include "platform/core/windows.h"

namespace host {

struct GLContext;  // the host's own context record

// What the layer asks of a window's drawable. Colour bits 16 ask for at
// least 5-6-5, 24 and more for 8-8-8; the drawable never has an alpha
// channel.
struct GLVisual {
    int colourBits = 16;
    int depthBits = 0;
};

// True when an OpenGL drawable can be made at all (the video system and the
// GL library are there).
bool GLAvailable();
// Gives the window an OpenGL drawable of the visual. False when it cannot.
bool GLPrepareWindow(HWND hwnd, const GLVisual& visual);
// The drawable's real bits per channel (after GLPrepareWindow); false when
// the window has none.
bool GLDescribeWindow(HWND hwnd, int* red, int* green, int* blue, int* alpha, int* depth);
// A new context on the window's drawable (made current, as SDL does), or null.
GLContext* GLCreateContext(HWND hwnd);
// Makes the context current on the window; a null context releases the
// current one. False on failure.
bool GLMakeCurrent(HWND hwnd, GLContext* context);
void GLDeleteContext(GLContext* context);
// Presents the window's back buffer. Nothing happens when the window's
// context is not the current one.
void GLSwapWindow(HWND hwnd);
// The swap interval asked for by the program (called for every request).
void GLSetSwapInterval(int interval);
// True when a swap with interval 1 already waits for the retrace; otherwise
// the layer paces the swaps with the host's retrace clock.
bool GLSwapWaitsForRetrace();

}  // namespace host
