// The window icon on the virtual host: LoadIconA decodes the program's icon
// resource (an .ico file image), the window class keeps it, and a window of
// that class shows it; damaged icons give no icon.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "platform/core/windows.h"
#include "platform/host/virtual/virtual.h"
#include "tests/support/picture_files.h"

namespace {

using qortest::Bytes;
using qortest::Put16;
using qortest::Put32;

using PixelFn = std::function<uint32_t(int x, int y)>;  // 0xAARRGGBB, y from the top
using MaskFn = std::function<bool(int x, int y)>;       // AND mask bit, y from the top

// A BMP DIB entry as an .ico holds it: the 40-byte header with the height
// doubled, the colour rows bottom-up, then the AND mask's rows. 8-bit
// entries carry a grey palette and take the red channel as the index.
Bytes Dib(int w, int h, int bpp, const PixelFn& pixel, const MaskFn& masked) {
    Bytes d;
    Put32(d, 40);
    Put32(d, uint32_t(w));
    Put32(d, uint32_t(h * 2));
    Put16(d, 1);
    Put16(d, uint32_t(bpp));
    for (int i = 0; i < 6; ++i) Put32(d, 0);
    if (bpp == 8)
        for (uint32_t i = 0; i < 256; ++i) Put32(d, i * 0x010101u);
    const size_t stride = (size_t(w) * bpp + 31) / 32 * 4;
    for (int y = h - 1; y >= 0; --y) {
        Bytes row;
        for (int x = 0; x < w; ++x) {
            const uint32_t p = pixel(x, y);
            if (bpp == 8) {
                row.push_back(uint8_t(p >> 16));
                continue;
            }
            row.push_back(uint8_t(p));
            row.push_back(uint8_t(p >> 8));
            row.push_back(uint8_t(p >> 16));
            if (bpp == 32) row.push_back(uint8_t(p >> 24));
        }
        row.resize(stride, 0);
        d.insert(d.end(), row.begin(), row.end());
    }
    const size_t maskStride = (size_t(w) + 31) / 32 * 4;
    for (int y = h - 1; y >= 0; --y) {
        Bytes row(maskStride, 0);
        for (int x = 0; x < w; ++x)
            if (masked(x, y)) row[x / 8] |= uint8_t(0x80 >> (x % 8));
        d.insert(d.end(), row.begin(), row.end());
    }
    return d;
}

struct Entry {
    Bytes bytes;
    int w, h, bpp;  // as the directory gives them
};

Bytes Ico(const std::vector<Entry>& entries) {
    Bytes out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, uint32_t(entries.size()));
    uint32_t offset = uint32_t(6 + 16 * entries.size());
    for (const Entry& e : entries) {
        out.push_back(uint8_t(e.w & 0xFF));
        out.push_back(uint8_t(e.h & 0xFF));
        out.push_back(0);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, uint32_t(e.bpp));
        Put32(out, uint32_t(e.bytes.size()));
        Put32(out, offset);
        offset += uint32_t(e.bytes.size());
    }
    for (const Entry& e : entries) out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    return out;
}

Entry Solid(int side, int bpp, uint32_t argb) {
    return Entry{Dib(side, side, bpp, [=](int, int) { return argb; }, [](int, int) { return false; }), side, side,
                 bpp};
}

void Set32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

LRESULT IconTestProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class Icon : public ::testing::Test {
protected:
    void SetUp() override { virt::Reset(); }
    void TearDown() override { SetProgramResources(nullptr, 0); }

    // Puts the bytes in force as icon resource 160 and loads it.
    HICON Load(const Bytes& ico) {
        resource_ = ico;
        table_[0] = ProgramResource{160, RT_ICON, resource_.data(), unsigned(resource_.size())};
        SetProgramResources(table_, 1);
        return LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(160));
    }

    // Registers a class with that icon and opens a window of it: the host's
    // record of the window.
    virt::WindowState Open(HICON icon) {
        const std::string name = "IconClass" + std::to_string(classes_++);
        WNDCLASSA wc{};
        wc.lpfnWndProc = IconTestProc;
        wc.hIcon = icon;
        wc.lpszClassName = name.c_str();
        RegisterClassA(&wc);
        HWND hwnd = CreateWindowExA(0, name.c_str(), "Icon", WS_VISIBLE, 0, 0, 64, 64, nullptr, nullptr, nullptr,
                                    nullptr);
        for (const virt::WindowState& w : virt::Windows())
            if (w.hwnd == hwnd && hwnd) return w;
        ADD_FAILURE() << "no window";
        return {};
    }

    Bytes resource_;
    ProgramResource table_[1] = {};
    int classes_ = 0;
};

TEST_F(Icon, ProgramIconReachesTheWindowOfItsClass) {
    // Top row red; below, the first column half-transparent green, the rest
    // blue. The mask is all set: an entry with alpha ignores it.
    const PixelFn pixel = [](int x, int y) -> uint32_t {
        return y == 0 ? 0xFFFF0000u : x == 0 ? 0x80008000u : 0xFF0000FFu;
    };
    const Bytes ico = Ico({Entry{Dib(32, 32, 32, pixel, [](int, int) { return true; }), 32, 32, 32}});
    HICON icon = Load(ico);
    ASSERT_NE(icon, nullptr);
    const virt::WindowState w = Open(icon);
    ASSERT_EQ(w.iconWidth, 32);
    ASSERT_EQ(w.iconHeight, 32);
    ASSERT_EQ(w.icon.size(), 32u * 32u);
    EXPECT_EQ(w.icon[0], 0xFFFF0000u) << "the top row comes first";
    EXPECT_EQ(w.icon[31], 0xFFFF0000u);
    EXPECT_EQ(w.icon[32 * 31], 0x80008000u) << "alpha is kept";
    EXPECT_EQ(w.icon[32 * 31 + 1], 0xFF0000FFu);

    // A class without an icon, another id, a name that is not an id, and no
    // table at all give no icon.
    EXPECT_EQ(Open(nullptr).iconWidth, 0);
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(161)), nullptr);
    EXPECT_EQ(LoadIconA(nullptr, "ICON160"), nullptr);
    EXPECT_EQ(Open(LoadCursorA(nullptr, IDC_ARROW)).iconWidth, 0) << "a cursor is no icon";
    SetProgramResources(nullptr, 0);
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(160)), nullptr);

    // After a reset the old handle is stale: a class that still names it
    // shows nothing rather than reading a freed icon.
    virt::Reset();
    EXPECT_EQ(Open(icon).iconWidth, 0);
}

TEST_F(Icon, TransparencyComesFromAlphaOrTheMask) {
    // 9 x 2 pixels: rows padded, the mask crossing a byte. Colours differ
    // per pixel; the mask is a checkerboard.
    struct Case {
        const char* name;
        int bpp;
        uint8_t alpha;  // alpha byte of 32-bit pixels
        bool alphaDecides;
    };
    const Case cases[] = {
        {"24-bit: the mask", 24, 0, false},
        {"32-bit with alpha: the alpha", 32, 0x40, true},
        {"32-bit with all alpha zero: the mask", 32, 0, false},
        {"8-bit palette: the mask", 8, 0, false},
    };
    const auto colour = [](int bpp, int x, int y) -> uint32_t {
        const uint32_t v = uint32_t(x * 25 + y * 7 + 10);
        return bpp == 8 ? v * 0x010101u : v << 16 | (255 - v) << 8 | uint32_t(y * 90);
    };
    const MaskFn masked = [](int x, int y) { return (x + y) % 2 == 0; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelFn pixel = [&](int x, int y) { return uint32_t(c.alpha) << 24 | colour(c.bpp, x, y); };
        const virt::WindowState w = Open(Load(Ico({Entry{Dib(9, 2, c.bpp, pixel, masked), 9, 2, c.bpp}})));
        ASSERT_EQ(w.iconWidth, 9);
        ASSERT_EQ(w.iconHeight, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 9; ++x) {
                const uint32_t alpha = c.alphaDecides ? c.alpha : masked(x, y) ? 0 : 255;
                EXPECT_EQ(w.icon[size_t(y) * 9 + x], alpha << 24 | colour(c.bpp, x, y)) << x << "," << y;
            }
    }
}

TEST_F(Icon, TheBestEntryIsTaken) {
    // A 48 x 48 PNG entry (through libpng), top row opaque white, below
    // transparent black.
    qortest::PngSpec spec;
    spec.width = spec.height = 48;
    spec.colourType = 6;
    Bytes rows(48 * 48 * 4, 0);
    std::fill(rows.begin(), rows.begin() + 48 * 4, 0xFF);
    const Entry png{qortest::PngFile(spec, rows), 48, 48, 32};
    Entry broken48 = Solid(48, 32, 0xFF111111u);
    broken48.bytes.resize(30);  // header cut short

    struct Case {
        const char* name;
        std::vector<Entry> entries;
        int side;
        uint32_t first;  // the top-left pixel
    };
    const std::vector<Case> cases = {
        {"largest, then deepest",
         {Solid(16, 32, 0xFF0000FFu), Solid(32, 24, 0xFF00FF00u), Solid(32, 32, 0xFFFF0000u)}, 32, 0xFFFF0000u},
        {"order does not matter", {Solid(32, 32, 0xFFFF0000u), Solid(32, 24, 0xFF00FF00u)}, 32, 0xFFFF0000u},
        {"a damaged best entry gives way to the next", {broken48, Solid(16, 24, 0xFF0000FFu)}, 16, 0xFF0000FFu},
        {"a PNG entry", {Solid(32, 32, 0xFFFF0000u), png}, 48, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const virt::WindowState w = Open(Load(Ico(c.entries)));
        ASSERT_EQ(w.iconWidth, c.side);
        ASSERT_EQ(w.iconHeight, c.side);
        EXPECT_EQ(w.icon[0], c.first);
    }
    const virt::WindowState w = Open(Load(Ico({png})));
    ASSERT_EQ(w.icon.size(), 48u * 48u);
    EXPECT_EQ(w.icon[48 * 47], 0u) << "the PNG's alpha is kept";
}

TEST_F(Icon, DamagedIconGivesNoIcon) {
    const Bytes valid = Ico({Solid(2, 32, 0xFF804020u)});
    ASSERT_NE(Load(valid), nullptr);
    // The directory entry's size at 14 and offset at 18; the DIB at 22.
    const size_t kDib = 22;
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
    };
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"five bytes", [](Bytes& b) { b.resize(5); }},
        {"a cursor file", [](Bytes& b) { b[2] = 2; }},
        {"no entries", [](Bytes& b) { b[4] = 0; }},
        {"directory longer than the file", [](Bytes& b) { b[4] = b[5] = 0xFF; }},
        {"entry starts past the end", [](Bytes& b) { Set32(b, 18, uint32_t(b.size())); }},
        {"entry runs past the end", [](Bytes& b) { Set32(b, 14, uint32_t(b.size())); }},
        {"entry of no bytes", [](Bytes& b) { Set32(b, 14, 0); }},
        {"offset wraps around", [](Bytes& b) { Set32(b, 18, 0xFFFFFFF0u); }},
        {"core header", [=](Bytes& b) { Set32(b, kDib, 12); }},
        {"header larger than the entry", [=](Bytes& b) { Set32(b, kDib, 1000); }},
        {"width 0", [=](Bytes& b) { Set32(b, kDib + 4, 0); }},
        {"negative width", [=](Bytes& b) { Set32(b, kDib + 4, 0xFFFFFFFEu); }},
        {"width 257", [=](Bytes& b) { Set32(b, kDib + 4, 257); }},
        {"height 1: no rows", [=](Bytes& b) { Set32(b, kDib + 8, 1); }},
        {"top-down", [=](Bytes& b) { Set32(b, kDib + 8, 0xFFFFFFFCu); }},
        {"huge height", [=](Bytes& b) { Set32(b, kDib + 8, 0x7FFFFFFEu); }},
        {"3 bits per pixel", [=](Bytes& b) { b[kDib + 14] = 3; }},
        {"RLE compression", [=](Bytes& b) { Set32(b, kDib + 16, 1); }},
        {"bit fields", [=](Bytes& b) { Set32(b, kDib + 16, 3); }},
        {"mask cut short",
         [](Bytes& b) {
             b.pop_back();
             Set32(b, 14, uint32_t(b.size() - 22));
         }},
        {"a PNG signature, then garbage",
         [=](Bytes& b) {
             const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
             std::copy(sig, sig + 8, b.begin() + kDib);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes damaged = valid;
        c.damage(damaged);
        HICON icon = Load(damaged);
        EXPECT_EQ(icon, nullptr);
        EXPECT_EQ(Open(icon).iconWidth, 0);
    }
    // Every shorter file: the entry runs past its end.
    for (size_t n = 0; n < valid.size(); ++n)
        EXPECT_EQ(Load(Bytes(valid.begin(), valid.begin() + n)), nullptr) << n << " bytes";
}

}  // namespace
