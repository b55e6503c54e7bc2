/*
 * Evaluates Bezier curves in their Bernstein form, one axis after the other, with no state kept
 * between calls.
 */
#include "engine/system/Curves.h"

void QuadraticBezier(QorPoint* out, const QorPoint* end, const QorPoint* control, const QorPoint* start,
                     double t) {
    if (!out) return;
    // The three weights sum to 1: at t = 0.5 they are 0.25, 0.5 and 0.25, so control pulls twice
    // as hard as either end.
    double u = 1.0 - t;
    out->x = start->x * u * u + control->x * 2.0 * t * u + end->x * t * t;
    out->y = start->y * u * u + control->y * 2.0 * t * u + end->y * t * t;
}

void CubicBezier(QorPoint* out, double startX, double startY, double endX, double endY, double control1X,
                 double control1Y, double control2X, double control2Y, double t) {
    if (!out) return;
    double u = 1.0 - t;
    out->x = startX * u * u * u + control1X * 3.0 * u * u * t + control2X * 3.0 * u * t * t + endX * t * t * t;
    out->y = startY * u * u * u + control1Y * 3.0 * u * u * t + control2Y * 3.0 * u * t * t + endY * t * t * t;
}
