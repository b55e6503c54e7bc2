// The state the Direct3D window and its pictures share (private to the
// Direct3D back end): the device the window hands to the pictures, the
// texture the device holds, and what the two halves of the picture module
// (QorGraphicD3D.cpp, QorGraphicD3DDraw.cpp) give each other.
#pragma once

#include <cstring>

#include "engine/window/QorMatrix.h"
#include "platform/ddraw/d3d.h"

// Called by the Direct3D window whenever it has made its device (open and
// every switch between full screen and window), and with a null device
// whenever it releases it: records the pointers (borrowed), clears
// CurrentTexture, sets the device's fixed states and records the screen
// size. Without a device every picture operation does nothing (loads,
// grabs and makes return false).
void SetPictureDevice(IDirectDraw7* ddraw, IDirect3DDevice7* device, IDirectDrawSurface7* backBuffer, int width,
                      int height);

// The texture the device holds on stage 0 as far as the pictures know
// (null: none, or not known). Kept equal to the device's: every SetTexture
// of the module updates it, and a picture that releases or grabs over the
// texture it names clears it.
extern IDirectDrawSurface7* CurrentTexture;

// The engine's matrices and the device's share one layout (row vectors,
// row-major floats): the window's view and the pictures' world transforms
// cross over by copying.
inline void ToD3D(const QorMatrix& m, D3DMATRIX* out) { std::memcpy(out->m, m.m, sizeof(m.m)); }
inline void FromD3D(const D3DMATRIX& d, QorMatrix* out) { std::memcpy(out->m, d.m, sizeof(out->m)); }

// Test access to the module state.
IDirect3DDevice7* PictureDevice();
IDirectDrawSurface7* PictureBackBuffer();

// The picture module's own state, shared by its two files.
namespace d3dpicture {
IDirectDraw7* DirectDraw();
int ScreenWidth();
int ScreenHeight();
// A new 32-bit texture of the device's DirectDraw (the screen grabs), or null.
IDirectDrawSurface7* NewTexture32(int width, int height);
}  // namespace d3dpicture
