// How the desktop host shows the frames the layer draws in memory (the
// Direct3D back end's windows and the dialogs): through an SDL renderer, or
// straight into SDL's window surface where OpenGL would render in software.
#pragma once

#include <SDL.h>

#include <string>

namespace host {

enum class Presenting { Renderer, Surface };

// What an X display tells about its OpenGL without a GL context.
struct DisplayGL {
    bool x11 = false;  // an X display whose extensions were read
    bool dri3 = false, dri2 = false;
    bool glx = false;
    // The server's GLX vendor string; empty when it could not be read.
    std::string glxVendor;
};

// The surface where GL renders in software: an X display with neither
// direct rendering (DRI3, DRI2) nor a vendor's own GLX (the X server's own
// GLX names itself "SGI"), as under Xvfb, VNC and most virtual machines.
// Everywhere else, and wherever in doubt, the renderer.
Presenting ChoosePresenting(const DisplayGL& display);

// The display of an SDL window, read through libX11 and libxcb-glx (loaded
// as they are found; nothing of the GL driver is loaded).
DisplayGL QueryDisplayGL(SDL_Window* window);

// The way of this process, chosen from the display of the first window that
// presents, before any GL context is made, and kept.
Presenting ProcessPresenting(SDL_Window* window);
// Sets the way for the windows presenting from now on (the choice above
// goes through it; tests force a way with it).
void SetPresenting(Presenting presenting);
// Forgets the choice, so that the next window chooses again.
void ResetPresenting();

// Shows a frame (16: RGB 5-6-5, 32: XRGB 8-8-8-8) in the window's surface:
// converted straight into the surface's format, or scaled by nearest and
// letterboxed in black where the window is of another size (full screen),
// as the renderer's logical size shows it.
bool PresentToSurface(SDL_Window* window, const void* pixels, int width, int height, int pitch, int bitsPerPixel);

// The frame's place in an output of outW x outH: the viewport and the scale
// by which the renderer's logical size maps the frame into it.
struct Letterbox {
    int x = 0, y = 0, width = 0, height = 0;
    float scale = 1;
};
Letterbox FitFrame(int width, int height, int outW, int outH);

}  // namespace host
