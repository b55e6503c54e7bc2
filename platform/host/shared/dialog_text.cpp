// The dialog's text: DejaVu Sans, found through fontconfig, rendered with
// SDL2_ttf as coverage. Both hosts compile this same file, so that a
// dialog drawn in a test shows the text the player sees.

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <string>

#include "platform/host/dialog_host.h"

namespace {

struct DialogFont {
    bool tried = false;
    std::string file;
    TTF_Font* font = nullptr;  // kept open for the run
    int pixelHeight = 0;
};

DialogFont& Font() {
    static DialogFont* font = new DialogFont;
    return *font;
}

// The file of the best match for "DejaVu Sans"; empty when fontconfig
// finds no font at all.
std::string FindFontFile() {
    std::string file;
    if (!FcInit()) return file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    if (!pattern) return file;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

TTF_Font* OpenFont(int pixelHeight) {
    DialogFont& f = Font();
    if (f.font && f.pixelHeight == pixelHeight) return f.font;
    if (!f.tried) {
        f.tried = true;
        f.file = FindFontFile();
    }
    if (f.file.empty()) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    if (f.font) TTF_CloseFont(f.font);
    f.font = TTF_OpenFont(f.file.c_str(), pixelHeight);
    f.pixelHeight = f.font ? pixelHeight : 0;
    return f.font;
}

}  // namespace

namespace host {

bool RenderDialogText(const char* utf8, int pixelHeight, DialogText* out) {
    if (!utf8 || !*utf8 || !out) return false;
    TTF_Font* font = OpenFont(pixelHeight);
    if (!font) return false;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8, SDL_Color{255, 255, 255, 255});
    if (!rendered) return false;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return false;
    out->width = argb->w;
    out->height = argb->h;
    out->ascent = TTF_FontAscent(font);
    out->coverage.assign(static_cast<size_t>(argb->w) * argb->h, 0);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) out->coverage[static_cast<size_t>(y) * argb->w + x] = row[x] >> 24;
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
}

}  // namespace host
