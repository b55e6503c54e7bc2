// The ship (three frames), the weapons atlas and the energy bar. The atlas
// is drawn additively by the game (blend mode 0): its sprites are bright on
// transparent; the few drawn blended (eggs, creature pieces, the boss's
// after-image, shot kinds 14-16) are painted as solid objects.
#include <cmath>
#include <functional>

#include "tools/datagen/Pictures.h"

namespace datagen {

namespace {

// The ship pointing up, in a 46 x 70 cell; lean -1 (moving left) .. 1.
void DrawShip(cairo_t* cr, double ox, double oy, double lean) {
    cairo_save(cr);
    cairo_translate(cr, ox + 23, oy + 36);
    const double squeeze = 1.0 - 0.18 * std::fabs(lean);
    // Engine flames at the rear.
    for (int side = -1; side <= 1; side += 2) Glow(cr, side * 6 * squeeze, 30, 6, {1.0, 0.55, 0.1});
    // Wings, narrower on the side the ship banks toward.
    for (int side = -1; side <= 1; side += 2) {
        const double span = 21 * (1.0 - 0.25 * std::max(0.0, side * lean)) * squeeze + 0.5;
        cairo_new_path(cr);
        cairo_move_to(cr, side * 4, -6);
        cairo_line_to(cr, side * span, 16);
        cairo_line_to(cr, side * span, 24);
        cairo_line_to(cr, side * 5, 20);
        cairo_close_path(cr);
        ShadeFill(cr, side * span * 0.5 - lean * 4, 10, 18, {0.85, 0.9, 1.0}, {0.2, 0.3, 0.6});
        SetColour(cr, {0.05, 0.08, 0.2});
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // Gun barrels: the shots leave from the cell's (13, 5) and (27, 5),
    // centred 7 pixels either side of the hull.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        RoundedRect(cr, side * 7 * squeeze - 1.5, -31, 3, 28, 1);
        ShadeFill(cr, side * 7 - 0.5, -20, 10, {0.95, 0.95, 0.95}, {0.3, 0.3, 0.38});
        SetColour(cr, {0.05, 0.08, 0.2});
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    // Hull.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -34);
    cairo_curve_to(cr, 7 * squeeze, -20, 8 * squeeze, 10, 6 * squeeze, 28);
    cairo_line_to(cr, -6 * squeeze, 28);
    cairo_curve_to(cr, -8 * squeeze, 10, -7 * squeeze, -20, 0, -34);
    cairo_close_path(cr);
    ShadeFill(cr, -2 - lean * 3, -8, 30, {1, 1, 1}, {0.35, 0.45, 0.7});
    SetColour(cr, {0.05, 0.08, 0.2});
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Canopy.
    cairo_new_path(cr);
    Ellipse(cr, -lean * 1.5, -12, 3.2 * squeeze, 7);
    ShadeFill(cr, -lean * 1.5, -14, 7, {0.8, 1, 1}, {0.0, 0.4, 0.6});
    cairo_new_path(cr);
    cairo_restore(cr);
}

using Draw = std::function<void(cairo_t*, double w, double h)>;

// Paints a sprite into the atlas rectangle (x1, y1)-(x2, y2), exclusive
// corners, keeping a 1-pixel clear margin inside it unless told not to.
void Cell(Canvas& atlas, int x1, int y1, int x2, int y2, const Draw& draw, bool margin = true) {
    cairo_t* cr = atlas.Cr();
    cairo_save(cr);
    const int m = margin ? 1 : 0;
    cairo_rectangle(cr, x1 + m, y1 + m, x2 - x1 - 2 * m, y2 - y1 - 2 * m);
    cairo_clip(cr);
    cairo_translate(cr, x1, y1);
    draw(cr, x2 - x1, y2 - y1);
    cairo_restore(cr);
}

// An elongated glowing bolt filling the cell: a white core, a solid body of
// the colour and a glowing rim that fades only at the very edge (additive:
// a dark edge would vanish, so the rim glows instead).
Draw Bolt(Rgb c, double core = 0.4) {
    return [c, core](cairo_t* cr, double w, double h) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, w / 2 - 1, h / 2 - 1);
        cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, core * 0.6, Mix(c, {1, 1, 1}, 0.5).r, Mix(c, {1, 1, 1}, 0.5).g,
                                          Mix(c, {1, 1, 1}, 0.5).b, 1);
        cairo_pattern_add_color_stop_rgba(p, core, c.r, c.g, c.b, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.85, c.r, c.g, c.b, 0.85);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    };
}

// A beam of constant profile from the cell's top to its bottom, so that
// tiles of it follow each other without a seam.
Draw Beam(Rgb c) {
    return [c](cairo_t* cr, double w, double h) {
        cairo_pattern_t* p = cairo_pattern_create_linear(1, 0, w - 1, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 0.25, c.r, c.g, c.b, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.75, c.r, c.g, c.b, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0.55);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, 1, 0, w - 2, h);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    };
}

Draw Orb(Rgb c) {
    return [c](cairo_t* cr, double w, double h) { Glow(cr, w / 2, h / 2, std::min(w, h) / 2 - 1, c); };
}

// A radial fill of the current path: white core, solid colour, a rim that
// still glows at rimAlpha.
void HotFill(cairo_t* cr, double cx, double cy, double r, Rgb c, double core, double rimAlpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    const Rgb pale = Mix(c, {1, 1, 1}, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, core, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, core + 0.2, pale.r, pale.g, pale.b, 1);
    cairo_pattern_add_color_stop_rgba(p, std::min(0.8, core + 0.45), c.r, c.g, c.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, rimAlpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// An enemy shot: a white core in a solid disc of a hot colour filling its
// cell, with a glowing rim, so that it reads over the green, blue and brown
// grounds alike (the weapons picture is drawn additively: a dark rim would
// vanish).
Draw Shot(Rgb c) {
    return [c](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        Ellipse(cr, w / 2, h / 2, w / 2 - 1, h / 2 - 1);
        HotFill(cr, w / 2, h / 2, std::max(w, h) / 2 - 1, c, 0.15, 0.7);
    };
}

// The smallest enemy shots (6 x 7): a round pellet over the whole cell,
// which is too small for a clear margin; its centre pixels white.
Draw Pellet(Rgb c) {
    return [c](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        Ellipse(cr, w / 2, h / 2, w / 2 + 0.2, h / 2 + 0.2);
        HotFill(cr, w / 2, h / 2, std::max(w, h) / 2, c, 0.3, 0.8);
    };
}

// A ship's shot of a few pixels: a solid rod of the colour over its whole
// cell inside the margin, white down its middle.
Draw Rod(Rgb c) {
    return [c](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        RoundedRect(cr, 1, 1, w - 2, h - 2, std::min(w, h) > 7 ? 2 : 0.5);
        SetColour(cr, c);
        cairo_fill(cr);
        cairo_new_path(cr);
        RoundedRect(cr, w / 2 - std::max(1.0, w * 0.17), 2, 2 * std::max(1.0, w * 0.17), h - 4, 1);
        SetColour(cr, {1, 1, 1});
        cairo_fill(cr);
    };
}

// A star of the given points about (cx, cy), as the new path.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    cairo_new_path(cr);
    for (int k = 0; k <= 2 * points; ++k) {
        const double a = k * M_PI / points;
        const double rr = k % 2 ? inner : outer;
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
}

// A spinning enemy shot: a solid hot disc with a white star on it, whose
// arms show the turn, and a glowing rim.
Draw SpinShot(Rgb c, int points) {
    return [c, points](cairo_t* cr, double w, double h) {
        const double r = std::min(w, h) / 2 - 1;
        cairo_new_path(cr);
        Ellipse(cr, w / 2, h / 2, w / 2 - 1, h / 2 - 1);
        HotFill(cr, w / 2, h / 2, std::max(w, h) / 2 - 1, c, 0.05, 0.75);
        StarPath(cr, w / 2, h / 2, r * 0.85, r * 0.3, points);
        SetColour(cr, Mix(c, {1, 1, 1}, 0.92));
        cairo_fill(cr);
    };
}

// A hot glow that hurts: a solid disc of the colour with a white heart and
// a rim that fades only at its edge.
Draw HotGlow(Rgb c) {
    return [c](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        Ellipse(cr, w / 2, h / 2, w / 2 - 2, h / 2 - 2);
        HotFill(cr, w / 2, h / 2, std::min(w, h) / 2 - 2, c, 0.1, 0.5);
    };
}

// A spinning star-shaped shot.
Draw Spinner(Rgb c, int points) {
    return [c, points](cairo_t* cr, double w, double h) {
        const double r = std::min(w, h) / 2 - 1;
        Glow(cr, w / 2, h / 2, r, c, 0.6);
        StarPath(cr, w / 2, h / 2, r * 0.95, r * 0.35, points);
        SetColour(cr, Mix(c, {1, 1, 1}, 0.25), 0.9);
        cairo_fill(cr);
    };
}

// A ring (the shield rings, the large flash).
Draw Ring(Rgb c, double thickness) {
    return [c, thickness](cairo_t* cr, double w, double h) {
        const double cx = w / 2, cy = h / 2, rx = w / 2 - 2, ry = h / 2 - 2;
        for (int k = 0; k < 3; ++k) {
            cairo_new_path(cr);
            Ellipse(cr, cx, cy, rx - k * thickness * 0.3, ry - k * thickness * 0.3);
            SetColour(cr, k == 1 ? Mix(c, {1, 1, 1}, 0.6) : c, k == 1 ? 0.9 : 0.5);
            cairo_set_line_width(cr, thickness * (k == 1 ? 0.5 : 0.8));
            cairo_stroke(cr);
        }
        // Bright arcs so that the turning shows.
        for (int k = 0; k < 3; ++k) {
            cairo_new_path(cr);
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, rx, ry);
            cairo_arc(cr, 0, 0, 1, k * 2.1, k * 2.1 + 0.8);
            cairo_restore(cr);
            SetColour(cr, {1, 1, 1}, 0.9);
            cairo_set_line_width(cr, thickness * 0.35);
            cairo_stroke(cr);
        }
    };
}

// A jagged shard of debris.
Draw Shard(Rgb c, uint64_t seed) {
    return [c, seed](cairo_t* cr, double w, double h) {
        Random r(seed);
        cairo_new_path(cr);
        const int n = 7;
        for (int k = 0; k < n; ++k) {
            const double a = k * 2 * M_PI / n;
            const double rr = r.Range(0.55, 1.0);
            cairo_line_to(cr, w / 2 + (w / 2 - 1.5) * rr * std::cos(a), h / 2 + (h / 2 - 1.5) * rr * std::sin(a));
        }
        cairo_close_path(cr);
        ShadeFill(cr, w / 2, h / 2, std::max(w, h) / 2, {1, 1, 0.85}, c, 0.95);
        cairo_new_path(cr);
    };
}

// A flame pointing down (away from a nose-up alien).
Draw Flame(Rgb c) {
    return [c](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2, h - 1.5);
        cairo_curve_to(cr, w * 0.1, h * 0.55, w * 0.15, h * 0.15, w / 2, 1.5);
        cairo_curve_to(cr, w * 0.85, h * 0.15, w * 0.9, h * 0.55, w / 2, h - 1.5);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.4, c.r, c.g, c.b, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r * 0.5, c.g * 0.2, 0, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    };
}

// A creature piece (blended): a segmented plate facing down.
Draw CreaturePiece(int kind) {
    return [kind](cairo_t* cr, double w, double h) {
        const Rgb light{0.6, 1.0, 0.6}, base{0.1, 0.55, 0.3}, dark{0.0, 0.15, 0.05};
        cairo_new_path(cr);
        if (kind == 0) {  // tail: tapering to the top, its front at the bottom
            cairo_move_to(cr, w / 2, 2);
            cairo_curve_to(cr, w * 0.9, h * 0.4, w * 0.85, h * 0.8, w / 2, h - 3);
            cairo_curve_to(cr, w * 0.15, h * 0.8, w * 0.1, h * 0.4, w / 2, 2);
        } else {
            Ellipse(cr, w / 2, h / 2, w / 2 - 3, h / 2 - 3);
        }
        ShadeFill(cr, w * 0.4, h * 0.4, std::max(w, h) / 2, light, base);
        SetColour(cr, dark);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (int k = 1; k < 4; ++k) {
            cairo_new_path(cr);
            cairo_move_to(cr, w * 0.2, h * k / 4.0);
            cairo_curve_to(cr, w * 0.4, h * k / 4.0 + 4, w * 0.6, h * k / 4.0 + 4, w * 0.8, h * k / 4.0);
            SetColour(cr, dark, 0.7);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        if (kind >= 2) {  // heads: eyes and a mouth at the bottom (facing down)
            for (int side = -1; side <= 1; side += 2) {
                cairo_new_path(cr);
                Ellipse(cr, w / 2 + side * w * 0.2, h * 0.6, 5, 5);
                ShadeFill(cr, w / 2 + side * w * 0.2, h * 0.6, 5, {1, 1, 0.6}, {1.0, 0.3, 0});
            }
            cairo_new_path(cr);
            const double open = kind == 2 ? 9 : 3;
            Ellipse(cr, w / 2, h * 0.82, w * 0.22, open);
            SetColour(cr, {0.3, 0.0, 0.05});
            cairo_fill(cr);
        }
    };
}

Draw Egg(bool shadow) {
    return [shadow](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        Ellipse(cr, w / 2, h / 2 + 1, w / 2 - 1.5, h / 2 - 1.5);
        if (shadow) {
            SetColour(cr, {0, 0, 0}, 1.0);
            cairo_fill(cr);
        } else {
            ShadeFill(cr, w * 0.4, h * 0.35, h / 2, {1, 1, 0.9}, {0.8, 0.6, 0.7});
            SetColour(cr, {0.35, 0.2, 0.3});
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            for (int k = 0; k < 3; ++k) {
                cairo_new_path(cr);
                Ellipse(cr, w * (0.35 + 0.15 * k), h * (0.4 + 0.15 * (k % 2)), 1.3, 1.3);
                SetColour(cr, {0.6, 0.3, 0.5});
                cairo_fill(cr);
            }
        }
    };
}

Draw Solid(Rgb c) {
    return [c](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        Ellipse(cr, w / 2, h / 2, w / 2 - 1.5, h / 2 - 1.5);
        ShadeFill(cr, w * 0.4, h * 0.4, std::max(w, h) / 2, {1, 1, 1}, c);
        SetColour(cr, Scale(c, 0.3));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    };
}

void DrawAtlas(Canvas& a) {
    const Rgb cyan{0.3, 0.8, 1.0}, blue{0.3, 0.45, 1.0}, green{0.4, 1.0, 0.4}, red{1.0, 0.3, 0.2},
        orange{1.0, 0.6, 0.15}, yellow{1.0, 0.95, 0.3}, violet{0.8, 0.4, 1.0}, white{0.9, 0.95, 1.0},
        pink{1.0, 0.25, 0.5}, magenta{1.0, 0.2, 0.9};
    Cell(a, 313, 89, 381, 161, Ring(cyan, 6));          // shield ring B
    Cell(a, 397, 20, 477, 101, Ring(blue, 8));          // shield ring A
    Cell(a, 5, 33, 11, 43, Rod(yellow));                // small shot
    Cell(a, 23, 31, 31, 50, Rod(orange));               // medium shot
    // The piercing shot and the glow share the pixel (118, 76); the margin
    // inside each keeps it clear.
    Cell(a, 88, 7, 119, 77, [&](cairo_t* cr, double w, double h) {
        Bolt(cyan, 0.35)(cr, w, h);
        Glow(cr, w / 2, 8, 8, {1, 1, 1});
    });
    Cell(a, 60, 156, 76, 187, [&](cairo_t* cr, double w, double h) {  // fireball: a white-hot head, a red tail
        cairo_new_path(cr);
        const double r = w / 2 - 1;
        cairo_arc(cr, w / 2, r + 1, r, M_PI, 2 * M_PI);
        cairo_curve_to(cr, w - 1, h * 0.6, w * 0.7, h * 0.8, w / 2, h - 1);
        cairo_curve_to(cr, w * 0.3, h * 0.8, 1, h * 0.6, 1, r + 1);
        cairo_close_path(cr);
        HotFill(cr, w / 2, r + 1, h - r - 2, orange, 0.12, 0.6);
        cairo_new_path(cr);
        cairo_arc(cr, w / 2, r + 1, r, 0, 2 * M_PI);
        HotFill(cr, w / 2, r + 1, r, yellow, 0.35, 0.0);
    });
    Cell(a, 189, 17, 196, 76, Rod(green));              // laser bolt
    Cell(a, 166, 4, 176, 175, Beam(red));               // laser beam
    Cell(a, 21, 235, 41, 257, Orb(violet));             // arm blob
    Cell(a, 363, 168, 418, 231, CreaturePiece(0));      // creature tail
    Cell(a, 363, 250, 416, 309, CreaturePiece(1));      // body
    Cell(a, 418, 327, 473, 391, CreaturePiece(2));      // young head
    Cell(a, 363, 327, 418, 391, CreaturePiece(3));      // grown head
    Cell(a, 204, 132, 241, 170, Spinner(white, 6));     // laser flash
    Cell(a, 45, 467, 89, 492, [&](cairo_t* cr, double w, double h) {  // tractor-beam segment
        for (int k = 0; k < 3; ++k) {
            cairo_new_path(cr);
            Ellipse(cr, w / 2, h / 2, (w / 2 - 2) * (1 - 0.25 * k), (h / 2 - 2) * (1 - 0.25 * k));
            SetColour(cr, Mix(violet, {1, 1, 1}, 0.3 * k), 0.45);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
    });
    // The vertical laser tile is tiled downward: it fills its rows to the
    // edge (its columns keep the margin).
    {
        cairo_t* cr = a.Cr();
        cairo_save(cr);
        cairo_rectangle(cr, 223, 20, 28, 51);
        cairo_clip(cr);
        cairo_translate(cr, 222, 20);
        Beam(red)(cr, 30, 51);
        cairo_restore(cr);
    }
    // The enemy shots are hot pinks, reds and yellows: none of them is the
    // colour of a ground (green jungle, blue sea, brown rock).
    Cell(a, 72, 376, 78, 383, Pellet(pink), false);     // shot kind 2, debris 3
    Cell(a, 162, 283, 177, 297, Shot(red));             // kind 4
    Cell(a, 134, 418, 148, 434, SpinShot(pink, 4));     // kind 5
    Cell(a, 158, 382, 167, 410, [&](cairo_t* cr, double w, double h) {  // kind 6 missile, nose up
        cairo_new_path(cr);
        Ellipse(cr, w / 2, h * 0.8, w / 2 - 1, h * 0.2 - 1);
        HotFill(cr, w / 2, h * 0.78, h * 0.2, orange, 0.2, 0.6);
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2, 1);
        cairo_curve_to(cr, w - 1, h * 0.15, w - 1, h * 0.4, w - 1, h * 0.72);
        cairo_line_to(cr, 1, h * 0.72);
        cairo_curve_to(cr, 1, h * 0.4, 1, h * 0.15, w / 2, 1);
        ShadeFill(cr, w / 2, h * 0.3, h / 2, {1, 1, 1}, {0.7, 0.75, 0.9});
    });
    Cell(a, 163, 362, 169, 369, Pellet(yellow), false); // kind 7
    Cell(a, 119, 211, 134, 235, Egg(false));            // kind 8, the egg (blended)
    Cell(a, 144, 211, 159, 235, Egg(true));             // egg shadow, holds debris 15
    Cell(a, 59, 313, 72, 326, Shot(magenta));           // kind 9, the spore
    Cell(a, 42, 97, 57, 112, SpinShot(magenta, 3));     // kind 10
    // The glow and debris 17 share almost one box: one design.
    Cell(a, 117, 76, 157, 118, HotGlow(orange));
    // Kind 13: boss 9's after-image, a copy of its frame 16, nose up.
    {
        std::shared_ptr<Canvas> boss = DrawSpriteFrame(16);
        cairo_t* cr = a.Cr();
        cairo_save(cr);
        cairo_set_source_surface(cr, boss->Surface(), 229, 192);
        cairo_rectangle(cr, 229, 192, 108, 129);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    Cell(a, 63, 259, 80, 276, Solid(red));              // kind 14 (blended)
    Cell(a, 394, 440, 421, 467, [&](cairo_t* cr, double w, double h) {  // kind 15 (blended, spins)
        Solid(violet)(cr, w, h);
        Line(cr, w * 0.2, h / 2, w * 0.8, h / 2, {1, 1, 1}, 2);
    });
    Cell(a, 450, 450, 461, 461, Solid(green));          // kind 16 (blended)
    Cell(a, 59, 425, 76, 453, Flame(orange));           // large shot 10
    Cell(a, 22, 430, 41, 452, Flame(cyan));             // large shot 12
    Cell(a, 169, 423, 202, 435, Bolt(yellow, 0.6));     // large shot 16
    // Debris 14 holds large shot 25: one burst.
    Cell(a, 116, 448, 155, 487, [&](cairo_t* cr, double w, double h) {
        Glow(cr, w / 2, h / 2, w / 2 - 1, red, 0.7);
        Glow(cr, w / 2, h / 2, 12, yellow, 1.0);
    });
    Cell(a, 129, 337, 143, 351, Orb(cyan));             // large shot 26
    Cell(a, 92, 213, 99, 220, Orb(white));              // spark, debris 8
    Cell(a, 60, 374, 69, 383, Orb(orange));             // debris 0
    Cell(a, 16, 359, 50, 392, [&](cairo_t* cr, double w, double h) { Glow(cr, w / 2, h / 2, w / 2 - 1, orange); });
    Cell(a, 18, 267, 44, 291, Shard(orange, 4));        // debris 4, 19, 22
    // Debris 5 holds debris 11.
    Cell(a, 97, 254, 105, 262, Orb(yellow));
    Cell(a, 17, 128, 36, 148, Shard(red, 9));           // debris 9, 21, 23
    Cell(a, 21, 5, 32, 21, Shard(cyan, 10));            // debris 10, 20
    Cell(a, 110, 134, 143, 196, Shard(green, 12));      // debris 12
    Cell(a, 108, 376, 125, 394, Shard(violet, 13));     // debris 13
    Cell(a, 174, 204, 213, 245, Spinner(yellow, 5));    // debris 16
    Cell(a, 211, 340, 354, 480, [&](cairo_t* cr, double w, double h) {  // debris 18, large flash
        Glow(cr, w / 2, h / 2, std::min(w, h) / 2 - 1, orange, 1.0);
        Ring({1.0, 0.8, 0.4}, 10)(cr, w, h);
    });
    // Debris 15 inside the egg shadow: a small bright speck at its centre.
    Cell(a, 152, 224, 155, 227, Orb(white));
}

}  // namespace

bool WriteShipAndWeapons(const std::string& data) {
    auto ship = std::make_shared<Canvas>(46, 210);
    DrawShip(ship->Cr(), 0, 0, 0);
    DrawShip(ship->Cr(), 0, 70, 1);
    DrawShip(ship->Cr(), 0, 140, -1);
    bool ok = SavePicture(data, "gfx\\shippy.tga", ship, Format::Tga32);

    auto atlas = std::make_shared<Canvas>(512, 512);
    DrawAtlas(*atlas);
    ok = SavePicture(data, "gfx\\weapons.tga", atlas, Format::Tga32) && ok;

    // The energy bar: a translucent frame in rows 60..119 drawn at y 540,
    // the content in rows 18..59 drawn over its lower 42 rows.
    auto bar = std::make_shared<Canvas>(800, 120);
    cairo_t* cr = bar->Cr();
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 800, 0);
    cairo_pattern_add_color_stop_rgba(fill, 0, 1.0, 0.15, 0.1, 0.9);
    cairo_pattern_add_color_stop_rgba(fill, 0.2, 1.0, 0.7, 0.1, 0.9);
    cairo_pattern_add_color_stop_rgba(fill, 0.5, 0.3, 1.0, 0.3, 0.9);
    cairo_pattern_add_color_stop_rgba(fill, 1, 0.2, 0.7, 1.0, 0.9);
    cairo_set_source(cr, fill);
    RoundedRect(cr, 4, 22, 792, 34, 8);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    cairo_pattern_t* shine = cairo_pattern_create_linear(0, 22, 0, 56);
    cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, 0.5);
    cairo_pattern_add_color_stop_rgba(shine, 0.5, 1, 1, 1, 0.0);
    cairo_set_source(cr, shine);
    RoundedRect(cr, 4, 22, 792, 34, 8);
    cairo_fill(cr);
    cairo_pattern_destroy(shine);
    // Frame.
    RoundedRect(cr, 1, 72, 798, 46, 10);
    SetColour(cr, {0.05, 0.1, 0.2}, 0.35);
    cairo_fill_preserve(cr);
    SetColour(cr, {0.6, 0.8, 1.0}, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Ticks: the alarm level and the weapon changes.
    for (int x : {141, 207, 301, 401, 525, 782}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x + 0.5, 62);
        cairo_line_to(cr, x + 0.5, 74);
        SetColour(cr, x == 141 ? Rgb{1, 0.3, 0.2} : Rgb{0.8, 0.9, 1.0}, 0.9);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    Text(cr, "ENERGY", 12, 70, 9, true, {0.8, 0.9, 1.0}, 0.8);
    ok = SavePicture(data, "gfx\\bar1.tga", bar, Format::Tga32) && ok;
    return ok;
}

}  // namespace datagen
