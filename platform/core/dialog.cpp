// The dialog manager: the program's dialog templates, the modal loop that
// runs a dialog procedure, the dialog's keyboard and mouse handling and its
// software drawing. The dialog is a window of the layer of the class
// "#32770"; the host shows its picture and gives it events (host.h) and
// provides its text and idle wait (dialog_host.h).

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/keys.h"
#include "platform/core/resources.h"
#include "platform/core/windows.h"
#include "platform/core/host_services.h"
#include "platform/host/dialog_host.h"
#include "platform/host/host.h"
#include "platform/imaging/imaging.h"

// ---------------------------------------------------------------- the program's templates

namespace {

// The start dialog. Play and Help are both marked as default push buttons,
// as the program's resources have them; the first of them, Play, is the
// dialog's default (the button Return presses and the one drawn with the
// heavy frame).
const DialogItemTemplate kIntroItems[] = {
    {1032, "STATIC", WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_SUNKEN, "", 10, 10, 131, 120, 100},
    {105, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, "Play Full Screen", 120, 84, 100, 15, 0},
    {136, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, "Use gamepad", 120, 97, 100, 15, 0},
    {IDC_STATIC, "STATIC", WS_CHILD | WS_VISIBLE | SS_LEFT, "www.tarvok.example", 15, 90, 80, 15, 0},
    {102, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "Play", 180, 115, 50, 16, 0},
    {103, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Quit", 120, 115, 50, 16, 0},
    {107, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "Help", 5, 115, 50, 16, 0},
};

const DialogTemplate kTemplates[] = {
    {"DIALOGINTRO", WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT, 0, 0, 250, 150,
     "Welcome to Tarvok !", 8, "MS Sans Serif", kIntroItems,
     static_cast<int>(sizeof(kIntroItems) / sizeof(kIntroItems[0]))},
};

// Base units of the 8-point dialog font: 4 horizontal dialog units are 6
// pixels, 8 vertical ones 13 pixels.
constexpr int kBaseX = 6;
constexpr int kBaseY = 13;
// The text's height in pixels (8 points at 96 dots per inch).
constexpr int kTextPixels = 11;
// The side of a check box's square.
constexpr int kCheckSide = 13;

// Colours (0x00RRGGBB).
constexpr uint32_t kFace = 0xD4D0C8;
constexpr uint32_t kHighlight = 0xFFFFFF;
constexpr uint32_t kLight = 0xE8E6E2;
constexpr uint32_t kShadow = 0x808080;
constexpr uint32_t kDarkShadow = 0x404040;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWindow = 0xFFFFFF;
constexpr uint32_t kText = 0x000000;

// Rounds a * b / c to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
    long long p = static_cast<long long>(a) * b;
    long long q = p >= 0 ? (p + c / 2) / c : (p - c / 2) / c;
    return static_cast<int>(q);
}

enum class Kind { Bitmap, Label, CheckBox, PushButton };

struct Item {
    const DialogItemTemplate* tmpl = nullptr;
    Kind kind = Kind::Label;
    RECT rect{};
    bool checked = false;
    bool defaultStyle = false;
    host::DialogText text;
    bool hasText = false;
};

struct Dialog {
    const DialogTemplate* tmpl = nullptr;
    DLGPROC proc = nullptr;
    std::vector<Item> items;
    int focus = -1;       // index of the focused item
    int pressed = -1;     // item held down by the mouse or Space
    bool mouseDown = false;
    bool spaceDown = false;
    // Shift as the keyboard messages so far left it (the live state may
    // already have moved on when a key's message is handled).
    bool shiftDown = false;
    bool pressedInside = false;  // the pointer is over the held item
    bool ended = false;
    INT_PTR result = 0;
    // What the window's close (and a quit) ends the dialog with: 0 as Quit
    // for a template's dialog, IDOK for a message box.
    INT_PTR closeResult = 0;
    bool messageBox = false;
    // The bitmap of a picture control as 0x00RRGGBB, top row first.
    std::vector<uint32_t> bitmap;
    int bitmapWidth = 0, bitmapHeight = 0;
    std::vector<uint32_t> picture;
    int pictureWidth = 0, pictureHeight = 0;
};

struct Manager {
    std::map<HWND, std::unique_ptr<Dialog>> dialogs;
};

Manager& M() {
    static Manager* manager = new Manager;  // never destroyed: dialogs may end at exit
    return *manager;
}

Dialog* DialogOf(HWND hwnd) {
    auto it = M().dialogs.find(hwnd);
    return it == M().dialogs.end() ? nullptr : it->second.get();
}

Item* ItemOf(Dialog* d, int id) {
    if (!d) return nullptr;
    for (Item& item : d->items)
        if (item.tmpl->id == static_cast<WORD>(id)) return &item;
    return nullptr;
}

bool Interactive(const Item& item) { return item.kind == Kind::CheckBox || item.kind == Kind::PushButton; }
bool TabStop(const Item& item) { return (item.tmpl->style & WS_TABSTOP) != 0; }

// The dialog's default button: the first default push button of the
// template; -1 when there is none.
int TemplateDefault(const Dialog* d) {
    for (size_t i = 0; i < d->items.size(); ++i)
        if (d->items[i].kind == Kind::PushButton && d->items[i].defaultStyle) return static_cast<int>(i);
    return -1;
}

// The button Return presses, drawn with the heavy frame: the focused push
// button, else the dialog's default button.
int DefaultItem(const Dialog* d) {
    if (d->focus >= 0 && d->items[d->focus].kind == Kind::PushButton) return d->focus;
    return TemplateDefault(d);
}

// The bitmap resource as pixels; a BMP file or a packed DIB.
void LoadBitmap(Dialog* d, int id) {
    const ProgramResource* res = FindProgramResource(RT_BITMAP, id);
    if (!res || !res->data || res->size < 40) return;
    std::vector<uint8_t> file;
    if (res->size >= 2 && res->data[0] == 'B' && res->data[1] == 'M') {
        file.assign(res->data, res->data + res->size);
    } else {
        // A packed DIB: put a file header in front, with the pixels after
        // the information header and its colour table.
        uint32_t headerSize = res->data[0] | (res->data[1] << 8) | (res->data[2] << 16) |
                              (static_cast<uint32_t>(res->data[3]) << 24);
        uint32_t bits = res->data[14] | (res->data[15] << 8);
        uint32_t colours = res->data[32] | (res->data[33] << 8) | (res->data[34] << 16) |
                           (static_cast<uint32_t>(res->data[35]) << 24);
        if (colours == 0 && bits <= 8) colours = 1u << bits;
        if (headerSize < 40 || headerSize > res->size || colours > 256) return;
        uint32_t offset = 14 + headerSize + colours * 4;
        uint32_t total = 14 + res->size;
        file.assign(14, 0);
        file[0] = 'B';
        file[1] = 'M';
        for (int i = 0; i < 4; ++i) {
            file[2 + i] = static_cast<uint8_t>(total >> (8 * i));
            file[10 + i] = static_cast<uint8_t>(offset >> (8 * i));
        }
        file.insert(file.end(), res->data, res->data + res->size);
    }
    std::unique_ptr<CxImage> image(DecodeImage(file.data(), static_cast<uint32_t>(file.size()), CXIMAGE_FORMAT_BMP));
    if (!image || image->width == 0 || image->height == 0) return;
    d->bitmapWidth = static_cast<int>(image->width);
    d->bitmapHeight = static_cast<int>(image->height);
    d->bitmap.resize(static_cast<size_t>(d->bitmapWidth) * d->bitmapHeight);
    for (int y = 0; y < d->bitmapHeight; ++y)
        for (int x = 0; x < d->bitmapWidth; ++x) {
            RGBQUAD p = ImagePixel(image.get(), x, d->bitmapHeight - 1 - y, false);
            d->bitmap[static_cast<size_t>(y) * d->bitmapWidth + x] =
                (static_cast<uint32_t>(p.rgbRed) << 16) | (static_cast<uint32_t>(p.rgbGreen) << 8) | p.rgbBlue;
        }
}

// Lays out the controls in pixels. A picture control takes its bitmap's own
// size (its template size read as pixels when there is no bitmap), plus its
// one-pixel sunken edge.
void LayOut(Dialog* d) {
    for (int i = 0; i < d->tmpl->itemCount; ++i) {
        const DialogItemTemplate& t = d->tmpl->items[i];
        Item item;
        item.tmpl = &t;
        bool button = std::strcmp(t.windowClass, "BUTTON") == 0;
        if (button) {
            DWORD type = t.style & BS_TYPEMASK;
            item.kind = type == BS_AUTOCHECKBOX ? Kind::CheckBox : Kind::PushButton;
            item.defaultStyle = type == BS_DEFPUSHBUTTON;
        } else {
            item.kind = (t.style & SS_TYPEMASK) == SS_BITMAP ? Kind::Bitmap : Kind::Label;
        }
        int x = MulDiv(t.x, kBaseX, 4), y = MulDiv(t.y, kBaseY, 8);
        int w = MulDiv(t.cx, kBaseX, 4), h = MulDiv(t.cy, kBaseY, 8);
        if (item.kind == Kind::Bitmap) {
            LoadBitmap(d, t.imageId);
            w = (d->bitmapWidth ? d->bitmapWidth : t.cx) + 2;
            h = (d->bitmapHeight ? d->bitmapHeight : t.cy) + 2;
        }
        item.rect = RECT{x, y, x + w, y + h};
        if (t.text && *t.text) item.hasText = host::RenderDialogText(t.text, kTextPixels, &item.text);
        d->items.push_back(std::move(item));
    }
    for (size_t i = 0; i < d->items.size(); ++i)
        if (TabStop(d->items[i]) && Interactive(d->items[i])) {
            d->focus = static_cast<int>(i);
            break;
        }
}

// ---------------------------------------------------------------- drawing

struct Canvas {
    uint32_t* pixels;
    int width, height;
    void Dot(int x, int y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y) * width + x] = c;
    }
    void Fill(int x0, int y0, int x1, int y1, uint32_t c) {  // [x0, x1) x [y0, y1)
        for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) pixels[static_cast<size_t>(y) * width + x] = c;
    }
    // A one-pixel frame: top and left in one colour, bottom and right in
    // another (the bevels of buttons and edges).
    void Frame(const RECT& r, uint32_t topLeft, uint32_t bottomRight) {
        Fill(r.left, r.top, r.right, r.top + 1, topLeft);
        Fill(r.left, r.top, r.left + 1, r.bottom, topLeft);
        Fill(r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
        Fill(r.right - 1, r.top, r.right, r.bottom, bottomRight);
    }
    // The dotted focus rectangle: every other pixel.
    void Focus(const RECT& r) {
        for (int x = r.left; x < r.right; ++x) {
            if ((x - r.left) % 2 == 0) {
                Dot(x, r.top, kBlack);
                Dot(x, r.bottom - 1, kBlack);
            }
        }
        for (int y = r.top; y < r.bottom; ++y) {
            if ((y - r.top) % 2 == 0) {
                Dot(r.left, y, kBlack);
                Dot(r.right - 1, y, kBlack);
            }
        }
    }
    void Text(const host::DialogText& t, int x, int y, uint32_t c) {
        for (int ty = 0; ty < t.height; ++ty)
            for (int tx = 0; tx < t.width; ++tx) {
                int a = t.coverage[static_cast<size_t>(ty) * t.width + tx];
                int px = x + tx, py = y + ty;
                if (a == 0 || px < 0 || py < 0 || px >= width || py >= height) continue;
                uint32_t& d = pixels[static_cast<size_t>(py) * width + px];
                uint32_t out = 0;
                for (int shift = 0; shift <= 16; shift += 8) {
                    int dc = (d >> shift) & 0xFF, sc = (c >> shift) & 0xFF;
                    out |= static_cast<uint32_t>(dc + (sc - dc) * a / 255) << shift;
                }
                d = out;
            }
    }
};

// The tick of a checked box: a stroke three pixels thick, down to the
// right, then up; one row offset per column.
const int kTick[7] = {2, 3, 4, 3, 2, 1, 0};

RECT Inset(RECT r, int by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

void DrawItem(Canvas& c, const Dialog* d, int index) {
    const Item& item = d->items[index];
    const RECT& r = item.rect;
    bool focused = index == d->focus;
    bool down = index == d->pressed && (d->spaceDown || d->pressedInside);
    int textH = item.hasText ? item.text.height : kTextPixels;
    switch (item.kind) {
        case Kind::Bitmap: {
            c.Frame(r, kShadow, kHighlight);
            for (int y = 0; y < d->bitmapHeight; ++y)
                for (int x = 0; x < d->bitmapWidth; ++x)
                    c.Dot(r.left + 1 + x, r.top + 1 + y, d->bitmap[static_cast<size_t>(y) * d->bitmapWidth + x]);
            break;
        }
        case Kind::Label:
            if (item.hasText) c.Text(item.text, r.left, r.top, kText);
            break;
        case Kind::CheckBox: {
            int top = r.top + (r.bottom - r.top - kCheckSide) / 2;
            RECT box{r.left, top, r.left + kCheckSide, top + kCheckSide};
            c.Frame(box, kShadow, kHighlight);
            c.Frame(Inset(box, 1), kDarkShadow, kLight);
            c.Fill(box.left + 2, box.top + 2, box.right - 2, box.bottom - 2, down ? kFace : kWindow);
            if (item.checked) {
                for (int i = 0; i < 7; ++i)
                    for (int k = 0; k < 3; ++k) c.Dot(box.left + 3 + i, box.top + 3 + kTick[i] + k, kBlack);
            }
            int tx = r.left + kCheckSide + 4;
            int ty = r.top + (r.bottom - r.top - textH) / 2;
            if (item.hasText) c.Text(item.text, tx, ty, kText);
            if (focused) {
                int tw = item.hasText ? item.text.width : 0;
                c.Focus(RECT{tx - 2, ty - 1, tx + tw + 2, ty + textH + 1});
            }
            break;
        }
        case Kind::PushButton: {
            RECT face = r;
            if (index == DefaultItem(d)) {
                c.Frame(face, kBlack, kBlack);
                face = Inset(face, 1);
            }
            if (down) {
                c.Frame(face, kShadow, kShadow);
            } else {
                c.Frame(face, kHighlight, kDarkShadow);
                c.Frame(Inset(face, 1), kLight, kShadow);
            }
            int shift = down ? 1 : 0;
            if (item.hasText) {
                int tx = r.left + (r.right - r.left - item.text.width) / 2 + shift;
                int ty = r.top + (r.bottom - r.top - textH) / 2 + shift;
                c.Text(item.text, tx, ty, kText);
            }
            if (focused) c.Focus(Inset(face, 3));
            break;
        }
    }
}

void Paint(HWND hwnd, Dialog* d) {
    int w = 0, h = 0;
    platform::ClientSizeOf(hwnd, &w, &h);
    if (w <= 0 || h <= 0) return;
    d->pictureWidth = w;
    d->pictureHeight = h;
    d->picture.assign(static_cast<size_t>(w) * h, kFace);
    Canvas c{d->picture.data(), w, h};
    for (size_t i = 0; i < d->items.size(); ++i) DrawItem(c, d, static_cast<int>(i));
    host::PresentFrame(platform::NativeWindowOf(hwnd), d->picture.data(), w, h, w * 4, 32);
}

// ---------------------------------------------------------------- input

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

void SendCommand(HWND hwnd, Dialog* d, int id) {
    host::DialogNotify(hwnd, host::DialogNote::Command, id, BN_CLICKED);
    if (d->proc) d->proc(hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

// A click on a control: an auto check box toggles first, then tells the
// procedure; a push button tells the procedure.
void Activate(HWND hwnd, Dialog* d, int index) {
    Item& item = d->items[index];
    if (item.kind == Kind::CheckBox) {
        item.checked = !item.checked;
        host::DialogNotify(hwnd, host::DialogNote::Checked, item.tmpl->id, item.checked ? BST_CHECKED : BST_UNCHECKED);
    }
    Redraw(hwnd);
    SendCommand(hwnd, d, item.tmpl->id);
}

// The control under a client point, in template order (the first match
// wins where controls overlap); -1 when none.
int HitTest(const Dialog* d, int x, int y) {
    for (size_t i = 0; i < d->items.size(); ++i) {
        const Item& item = d->items[i];
        if (!Interactive(item)) continue;
        const RECT& r = item.rect;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return static_cast<int>(i);
    }
    return -1;
}

void MoveFocus(Dialog* d, bool back) {
    int n = static_cast<int>(d->items.size());
    if (n == 0) return;
    int i = d->focus < 0 ? (back ? 0 : n - 1) : d->focus;
    for (int step = 0; step < n; ++step) {
        i = (i + (back ? n - 1 : 1)) % n;
        if (TabStop(d->items[i]) && Interactive(d->items[i])) {
            d->focus = i;
            return;
        }
    }
}

int PointX(LPARAM lParam) { return static_cast<SHORT>(LOWORD(lParam)); }
int PointY(LPARAM lParam) { return static_cast<SHORT>(HIWORD(lParam)); }

LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* d = DialogOf(hwnd);
    if (!d) return message == WM_CLOSE ? 0 : DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_PAINT:
            Paint(hwnd, d);
            ValidateRect(hwnd, nullptr);
            return 0;
        case WM_KEYDOWN:
            if (FoldSides(static_cast<UINT>(wParam)) == VK_SHIFT) d->shiftDown = true;
            switch (wParam) {
                case VK_TAB:
                    MoveFocus(d, d->shiftDown);
                    d->spaceDown = false;
                    d->pressed = -1;
                    Redraw(hwnd);
                    break;
                case VK_SPACE:
                    if (d->focus >= 0 && !d->mouseDown) {
                        d->spaceDown = true;
                        d->pressed = d->focus;
                        Redraw(hwnd);
                    }
                    break;
                case VK_RETURN: {
                    int target = DefaultItem(d);
                    if (target >= 0) SendCommand(hwnd, d, d->items[target].tmpl->id);
                    else SendCommand(hwnd, d, IDOK);
                    break;
                }
                case VK_ESCAPE: SendCommand(hwnd, d, IDCANCEL); break;
                default: break;
            }
            return 0;
        case WM_KEYUP:
            if (FoldSides(static_cast<UINT>(wParam)) == VK_SHIFT) d->shiftDown = false;
            if (wParam == VK_SPACE && d->spaceDown) {
                int index = d->pressed;
                d->spaceDown = false;
                d->pressed = -1;
                if (index >= 0 && index == d->focus) Activate(hwnd, d, index);
                Redraw(hwnd);
            }
            return 0;
        case WM_LBUTTONDOWN: {
            int hit = HitTest(d, PointX(lParam), PointY(lParam));
            if (hit >= 0) {
                d->focus = hit;
                d->pressed = hit;
                d->mouseDown = true;
                d->spaceDown = false;
                d->pressedInside = true;
                Redraw(hwnd);
            }
            return 0;
        }
        case WM_MOUSEMOVE:
            if (d->mouseDown) {
                bool inside = HitTest(d, PointX(lParam), PointY(lParam)) == d->pressed;
                if (inside != d->pressedInside) {
                    d->pressedInside = inside;
                    Redraw(hwnd);
                }
            }
            return 0;
        case WM_LBUTTONUP:
            if (d->mouseDown) {
                int index = d->pressed;
                d->mouseDown = false;
                d->pressed = -1;
                d->pressedInside = false;
                if (index >= 0 && HitTest(d, PointX(lParam), PointY(lParam)) == index) Activate(hwnd, d, index);
                Redraw(hwnd);
            }
            return 0;
        case WM_CLOSE:
            // The window manager's close button, SIGINT or SIGTERM: the
            // dialog ends as Quit would end it, a message box as OK.
            EndDialog(hwnd, d->closeResult);
            return 0;
        default: return 0;
    }
}

const char kDialogClass[] = "#32770";

}  // namespace

// ---------------------------------------------------------------- templates

const DialogTemplate* FindDialogTemplate(const char* name) {
    if (!name || reinterpret_cast<uintptr_t>(name) <= 0xFFFF) return nullptr;
    for (const DialogTemplate& t : kTemplates) {
        size_t n = std::strlen(t.name);
        if (std::strlen(name) != n) continue;
        bool same = true;
        for (size_t i = 0; i < n && same; ++i)
            same = std::toupper(static_cast<unsigned char>(name[i])) == std::toupper(static_cast<unsigned char>(t.name[i]));
        if (same) return &t;
    }
    return nullptr;
}

// ---------------------------------------------------------------- calls

namespace {

// Makes the dialog's window from the template and runs it modally until it
// ends; -1 when its window cannot be made.
INT_PTR RunModalDialog(HINSTANCE instance, const DialogTemplate* tmpl, HWND parent, DLGPROC dialogProc,
                       LPARAM initParam, bool messageBox) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DialogWindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kDialogClass;
    RegisterClassA(&wc);  // 0 when it is registered already
    // The host's "popup" is a window without a caption; the dialog has one,
    // so its window is made as a captioned window, hidden until set up.
    DWORD style = tmpl->style & ~(WS_POPUP | WS_VISIBLE);
    int width = MulDiv(tmpl->cx, kBaseX, 4), height = MulDiv(tmpl->cy, kBaseY, 8);
    HWND hwnd = CreateWindowExA(0, kDialogClass, tmpl->caption, style, MulDiv(tmpl->x, kBaseX, 4),
                                MulDiv(tmpl->y, kBaseY, 8), width, height, parent, nullptr, instance, nullptr);
    if (!hwnd) return -1;
    auto owned = std::make_unique<Dialog>();
    Dialog* d = owned.get();
    d->tmpl = tmpl;
    d->proc = dialogProc;
    d->messageBox = messageBox;
    d->closeResult = messageBox ? IDOK : 0;
    M().dialogs[hwnd] = std::move(owned);
    LayOut(d);
    if (dialogProc) dialogProc(hwnd, WM_INITDIALOG, 0, initParam);
    if (!d->ended && (tmpl->style & WS_VISIBLE)) {
        ShowWindow(hwnd, SW_SHOW);
        RECT r{};
        GetWindowRect(hwnd, &r);
        host::DialogNotify(hwnd, host::DialogNote::Shown, r.left, r.top);
    }
    while (!d->ended) {
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            host::DialogIdle(hwnd);
            continue;
        }
        if (msg.message == WM_QUIT) {
            // A quit posted while the dialog runs ends it, and stays posted
            // for the program's own loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            EndDialog(hwnd, d->closeResult);
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    INT_PTR result = d->result;
    host::DialogNotify(hwnd, host::DialogNote::Ended, result, 0);
    DestroyWindow(hwnd);
    M().dialogs.erase(hwnd);
    return result;
}

// ---------------------------------------------------------------- message boxes

// A message box in dialog units: the text's lines one under the other from
// the top left, the OK button centred under them.
constexpr short kBoxMargin = 10;
constexpr short kBoxLine = 8;
constexpr short kBoxButtonWidth = 50, kBoxButtonHeight = 14;
constexpr short kBoxMinWidth = 120, kBoxMaxWidth = 2000;
constexpr int kBoxMaxLines = 60;

// The template of one message box, and the texts it points at.
struct MessageBoxTemplate {
    std::string caption;
    std::vector<std::string> lines;
    std::vector<DialogItemTemplate> items;
    DialogTemplate tmpl{};
};

void MakeMessageBoxTemplate(const char* caption, const char* text, MessageBoxTemplate* box) {
    box->caption = caption ? caption : "Error";
    std::string all = text ? text : "";
    size_t start = 0;
    for (;;) {
        size_t end = all.find('\n', start);
        std::string line = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        box->lines.push_back(line);
        if (end == std::string::npos || static_cast<int>(box->lines.size()) == kBoxMaxLines) break;
        start = end + 1;
    }
    int widest = 0;  // pixels
    for (const std::string& line : box->lines) {
        host::DialogText measured;
        int w = host::RenderDialogText(line.c_str(), kTextPixels, &measured) ? measured.width
                                                                             : static_cast<int>(line.size()) * kBaseX;
        widest = std::max(widest, w);
    }
    int textWidth = std::min<int>((widest * 4 + kBaseX - 1) / kBaseX, kBoxMaxWidth);
    short width = static_cast<short>(std::max<int>(kBoxMinWidth, textWidth + 2 * kBoxMargin));
    short lineCount = static_cast<short>(box->lines.size());
    for (short i = 0; i < lineCount; ++i)
        box->items.push_back(DialogItemTemplate{IDC_STATIC, "STATIC", WS_CHILD | WS_VISIBLE | SS_LEFT,
                                                box->lines[i].c_str(), kBoxMargin,
                                                static_cast<short>(kBoxMargin + i * kBoxLine),
                                                static_cast<short>(textWidth), kBoxLine, 0});
    short buttonY = static_cast<short>(kBoxMargin + lineCount * kBoxLine + kBoxMargin);
    box->items.push_back(DialogItemTemplate{IDOK, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                            "OK", static_cast<short>((width - kBoxButtonWidth) / 2), buttonY,
                                            kBoxButtonWidth, kBoxButtonHeight, 0});
    box->tmpl = DialogTemplate{"", WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT, 0, 0, width,
                               static_cast<short>(buttonY + kBoxButtonHeight + kBoxMargin / 2 + 2),
                               box->caption.c_str(), 8, "MS Sans Serif", box->items.data(),
                               static_cast<int>(box->items.size())};
}

// OK, Return, Space on OK, Escape and the close all end the box with IDOK.
INT_PTR MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            RECT r{};
            GetWindowRect(box, &r);
            int w = r.right - r.left, h = r.bottom - r.top;
            MoveWindow(box, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h,
                       FALSE);
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(box, IDOK);
            return TRUE;
        default: return FALSE;
    }
}

}  // namespace

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC dialogProc, LPARAM initParam) {
    const DialogTemplate* tmpl = FindDialogTemplate(templateName);
    if (!tmpl || host::ForcedFailure("DialogBoxParam")) return -1;
    return RunModalDialog(instance, tmpl, parent, dialogProc, initParam, false);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    Dialog* d = DialogOf(dialog);
    if (!d) return FALSE;
    if (!d->ended) {
        d->ended = true;
        d->result = result;
    }
    return TRUE;
}

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect) return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    if (!rect || !DialogOf(dialog)) return FALSE;
    rect->left = MulDiv(rect->left, kBaseX, 4);
    rect->right = MulDiv(rect->right, kBaseX, 4);
    rect->top = MulDiv(rect->top, kBaseY, 8);
    rect->bottom = MulDiv(rect->bottom, kBaseY, 8);
    return TRUE;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    Item* item = ItemOf(DialogOf(dialog), id);
    if (!item || item->kind != Kind::CheckBox) return FALSE;
    bool checked = check == BST_CHECKED;
    if (item->checked != checked) {
        item->checked = checked;
        host::DialogNotify(dialog, host::DialogNote::Checked, id, checked ? BST_CHECKED : BST_UNCHECKED);
        Redraw(dialog);
    }
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    Item* item = ItemOf(DialogOf(dialog), id);
    return item && item->checked ? BST_CHECKED : BST_UNCHECKED;
}

namespace platform {

int RunMessageBox(const char* caption, const char* text) {
    MessageBoxTemplate box;
    MakeMessageBoxTemplate(caption, text, &box);
    return static_cast<int>(RunModalDialog(GetModuleHandleA(nullptr), &box.tmpl, nullptr, MessageBoxProc, 0, true));
}

bool IsMessageBoxWindow(HWND hwnd) {
    Dialog* d = DialogOf(hwnd);
    return d && d->messageBox;
}

std::vector<DialogItemState> DialogItems(HWND dialog) {
    std::vector<DialogItemState> out;
    Dialog* d = DialogOf(dialog);
    if (!d) return out;
    int def = TemplateDefault(d);
    for (size_t i = 0; i < d->items.size(); ++i) {
        const Item& item = d->items[i];
        DialogItemState s;
        s.id = item.tmpl->id;
        s.rect = item.rect;
        s.checkBox = item.kind == Kind::CheckBox;
        s.pushButton = item.kind == Kind::PushButton;
        s.defaultButton = static_cast<int>(i) == def;
        s.checked = item.checked;
        s.focused = static_cast<int>(i) == d->focus;
        out.push_back(s);
    }
    return out;
}

bool DialogPicture(HWND dialog, std::vector<uint32_t>* pixels, int* width, int* height) {
    Dialog* d = DialogOf(dialog);
    if (!d) return false;
    if (pixels) *pixels = d->picture;
    if (width) *width = d->pictureWidth;
    if (height) *height = d->pictureHeight;
    return true;
}

}  // namespace platform
