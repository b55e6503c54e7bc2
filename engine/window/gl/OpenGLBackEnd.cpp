/*
 * Fills the OpenGL entry with true and two factory functions, each giving null instead of throwing
 * when memory runs out.
 */
#include "engine/window/gl/OpenGLBackEnd.h"

#include <new>

#include "engine/picture/gl/QorGraphicGL.h"
#include "engine/window/gl/QorWindowGL.h"

namespace {
QorWindow* NewWindow(bool depthBuffer) { return new (std::nothrow) QorWindowGL(depthBuffer); }
QorGraphic* NewPicture() { return new (std::nothrow) QorGraphicGL(); }
}  // namespace

const QorBackEnd OpenGLBackEnd = {true, &NewWindow, &NewPicture};
