// The alien frames a01..a39: every sprite points nose up, drawn with shaded
// bodies, dark outlines and a palette per alien family, on transparent
// surroundings with a 1-pixel clear margin (the frames are drawn turned).
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "tools/datagen/Pictures.h"

namespace datagen {

namespace {

// Draws each alien frame as vector shapes in a common unit square and saves it as a numbered
// picture. WriteSprites goes through frames 1 to 39; DrawSpriteFrame looks up the size, sets the
// unit coordinates and picks a figure function with a palette and shape values. The figure
// functions know nothing of pixels, so one function serves several frames and sizes. They paint
// from back to front, and later parts hide the joints of earlier ones, so the order of the drawing
// steps matters. After that the unit scale is removed and the border pixels are cleared.
struct Palette {
    // The order matters, because palettes are filled by position. Bodies are shaded from light to
    // base, dark serves for outlines and details, and accent for eyes, sacs and glows.
    Rgb light, base, dark, accent;
};

// The grounds are dark to mid greens (jungle), blues (sea), browns with
// orange lava (volcano) and mauves (planet): the bodies are light, their
// hues kept off the grounds' (the "green" family is a yellow lime, the blue
// an icy sky blue), and every sprite gets a dark outline around its
// silhouette (OutlineSilhouette), so that it reads over any ground.
const Palette kGreen{{1.0, 1.0, 0.75}, {0.82, 0.95, 0.3}, {0.1, 0.18, 0.0}, {1.0, 0.35, 0.6}};
const Palette kBlue{{0.92, 0.98, 1.0}, {0.62, 0.86, 1.0}, {0.03, 0.1, 0.35}, {1.0, 0.4, 0.3}};
const Palette kRed{{1.0, 0.75, 0.82}, {1.0, 0.22, 0.38}, {0.3, 0.03, 0.02}, {1.0, 1.0, 0.4}};
const Palette kPurple{{0.97, 0.8, 1.0}, {0.78, 0.5, 1.0}, {0.18, 0.03, 0.3}, {0.4, 1.0, 0.6}};
const Palette kGold{{1.0, 1.0, 0.7}, {1.0, 0.92, 0.15}, {0.4, 0.22, 0.0}, {1.0, 0.3, 0.9}};
const Palette kTeal{{0.8, 1.0, 0.97}, {0.35, 0.9, 0.85}, {0.0, 0.22, 0.22}, {1.0, 0.55, 0.1}};
const Palette kOrange{{1.0, 1.0, 0.6}, {1.0, 0.78, 0.08}, {0.35, 0.1, 0.0}, {0.3, 0.9, 1.0}};
const Palette kGrey{{0.95, 0.96, 0.98}, {0.72, 0.76, 0.82}, {0.12, 0.14, 0.18}, {0.3, 1.0, 0.4}};
const Palette kPink{{1.0, 0.85, 1.0}, {1.0, 0.4, 0.85}, {0.35, 0.05, 0.15}, {0.3, 1.0, 1.0}};
const Palette kSteel{{0.95, 0.96, 1.0}, {0.68, 0.72, 0.85}, {0.08, 0.08, 0.16}, {1.0, 0.2, 0.2}};

// A dark line around the sprite's silhouette: every clear pixel next to an
// opaque one becomes near black, so that the shape shows on light and
// bright grounds alike.
void OutlineSilhouette(Canvas& canvas) {
    std::vector<uint8_t> px = canvas.Pixels();
    const int w = canvas.Width(), h = canvas.Height();
    auto alpha = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0 : int(px[(size_t(y) * w + x) * 4 + 3]); };
    std::vector<uint8_t> out = px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (alpha(x, y) >= 128) continue;
            const int next = std::max(std::max(alpha(x - 1, y), alpha(x + 1, y)), std::max(alpha(x, y - 1), alpha(x, y + 1)));
            if (next < 128) continue;
            uint8_t* p = &out[(size_t(y) * w + x) * 4];
            p[0] = 18, p[1] = 12, p[2] = 10, p[3] = 235;
        }
    canvas.SetPixels(out);
}

// Sets up unit coordinates: x and y in -1..1 across the picture inside its
// 1-pixel margin, the nose at y = -1.
void Unit(cairo_t* cr, int w, int h) {
    // The origin moves to the centre first, and then the scale applies around it. For a 40-pixel
    // frame the scale is 20 - 1.5 = 18.5, so -1 falls on 1.5 and 1 on 38.5. Frames that are not
    // square, such as 108 by 129, stretch x and y differently (52.5 and 63).
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, w / 2.0 - 1.5, h / 2.0 - 1.5);
}

// Strokes the current path and uses it up. The width is in unit coordinates and grows with the
// frame: 0.06 is about 1.1 pixels on a 40-pixel frame, but 0.02 is already about 2 on a 200-pixel
// one. That is why the large bosses pass much smaller widths.
void Outline(cairo_t* cr, Rgb c, double width) {
    SetColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// A shaded ellipse with a dark outline.
void Blob(cairo_t* cr, double x, double y, double rx, double ry, const Palette& p, double lw = 0.06) {
    // The path is built once and used twice: ShadeFill keeps it, and Outline then strokes and
    // clears it.
    cairo_new_path(cr);
    Ellipse(cr, x, y, rx, ry);
    ShadeFill(cr, x, y, std::max(rx, ry) * 1.1, p.light, p.base);
    Outline(cr, p.dark, lw);
}

void Eye(cairo_t* cr, double x, double y, double r, Rgb c) {
    cairo_new_path(cr);
    Ellipse(cr, x, y, r, r);
    ShadeFill(cr, x, y, r, {1, 1, 1}, c);
    // Drops the eyeball's circle, which ShadeFill leaves behind; otherwise the black fill of the
    // pupil would cover the whole eye.
    cairo_new_path(cr);
    SetColour(cr, {0, 0, 0});
    // The pupil sits slightly towards the tail and is a little taller than wide.
    Ellipse(cr, x, y + r * 0.1, r * 0.4, r * 0.5);
    cairo_fill(cr);
}


// An insect: wings, legs, abdomen, thorax, head with eyes and mandibles.
// shape varies the proportions; beat the wing angle (animation).
void Bug(cairo_t* cr, const Palette& p, int shape, double beat) {
    const double wingAngle = 0.5 + 0.35 * beat;
    // Wings, translucent, behind the body.
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, 0.18 * side, -0.1);
        cairo_rotate(cr, side * wingAngle);
        cairo_new_path(cr);
        // Moths (shape 5) have broad round wings, wasps (4) long narrow ones.
        if (shape == 5) Ellipse(cr, 0.42 * side, 0.05, 0.5, 0.45);
        else if (shape == 4) Ellipse(cr, 0.5 * side, -0.05, 0.55, 0.16);
        else Ellipse(cr, 0.45 * side, 0, 0.5, shape == 2 ? 0.3 : 0.22);
        SetColour(cr, Mix(p.base, p.light, 0.4), 0.75);
        cairo_fill_preserve(cr);
        Outline(cr, p.dark, 0.04);
        cairo_restore(cr);
    }
    // Legs.
    for (int side = -1; side <= 1; side += 2)
        for (int k = 0; k < 3; ++k) {
            const double y = -0.2 + 0.18 * k;
            Line(cr, 0.15 * side, y, 0.55 * side, y + 0.15 + 0.05 * k, p.dark, 0.07);
        }
    // Abdomen with stripes: a wasp's tapers to a sting.
    const double abdomenRy = shape == 1 ? 0.55 : 0.45;
    if (shape == 4) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0.05);
        cairo_curve_to(cr, 0.45, 0.15, 0.35, 0.7, 0, 0.97);
        cairo_curve_to(cr, -0.35, 0.7, -0.45, 0.15, 0, 0.05);
        cairo_close_path(cr);
        ShadeFill(cr, 0, 0.4, 0.5, p.light, p.base);
        Outline(cr, p.dark, 0.08);
    } else {
        Blob(cr, 0, 0.4, shape == 3 ? 0.42 : 0.35, abdomenRy, p, 0.08);
    }
    for (int k = 0; k < 3; ++k) {
        cairo_new_path(cr);
        const double y = 0.25 + 0.18 * k;
        cairo_move_to(cr, -0.25, y);
        cairo_curve_to(cr, -0.1, y + 0.06, 0.1, y + 0.06, 0.25, y);
        Outline(cr, p.dark, 0.05);
    }
    Blob(cr, 0, -0.12, 0.32, 0.24, p, 0.08);
    Blob(cr, 0, -0.52, 0.28, 0.22, p, 0.08);
    // Mandibles or antennae at the nose.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0.1 * side, -0.66);
        if (shape == 2)
            cairo_curve_to(cr, 0.3 * side, -0.85, 0.15 * side, -0.95, 0.05 * side, -0.9);
        else
            cairo_curve_to(cr, 0.2 * side, -0.85, 0.4 * side, -0.95, 0.45 * side, -0.98);
        Outline(cr, p.dark, 0.07);
    }
    Eye(cr, -0.13, -0.56, 0.1, p.accent);
    Eye(cr, 0.13, -0.56, 0.1, p.accent);
}

// A soft-bodied egg layer: a bell with egg sacs and tentacles. pulse swells
// the sacs.
void Layer(cairo_t* cr, const Palette& p, double pulse, bool spikes) {
    // The five tentacles start at y 0.3, above the lower edge of the bell, so the bell drawn next
    // hides their roots. pulse bends the two control points in opposite directions, which makes
    // them sway while both ends stay in place.
    for (int k = -2; k <= 2; ++k) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0.15 * k, 0.3);
        cairo_curve_to(cr, 0.2 * k + 0.1 * pulse, 0.6, 0.25 * k - 0.1 * pulse, 0.8, 0.3 * k, 0.97);
        Outline(cr, p.base, 0.08);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, -0.75, 0.35);
    cairo_curve_to(cr, -0.85, -0.5, -0.4, -0.95, 0, -0.95);
    cairo_curve_to(cr, 0.4, -0.95, 0.85, -0.5, 0.75, 0.35);
    cairo_curve_to(cr, 0.4, 0.5, -0.4, 0.5, -0.75, 0.35);
    cairo_close_path(cr);
    ShadeFill(cr, 0, -0.3, 0.9, p.light, p.base);
    Outline(cr, p.dark, 0.06);
    if (spikes)
        for (int k = -2; k <= 2; ++k) {
            cairo_new_path(cr);
            // The spikes fan out around straight up, 0.45 radians apart, with the middle one (k =
            // 0) pointing to the nose. Its tip is at y -0.25 - 0.75 - 0.05 = -1.05, just outside
            // the unit square, so DrawSpriteFrame's margin clearing trims it.
            const double a = -M_PI / 2 + k * 0.45;
            cairo_move_to(cr, 0.7 * std::cos(a - 0.12), -0.25 + 0.7 * std::sin(a - 0.12));
            cairo_line_to(cr, 0.98 * std::cos(a), -0.25 + 0.75 * std::sin(a) - 0.05);
            cairo_line_to(cr, 0.7 * std::cos(a + 0.12), -0.25 + 0.7 * std::sin(a + 0.12));
            SetColour(cr, p.dark);
            cairo_fill(cr);
        }
    // A negative pulse shrinks the sacs. Frames 3 to 6 pass 0, 1, 0 and -1, giving radii 0.13,
    // 0.17, 0.13 and 0.09, while frames 29 to 31 only grow, from 0.13 to 0.17.
    const double r = 0.13 + 0.04 * pulse;
    for (int k = -1; k <= 1; ++k) {
        cairo_new_path(cr);
        // The middle sac hangs lowest: it is at y 0.1 and the outer two are at 0.
        Ellipse(cr, 0.35 * k, 0.1 - 0.1 * std::abs(k), r, r * 1.2);
        ShadeFill(cr, 0.35 * k, 0.1, r, {1, 1, 0.9}, p.accent, 0.9);
        Outline(cr, p.dark, 0.04);
    }
    Eye(cr, -0.22, -0.55, 0.1, p.accent);
    Eye(cr, 0.22, -0.55, 0.1, p.accent);
}

// A one-eyed spore thrower; open is how far the eyelid is open.
void Eyeball(cairo_t* cr, const Palette& p, double open) {
    for (int k = 0; k < 6; ++k) {
        // Six tentacles are spread evenly about straight back (y grows towards the tail), from
        // -0.875 to 0.875 radians off the axis. The ball drawn later covers their inner ends.
        const double a = M_PI / 2 + (k - 2.5) * 0.35;
        cairo_new_path(cr);
        cairo_move_to(cr, 0.3 * std::cos(a), 0.2 + 0.3 * std::sin(a));
        cairo_curve_to(cr, 0.6 * std::cos(a) + 0.1, 0.5, 0.8 * std::cos(a), 0.8, 0.9 * std::cos(a), 0.95);
        Outline(cr, p.base, 0.09);
    }
    Blob(cr, 0, 0.05, 0.72, 0.72, p);
    cairo_new_path(cr);
    // Only the height follows open. Frames 7 to 9 pass 1.0, 0.6 and 0.2, which gives 0.47, 0.29
    // and 0.11. The added 0.02 leaves a thin slit even at 0.
    Ellipse(cr, 0, -0.2, 0.45, 0.45 * open + 0.02);
    ShadeFill(cr, 0, -0.2, 0.45, {1, 1, 1}, {0.8, 0.8, 0.75});
    Outline(cr, p.dark, 0.05);
    cairo_new_path(cr);
    // The iris flattens along with the lid opening, so it stays within the white: at 0.2 it is
    // 0.05 high against 0.11.
    Ellipse(cr, 0, -0.25, 0.2, 0.2 * open + 0.01);
    ShadeFill(cr, 0, -0.25, 0.2, p.accent, p.dark);
    cairo_new_path(cr);
}

// A hard-shelled craft: a hull with side pods; pods adds gun pods, emitter
// a glowing front emitter of strength glow.
void Craft(cairo_t* cr, const Palette& p, bool pods, double glow, bool fin) {
    // The parts are painted as fins, pods, then hull, so that the hull covers the inner edges of
    // both.
    if (fin)
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            cairo_move_to(cr, 0.2 * side, -0.2);
            cairo_line_to(cr, 0.95 * side, 0.55);
            cairo_line_to(cr, 0.85 * side, 0.85);
            cairo_line_to(cr, 0.25 * side, 0.5);
            cairo_close_path(cr);
            ShadeFill(cr, 0.5 * side, 0.3, 0.7, p.light, p.dark);
            Outline(cr, p.dark, 0.05);
        }
    if (pods)
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            // The pod is centred on 0.62 to either side: on the right it spans 0.44 to 0.80.
            // RoundedRect takes the left edge, so 0.18 is subtracted on both sides instead of
            // being mirrored.
            RoundedRect(cr, 0.62 * side - 0.18, -0.3, 0.36, 1.2, 0.15);
            ShadeFill(cr, 0.62 * side, 0.2, 0.6, p.light, p.base);
            Outline(cr, p.dark, 0.05);
            // The barrel points to the tail, from y 0.6 out past the pod's end at 0.9.
            Line(cr, 0.62 * side, 0.6, 0.62 * side, 0.95, p.dark, 0.14);
        }
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -0.98);
    cairo_curve_to(cr, 0.35, -0.7, 0.5, 0.2, 0.35, 0.85);
    cairo_line_to(cr, -0.35, 0.85);
    cairo_curve_to(cr, -0.5, 0.2, -0.35, -0.7, 0, -0.98);
    cairo_close_path(cr);
    ShadeFill(cr, -0.1, -0.2, 1.0, p.light, p.base);
    Outline(cr, p.dark, 0.06);
    Line(cr, 0, -0.6, 0, 0.7, Scale(p.base, 0.7), 0.05);
    cairo_new_path(cr);
    Ellipse(cr, 0, -0.45, 0.14, 0.2);
    ShadeFill(cr, 0, -0.45, 0.2, {1, 1, 1}, p.accent);
    // A glow of 0 must be skipped altogether, because the fixed 0.1 would still leave a small
    // spot. Frames 22 to 24 pass 0.3, 0.6 and 0.9 and get sizes of 0.19, 0.28 and 0.37.
    if (glow > 0) Glow(cr, 0, -0.75, 0.3 * glow + 0.1, p.accent, 0.9);
}

// A round armoured turret with a gun pointing up (boss 8).
void Turret(cairo_t* cr, const Palette& p) {
    for (int k = 0; k < 8; ++k) {
        cairo_save(cr);
        // The extra eighth of pi turns the ring of plates so that a gap, not a plate, faces
        // straight up, where the gun goes. The save and restore around each plate keep the angles
        // from adding up.
        cairo_rotate(cr, k * M_PI / 4 + M_PI / 8);
        cairo_new_path(cr);
        cairo_move_to(cr, -0.25, -0.6);
        cairo_line_to(cr, 0.25, -0.6);
        cairo_line_to(cr, 0.18, -0.95);
        cairo_line_to(cr, -0.18, -0.95);
        cairo_close_path(cr);
        ShadeFill(cr, 0, -0.8, 0.3, p.light, p.dark);
        Outline(cr, p.dark, 0.025);
        cairo_restore(cr);
    }
    Blob(cr, 0, 0, 0.7, 0.7, p, 0.03);
    cairo_new_path(cr);
    Ellipse(cr, 0, 0, 0.5, 0.5);
    Outline(cr, p.dark, 0.02);
    // The gun, nose up.
    cairo_new_path(cr);
    // The barrel runs from y -0.98 to -0.28, where it meets the rim of the hub drawn next (radius
    // 0.28).
    RoundedRect(cr, -0.09, -0.98, 0.18, 0.7, 0.05);
    ShadeFill(cr, 0, -0.6, 0.4, p.light, p.dark);
    Outline(cr, p.dark, 0.02);
    cairo_new_path(cr);
    Ellipse(cr, 0, 0, 0.28, 0.28);
    ShadeFill(cr, -0.05, -0.05, 0.3, {1, 1, 1}, p.accent);
    Outline(cr, p.dark, 0.02);
}

// Boss 9: a great winged beetle with two guns at its rear.
void Beetle(cairo_t* cr, const Palette& p) {
    for (int side = -1; side <= 1; side += 2) {
        // Wings and guns are painted before the body, which then covers their inner edges.
        cairo_new_path(cr);
        cairo_move_to(cr, 0.2 * side, -0.5);
        cairo_curve_to(cr, 0.9 * side, -0.6, 1.0 * side, 0.1, 0.9 * side, 0.5);
        cairo_curve_to(cr, 0.7 * side, 0.4, 0.5 * side, 0.5, 0.3 * side, 0.6);
        cairo_close_path(cr);
        ShadeFill(cr, 0.6 * side, -0.1, 0.8, p.light, p.dark);
        Outline(cr, p.dark, 0.025);
        for (int k = 0; k < 3; ++k) Line(cr, 0.3 * side, -0.4 + 0.3 * k, 0.85 * side, -0.3 + 0.3 * k, p.dark, 0.02);
    }
    // Guns at the picture's (35, 95) and (72, 95): x -0.34 and 0.34, y 0.48.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        // On the 108 by 129 frame, y 0.3 to 0.8 comes to about rows 83 to 115, so the named point
        // at row 95 lies on the gun.
        RoundedRect(cr, 0.34 * side - 0.08, 0.3, 0.16, 0.5, 0.05);
        ShadeFill(cr, 0.34 * side, 0.5, 0.3, {0.9, 0.9, 0.9}, {0.2, 0.2, 0.25});
        Outline(cr, p.dark, 0.02);
    }
    Blob(cr, 0, 0.2, 0.35, 0.7, p, 0.03);
    Blob(cr, 0, -0.55, 0.3, 0.3, p, 0.03);
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0.12 * side, -0.8);
        cairo_curve_to(cr, 0.35 * side, -0.95, 0.3 * side, -0.99, 0.08 * side, -0.98);
        Outline(cr, p.dark, 0.05);
        Eye(cr, 0.14 * side, -0.6, 0.08, p.accent);
    }
}

// Boss 22: the mothership. lights alternates the running lights (the two
// patrol frames); damage adds scorch and cracks (the later phases).
void Mothership(cairo_t* cr, const Palette& p, int lights, double damage) {
    // Beam emitters: picture x 48..56 and 147..155 from y 187, in unit
    // coordinates x about -0.48 and 0.51, y 0.87.
    for (double ex : {-0.48, 0.51}) {
        // Drawn before the hull, so the hull hides the upper ends and only the lower parts stick
        // out. With a scale of 98.5 on the 200-pixel frame, -0.48 falls on x 52.7 and 0.51 on
        // 150.2, both inside the beam columns named above.
        cairo_new_path(cr);
        RoundedRect(cr, ex - 0.07, 0.55, 0.14, 0.4, 0.04);
        ShadeFill(cr, ex, 0.7, 0.3, p.light, p.dark);
        Outline(cr, p.dark, 0.015);
        Glow(cr, ex, 0.9, 0.07, {0.4, 1, 1}, 0.9);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -0.98);
    cairo_curve_to(cr, 0.5, -0.9, 0.98, -0.3, 0.95, 0.3);
    cairo_curve_to(cr, 0.9, 0.6, 0.6, 0.7, 0.0, 0.6);
    cairo_curve_to(cr, -0.6, 0.7, -0.9, 0.6, -0.95, 0.3);
    cairo_curve_to(cr, -0.98, -0.3, -0.5, -0.9, 0, -0.98);
    cairo_close_path(cr);
    ShadeFill(cr, -0.2, -0.3, 1.2, p.light, p.base);
    Outline(cr, p.dark, 0.02);
    // Five rings grow around one centre, from 0.2 by 0.12 to 0.8 by 0.6, and suggest plating on
    // the hull.
    for (int k = 0; k < 5; ++k) {
        cairo_new_path(cr);
        Ellipse(cr, 0, -0.1, 0.2 + 0.15 * k, 0.12 + 0.12 * k);
        Outline(cr, Scale(p.base, 0.6), 0.012);
    }
    // Blob shades from light to base, so this palette made on the spot turns the dome from white
    // to the accent colour while keeping the ship's outline colour.
    Blob(cr, 0, -0.35, 0.3, 0.25, {{1, 1, 1}, p.accent, p.dark, p.accent}, 0.02);
    for (int k = 0; k < 8; ++k) {
        // The eight lights lie on an arc from 0.1 to 0.9 pi, the half nearer the tail. Adding
        // lights to k flips which ones are lit, so frames that pass 0 and 1 blink in turn.
        const double a = M_PI * (0.1 + 0.8 * k / 7.0);
        const bool on = (k + lights) % 2 == 0;
        Glow(cr, 0.8 * std::cos(a), 0.1 + 0.35 * std::sin(a) * 0.8, on ? 0.07 : 0.04,
             on ? Rgb{1, 0.3, 0.2} : Rgb{0.4, 0.1, 0.1}, on ? 1.0 : 0.5);
    }
    if (damage > 0) {
        // The fixed seed makes the damage build up: frame 35 (0.6) gets int(3.6) = 3 marks, and
        // frame 36 (1.0) repeats those three and adds three more.
        Random r(77);
        for (int k = 0; k < int(6 * damage); ++k) {
            const double x = r.Range(-0.7, 0.7), y = r.Range(-0.6, 0.4);
            cairo_new_path(cr);
            Ellipse(cr, x, y, 0.12, 0.08);
            SetColour(cr, {0.1, 0.08, 0.05}, 0.6);
            cairo_fill(cr);
            cairo_new_path(cr);
            cairo_move_to(cr, x, y);
            for (int s = 0; s < 4; ++s) cairo_rel_line_to(cr, r.Range(-0.1, 0.1), r.Range(-0.1, 0.1));
            Outline(cr, {1, 0.6, 0.2}, 0.015);
        }
    }
}

// Boss 25: a spiked star that falls and spins.
void Star(cairo_t* cr, const Palette& p) {
    const int points = 8;
    cairo_new_path(cr);
    // Even steps are tips at 0.98 and odd steps notches at 0.55, a sixteenth of a turn apart,
    // starting straight up. The last step, 16, lands on the first tip again before the path is
    // closed.
    for (int k = 0; k <= 2 * points; ++k) {
        const double a = -M_PI / 2 + k * M_PI / points;
        const double r = k % 2 ? 0.55 : 0.98;
        if (k == 0) cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
        else cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
    ShadeFill(cr, -0.1, -0.1, 1.0, p.light, p.dark);
    Outline(cr, p.dark, 0.02);
    Blob(cr, 0, 0, 0.5, 0.5, p, 0.02);
    cairo_new_path(cr);
    Ellipse(cr, 0, -0.1, 0.22, 0.15);
    ShadeFill(cr, 0, -0.1, 0.22, {1, 1, 1}, p.accent);
    for (int k = 0; k < 4; ++k) Glow(cr, 0.33 * std::cos(k * M_PI / 2 + 0.8), 0.33 * std::sin(k * M_PI / 2 + 0.8),
                                      0.08, p.accent);
}

// The capturer: a manta with two pincers at the front and a beam emitter.
void Capturer(cairo_t* cr, const Palette& p) {
    // The pincers come first because the body drawn next covers their roots, which reach back to y
    // -0.3 while the body begins at -0.5.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0.25 * side, -0.3);
        cairo_curve_to(cr, 0.55 * side, -0.7, 0.45 * side, -0.95, 0.12 * side, -0.95);
        cairo_curve_to(cr, 0.3 * side, -0.8, 0.3 * side, -0.6, 0.1 * side, -0.45);
        cairo_close_path(cr);
        ShadeFill(cr, 0.35 * side, -0.6, 0.5, p.light, p.dark);
        Outline(cr, p.dark, 0.04);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -0.5);
    cairo_curve_to(cr, 0.6, -0.5, 0.98, 0.0, 0.95, 0.4);
    cairo_curve_to(cr, 0.6, 0.3, 0.4, 0.9, 0, 0.95);
    cairo_curve_to(cr, -0.4, 0.9, -0.6, 0.3, -0.95, 0.4);
    cairo_curve_to(cr, -0.98, 0.0, -0.6, -0.5, 0, -0.5);
    cairo_close_path(cr);
    ShadeFill(cr, 0, 0, 1.0, p.light, p.base);
    Outline(cr, p.dark, 0.05);
    Glow(cr, 0, 0.15, 0.35, p.accent, 1.0);
    Eye(cr, -0.2, -0.25, 0.09, {1, 0.9, 0.3});
    Eye(cr, 0.2, -0.25, 0.09, {1, 0.9, 0.3});
}

// An armoured pod, dormant or lit (types 18 and 19).
void AlertPod(cairo_t* cr, const Palette& p, bool lit) {
    cairo_new_path(cr);
    for (int k = 0; k < 6; ++k) {
        const double a = -M_PI / 2 + k * M_PI / 3;
        if (k == 0) cairo_move_to(cr, 0.95 * std::cos(a), 0.95 * std::sin(a));
        else cairo_line_to(cr, 0.95 * std::cos(a), 0.95 * std::sin(a));
    }
    cairo_close_path(cr);
    ShadeFill(cr, -0.2, -0.3, 1.1, lit ? Rgb{1, 1, 0.9} : p.light, lit ? Rgb{1, 0.1, 0.35} : p.base);
    Outline(cr, p.dark, 0.05);
    cairo_new_path(cr);
    Ellipse(cr, 0, 0, 0.45, 0.45);
    ShadeFill(cr, 0, 0, 0.45, lit ? Rgb{1, 1, 1} : Rgb{0.5, 0.5, 0.5}, lit ? Rgb{1, 0.05, 0.3} : p.dark);
    Outline(cr, p.dark, 0.04);
    if (lit) Glow(cr, 0, 0, 0.9, {1, 0.3, 0.5}, 0.8);
    Line(cr, 0, -0.95, 0, -0.5, p.dark, 0.08);
}

// Indexed by frame number, eight entries to a row, so the rows start at frames 0, 8, 16, 24 and
// 32. Inserting an entry would shift the sizes of all later frames.
const SpriteSize kSizes[40] = {
    {0, 0},    {40, 40},  {40, 40},  {50, 50},   {50, 50},   {50, 50},   {50, 50},   {50, 50},
    {50, 50},  {50, 50},  {60, 60},  {40, 40},   {40, 40},   {40, 40},   {56, 60},   {120, 120},
    {108, 129}, {56, 50}, {40, 40},  {40, 40},   {40, 40},   {40, 40},   {56, 60},   {56, 60},
    {56, 60},  {60, 60},  {60, 60},  {40, 40},   {40, 40},   {50, 50},   {50, 50},   {50, 50},
    {56, 50},  {200, 200}, {200, 200}, {200, 200}, {200, 200}, {40, 40}, {40, 40},  {160, 160},
};

}  // namespace

// The range check keeps the index inside the table; for a frame outside 1 to 39 the size is 0 by
// 0.
SpriteSize SpriteFrameSize(int frame) { return frame >= 1 && frame <= 39 ? kSizes[frame] : SpriteSize{0, 0}; }

std::shared_ptr<Canvas> DrawSpriteFrame(int frame) {
    const SpriteSize size = SpriteFrameSize(frame);
    auto canvas = std::make_shared<Canvas>(size.width, size.height);
    cairo_t* cr = canvas->Cr();
    cairo_save(cr);
    Unit(cr, size.width, size.height);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (frame) {
        case 1: case 2: Bug(cr, kGreen, 0, frame - 1); break;               // type 11
        case 3: case 4: case 5: case 6: Layer(cr, kPink, std::sin((frame - 3) * M_PI / 2), false); break;  // 7
        case 7: case 8: case 9: Eyeball(cr, kTeal, 1.0 - 0.4 * (frame - 7)); break;  // type 6
        case 10: Capturer(cr, kPurple); break;                            // type 2
        case 11: Bug(cr, kOrange, 2, 0.3); break;                         // type 3
        case 12: Bug(cr, kBlue, 0, 0.5); break;                           // type 4
        case 13: Bug(cr, kGold, 3, 0.2); break;                           // type 5 (special)
        case 14: Craft(cr, kRed, false, 0.5, true); break;                // type 10
        case 15: Turret(cr, kSteel); break;                               // type 8
        case 16: Beetle(cr, kGreen); break;                               // type 9
        case 17: Craft(cr, kOrange, true, 0, false); break;               // type 12
        case 18: Bug(cr, kTeal, 4, 0.7); break;                           // type 14
        case 19: Bug(cr, kGreen, 4, 0.1); break;                          // type 15
        case 20: case 21: Bug(cr, kPurple, 5, frame == 20 ? 0.0 : 1.0); break;  // type 13
        case 22: case 23: case 24: Craft(cr, kSteel, false, 0.3 * (frame - 21), true); break;  // type 16
        case 25: AlertPod(cr, kGrey, false); break;                       // type 18
        case 26: AlertPod(cr, kRed, true); break;                         // type 19
        case 27: Bug(cr, kRed, 2, 0.6); break;                            // type 17
        case 28: Bug(cr, kGrey, 0, 0.4); break;                           // filler
        case 29: case 30: case 31: Layer(cr, kGreen, (frame - 29) / 2.0, true); break;  // type 20
        case 32: Craft(cr, kBlue, true, 0, false); break;                 // type 21
        case 33: case 34: Mothership(cr, kSteel, frame - 33, 0); break;   // type 22
        case 35: case 36: Mothership(cr, kSteel, frame - 35, frame == 35 ? 0.6 : 1.0); break;
        case 37: Bug(cr, kGreen, 5, 0.9); break;                          // type 23
        case 38: Bug(cr, kOrange, 1, 0.4); break;                         // type 24
        case 39: Star(cr, kGold); break;                                  // type 25
        default: break;
    }
    cairo_restore(cr);
    OutlineSilhouette(*canvas);
    // The 1-pixel margin stays clear whatever the strokes did.
    canvas->ClearRect(0, 0, size.width, 1);
    canvas->ClearRect(0, size.height - 1, size.width, size.height);
    canvas->ClearRect(0, 0, 1, size.height);
    canvas->ClearRect(size.width - 1, 0, size.width, size.height);
    return canvas;
}

// Stops at the first picture that cannot be saved; frames already written stay in place.
bool WriteSprites(const std::string& data) {
    for (int frame = 1; frame <= 39; ++frame) {
        char name[32];
        // Two digits with a leading zero, so frame 7 becomes sprites\a07.tga. The name is 15
        // characters long and fits the buffer.
        snprintf(name, sizeof name, "sprites\\a%02d.tga", frame);
        if (!SavePicture(data, name, DrawSpriteFrame(frame), Format::Tga32)) return false;
    }
    return true;
}

}  // namespace datagen
