/*
 * Builds fonts by family name with a sans-serif style hint, so a missing family falls back to some
 * sans face, and makes the heading face bold.
 */
#include "ui/fonts.h"

QFont impactFont(double pointSize) {
    QFont font(QStringLiteral("Roboto Condensed"));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Bold);
    font.setPointSizeF(pointSize);
    return font;
}

QFont arialFont(double pointSize) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    return font;
}
