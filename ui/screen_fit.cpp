/*
 * Works out how a screen drawn at a fixed design size fits a monitor area or a window. scaleFor()
 * picks the largest uniform factor that fits in both directions, scaledSize() rounds the scaled
 * client size down, and placeIn() uses both to centre the design. The map functions turn design
 * coordinates into shown ones at that factor, rounding each edge on its own.
 */
#include "ui/screen_fit.h"

#include <algorithm>
#include <cmath>

namespace screen_fit {

namespace {
// std::lround rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
int roundEdge(double value) {
    return static_cast<int>(std::lround(value));
}
}  // namespace

double scaleFor(QSize design, QSize area, QSize frame) {
    if (design.width() <= 0 || design.height() <= 0)
        return 1.0;
    const double byWidth = double(area.width() - frame.width()) / design.width();
    const double byHeight = double(area.height() - frame.height()) / design.height();
    const double scale = std::min(byWidth, byHeight);
    // The smaller ratio wins. Example: design 800x600, area 1000x700 and frame 10x40 give byWidth
    // 1.2375 and byHeight 1.1, so the scale is 1.1. An area smaller than the frame gives a
    // negative ratio, which is raised to kMinimumScale.
    return std::isfinite(scale) ? std::max(kMinimumScale, scale) : kMinimumScale;
}

QSize scaledSize(QSize design, double scale) {
    // A hair of slack, so that 766 * (728 / 766.0) is 728 and not 727.
    const auto side = [scale](int length) {
        return std::max(1, static_cast<int>(std::floor(length * scale + 1e-9)));
    };
    return QSize(side(design.width()), side(design.height()));
}

QRect mapRect(const QRect& design, double scale, QPoint origin) {
    const int left = roundEdge(design.x() * scale);
    const int top = roundEdge(design.y() * scale);
    // The width is the rounded right edge minus the rounded left edge. At scale 0.5, x=1 and width
    // 1 give left lround(0.5)=1 and right lround(1.0)=1, so the width is 0 until it is raised
    // below.
    int width = roundEdge((design.x() + design.width()) * scale) - left;
    int height = roundEdge((design.y() + design.height()) * scale) - top;
    // Something visible at design size stays visible.
    if (design.width() > 0)
        width = std::max(width, 1);
    if (design.height() > 0)
        height = std::max(height, 1);
    return QRect(origin.x() + left, origin.y() + top, width, height);
}

QPoint mapPoint(QPoint design, double scale, QPoint origin) {
    return origin + QPoint(roundEdge(design.x() * scale), roundEdge(design.y() * scale));
}

int mapLength(int design, double scale) {
    const int length = roundEdge(design * scale);
    return design > 0 ? std::max(length, 1) : length;
}

Placement placeIn(QSize design, QSize windowSize) {
    Placement placement;
    placement.scale = scaleFor(design, windowSize);
    placement.size = scaledSize(design, placement.scale);
    // Integer division leaves an odd leftover pixel on the right or bottom: a window 1001 wide
    // with a size of 1000 gives origin x 0.
    placement.origin = QPoint((windowSize.width() - placement.size.width()) / 2,
                              (windowSize.height() - placement.size.height()) / 2);
    return placement;
}

}  // namespace screen_fit
