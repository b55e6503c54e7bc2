// The desktop host's own records, for the areas of the layer that reach the
// SDL window (presenting, OpenGL, mouse coordinates).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/host/host.h"

namespace host {

struct NativeWindow {
    HWND hwnd = nullptr;
    SDL_Window* sdl = nullptr;
    // Software presenting (the Direct3D back end).
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0, textureBits = 0;
    // Client size as the layer sees it (the logical size when full screen).
    int width = 0, height = 0;
    bool popup = false, fullscreen = false, visible = false;
    // Set by the OpenGL area when the window carries a GL context.
    SDL_GLContext gl = nullptr;
    // The icon (0xAARRGGBB, top row first), kept to set again on a remade
    // SDL window.
    int iconWidth = 0, iconHeight = 0;
    std::vector<uint32_t> icon;
};

// Makes sure SDL's video is up (X11 preferred). False when no display.
bool EnsureVideo();
// Destroys and remakes the SDL window with extra flags (for example
// SDL_WINDOW_OPENGL), keeping title, size, position and state.
bool RecreateSdlWindow(NativeWindow* window, Uint32 extraFlags);
// Once SDL's X11 video is up: the program's lost-display handler runs
// before a lost X connection or an unexpected X error ends the program.
void InstallLostDisplayHandlers();
// The record of an SDL window id, or null.
NativeWindow* WindowFromSdlId(Uint32 id);

}  // namespace host
