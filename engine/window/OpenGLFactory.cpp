/*
 * Makes the OpenGL window and picture; a failed allocation gives null instead of throwing.
 */
#include "engine/window/OpenGLFactory.h"

#include <new>

#include "engine/picture/QorGraphicGL.h"
#include "engine/window/QorWindowGL.h"

QorWindow* NewOpenGLWindow(bool depthBuffer) { return new (std::nothrow) QorWindowGL(depthBuffer); }
QorGraphic* NewOpenGLPicture() { return new (std::nothrow) QorGraphicGL(); }
