// The factories that fix the display back end.

#include "engine/system/Factories.h"

#include <new>

#include "engine/picture/QorGraphicD3D.h"
#include "engine/system/Paths.h"
#include "engine/window/OpenGLFactory.h"
#include "engine/window/QorWindowD3D.h"

uint8_t RendererIsOpenGL = 0;

QorWindow* CreateGameWindow(bool useOpenGL, bool depthBuffer) {
    RendererIsOpenGL = useOpenGL ? 1 : 0;
    InitProgramFolder();
    if (useOpenGL) return NewOpenGLWindow(depthBuffer);
    return new (std::nothrow) QorWindowD3D(depthBuffer);
}

QorGraphic* CreatePicture() {
    if (RendererIsOpenGL) return NewOpenGLPicture();
    return new (std::nothrow) QorGraphicD3D;
}
