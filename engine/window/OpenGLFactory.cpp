#include "engine/window/OpenGLFactory.h"

// Placeholder until the OpenGL back end is in the tree.
QorWindow* NewOpenGLWindow(bool) { return nullptr; }
QorGraphic* NewOpenGLPicture() { return nullptr; }
