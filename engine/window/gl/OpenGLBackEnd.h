// The OpenGL back end's entry for the factories.
#pragma once

#include "engine/system/BackEnd.h"

extern const QorBackEnd OpenGLBackEnd;
