// The SDL side shared by both hosts' OpenGL: the attributes of the layer's
// one pixel format, set before a GL window is made, and the attributes of
// the drawable that a context got.
#pragma once

#include <SDL.h>

#include "platform/host/gl_host.h"

namespace host {

// Double buffer, at least 5-6-5 (8-8-8 for deep visuals), no alpha
// channel, the asked depth buffer, a compatibility context.
inline void SetGLAttributes(const GLVisual& visual) {
    SDL_GL_ResetAttributes();
    const bool deep = visual.colourBits >= 24;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, deep ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, deep ? 8 : 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, deep ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, visual.depthBits);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

// The current context's drawable.
inline void ReadGLAttributes(int* red, int* green, int* blue, int* alpha, int* depth) {
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, red);
    SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, green);
    SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, blue);
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, alpha);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, depth);
}

}  // namespace host
