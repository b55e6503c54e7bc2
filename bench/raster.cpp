// A busy frame of the game drawn through the Direct3D pictures on the
// virtual host (RGB 5-6-5 back buffer), through the OpenGL pictures (Mesa,
// off screen), and the same sprites through SDL2's own software renderer as
// the reference.
//   an 800 x 600 background, two full-screen blended 800 x 600 pictures,
//   300 blended 16 x 16 shots, 400 additive 8 x 8 particles, 60 rotated
//   60 x 60 sprites and a line of text (40 blended 12 x 16 glyphs).
// BusyFrame/Direct3DTinted is the same frame with the background and both
// layers tinted as the game tints them in a red alert (green and blue at
// half), so that every pixel of the three full-screen pictures is
// modulated by the colour; FramePart/Direct3D/...Tinted the same alone.
// The frame starts with the view the game sets every frame (screen pixels);
// FramePart/... draws one kind of picture of the frame alone;
// SmallDraw/Raster/... one small picture straight through the rasterizer,
// SmallDraw/Device/... the same picture through the Direct3D device as the
// picture code draws it (the difference is the device's fixed cost); the
// 1 x 1 picture's figures are nearly all fixed cost.
//
// The machine may be shared: compare figures of one run with alternated
// repetitions, e.g.
//   bench_raster --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// and read the medians or the minimums ("_min").

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/picture/QorGraphic.h"
#include "engine/picture/d3d/Direct3DShared.h"
#include "engine/system/Factories.h"
#include "engine/window/QorWindow.h"
#include "platform/ddraw/d3d.h"
#include "platform/ddraw/raster.h"
#include "platform/host/virtual/gl_control.h"
#include "platform/host/virtual/virtual.h"
#include "platform/wgl/wgl.h"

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

// The busy frame's pictures on an open game window of either back end.
class GameFrame {
public:
    explicit GameFrame(bool openGL = false) {
        virt::Reset();
        window_.reset(CreateGameWindow(openGL, false));
        window_->OpenWindow(800, 600, 16, true, "Tarvok");
        window_->SetView(0, 0, 0, 1, false);  // screen pixels, as every game frame sets
        background_ = Make(800, 600, false), layer_ = Make(800, 600, true), shot_ = Make(16, 16, true);
        particle_ = Make(8, 8, true), sprite_ = Make(60, 60, true), glyph_ = Make(12, 16, true);
        particle_->SetBlendMode(BlendAdditive);
    }
    // The background's and layers' tint of a red alert at its deepest.
    void TintAsRedAlert() {
        background_->SetTint(1, 0.5f, 0.5f, 1);
        layer_->SetTint(1, 0.5f, 0.5f, 1);
    }
    ~GameFrame() {
        background_.reset(), layer_.reset(), shot_.reset(), particle_.reset(), sprite_.reset(), glyph_.reset();
        window_.reset();
    }
    void Background() { background_->Blit(0, 0, 800, 600, 0, 0, false, false); }
    void Layers() {
        layer_->BlitAlpha(0, 0, 800, 600, 0, 0, false, false);
        layer_->BlitAlpha(0, 0, 800, 600, 0, 0, true, false);
    }
    void Shots() {
        for (int i = 0; i < 300; ++i) shot_->BlitAlpha(0, 0, 16, 16, (i * 37) % 780, (i * 53) % 580, false, false);
    }
    void Particles() {
        for (int i = 0; i < 400; ++i)
            particle_->BlitAlpha(0, 0, 8, 8, (i * 41) % 790, (i * 29) % 590, false, false);
    }
    void Sprites() {
        for (int i = 0; i < 60; ++i)
            sprite_->BlitAlphaRotoZoom(0, 0, 60, 60, (i * 71) % 740, (i * 43) % 540, i * 6.0f, 1, 1, false, false);
    }
    void Text() {
        for (int i = 0; i < 40; ++i) glyph_->BlitAlpha(0, 0, 12, 16, 100 + i * 12, 20, false, false);
    }
    void All() {
        window_->SetView(0, 0, 0, 1, false);
        Background();
        Layers();
        Shots();
        Particles();
        Sprites();
        Text();
    }

private:
    static std::unique_ptr<QorGraphic> Make(int w, int h, bool alpha) {
        std::unique_ptr<QorGraphic> p(CreatePicture());
        auto px = Pixels(w, h, alpha ? 0xFF000000u : 0);
        p->MakeFromPixels(px.data(), w, h, true);
        return p;
    }
    std::unique_ptr<QorWindow> window_;
    std::unique_ptr<QorGraphic> background_, layer_, shot_, particle_, sprite_, glyph_;
};

void BusyFrameDirect3D(benchmark::State& state) {
    GameFrame frame;
    for (auto _ : state) frame.All();
}

void BusyFrameDirect3DTinted(benchmark::State& state) {
    GameFrame frame;
    frame.TintAsRedAlert();
    for (auto _ : state) frame.All();
}

// The threads of this process (the "Threads:" line of /proc/self/status).
int ProcessThreads() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    int n = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "Threads:", 8) == 0) n = std::atoi(line + 8);
    std::fclose(f);
    return n;
}

// The same frame through the OpenGL pictures; each frame waits until the
// driver has drawn it. Mesa's software driver draws in worker threads, so
// the time is wall time and the CPU time that of the whole process (the
// main thread alone would show a fraction of the work). The counters give
// the driver's thread setting (LP_NUM_THREADS; the virtual host sets 2
// unless it is set already) and the threads the process ran. For the figure
// on one core, run with LP_NUM_THREADS=0 (the driver then draws in the
// calling thread):
//   LP_NUM_THREADS=0 bench_raster --benchmark_filter=OpenGL
void BusyFrameOpenGL(benchmark::State& state) {
    if (!virt::GLAvailable()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    GameFrame frame(true);
    frame.All();
    glFinish();
    const char* setting = std::getenv("LP_NUM_THREADS");
    const int threads = ProcessThreads();
    for (auto _ : state) {
        frame.All();
        glFinish();
    }
    state.counters["lp_num_threads"] = setting ? std::atoi(setting) : -1;
    state.counters["process_threads"] = threads;
}

// The parts of the frame alone.
template <void (GameFrame::*Part)(), bool Tinted = false>
void FramePartDirect3D(benchmark::State& state) {
    GameFrame frame;
    if (Tinted) frame.TintAsRedAlert();
    for (auto _ : state) (frame.*Part)();
}

// The frame through SDL2's software renderer onto an RGB 5-6-5 surface, with
// the pictures in the given texture format. SDL's one fast blend of
// per-pixel alpha onto 5-6-5 takes ARGB 8-8-8-8; it works with 5-bit alpha
// (alpha >> 3), so it does less and rounds more coarsely than the
// rasterizer's 8-bit blend. Any other format falls to SDL's generic
// per-pixel loop (ABGR 8-8-8-8, kept to show the difference).
void BusyFrameSDLSoftware(benchmark::State& state, uint32_t format) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    auto make = [r, format](int w, int h, bool alpha) {
        auto px = Pixels(w, h, alpha ? 0xFF000000u : 0);
        SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, w, h);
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
    SDL_DestroyTexture(background), SDL_DestroyTexture(layer), SDL_DestroyTexture(shot);
    SDL_DestroyTexture(particle), SDL_DestroyTexture(sprite), SDL_DestroyTexture(glyph);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

// One small picture (1 x 1, 8 x 8 or 16 x 16, blended 1:1 onto the 5-6-5 back
// buffer) straight through the rasterizer: its cost per draw, set-up and
// pixels, without the device and the picture code above it.
void SmallDrawRaster(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    std::vector<uint16_t> pixels(800 * 600);
    raster::Target target;
    target.bits = reinterpret_cast<uint8_t*>(pixels.data());
    target.pitch = 1600, target.width = 800, target.height = 600, target.layout = PixelLayout::RGB565;
    target.clipX1 = 800, target.clipY1 = 600;
    const std::vector<uint32_t> texels = Pixels(side, side, 0xFF000000u);
    const raster::Texture texture{texels.data(), side, side, side};
    raster::Pipeline pipe;
    pipe.texture = &texture;
    pipe.blend = true, pipe.srcBlend = 5, pipe.dstBlend = 6;
    int i = 0;
    for (auto _ : state) {
        const double x = (i * 41) % 790 - 0.5, y = (i * 29) % 590 - 0.5, s = side;
        const raster::Vertex c[4] = {{x, y, 0, 0, 0xFFFFFFFFu}, {x + s, y, 1, 0, 0xFFFFFFFFu},
                                     {x, y + s, 0, 1, 0xFFFFFFFFu}, {x + s, y + s, 1, 1, 0xFFFFFFFFu}};
        const raster::Vertex first[3] = {c[0], c[1], c[2]}, second[3] = {c[1], c[2], c[3]};
        benchmark::DoNotOptimize(raster::DrawTrianglePair(target, pipe, first, second));
        i = (i + 1) % 400;
    }
}

// One small blended picture (1 x 1, 8 x 8 or 16 x 16) through the device, the
// calls the picture code makes for a shot: the world transform moved to the
// shot's place, the strip of four vertices, the world set back. The
// picture's first draw leaves its texture and states on the device.
void SmallDrawDevice(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    virt::Reset();
    std::unique_ptr<QorWindow> window(CreateGameWindow(false, false));
    window->OpenWindow(800, 600, 16, true, "Tarvok");
    window->SetView(0, 0, 0, 1, false);
    std::unique_ptr<QorGraphic> picture(CreatePicture());
    std::vector<uint32_t> px = Pixels(side, side, 0xFF000000u);
    picture->MakeFromPixels(px.data(), side, side, true);
    picture->BlitAlpha(0, 0, side, side, 0, 0, false, false);
    IDirect3DDevice7* device = PictureDevice();
    D3DMATRIX saved, moved;
    device->GetTransform(D3DTRANSFORMSTATE_WORLD, &saved);
    const float s = static_cast<float>(side);
    const D3DLVERTEX v[4] = {{0, 0, 0, 0, 0xFFFFFFFFu, 0, 0, 0},
                             {s, 0, 0, 0, 0xFFFFFFFFu, 0, 1, 0},
                             {0, -s, 0, 0, 0xFFFFFFFFu, 0, 0, 1},
                             {s, -s, 0, 0, 0xFFFFFFFFu, 0, 1, 1}};
    int i = 0;
    for (auto _ : state) {
        moved = saved;
        moved.m[3][0] = static_cast<float>((i * 41) % 790) - 0.5f;
        moved.m[3][1] = -static_cast<float>((i * 29) % 590) + 0.5f;
        device->SetTransform(D3DTRANSFORMSTATE_WORLD, &moved);
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, v, 4, 0);
        device->SetTransform(D3DTRANSFORMSTATE_WORLD, &saved);
        i = (i + 1) % 400;
    }
    picture.reset();
    window.reset();
}

void BusyFrameSDLSoftwareArgb(benchmark::State& state) { BusyFrameSDLSoftware(state, SDL_PIXELFORMAT_ARGB8888); }
void BusyFrameSDLSoftwareAbgr(benchmark::State& state) { BusyFrameSDLSoftware(state, SDL_PIXELFORMAT_ABGR8888); }

}  // namespace

// With --benchmark_repetitions=N, "_min" is the run least disturbed by
// other work on the machine.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

#define QOR_FRAME_BENCH(fn, name, unit) BENCHMARK(fn)->Name(name)->Unit(unit)->ComputeStatistics("min", Fastest)

QOR_FRAME_BENCH(BusyFrameDirect3D, "BusyFrame/Direct3D", benchmark::kMillisecond);
QOR_FRAME_BENCH(BusyFrameDirect3DTinted, "BusyFrame/Direct3DTinted", benchmark::kMillisecond);
QOR_FRAME_BENCH(FramePartDirect3D<&GameFrame::Background>, "FramePart/Direct3D/Background", benchmark::kMicrosecond);
QOR_FRAME_BENCH((FramePartDirect3D<&GameFrame::Background, true>), "FramePart/Direct3D/BackgroundTinted",
                benchmark::kMicrosecond);
QOR_FRAME_BENCH(FramePartDirect3D<&GameFrame::Layers>, "FramePart/Direct3D/Layers", benchmark::kMicrosecond);
QOR_FRAME_BENCH((FramePartDirect3D<&GameFrame::Layers, true>), "FramePart/Direct3D/LayersTinted",
                benchmark::kMicrosecond);
QOR_FRAME_BENCH(FramePartDirect3D<&GameFrame::Shots>, "FramePart/Direct3D/Shots", benchmark::kMicrosecond);
QOR_FRAME_BENCH(FramePartDirect3D<&GameFrame::Particles>, "FramePart/Direct3D/Particles", benchmark::kMicrosecond);
QOR_FRAME_BENCH(FramePartDirect3D<&GameFrame::Sprites>, "FramePart/Direct3D/Sprites", benchmark::kMicrosecond);
QOR_FRAME_BENCH(FramePartDirect3D<&GameFrame::Text>, "FramePart/Direct3D/Text", benchmark::kMicrosecond);
QOR_FRAME_BENCH(SmallDrawRaster, "SmallDraw/Raster", benchmark::kNanosecond)->Arg(1)->Arg(8)->Arg(16);
QOR_FRAME_BENCH(SmallDrawDevice, "SmallDraw/Device", benchmark::kNanosecond)->Arg(1)->Arg(8)->Arg(16);
QOR_FRAME_BENCH(BusyFrameOpenGL, "BusyFrame/OpenGL", benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
QOR_FRAME_BENCH(BusyFrameSDLSoftwareArgb, "BusyFrame/SDLSoftware", benchmark::kMillisecond);
QOR_FRAME_BENCH(BusyFrameSDLSoftwareAbgr, "BusyFrame/SDLSoftwareABGR", benchmark::kMillisecond);
