// The full-screen pictures (title items, logos, options, ways, game over,
// endings), the bonus icons and the mouse pointer, with every control
// painted at the place the game tests for it.
#include <cmath>
#include <initializer_list>

#include "tools/datagen/Pictures.h"

namespace datagen {

namespace {

// Paints the game's full-screen pictures, bonus icons, logos and mouse pointer with cairo and
// saves each one under the data folder. The small helpers draw one element each (sky, planet,
// button, slider, heading) into a context passed in, and the Draw functions combine them into a
// finished canvas. WriteScreens drives it all: it makes or asks for each canvas and hands it to
// SavePicture, going on after a failure and reporting it at the end. Coordinates are pixels from
// the top-left corner, and those of the controls are hit areas, so moving one here without the
// game parts the picture from the mouse test.
const Rgb kWhite{1, 1, 1}, kBlack{0, 0, 0};

// A starfield over a vertical gradient (seeded, so the same every run).
void Space(cairo_t* cr, int w, int h, Rgb top, Rgb bottom, uint64_t seed) {
    // The gradient runs along y only, from row 0 to row h, so each row has one colour.
    // cairo_set_source takes its own reference to the pattern, which is why it can be destroyed
    // straight after the paint.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // Each star takes four draws in a fixed order: x, y, size, then strength. An added or
    // reordered draw moves the stars that follow, even with an unchanged seed.
    Random r(seed);
    for (int k = 0; k < 260; ++k) {
        const double x = r.Range(0, w), y = r.Range(0, h), s = r.Range(0.3, 1.4);
        Glow(cr, x, y, s * 2, {0.8, 0.85, 1.0}, r.Range(0.3, 1.0));
    }
}

// A planet with a lit rim.
void Planet(cairo_t* cr, double x, double y, double r, Rgb light, Rgb dark) {
    // The highlight is set up and to the left by 0.4 of the radius, so the light seems to come
    // from the top left in each picture that has a planet.
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    ShadeFill(cr, x - r * 0.4, y - r * 0.4, r * 1.4, light, dark);
    // ShadeFill leaves the circle as the current path, as DrawBonus relies on for its stroke.
    // Dropping it here keeps the circle out of whatever the caller draws next.
    cairo_new_path(cr);
}

// A button: a rounded panel with a caption centred on it.
void Button(cairo_t* cr, double x1, double y1, double x2, double y2, const std::string& caption, double size,
            Rgb face, Rgb text) {
    // The corners come in as two points, while RoundedRect wants a width and a height, hence the
    // subtractions.
    cairo_new_path(cr);
    RoundedRect(cr, x1, y1, x2 - x1, y2 - y1, 8);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y1, 0, y2);
    // The top is 1.4 times the face colour, held at 1.0, and the bottom 0.6 times, which makes the
    // panel look raised. The brightest face value used in the options picture, 0.7, gives 0.98, so
    // the limit only matters for brighter faces.
    cairo_pattern_add_color_stop_rgb(p, 0, std::min(1.0, face.r * 1.4), std::min(1.0, face.g * 1.4),
                                     std::min(1.0, face.b * 1.4));
    cairo_pattern_add_color_stop_rgb(p, 1, face.r * 0.6, face.g * 0.6, face.b * 0.6);
    cairo_set_source(cr, p);
    // The fill must preserve the path, since the border below strokes the same rounded rectangle.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColour(cr, {0.9, 0.95, 1.0}, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The text is placed by its baseline, so 0.36 of the size is added to bring the capitals to
    // the middle. For EXIT, rows 501 to 599 have their middle at 550, and size 24 puts the
    // baseline at 558.64.
    TextCentered(cr, caption, (x1 + x2) / 2, (y1 + y2) / 2 + size * 0.36, size, true, text);
}

const Rgb kHollow{0.01, 0.015, 0.03};

// A recess: a near-black hollow with a lit lower rim and a shadowed upper
// one, so that it reads as cut into the panel.
void Recess(cairo_t* cr, double x1, double y1, double x2, double y2, double radius) {
    cairo_new_path(cr);
    RoundedRect(cr, x1 - 1.5, y1 - 1.5, x2 - x1 + 3, y2 - y1 + 3, radius + 1.5);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, y1 - 1.5, 0, y2 + 1.5);
    cairo_pattern_add_color_stop_rgb(rim, 0, 0.0, 0.0, 0.02);
    cairo_pattern_add_color_stop_rgb(rim, 1, 0.65, 0.75, 0.9);
    cairo_set_source(cr, rim);
    cairo_fill(cr);
    cairo_pattern_destroy(rim);
    cairo_new_path(cr);
    RoundedRect(cr, x1, y1, x2 - x1, y2 - y1, radius);
    SetColour(cr, kHollow);
    cairo_fill(cr);
}

// A volume slider: an empty groove along which the game's marker (10 x 10,
// its top at y) travels from x 350 to 555, with tick marks under it.
void Slider(cairo_t* cr, double markerTop, const std::string& caption) {
    const double x1 = 347, x2 = 558, y1 = markerTop - 3, y2 = markerTop + 13;
    Recess(cr, x1, y1, x2, y2, 4);
    SetColour(cr, {0.6, 0.7, 0.85});
    cairo_set_line_width(cr, 1);
    for (int k = 0; k <= 10; ++k) {
        const double x = 355 + 195 * k / 10.0;
        cairo_new_path(cr);
        cairo_move_to(cr, x, y2 + 4);
        cairo_line_to(cr, x, y2 + (k % 5 ? 7 : 9));
        cairo_stroke(cr);
    }
    Text(cr, "0", x1 - 16, y2 - 3, 11, false, {0.7, 0.75, 0.85});
    Text(cr, "100", x2 + 6, y2 - 3, 11, false, {0.7, 0.75, 0.85});
    Text(cr, caption, 120, (y1 + y2) / 2 + 7, 20, true, {0.85, 0.9, 1.0});
}

// The socket of a choice's marker (10 x 10 at (x, y)): a hollow a little
// larger than the marker, on a small tab under its button, so that the grey
// marker sits in it as a lit selection and the empty sockets read as the
// choices not taken.
void Socket(cairo_t* cr, double x, double y, Rgb tab) {
    cairo_new_path(cr);
    RoundedRect(cr, x - 7, y - 7, 24, 24, 6);
    SetColour(cr, Scale(tab, 0.8));
    cairo_fill_preserve(cr);
    SetColour(cr, {0.9, 0.95, 1.0}, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Recess(cr, x - 3, y - 3, x + 13, y + 13, 2);
}

// A heading in large letters with a soft shadow.
void Title(cairo_t* cr, const std::string& text, double cx, double y, double size, Rgb colour) {
    // The shadow goes first, 3 pixels right and down, because the coloured text must cover it.
    TextCentered(cr, text, cx + 3, y + 3, size, true, kBlack, 0.5);
    TextCentered(cr, text, cx, y, size, true, colour);
}

struct Stop {
    double at;
    Rgb colour;
    double alpha;
};

// Fills the rectangle (x, y, w, h) with a linear gradient from (gx0, gy0)
// to (gx1, gy1).
void FillLinear(cairo_t* cr, double x, double y, double w, double h, double gx0, double gy0, double gx1, double gy1,
                std::initializer_list<Stop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(gx0, gy0, gx1, gy1);
    for (const Stop& s : stops) cairo_pattern_add_color_stop_rgba(p, s.at, s.colour.r, s.colour.g, s.colour.b, s.alpha);
    cairo_set_source(cr, p);
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

std::shared_ptr<Canvas> DrawWays(bool dark) {
    auto c = std::make_shared<Canvas>(800, 600);
    cairo_t* cr = c->Cr();
    Space(cr, 800, 600, {0.02, 0.02, 0.08}, {0.1, 0.05, 0.2}, 31);
    // y 3..23 stays plain behind the best scores.
    cairo_rectangle(cr, 0, 0, 800, 28);
    SetColour(cr, {0.03, 0.03, 0.1});
    cairo_fill(cr);
    Text(cr, "BEST", 60, 20, 13, true, {0.7, 0.75, 0.9});
    Text(cr, "BEST", 309, 20, 13, true, {0.7, 0.75, 0.9});
    Text(cr, "BEST", 606, 20, 13, true, {0.7, 0.75, 0.9});
    Title(cr, "CHOOSE YOUR WAY", 400, 90, 40, {1.0, 0.9, 0.5});
    // Three emblems over the three mouse areas (x < 247, 247..543, > 543).
    struct Way {
        double cx;
        const char* name;
        const char* line;
        Rgb colour;
        double x1, y1, x2, y2;  // the caption box the game blacks out
    };
    const Way ways[3] = {
        {120, "EAGLE", "Fly free", {0.4, 0.7, 1.0}, 27, 494, 212, 588},
        {410, "TIGER", "Hold the line", {1.0, 0.6, 0.2}, 323, 495, 498, 573},
        {676, "DRAGON", "The long road", {1.0, 0.3, 0.3}, 563, 493, 790, 573},
    };
    // The captions sit on a black console band along the bottom, so that
    // the boxes the game blacks out become part of it. A lit rule and a
    // soft shadow mark the band's top edge.
    cairo_rectangle(cr, 0, 478, 800, 122);
    SetColour(cr, kBlack);
    cairo_fill(cr);
    FillLinear(cr, 0, 466, 800, 12, 0, 466, 0, 478, {{0, kBlack, 0}, {1, kBlack, 0.8}});
    FillLinear(cr, 0, 478, 800, 1.5, 0, 0, 800, 0,
               {{0, {0.4, 0.7, 1.0}, 0.1}, {0.5, {1.0, 0.9, 0.5}, 0.9}, {1, {1.0, 0.3, 0.3}, 0.1}});
    for (const Way& w : ways) {
        Planet(cr, w.cx, 300, 95, Mix(w.colour, kWhite, 0.5), Scale(w.colour, 0.25));
        cairo_new_path(cr);
        cairo_arc(cr, w.cx, 300, 110, 0, 2 * M_PI);
        SetColour(cr, w.colour, 0.7);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        TextCentered(cr, w.name, w.cx, 312, 34, true, kWhite);
        // The box lies 3 pixels inside the rectangle the game blacks out, so
        // that its stroke (1 pixel either side of the path) and its soft edge
        // leave nothing of the way not chosen around the black.
        cairo_new_path(cr);
        RoundedRect(cr, w.x1 + 3, w.y1 + 3, w.x2 - w.x1 - 6, w.y2 - w.y1 - 6, 10);
        SetColour(cr, Scale(w.colour, 0.35));
        cairo_fill_preserve(cr);
        SetColour(cr, w.colour);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        const double mid = (w.x1 + w.x2) / 2;
        TextCentered(cr, w.name, mid, w.y1 + 36, 26, true, kWhite);
        TextCentered(cr, w.line, mid, w.y1 + 62, 16, false, {0.9, 0.9, 0.9});
    }
    for (double x : {247.0, 543.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, 130);
        cairo_line_to(cr, x, 470);
        SetColour(cr, {0.5, 0.5, 0.7}, 0.4);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    if (dark) {
        cairo_rectangle(cr, 0, 0, 800, 600);
        SetColour(cr, kBlack, 0.7);
        cairo_fill(cr);
    }
    return c;
}

// Draws one ending. The planet's top edge is at row 430 - 220 = 210, so above it there is only
// sky. Its lower part runs off the canvas, and the name is drawn over its left side.
std::shared_ptr<Canvas> DrawEnding(const char* way, Rgb colour, uint64_t seed) {
    auto c = std::make_shared<Canvas>(800, 600);
    cairo_t* cr = c->Cr();
    Space(cr, 800, 600, {0.0, 0.0, 0.05}, Scale(colour, 0.3), seed);
    Planet(cr, 560, 430, 220, Mix(colour, kWhite, 0.4), Scale(colour, 0.15));
    // The top band stays free for the congratulation text.
    Title(cr, way, 240, 560, 60, Mix(colour, kWhite, 0.5));
    return c;
}

// A bonus icon: a glowing capsule with a symbol.
std::shared_ptr<Canvas> DrawBonus(int kind) {
    // kind must be 0 to 7: it indexes both tables without a check. The order has to match
    // bonusNames in WriteScreens, or an icon ends up under another bonus's file name.
    auto c = std::make_shared<Canvas>(32, 32);
    cairo_t* cr = c->Cr();
    const Rgb colours[8] = {{0.3, 0.7, 1.0}, {0.3, 1.0, 0.5}, {1.0, 0.6, 0.2}, {1.0, 0.9, 0.2},
                            {1.0, 0.3, 0.3}, {0.9, 0.4, 1.0}, {0.4, 1.0, 1.0}, {0.6, 0.8, 1.0}};
    const char* symbols[8] = {"S", "»", "P", "1000", "M", "B", "A", "E"};
    const Rgb col = colours[kind];
    cairo_new_path(cr);
    // Radius 14.5 plus half of the 1.5 stroke is 15.25, which stays inside the 16 pixels from the
    // centre to the edge.
    cairo_arc(cr, 16, 16, 14.5, 0, 2 * M_PI);
    ShadeFill(cr, 12, 11, 16, Mix(col, kWhite, 0.6), Scale(col, 0.35));
    SetColour(cr, Scale(col, 0.2));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    const std::string s = symbols[kind];
    // The length is counted in bytes, not characters. The limit is 2 because "»" takes two bytes
    // in UTF-8 and should still get the large size; only "1000" is reduced to 9.5 to fit the
    // capsule.
    const double size = s.size() > 2 ? 9.5 : 16;
    TextCentered(cr, s, 16.5, 16 + size * 0.37 + 0.5, size, true, kBlack, 0.5);
    TextCentered(cr, s, 16, 16 + size * 0.37, size, true, kWhite);
    return c;
}

}  // namespace

bool WriteScreens(const std::string& data) {
    bool ok = true;
    // Mouse pointer: an arrow whose hot spot is the top-left pixel.
    {
        auto c = std::make_shared<Canvas>(16, 16);
        cairo_t* cr = c->Cr();
        cairo_move_to(cr, 0.5, 0.5);
        cairo_line_to(cr, 0.5, 14);
        cairo_line_to(cr, 4.5, 10.5);
        cairo_line_to(cr, 7.5, 15.5);
        cairo_line_to(cr, 9.5, 14.5);
        cairo_line_to(cr, 6.5, 9.5);
        cairo_line_to(cr, 11.5, 9.5);
        cairo_close_path(cr);
        SetColour(cr, kWhite);
        cairo_fill_preserve(cr);
        SetColour(cr, kBlack);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        ok = SavePicture(data, "gfx\\mouse.tga", c, Format::Tga32) && ok;
    }
    // Bonus icons; their picture size is the pick-up box.
    const char* bonusNames[8] = {"shield", "speedup", "powerup", "bonus1000", "maxpower", "smartbomb", "autofire",
                                 "electro"};
    for (int k = 0; k < 8; ++k)
        ok = SavePicture(data, std::string("gfx\\bonus\\") + bonusNames[k] + ".tga", DrawBonus(k), Format::Tga32) && ok;

    // Game over: zoomed in over the frozen screen; the bottom-right corner
    // stays light for the black countdown digit.
    {
        auto c = std::make_shared<Canvas>(800, 600);
        cairo_t* cr = c->Cr();
        cairo_pattern_t* p = cairo_pattern_create_radial(400, 280, 50, 400, 300, 560);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.5, 0.05, 0.05);
        cairo_pattern_add_color_stop_rgb(p, 0.6, 0.15, 0.0, 0.05);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.05, 0.0, 0.02);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        Title(cr, "GAME OVER", 400, 300, 90, {1.0, 0.85, 0.4});
        TextCentered(cr, "Fire to continue - Escape to end", 400, 380, 22, false, {0.95, 0.85, 0.8});
        // The countdown's digit (7 x 9 at (786, 586), drawn 60 % black) sits
        // in a light disc wholly inside the picture, ringed in gold, with
        // its caption to its left, both on a dark plate in the corner.
        const double caption = Text(cr, "CONTINUE", 0, -100, 12, true, kWhite, 0);
        cairo_new_path(cr);
        RoundedRect(cr, 765.5 - caption - 10, 577.5, caption + 10 + 33, 21, 6);
        SetColour(cr, {0.06, 0.0, 0.02});
        cairo_fill_preserve(cr);
        SetColour(cr, {1.0, 0.8, 0.3}, 0.7);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_arc(cr, 789.5, 590.5, 8.5, 0, 2 * M_PI);
        SetColour(cr, {0.98, 0.96, 0.9});
        cairo_fill_preserve(cr);
        SetColour(cr, {1.0, 0.8, 0.3});
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        Text(cr, "CONTINUE", 775 - caption, 593, 12, true, {1.0, 0.85, 0.4});
        ok = SavePicture(data, "gfx\\gameover.bmp", c, Format::Bmp) && ok;
    }
    ok = SavePicture(data, "gfx\\eagle.bmp", DrawEnding("EAGLE", {0.3, 0.6, 1.0}, 41), Format::Bmp) && ok;
    ok = SavePicture(data, "gfx\\tiger.bmp", DrawEnding("TIGER", {1.0, 0.55, 0.15}, 42), Format::Bmp) && ok;
    ok = SavePicture(data, "gfx\\dragon.bmp", DrawEnding("DRAGON", {1.0, 0.25, 0.25}, 43), Format::Bmp) && ok;
    {
        auto c = std::make_shared<Canvas>(500, 100);
        cairo_t* cr = c->Cr();
        TextCentered(cr, "CONGRATULATIONS!", 252, 48, 44, true, kBlack, 0.6);
        TextCentered(cr, "CONGRATULATIONS!", 250, 46, 44, true, {1.0, 0.9, 0.3});
        TextCentered(cr, "The galaxy is safe again", 250, 84, 22, false, kWhite);
        ok = SavePicture(data, "gfx\\congratext.tga", c, Format::Tga32) && ok;
    }
    // Title items: dark text on white, Play rows 0..36, Options 38..64,
    // Quit 66..95.
    {
        auto c = std::make_shared<Canvas>(112, 96);
        c->Fill(kWhite);
        cairo_t* cr = c->Cr();
        const Rgb ink{0.1, 0.12, 0.3};
        TextCentered(cr, "PLAY", 56, 29, 26, true, ink);
        TextCentered(cr, "OPTIONS", 56, 58, 18, true, ink);
        TextCentered(cr, "QUIT", 56, 88, 20, true, ink);
        ok = SavePicture(data, "gfx\\plopq.bmp", c, Format::Bmp) && ok;
    }
    // The game's logo on white, with a loud 1-pixel border that is never shown.
    {
        auto c = std::make_shared<Canvas>(402, 202);
        c->Fill(kWhite);
        cairo_t* cr = c->Cr();
        cairo_rectangle(cr, 0.5, 0.5, 401, 201);
        SetColour(cr, {1, 0, 1});
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, 30, 150);
        cairo_curve_to(cr, 130, 40, 270, 40, 372, 150);
        SetColour(cr, {1.0, 0.6, 0.1}, 0.5);
        cairo_set_line_width(cr, 14);
        cairo_stroke(cr);
        TextCentered(cr, "TARVOK", 204, 134, 86, true, {0.05, 0.05, 0.2}, 0.3);
        TextCentered(cr, "TARVOK", 201, 130, 86, true, {0.1, 0.2, 0.6});
        TextCentered(cr, "an arcade shoot-'em-up", 201, 172, 18, false, {0.3, 0.3, 0.4});
        ok = SavePicture(data, "gfx\\logo1.bmp", c, Format::Bmp) && ok;
    }
    {
        auto c = std::make_shared<Canvas>(160, 60);
        c->Fill(kWhite);
        cairo_t* cr = c->Cr();
        TextCentered(cr, "made with", 80, 22, 12, false, {0.4, 0.4, 0.5});
        TextCentered(cr, "free tools", 80, 46, 20, true, {0.2, 0.3, 0.5});
        ok = SavePicture(data, "gfx\\brondel.bmp", c, Format::Bmp) && ok;
    }
    {
        auto c = std::make_shared<Canvas>(120, 60);
        c->Fill(kWhite);
        cairo_t* cr = c->Cr();
        TextCentered(cr, "QOR", 60, 38, 32, true, {0.1, 0.1, 0.1});
        TextCentered(cr, "engine", 60, 54, 11, false, {0.3, 0.3, 0.3});
        ok = SavePicture(data, "gfx\\qor.bmp", c, Format::Bmp) && ok;
    }
    // Options: every control at its hit area.
    {
        auto c = std::make_shared<Canvas>(800, 600);
        cairo_t* cr = c->Cr();
        Space(cr, 800, 600, {0.02, 0.04, 0.12}, {0.05, 0.1, 0.25}, 51);
        Title(cr, "OPTIONS", 400, 90, 48, {0.9, 0.95, 1.0});
        // The sliders' markers have their tops at y 172 and 234; the choices'
        // markers sit at the sockets under their buttons.
        Slider(cr, 172, "Music");
        Slider(cr, 234, "Effects");
        Text(cr, "Difficulty", 120, 390, 20, true, {0.85, 0.9, 1.0});
        const Rgb easy{0.2, 0.6, 0.3}, normal{0.5, 0.5, 0.2}, hard{0.6, 0.2, 0.2}, one{0.2, 0.35, 0.7},
            two{0.45, 0.25, 0.6};
        Socket(cr, 359, 406, easy);
        Socket(cr, 452, 406, normal);
        Socket(cr, 548, 406, hard);
        Button(cr, 345, 351, 383, 402, "E", 20, easy, kWhite);
        Button(cr, 435, 351, 479, 402, "N", 20, normal, kWhite);
        Button(cr, 532, 351, 573, 402, "H", 20, hard, kWhite);
        TextCentered(cr, "Easy", 364, 436, 12, false, {0.8, 0.85, 0.9});
        TextCentered(cr, "Normal", 457, 436, 12, false, {0.8, 0.85, 0.9});
        TextCentered(cr, "Hard", 553, 436, 12, false, {0.8, 0.85, 0.9});
        Text(cr, "Scene set", 120, 502, 20, true, {0.85, 0.9, 1.0});
        Socket(cr, 390, 515, one);
        Socket(cr, 510, 515, two);
        Button(cr, 343, 472, 443, 511, "1", 22, one, kWhite);
        Button(cr, 467, 472, 573, 511, "2", 22, two, kWhite);
        Button(cr, 675, 501, 799, 599, "EXIT", 24, {0.5, 0.15, 0.15}, kWhite);
        ok = SavePicture(data, "gfx\\options.bmp", c, Format::Bmp) && ok;
    }
    ok = SavePicture(data, "gfx\\ways.bmp", DrawWays(false), Format::Bmp) && ok;
    ok = SavePicture(data, "gfx\\waysblack.bmp", DrawWays(true), Format::Bmp) && ok;
    return ok;
}

}  // namespace datagen
