#include "game/letter_cell_widget.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QHash>
#include <QPainter>
#include <QStaticText>

#include "ui/fonts.h"

namespace {

// A letter laid out once in a font: its text shaped and its advance measured. The shuffle show
// repaints all 90 cells every 10 ms with a handful of letters, and shaping each of them on
// every paint was most of the board's drawing time.
struct LaidOutLetter {
    QStaticText text;
    qreal advance = 0;
};

const LaidOutLetter& laidOut(const QString& text, const QFont& font,
                             const QFontMetricsF& metrics) {
    static QHash<QString, LaidOutLetter> cache;
    // A board uses one font; a new size (another monitor, full screen) brings new entries, so
    // a bound keeps stale sizes from piling up.
    if (cache.size() > 512)
        cache.clear();
    const QString key = font.key() + QChar(0x1f) + text;
    auto it = cache.find(key);
    if (it == cache.end()) {
        LaidOutLetter entry;
        entry.text.setText(text);
        entry.text.setTextFormat(Qt::PlainText);
        entry.text.setPerformanceHint(QStaticText::AggressiveCaching);
        entry.text.prepare(QTransform(), font);
        entry.advance = metrics.horizontalAdvance(text);
        it = cache.insert(key, entry);
    }
    return *it;
}

}  // namespace

LetterCell::LetterCell(int index, QWidget* parent)
    : QWidget(parent), m_index(index), m_metrics(font()) {
    QFont font = impactFont(20.25);
    font.setPixelSize(kLetterPixels);
    font.setHintingPreference(QFont::PreferFullHinting);
    setFont(font);
    setCursor(Qt::CrossCursor);
    // The cell takes its own pointer moves, so crossing the board does not count as crossing
    // the screen's background.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LetterCell::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void LetterCell::setLook(CellLook look) {
    if (look == m_look)
        return;
    m_look = look;
    update();
}

void LetterCell::setCursorMark(bool on) {
    if (on == m_cursorMark)
        return;
    m_cursorMark = on;
    update();
}

QColor LetterCell::backgroundColour() const {
    return m_look == CellLook::Selected ? board_colours::kSelectedBackground
                                        : board_colours::kRestBackground;
}

QColor LetterCell::letterColour() const {
    switch (m_look) {
        case CellLook::Selected:
            return board_colours::kSelectedLetter;
        case CellLook::Hint:
            return board_colours::kHintLetter;
        case CellLook::Free:
            break;
    }
    return board_colours::kRestLetter;
}

void LetterCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColour());
    painter.setPen(board_colours::kBorder);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_cursorMark) {
        const int thick = qMax(2, width() / 14);
        QPen pen(board_colours::kCursor, thick);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawRect(QRectF(rect()).adjusted(thick / 2.0 + 1, thick / 2.0 + 1,
                                                 -thick / 2.0 - 1, -thick / 2.0 - 1));
    }
    painter.setPen(letterColour());
    const LaidOutLetter& letter = laidOut(m_text, font(), m_metrics);
    // Centred on the capital height: the baseline sits half a capital below the middle.
    const qreal baseline = (height() + m_metrics.capHeight()) / 2.0;
    painter.drawStaticText(QPointF((width() - letter.advance) / 2.0, baseline - m_metrics.ascent()),
                           letter.text);
}

void LetterCell::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        m_metrics = QFontMetricsF(font());
    QWidget::changeEvent(event);
}

void LetterCell::mousePressEvent(QMouseEvent* event) {
    m_clicks.press(event);
}

void LetterCell::mouseReleaseEvent(QMouseEvent* event) {
    if (m_clicks.release(event, *this))
        emit clicked(m_index);
}

void LetterCell::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void LetterCell::mouseDoubleClickEvent(QMouseEvent* event) {
    m_clicks.doubleClick(event);
}
