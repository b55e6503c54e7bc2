// A busy frame of the game drawn through the Direct3D pictures on the
// virtual host (RGB 5-6-5 back buffer), and the same sprites through SDL2's
// own software renderer as the reference.
//   an 800 x 600 background, two full-screen blended 800 x 600 pictures,
//   300 blended 16 x 16 shots, 400 additive 8 x 8 particles, 60 rotated
//   60 x 60 sprites and a line of text (40 blended 12 x 16 glyphs).

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/picture/QorGraphicD3D.h"
#include "engine/system/Factories.h"
#include "engine/window/QorWindowD3D.h"
#include "platform/host/virtual/virtual.h"

namespace {

std::vector<uint32_t> Pixels(int w, int h, uint32_t alphaMask) {
    std::vector<uint32_t> p(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[static_cast<size_t>(y) * w + x] =
                ((uint32_t((x ^ y) & 255) << 24) & alphaMask) | (alphaMask ? 0 : 0xFF000000u) |
                (uint32_t(x * 3) & 255) | ((uint32_t(y * 5) & 255) << 8) | ((uint32_t(x + y) & 255) << 16);
    return p;
}

void BusyFrameDirect3D(benchmark::State& state) {
    virt::Reset();
    std::unique_ptr<QorWindow> window(CreateGameWindow(false, false));
    window->OpenWindow(800, 600, 16, true, "Tarvok");
    auto make = [](int w, int h, bool alpha) {
        auto p = std::make_unique<QorGraphicD3D>();
        auto px = Pixels(w, h, alpha ? 0xFF000000u : 0);
        p->MakeFromPixels(px.data(), w, h, true);
        return p;
    };
    auto background = make(800, 600, false), layer = make(800, 600, true), shot = make(16, 16, true),
         particle = make(8, 8, true), sprite = make(60, 60, true), glyph = make(12, 16, true);
    particle->SetBlendMode(0);
    for (auto _ : state) {
        background->Blit(0, 0, 800, 600, 0, 0, false, false);
        layer->BlitAlpha(0, 0, 800, 600, 0, 0, false, false);
        layer->BlitAlpha(0, 0, 800, 600, 0, 0, true, false);
        for (int i = 0; i < 300; ++i) shot->BlitAlpha(0, 0, 16, 16, (i * 37) % 780, (i * 53) % 580, false, false);
        for (int i = 0; i < 400; ++i) particle->BlitAlpha(0, 0, 8, 8, (i * 41) % 790, (i * 29) % 590, false, false);
        for (int i = 0; i < 60; ++i)
            sprite->BlitAlphaRotoZoom(0, 0, 60, 60, (i * 71) % 740, (i * 43) % 540, i * 6.0f, 1, 1, false, false);
        for (int i = 0; i < 40; ++i) glyph->BlitAlpha(0, 0, 12, 16, 100 + i * 12, 20, false, false);
    }
    window.reset();
}

void BusyFrameSDLSoftware(benchmark::State& state) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    auto make = [r](int w, int h, bool alpha) {
        auto px = Pixels(w, h, alpha ? 0xFF000000u : 0);
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
        SDL_SetTextureBlendMode(t, alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        return t;
    };
    SDL_Texture *background = make(800, 600, false), *layer = make(800, 600, true), *shot = make(16, 16, true),
                *particle = make(8, 8, true), *sprite = make(60, 60, true), *glyph = make(12, 16, true);
    SDL_SetTextureBlendMode(particle, SDL_BLENDMODE_ADD);
    for (auto _ : state) {
        SDL_Rect full = {0, 0, 800, 600};
        SDL_RenderCopy(r, background, nullptr, &full);
        SDL_RenderCopy(r, layer, nullptr, &full);
        SDL_RenderCopyEx(r, layer, nullptr, &full, 0, nullptr, SDL_FLIP_HORIZONTAL);
        for (int i = 0; i < 300; ++i) {
            SDL_Rect d = {(i * 37) % 780, (i * 53) % 580, 16, 16};
            SDL_RenderCopy(r, shot, nullptr, &d);
        }
        for (int i = 0; i < 400; ++i) {
            SDL_Rect d = {(i * 41) % 790, (i * 29) % 590, 8, 8};
            SDL_RenderCopy(r, particle, nullptr, &d);
        }
        for (int i = 0; i < 60; ++i) {
            SDL_Rect d = {(i * 71) % 740, (i * 43) % 540, 60, 60};
            SDL_RenderCopyEx(r, sprite, nullptr, &d, -i * 6.0, nullptr, SDL_FLIP_NONE);
        }
        for (int i = 0; i < 40; ++i) {
            SDL_Rect d = {100 + i * 12, 20, 12, 16};
            SDL_RenderCopy(r, glyph, nullptr, &d);
        }
        SDL_RenderFlush(r);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

}  // namespace

BENCHMARK(BusyFrameDirect3D)->Name("BusyFrame/Direct3D")->Unit(benchmark::kMillisecond);
BENCHMARK(BusyFrameSDLSoftware)->Name("BusyFrame/SDLSoftware")->Unit(benchmark::kMillisecond);
