// WGL and the pixel-format calls over the host's OpenGL drawables and
// contexts. The layer offers one pixel format per window: double-buffered
// RGBA without destination alpha (blend factors that read the destination
// alpha then count it as 1, as on the 16-bit displays the engine was made
// for), with a 16-bit depth buffer when asked.

#include "platform/wgl/wgl.h"

#include <cstring>
#include <string>

#include "platform/host/gl_host.h"
#include "platform/host/host.h"

// This file answers the engine's glGetString; it calls the system's.
#undef glGetString

struct HGLRC__ {
    HWND window = nullptr;
    host::GLContext* context = nullptr;
    bool checked = false;  // the drawable's alpha was looked at
};

namespace {

constexpr int kOnlyFormat = 1;
constexpr const char* kLayerExtensions = " WGL_EXT_swap_control";

HGLRC current = nullptr;
// The swap interval in force; WGL_EXT_swap_control starts at 1.
int swapInterval = 1;

HWND WindowOf(HDC dc) { return dc ? dc->window : nullptr; }

// Should the drawable have an alpha channel after all, its alpha is set to
// 1 once and never written again, so that destination alpha reads as 1.
void KeepAlphaAtOne(HGLRC context) {
    if (context->checked) return;
    context->checked = true;
    GLint alphaBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    if (alphaBits <= 0) return;
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

BOOL LayerSwapInterval(int interval) {
    if (interval < 0) return FALSE;
    swapInterval = interval;
    host::GLSetSwapInterval(interval);
    return TRUE;
}

}  // namespace

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor) {
    if (!WindowOf(dc) || !descriptor) return 0;
    if (host::ForcedFailure("WGL.ChoosePixelFormat")) return 0;
    if (descriptor->iPixelType != PFD_TYPE_RGBA) return 0;
    if (!host::GLAvailable()) return 0;
    return kOnlyFormat;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor) {
    HWND window = WindowOf(dc);
    if (!window || !descriptor || format != kOnlyFormat) return FALSE;
    if (host::ForcedFailure("WGL.SetPixelFormat")) return FALSE;
    host::GLVisual visual;
    // 255 asks for the best the display has.
    visual.colourBits = descriptor->cColorBits >= 24 ? 24 : 16;
    visual.depthBits = descriptor->cDepthBits ? 16 : 0;
    return host::GLPrepareWindow(window, visual) ? TRUE : FALSE;
}

int DescribePixelFormat(HDC dc, int format, UINT bytes, LPPIXELFORMATDESCRIPTOR descriptor) {
    HWND window = WindowOf(dc);
    if (!window) return 0;
    if (!descriptor) return kOnlyFormat;
    if (format != kOnlyFormat || bytes < sizeof(PIXELFORMATDESCRIPTOR)) return 0;
    int red = 5, green = 6, blue = 5, alpha = 0, depth = 0;
    host::GLDescribeWindow(window, &red, &green, &blue, &alpha, &depth);
    std::memset(descriptor, 0, sizeof(*descriptor));
    descriptor->nSize = sizeof(PIXELFORMATDESCRIPTOR);
    descriptor->nVersion = 1;
    descriptor->dwFlags = PFD_DOUBLEBUFFER | PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    descriptor->iPixelType = PFD_TYPE_RGBA;
    descriptor->cColorBits = static_cast<BYTE>(red + green + blue);
    descriptor->cRedBits = static_cast<BYTE>(red);
    descriptor->cGreenBits = static_cast<BYTE>(green);
    descriptor->cBlueBits = static_cast<BYTE>(blue);
    descriptor->cAlphaBits = 0;  // the layer's formats never show destination alpha
    descriptor->cDepthBits = static_cast<BYTE>(depth);
    descriptor->iLayerType = PFD_MAIN_PLANE;
    return kOnlyFormat;
}

HGLRC wglCreateContext(HDC dc) {
    HWND window = WindowOf(dc);
    if (!window) return nullptr;
    if (host::ForcedFailure("WGL.CreateContext")) return nullptr;
    host::GLContext* context = host::GLCreateContext(window);
    if (!context) return nullptr;
    HGLRC rc = new HGLRC__;
    rc->window = window;
    rc->context = context;
    // The host makes a new context current, as SDL does.
    current = rc;
    swapInterval = 1;
    KeepAlphaAtOne(rc);
    return rc;
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
    if (host::ForcedFailure("WGL.MakeCurrent")) return FALSE;
    if (!context) {
        host::GLMakeCurrent(current ? current->window : WindowOf(dc), nullptr);
        current = nullptr;
        return TRUE;
    }
    HWND window = WindowOf(dc);
    if (!window) return FALSE;
    if (!host::GLMakeCurrent(window, context->context)) return FALSE;
    current = context;
    KeepAlphaAtOne(context);
    return TRUE;
}

BOOL wglDeleteContext(HGLRC context) {
    if (!context) return FALSE;
    if (current == context) {
        host::GLMakeCurrent(context->window, nullptr);
        current = nullptr;
    }
    host::GLDeleteContext(context->context);
    delete context;
    return TRUE;
}

PROC wglGetProcAddress(LPCSTR name) {
    if (host::ForcedFailure("WGL.GetProcAddress")) return nullptr;
    // The layer's own functions only: a driver's answer for a WGL name would
    // be a stub of another window system.
    if (name && std::strcmp(name, "wglSwapIntervalEXT") == 0)
        return reinterpret_cast<PROC>(&LayerSwapInterval);
    return nullptr;
}

BOOL SwapBuffers(HDC dc) {
    HWND window = WindowOf(dc);
    if (!window) return FALSE;
    // With a swap interval the swap waits for the retrace; where the host's
    // swap does not, the layer's retrace clock does.
    if (swapInterval >= 1 && !host::GLSwapWaitsForRetrace())
        for (int i = 0; i < swapInterval; ++i) host::WaitForVerticalBlank();
    if (current && current->window == window) host::GLSwapWindow(window);
    return TRUE;
}

const GLubyte* WglGetString(GLenum name) {
    const GLubyte* text = glGetString(name);
    if (name != GL_EXTENSIONS || !text) return text;
    static std::string extended;
    static std::string driver;
    const char* driverText = reinterpret_cast<const char*>(text);
    if (extended.empty() || driver != driverText) {
        driver = driverText;
        extended = driver + kLayerExtensions;
    }
    return reinterpret_cast<const GLubyte*>(extended.c_str());
}
