// WGL and the GDI pixel-format calls of the layer, over the host's OpenGL
// drawables and contexts; OpenGL 1.1 itself is the system's (Mesa).
//
// The layer's GL text: glGetString(GL_EXTENSIONS) answers the driver's
// extension text with the layer's own WGL extension added
// ("WGL_EXT_swap_control"), as the drivers of the original platform list
// their WGL extensions there. wglGetProcAddress("wglSwapIntervalEXT") hands
// out the layer's own swap-interval function; no other name is found.
#pragma once

#include <GL/gl.h>

#include "platform/core/windows.h"

struct HGLRC__;
typedef HGLRC__* HGLRC;
typedef void (*PROC)();

struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};
typedef PIXELFORMATDESCRIPTOR* LPPIXELFORMATDESCRIPTOR;
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "PIXELFORMATDESCRIPTOR is 40 bytes");

#define PFD_DOUBLEBUFFER 0x00000001u
#define PFD_STEREO 0x00000002u
#define PFD_DRAW_TO_WINDOW 0x00000004u
#define PFD_DRAW_TO_BITMAP 0x00000008u
#define PFD_SUPPORT_GDI 0x00000010u
#define PFD_SUPPORT_OPENGL 0x00000020u
#define PFD_GENERIC_FORMAT 0x00000040u
#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
#define PFD_MAIN_PLANE 0

// The texture-rectangle target (GL_ARB/EXT/NV_texture_rectangle).
#ifndef GL_TEXTURE_RECTANGLE_EXT
#define GL_TEXTURE_RECTANGLE_EXT 0x84F5
#endif

// The pixel format of a window's device context. The layer offers one
// format (index 1): double-buffered RGBA without alpha, with a 16-bit depth
// buffer when asked. 0 when no format fits or OpenGL is not there.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
// Gives the window its OpenGL drawable of the format.
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
// Describes the format; returns the number of formats (1), or 0.
int DescribePixelFormat(HDC dc, int format, UINT bytes, LPPIXELFORMATDESCRIPTOR descriptor);

HGLRC wglCreateContext(HDC dc);
// (null, null) releases the current context.
BOOL wglMakeCurrent(HDC dc, HGLRC context);
BOOL wglDeleteContext(HGLRC context);
PROC wglGetProcAddress(LPCSTR name);
// Presents the back buffer of the window's drawable; paced by the swap
// interval. Nothing when the window's context is not current.
BOOL SwapBuffers(HDC dc);

// The type of "wglSwapIntervalEXT".
typedef BOOL (*PFNWGLSWAPINTERVALEXTPROC)(int interval);

// The layer's GL text (see the head of this file): engine code calls
// glGetString as usual.
const GLubyte* WglGetString(GLenum name);
#define glGetString WglGetString
