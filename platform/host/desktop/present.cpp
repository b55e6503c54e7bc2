// Presenting through SDL's window surface: the choice of the way, read from
// what the X display offers without making a GL context (making one loads
// the whole GL driver, and with Mesa's software driver its compiler, some
// 95 MB, and its worker threads), and the copy of a frame into the surface
// in one pass.

#include "platform/host/desktop/present.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace host {

namespace {

struct PresentState {
    bool chosen = false;
    Presenting presenting = Presenting::Renderer;
};
PresentState state;

// The GLX vendor string of the screen, asked with the GLX protocol's own
// request (no context, no driver); empty when the libraries or the reply
// are missing.
std::string GlxVendor(Display* display, int screen) {
    struct Cookie {
        unsigned int sequence;
    };
    void* x11xcb = dlopen("libX11-xcb.so.1", RTLD_LAZY);
    // Kept loaded: the connection keeps a pointer to the library's
    // extension record.
    void* glx = dlopen("libxcb-glx.so.0", RTLD_LAZY);
    if (!x11xcb || !glx) return {};
    auto connectionOf = reinterpret_cast<void* (*)(Display*)>(dlsym(x11xcb, "XGetXCBConnection"));
    auto ask = reinterpret_cast<Cookie (*)(void*, uint32_t, uint32_t)>(dlsym(glx, "xcb_glx_query_server_string"));
    auto reply = reinterpret_cast<void* (*)(void*, Cookie, void**)>(dlsym(glx, "xcb_glx_query_server_string_reply"));
    auto text = reinterpret_cast<const char* (*)(const void*)>(dlsym(glx, "xcb_glx_query_server_string_string"));
    auto length = reinterpret_cast<int (*)(const void*)>(dlsym(glx, "xcb_glx_query_server_string_string_length"));
    if (!connectionOf || !ask || !reply || !text || !length) return {};
    void* connection = connectionOf(display);
    if (!connection) return {};
    constexpr uint32_t kGlxVendor = 1;
    void* error = nullptr;
    void* answer = reply(connection, ask(connection, static_cast<uint32_t>(screen), kGlxVendor), &error);
    std::free(error);
    if (!answer) return {};
    std::string vendor(text(answer), static_cast<size_t>(std::max(length(answer), 0)));
    std::free(answer);
    return vendor.substr(0, vendor.find('\0'));
}

// 5- and 6-bit channels widened to 8 bits as Mesa's software GL shows a
// 5-6-5 texture, so that the picture is the one its renderer gave: 5 bits
// to v x 255 / 31 rounded down, 6 bits to v x 97 / 24 rounded down (a little
// short of v x 255 / 63: 21 gives 84, 63 gives 254).
struct Widen {
    uint32_t red[32], green[64], blue[32];
    Widen() {
        for (uint32_t v = 0; v < 32; ++v) {
            red[v] = v * 255 / 31 << 16;
            blue[v] = v * 255 / 31;
        }
        for (uint32_t v = 0; v < 64; ++v) green[v] = v * 97 / 24 << 8;
    }
    uint32_t operator()(uint16_t p) const { return red[p >> 11] | green[p >> 5 & 63] | blue[p & 31]; }
};
const Widen widen;

// The output rows of one frame: each output pixel from the source column
// xs[i] (or the same column when unscaled) of its source row.
template <typename Src, typename Convert>
void CopyRows(const uint8_t* pixels, int pitch, const std::vector<int>& xs, const std::vector<int>& ys,
              uint8_t* out, int outPitch, int bytesPerPixel, bool scaled, Convert convert) {
    const int n = static_cast<int>(xs.size());
    const uint8_t* lastRow = nullptr;
    for (size_t row = 0; row < ys.size(); ++row) {
        uint8_t* dst = out + row * outPitch;
        const uint8_t* source = pixels + static_cast<size_t>(ys[row]) * pitch;
        if (source == lastRow) {
            std::memcpy(dst, dst - outPitch, static_cast<size_t>(n) * bytesPerPixel);
            continue;
        }
        lastRow = source;
        const Src* src = reinterpret_cast<const Src*>(source);
        if (scaled)
            for (int i = 0; i < n; ++i) convert(dst, i, src[xs[i]]);
        else
            for (int i = 0; i < n; ++i) convert(dst, i, src[i]);
    }
}

}  // namespace

Presenting ChoosePresenting(const DisplayGL& d) {
    if (!d.x11 || d.dri3 || d.dri2) return Presenting::Renderer;
    if (!d.glx) return Presenting::Surface;
    return d.glxVendor == "SGI" ? Presenting::Surface : Presenting::Renderer;
}

DisplayGL QueryDisplayGL(SDL_Window* window) {
    DisplayGL d;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return d;
    // SDL has libX11 loaded already; this takes the same library.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY);
    if (!x11) return d;
    auto hasExtension = reinterpret_cast<int (*)(Display*, const char*, int*, int*, int*)>(dlsym(x11, "XQueryExtension"));
    auto defaultScreen = reinterpret_cast<int (*)(Display*)>(dlsym(x11, "XDefaultScreen"));
    if (!hasExtension || !defaultScreen) return d;
    Display* display = info.info.x11.display;
    int opcode, event, error;
    d.x11 = true;
    d.dri3 = hasExtension(display, "DRI3", &opcode, &event, &error) != 0;
    d.dri2 = hasExtension(display, "DRI2", &opcode, &event, &error) != 0;
    d.glx = hasExtension(display, "GLX", &opcode, &event, &error) != 0;
    if (d.glx) d.glxVendor = GlxVendor(display, defaultScreen(display));
    return d;
}

void SetPresenting(Presenting presenting) {
    state.chosen = true;
    state.presenting = presenting;
    // SDL would otherwise back a window surface with a renderer of its own
    // (GL on X11); this holds for the process once the first surface is made.
    if (presenting == Presenting::Surface) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

void ResetPresenting() { state = PresentState{}; }

Presenting ProcessPresenting(SDL_Window* window) {
    if (!state.chosen) SetPresenting(ChoosePresenting(QueryDisplayGL(window)));
    return state.presenting;
}

Letterbox FitFrame(int width, int height, int outW, int outH) {
    // The renderer's logical size: the whole width or the whole height,
    // centred, the other side rounded down.
    Letterbox box{0, 0, outW, outH, 1};
    const float want = static_cast<float>(width) / height, real = static_cast<float>(outW) / outH;
    if (std::fabs(want - real) < 0.0001f) {
        box.scale = static_cast<float>(outW) / width;
    } else if (want > real) {
        box.scale = static_cast<float>(outW) / width;
        box.height = static_cast<int>(std::floor(height * box.scale));
        box.y = (outH - box.height) / 2;
    } else {
        box.scale = static_cast<float>(outH) / height;
        box.width = static_cast<int>(std::floor(width * box.scale));
        box.x = (outW - box.width) / 2;
    }
    return box;
}

namespace {

// Where the frame lands in the surface, and the source column and row of
// each output pixel (the source pixel under its centre); made again only
// when the frame's or the surface's size changes.
struct SampleGrid {
    int width = 0, height = 0, outW = 0, outH = 0;
    Letterbox box{};
    std::vector<int> xs, ys;
};
SampleGrid grid;

const SampleGrid& GridFor(int width, int height, int outW, int outH) {
    if (grid.width == width && grid.height == height && grid.outW == outW && grid.outH == outH) return grid;
    const bool scaled = outW != width || outH != height;
    grid.width = width;
    grid.height = height;
    grid.outW = outW;
    grid.outH = outH;
    grid.box = scaled ? FitFrame(width, height, outW, outH) : Letterbox{0, 0, width, height, 1};
    const Letterbox& box = grid.box;
    grid.xs.assign(static_cast<size_t>(std::max(box.width, 0)), 0);
    grid.ys.assign(static_cast<size_t>(std::max(box.height, 0)), 0);
    for (int i = 0; i < box.width; ++i)
        grid.xs[i] = scaled ? std::min(static_cast<int>((i + 0.5) / box.scale), width - 1) : i;
    for (int i = 0; i < box.height; ++i)
        grid.ys[i] = scaled ? std::min(static_cast<int>((i + 0.5) / box.scale), height - 1) : i;
    return grid;
}

}  // namespace

bool PresentToSurface(SDL_Window* window, const void* pixels, int width, int height, int pitch, int bitsPerPixel) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->w <= 0 || surface->h <= 0) return false;
    const bool scaled = surface->w != width || surface->h != height;
    const SampleGrid& g = GridFor(width, height, surface->w, surface->h);
    const Letterbox& box = g.box;
    if (box.width <= 0 || box.height <= 0) return false;
    const std::vector<int>& xs = g.xs;
    const std::vector<int>& ys = g.ys;

    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const SDL_PixelFormat* f = surface->format;
    if (scaled) {
        const Uint32 black = SDL_MapRGB(f, 0, 0, 0);
        SDL_Rect bars[4] = {{0, 0, surface->w, box.y},
                            {0, box.y + box.height, surface->w, surface->h - box.y - box.height},
                            {0, box.y, box.x, box.height},
                            {box.x + box.width, box.y, surface->w - box.x - box.width, box.height}};
        for (const SDL_Rect& r : bars)
            if (r.w > 0 && r.h > 0) SDL_FillRect(surface, &r, black);
    }
    const int bpp = f->BytesPerPixel;
    uint8_t* out = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(box.y) * surface->pitch + box.x * bpp;
    const auto* src = static_cast<const uint8_t*>(pixels);
    const bool xrgb = bpp == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF;
    if (xrgb) {
        const uint32_t alpha = f->Amask;
        const auto store = [](uint8_t* dst, int i, uint32_t p) { std::memcpy(dst + 4 * i, &p, 4); };
        if (bitsPerPixel == 16)
            CopyRows<uint16_t>(src, pitch, xs, ys, out, surface->pitch, 4, scaled,
                               [&](uint8_t* dst, int i, uint16_t p) { store(dst, i, widen(p) | alpha); });
        else
            CopyRows<uint32_t>(src, pitch, xs, ys, out, surface->pitch, 4, scaled,
                               [&](uint8_t* dst, int i, uint32_t p) { store(dst, i, (p & 0xFFFFFF) | alpha); });
    } else {
        // Any other surface: each pixel mapped by SDL into its format.
        const auto map = [f, bpp](uint8_t* dst, int i, uint32_t rgb) {
            const Uint32 p = SDL_MapRGB(f, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                                        static_cast<Uint8>(rgb));
            std::memcpy(dst + bpp * i, &p, static_cast<size_t>(bpp));
        };
        if (bitsPerPixel == 16)
            CopyRows<uint16_t>(src, pitch, xs, ys, out, surface->pitch, bpp, scaled,
                               [&](uint8_t* dst, int i, uint16_t p) { map(dst, i, widen(p)); });
        else
            CopyRows<uint32_t>(src, pitch, xs, ys, out, surface->pitch, bpp, scaled,
                               [&](uint8_t* dst, int i, uint32_t p) { map(dst, i, p); });
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return SDL_UpdateWindowSurface(window) == 0;
}

}  // namespace host
