/*
 * Plays a looping intro animation driven by a QTimer that advances m_frame and wraps it at
 * kCycleFrames. paintEvent lays out the cell grid lazily from the widget's size and draws the
 * still parts once into a backdrop image. On top of that, each frame it paints faint grid letters,
 * the glow and subtitle, the word tiles (which fall, bounce, light up and then fall away) and
 * finally sparks and stars. Everything that looks random comes from an integer hash, so every loop
 * looks exactly the same. The backdrop is dropped whenever the size or pixel ratio changes and
 * when the widget is hidden.
 */
#include "ui/intro_widget.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "ui/fonts.h"
#include "ui/picture.h"

namespace {

// Tile i shows kWord[i] and starts to fall at frame kFirstDrop + kDropGap * i; the fourth letter,
// for example, starts at 12 + 21 = 33.
constexpr char kWord[] = "PELUNAR";
constexpr int kFirstDrop = 12;  // frame at which P starts to fall
constexpr int kDropGap = 7;     // frames between two letters
// A fall takes 14 frames and the bounce 21 more, so a letter comes to rest 35 frames after it
// starts to fall; P rests from frame 47.
constexpr double kFallFrames = 14.0;
constexpr double kBounceFrames = 21.0;
constexpr double kFallOutFrames = 24.0;
constexpr int kSparkFrames = 24;
constexpr int kSparksPerLetter = 10;
// The glow waits until the trace has passed every letter.
constexpr int kGlowStart =
    IntroWidget::kTraceStart + IntroWidget::kLetterCount * IntroWidget::kTraceStep;

const QColor kTileBorder(140, 140, 140);
const QColor kLetterGrey(200, 200, 200);
const QColor kOrange(255, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kTraceGround(64, 64, 64);

// A small integer hash: the flicker letters and the sparks look random but repeat exactly.
std::uint32_t mix(std::uint32_t x) {
    // The same input always gives the same output, so a seed built from a cell's position and the
    // frame gives the same letter on every loop.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

double unit(std::uint32_t x) {
    // Takes the low 16 bits and scales them to a value from 0 to 1, both ends included.
    return (mix(x) & 0xFFFF) / 65535.0;
}

}  // namespace

// The timer is a child of the widget. Because the backdrop covers the whole widget on every paint,
// Qt can skip erasing the background first.
IntroWidget::IntroWidget(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this)) {
    m_timer->setObjectName(QStringLiteral("tmr_intro"));
    m_timer->setInterval(kFrameMs);
    connect(m_timer, &QTimer::timeout, this, &IntroWidget::tick);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void IntroWidget::start() {
    // m_frame is not reset, so the animation resumes from where stop() left it.
    m_playing = true;
    m_timer->start();
}

void IntroWidget::stop() {
    m_playing = false;
    m_timer->stop();
}

void IntroWidget::tick() {
    // Wrapping back to frame 0 starts the next loop on the empty grid.
    m_frame = (m_frame + 1) % kCycleFrames;
    update();
}

void IntroWidget::layoutGrid() const {
    const qreal ratio = devicePixelRatioF();
    // The layout is cached per size and pixel ratio, which is why these fields can change inside
    // const methods.
    if (m_layoutSize == size() && m_layoutRatio == ratio)
        return;
    m_layoutSize = size();
    m_layoutRatio = ratio;
    const double w = std::max(1, width());
    const double h = std::max(1, height());
    // Fits the grid plus 0.6 of a pitch of margin into whichever dimension is tighter, and never
    // lets the pitch drop below 1.
    m_pitch = std::max(1.0, std::min(w / (kColumns + 0.6), h / (kRows + 0.6)));
    // Each cell takes 86% of the pitch; the remaining 14% is the gap between cells.
    m_cell = m_pitch * 0.86;
    m_origin = QPointF((w - kColumns * m_pitch) / 2.0, (h - kRows * m_pitch) / 2.0);

    m_letterFont = impactFont(10);
    // Font sizes are set in pixels derived from the cell, so the letters grow and shrink with the
    // grid.
    m_letterFont.setPixelSize(std::max(1, static_cast<int>(m_cell * 0.68)));
    m_gridFont = m_letterFont;
    m_gridFont.setPixelSize(std::max(1, static_cast<int>(m_cell * 0.5)));
    m_subtitleFont = impactFont(10);
    m_subtitleFont.setPixelSize(std::max(1, static_cast<int>(m_pitch * 0.32)));
    // Dropping the backdrop makes the next paint draw it again at the new layout.
    m_backdrop = QImage();
}

void IntroWidget::drawBackdrop() const {
    // Everything that does not move is drawn once per size, and kept in the drawings' cache
    // folder for the next start (the intro is the first thing the program shows).
    // In device pixels, so that a high-density monitor shows it sharp.
    const qreal ratio = devicePixelRatioF();
    const QSize logical(std::max(1, width()), std::max(1, height()));
    // The device size is rounded to whole pixels; for example, 801 by 600 at a ratio of 1.25 gives
    // 1001 by 750.
    const QSize device(static_cast<int>(std::lround(logical.width() * ratio)),
                       static_cast<int>(std::lround(logical.height() * ratio)));
    m_backdrop = Picture::drawing(QStringLiteral("intro backdrop"), kBackdropVersion, device, ratio,
                                  [this, logical](QPainter& p) { paintBackdrop(p, logical); });
}

void IntroWidget::paintBackdrop(QPainter& p, QSize logical) const {
    const qreal ratio = p.device()->devicePixelRatioF();
    const double w = logical.width();
    const double h = logical.height();
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient sky(QPointF(w / 2, h * 0.45), std::max(w, h) * 0.65);
    sky.setColorAt(0, QColor(14, 22, 52));
    sky.setColorAt(1, Qt::black);
    p.fillRect(QRectF(0, 0, w, h), sky);
    // The empty cells are all alike: one is drawn and copied to every place, each to the nearest
    // device pixel. Drawing 77 smooth outlines one by one took as long as the rest of the intro's
    // first frame.
    const double radius = m_cell * 0.1;
    // The tile is one pixel larger than the cell on each side so the outline is not clipped; a
    // 40-pixel cell at ratio 2 gives a 84-pixel tile.
    const int side = static_cast<int>(std::ceil((m_cell + 2) * ratio));
    QImage tile(side, side, QImage::Format_ARGB32_Premultiplied);
    tile.setDevicePixelRatio(ratio);
    tile.fill(Qt::transparent);
    {
        QPainter t(&tile);
        t.setRenderHint(QPainter::Antialiasing);
        t.setPen(QPen(QColor(42, 42, 42), 1));
        t.setBrush(QColor(13, 13, 13));
        t.drawRoundedRect(QRectF(1, 1, m_cell, m_cell), radius, radius);
    }
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // The -1 offsets that margin, so each outline lands exactly where targetCell places
            // the cell.
            const QPointF cell(m_origin.x() + c * m_pitch + (m_pitch - m_cell) / 2 - 1,
                               m_origin.y() + r * m_pitch + (m_pitch - m_cell) / 2 - 1);
            // Each copy is snapped to a whole device pixel so that every cell comes out equally
            // sharp.
            p.drawImage(QPointF(std::round(cell.x() * ratio), std::round(cell.y() * ratio)) / ratio,
                        tile);
        }
    }
}

QRectF IntroWidget::targetCell(int i) const {
    layoutGrid();
    // The word sits centred in the middle row. With 11 columns, for example, the seven letters
    // take columns 2 to 8.
    const int column = (kColumns - kLetterCount) / 2 + i;
    const int row = kRows / 2;
    return QRectF(m_origin.x() + column * m_pitch + (m_pitch - m_cell) / 2,
                  m_origin.y() + row * m_pitch + (m_pitch - m_cell) / 2, m_cell, m_cell);
}

QRectF IntroWidget::letterRect(int i) const {
    QRectF rect = targetCell(i);
    const double landedTop = rect.top();
    const double startTop = -1.3 * m_cell;
    // t counts the frames since this letter started to fall, and is negative before that.
    const double t = m_frame - (kFirstDrop + kDropGap * i);
    double top = landedTop;
    if (t < 0) {
        top = startTop;  // not yet dropped: above the widget
    } else if (t < kFallFrames) {
        const double s = t / kFallFrames;
        // Squaring s makes the fall speed up; at t = 7, s is 0.5 and the letter has covered a
        // quarter of the distance.
        top = startTop + (landedTop - startTop) * s * s;  // falling faster and faster
    } else if (const double b = t - kFallFrames; b < kBounceFrames) {
        // Three bounces that die away; the last one ends exactly on the cell.
        top = landedTop - 0.45 * m_cell * std::exp(-b / 6.0) *
                              std::abs(std::sin(b * std::numbers::pi / (kBounceFrames / 3.0)));
    }
    // Dropping away at the end of the loop, out of the widget within kFallOutFrames.
    const double out = m_frame - (kFallOutStart + 3 * i);
    // The fall-out overrides whatever phase the letter was in. Letters leave three frames apart,
    // each accelerating from its cell.
    if (out > 0) {
        const double s = out / kFallOutFrames;
        // When s reaches 1 the top is at height() + m_cell, so the whole tile is below the widget.
        top = landedTop + (height() - landedTop + m_cell) * s * s;
    }
    rect.moveTop(top);
    return rect;
}

bool IntroWidget::isTraced(int i) const {
    // A letter stays traced from its own trace step until the fall-out begins.
    return m_frame >= kTraceStart + i * kTraceStep && m_frame < kFallOutStart;
}

void IntroWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Hidden (the intro ended, or the menu went away for a game): the backdrop is drawn again
    // should it be shown again.
    m_backdrop = QImage();
}

void IntroWidget::paintEvent(QPaintEvent*) {
    layoutGrid();
    // The backdrop is null after a size change and after a hide.
    if (m_backdrop.isNull())
        drawBackdrop();
    QPainter p(this);
    p.drawImage(0, 0, m_backdrop);
    p.setRenderHint(QPainter::Antialiasing);

    // Faint letters in the other cells: flickering like a shuffle while the word falls, then still.
    // They come up over the first frames of each loop, which starts on the empty grid: the
    // program's first frame needs no font.
    p.setFont(m_gridFont);
    // The grid letters flicker for as long as the word is still landing.
    const bool shuffling = m_frame < kLandedFrame;
    QColor faint = shuffling ? QColor(58, 58, 58) : QColor(40, 40, 40);
    // The letters fade in over kGridFadeFrames. At frame 0 the loop below does not run at all.
    faint.setAlphaF(std::min(1.0, static_cast<double>(m_frame) / kGridFadeFrames));
    p.setPen(faint);
    const int wordRow = kRows / 2;
    const int wordColumn = (kColumns - kLetterCount) / 2;
    for (int r = 0; r < kRows && m_frame > 0; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (r == wordRow && c >= wordColumn && c < wordColumn + kLetterCount)
                continue;
            const std::uint32_t seed =
                static_cast<std::uint32_t>(r * 31 + c) +
                (shuffling ? static_cast<std::uint32_t>(m_frame / 3) * 977u : 0u);
            // The hash modulo 26 picks a letter from A to Z.
            const QChar letter(QLatin1Char(static_cast<char>('A' + mix(seed) % 26)));
            const QRectF cell(m_origin.x() + c * m_pitch + (m_pitch - m_cell) / 2,
                              m_origin.y() + r * m_pitch + (m_pitch - m_cell) / 2, m_cell, m_cell);
            p.drawText(cell, Qt::AlignCenter, QString(letter));
        }
    }

    // An orange glow behind the finished word, breathing slowly.
    if (m_frame >= kGlowStart && m_frame < kFallOutStart) {
        // The glow fades in over 20 frames, and the breathing factor swings between 0.3 and 1.0.
        const double fadeIn = std::min(1.0, (m_frame - kGlowStart) / 20.0);
        const double breath = 0.65 + 0.35 * std::sin((m_frame - kGlowStart) * 0.12);
        const QRectF first = targetCell(0);
        const QRectF last = targetCell(kLetterCount - 1);
        const QPointF centre = (first.center() + last.center()) / 2;
        // The glow's radius is 65% of the word's width.
        const double rx = (last.right() - first.left()) * 0.65;
        QRadialGradient glow(centre, rx);
        QColor core = kOrange;
        core.setAlphaF(0.32 * fadeIn * breath);
        QColor edge = kOrange;
        edge.setAlpha(0);
        glow.setColorAt(0, core);
        glow.setColorAt(1, edge);
        p.save();
        p.translate(centre);
        // Scaling y by 0.4 about the centre flattens the round glow into a wide ellipse around the
        // word.
        p.scale(1.0, 0.4);
        p.translate(-centre);
        p.fillRect(QRectF(centre.x() - rx, centre.y() - rx, 2 * rx, 2 * rx), glow);
        p.restore();

        QColor subtitle(170, 170, 170);
        subtitle.setAlphaF(fadeIn);
        p.setFont(m_subtitleFont);
        QRectF below = targetCell(0);
        // The subtitle band sits below the word row, as wide as the word.
        below.moveTop(below.bottom() + m_pitch * 0.35);
        below.setLeft(first.left());
        below.setRight(last.right());
        below.setHeight(m_pitch * 0.6);
        const QString text = QStringLiteral("Das Buchstaben-Spiel");
        // The dark band is the text's width plus 0.3 of a pitch on each side.
        const double band = QFontMetricsF(m_subtitleFont).horizontalAdvance(text) + m_pitch * 0.6;
        QColor shade(0, 0, 0);
        shade.setAlphaF(0.8 * fadeIn);
        p.setBrush(shade);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(below.center().x() - band / 2, below.top(), band, below.height()),
                          m_cell * 0.1, m_cell * 0.1);
        p.setPen(subtitle);
        p.drawText(below, Qt::AlignCenter, text);
    }

    // The seven letter tiles.
    p.setFont(m_letterFont);
    const double radius = m_cell * 0.1;
    for (int i = 0; i < kLetterCount; ++i) {
        const QRectF rect = letterRect(i);
        // Tiles that are wholly above or below the widget are skipped.
        if (rect.bottom() < 0 || rect.top() > height())
            continue;
        const double out = m_frame - (kFallOutStart + 3 * i);
        // Opacity falls linearly during the fall-out; at out = 12 it is 0.5.
        p.setOpacity(out > 0 ? std::max(0.0, 1.0 - out / kFallOutFrames) : 1.0);
        const bool traced = isTraced(i);
        // The outline is never thinner than 1.5 pixels, however small the cells get.
        p.setPen(QPen(traced ? kOrange : kTileBorder, std::max(1.5, m_cell * 0.035)));
        p.setBrush(traced ? kTraceGround : QColor(Qt::black));
        p.drawRoundedRect(rect, radius, radius);
        p.setPen(traced ? kRed : kLetterGrey);
        p.drawText(rect, Qt::AlignCenter, QString(QLatin1Char(kWord[i])));
    }
    p.setOpacity(1.0);

    paintSparks(p);
}

void IntroWidget::paintSparks(QPainter& p) const {
    p.setPen(Qt::NoPen);
    static const QColor colours[] = {QColor(255, 128, 0), QColor(255, 210, 80), QColor(255, 40, 0)};

    // A burst from every letter the moment the trace reaches it.
    for (int i = 0; i < kLetterCount; ++i) {
        // age counts the frames since the trace reached this letter; a burst lasts kSparkFrames.
        const int age = m_frame - (kTraceStart + i * kTraceStep);
        if (age < 0 || age >= kSparkFrames)
            continue;
        const QPointF centre = targetCell(i).center();
        const double life = 1.0 - static_cast<double>(age) / kSparkFrames;
        for (int k = 0; k < kSparksPerLetter; ++k) {
            const std::uint32_t seed = static_cast<std::uint32_t>(i * 101 + k * 7 + 1);
            // Each spark gets its own equal sector of the circle, with a random offset inside it,
            // so a burst spreads evenly in all directions.
            const double angle = 2 * std::numbers::pi * (k + unit(seed)) / kSparksPerLetter;
            const double speed = m_cell * (0.05 + 0.06 * unit(seed + 50));
            // Each spark moves in a straight line at its speed, plus a downward term growing with
            // the square of age that makes its path curve down.
            const QPointF pos = centre + QPointF(std::cos(angle), std::sin(angle)) * speed * age +
                                QPointF(0, 0.004 * m_cell * age * age);
            QColor colour = colours[k % 3];
            colour.setAlphaF(life);
            p.setBrush(colour);
            // Sparks shrink to 40% of their starting size as their life runs out.
            const double size = m_cell * 0.07 * (0.4 + 0.6 * life);
            p.drawEllipse(pos, size, size);
        }
    }

    // A few stars twinkling over the grid.
    for (int s = 0; s < 12; ++s) {
        const std::uint32_t seed = static_cast<std::uint32_t>(s) * 7919u + 3u;
        const double phase = unit(seed + 1) * 2 * std::numbers::pi;
        // Raising the sine to the sixth power keeps each star dark most of the time, with short
        // flashes; faint moments are skipped entirely.
        const double glow = std::pow(std::max(0.0, std::sin(m_frame * 0.08 + phase)), 6);
        if (glow < 0.05)
            continue;
        // Positions come from fixed seeds, so each star always twinkles in the same spot.
        const QPointF at(unit(seed + 2) * width(), unit(seed + 3) * height());
        const double arm = m_cell * 0.18 * glow;
        QColor colour(255, 240, 200);
        colour.setAlphaF(glow);
        p.setBrush(colour);
        // An eight-point outline: four arm tips with four inner corners at a fifth of the arm's
        // length between them.
        QPainterPath star;
        star.moveTo(at + QPointF(0, -arm));
        star.lineTo(at + QPointF(arm * 0.2, -arm * 0.2));
        star.lineTo(at + QPointF(arm, 0));
        star.lineTo(at + QPointF(arm * 0.2, arm * 0.2));
        star.lineTo(at + QPointF(0, arm));
        star.lineTo(at + QPointF(-arm * 0.2, arm * 0.2));
        star.lineTo(at + QPointF(-arm, 0));
        star.lineTo(at + QPointF(-arm * 0.2, -arm * 0.2));
        star.closeSubpath();
        p.drawPath(star);
    }
}
