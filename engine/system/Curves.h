// Points on Bezier curves, for the game's paths.
#pragma once

// A point of two doubles, x then y. Its constructor and destructor do
// nothing: a new point holds whatever was there.
class QorPoint {
public:
    QorPoint() {}
    ~QorPoint() {}
    double x;
    double y;
};

// The point at t of the quadratic curve from start (t = 0) over control to
// end (t = 1). Note the order: end first, start last. Nothing when out is
// null.
void QuadraticBezier(QorPoint* out, const QorPoint* end, const QorPoint* control, const QorPoint* start,
                     double t);

// The point at t of the cubic curve from start (t = 0) to end (t = 1), with
// control1 next to the start and control2 next to the end. The points pass
// as pairs in the order start, end, control 1, control 2. Nothing when out
// is null.
void CubicBezier(QorPoint* out, double startX, double startY, double endX, double endY, double control1X,
                 double control1Y, double control2X, double control2Y, double t);
