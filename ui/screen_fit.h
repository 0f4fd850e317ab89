#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// How a screen drawn at its design size fits an area of the monitor. Plain arithmetic on sizes,
// without widgets: the windows use it to size and lay themselves out, tests compute with it.
namespace screen_fit {

// Below this a window would be unusable; a nonsense area (smaller than the frame) still gets it.
inline constexpr double kMinimumScale = 0.25;

// The largest scale s at which a client area of design, surrounded by a window frame of
// frame (borders and title bar together), fits into area: design * s + frame within area in both
// directions. kMinimumScale when nothing fits.
double scaleFor(QSize design, QSize area, QSize frame = QSize(0, 0));

// The client size of design at scale, each side rounded down, so that it never exceeds what
// scaleFor() promised.
QSize scaledSize(QSize design, double scale);

// Where a rectangle or point of the design lands at scale, with the design's top-left corner at
// origin. Every edge is rounded on its own, so rectangles that share an edge at design size
// still share it scaled, and evenly spaced controls stay evenly spaced to within a pixel.
QRect mapRect(const QRect& design, double scale, QPoint origin = {});
QPoint mapPoint(QPoint design, double scale, QPoint origin = {});
// A length of the design at scale; lengths above zero stay at least one pixel.
int mapLength(int design, double scale);

// The design drawn as large as it fits into a window of windowSize, centred: the bars left over
// on two sides are equal to within a pixel.
struct Placement {
    double scale = 1.0;
    QPoint origin;  // top-left corner of the design in the window
    QSize size;     // the design's size at scale
};
Placement placeIn(QSize design, QSize windowSize);

}  // namespace screen_fit
