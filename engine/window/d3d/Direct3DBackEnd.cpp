#include "engine/window/d3d/Direct3DBackEnd.h"

#include <new>

#include "engine/picture/d3d/QorGraphicD3D.h"
#include "engine/window/d3d/QorWindowD3D.h"

namespace {
// The Direct3D window needs no depth buffer and ignores the request.
QorWindow* NewWindow(bool depthBuffer) { return new (std::nothrow) QorWindowD3D(depthBuffer); }
QorGraphic* NewPicture() { return new (std::nothrow) QorGraphicD3D; }
}  // namespace

const QorBackEnd Direct3DBackEnd = {false, &NewWindow, &NewPicture};
