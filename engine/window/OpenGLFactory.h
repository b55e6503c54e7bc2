// Constructors of the OpenGL back end's window and picture, for the
// factories (CreateGameWindow, CreatePicture).
#pragma once

class QorWindow;
class QorGraphic;

QorWindow* NewOpenGLWindow(bool depthBuffer);
QorGraphic* NewOpenGLPicture();
