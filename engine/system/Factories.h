// The factories that fix the display back end once for the whole program:
// CreateGameWindow chooses it, CreatePicture follows the choice.
#pragma once

#include <cstdint>

class QorWindow;
class QorGraphic;

// Nonzero: CreatePicture makes OpenGL pictures; 0 (program start):
// Direct3D pictures. Set by CreateGameWindow.
extern uint8_t RendererIsOpenGL;

// Stores useOpenGL in RendererIsOpenGL, calls InitProgramFolder, then makes
// an OpenGL window (with depthBuffer) or a Direct3D window (which ignores
// it). The window is not yet opened; null when memory runs out. The caller
// owns it and deletes it through the virtual destructor.
QorWindow* CreateGameWindow(bool useOpenGL, bool depthBuffer);

// A new, empty picture of the chosen back end (Direct3D before any
// CreateGameWindow); null when memory runs out.
QorGraphic* CreatePicture();
