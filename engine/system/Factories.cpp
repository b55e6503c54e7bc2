// The factories that fix the display back end: they walk the table of the
// two back ends and keep the chosen one for every later picture.

#include "engine/system/Factories.h"

#include "engine/system/Paths.h"
#include "engine/window/d3d/Direct3DBackEnd.h"
#include "engine/window/gl/OpenGLBackEnd.h"

uint8_t RendererIsOpenGL = 0;

namespace {

// Direct3D first: it is the back end at program start.
const QorBackEnd* const kBackEnds[] = {&Direct3DBackEnd, &OpenGLBackEnd};

const QorBackEnd& BackEndFor(bool openGL) {
    for (const QorBackEnd* backEnd : kBackEnds)
        if (backEnd->openGL == openGL) return *backEnd;
    return *kBackEnds[0];
}

}  // namespace

QorWindow* CreateGameWindow(bool useOpenGL, bool depthBuffer) {
    const QorBackEnd& backEnd = BackEndFor(useOpenGL);
    RendererIsOpenGL = backEnd.openGL ? 1 : 0;
    InitProgramFolder();
    return backEnd.newWindow(depthBuffer);
}

QorGraphic* CreatePicture() { return BackEndFor(RendererIsOpenGL != 0).newPicture(); }
