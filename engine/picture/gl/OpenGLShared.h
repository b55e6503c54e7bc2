// The state the OpenGL window and its pictures share (private to the
// OpenGL back end): the screen size the pictures flip against, the texture
// name last bound and the window's texture-rectangle flag.
#pragma once

#include <cstdint>

// The screen size the OpenGL pictures flip against: width, height and
// colour depth in bits, 0, 0, 0 at program start. Kept by the OpenGL
// picture module, whose SetScreenSize stores it and also switches 2D
// texturing on and selects flat shading in the current OpenGL context.
struct QorScreenSize {
    int16_t width;
    int16_t height;
    int16_t depth;
};
extern QorScreenSize ScreenSize;
void SetScreenSize(short width, short height, short depth);

// The texture name last bound by a picture (or a load); -1 after an
// untextured draw, so that the next textured draw binds and enables
// texturing again.
extern int32_t BoundTexture;

// Called by the OpenGL window with its texture-rectangle flag; rectangle
// textures stay off whatever it is given.
void AllowTextureRectangle(bool allow);

// The largest texture side a load asks for (also bounded by the context's
// GL_MAX_TEXTURE_SIZE); a larger picture does not load.
constexpr int kMaxTextureSide = 8192;
