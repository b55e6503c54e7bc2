// One display back end as the factories see it: whether it is the OpenGL
// one (the value RendererIsOpenGL takes when it is chosen) and how it makes
// its game window and its pictures. Each back end supplies its entry from
// its own folder (engine/window/d3d/Direct3DBackEnd.h,
// engine/window/gl/OpenGLBackEnd.h); engine/system/Factories.cpp walks the
// two.
#pragma once

class QorWindow;
class QorGraphic;

struct QorBackEnd {
    bool openGL;
    // A new, unopened window, or null when memory runs out.
    QorWindow* (*newWindow)(bool depthBuffer);
    // A new, empty picture, or null when memory runs out.
    QorGraphic* (*newPicture)();
};
