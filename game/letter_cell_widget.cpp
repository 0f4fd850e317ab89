#include "game/letter_cell_widget.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include "ui/fonts.h"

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
    painter.setPen(letterColour());
    const QPointF baseline((width() - m_metrics.horizontalAdvance(m_text)) / 2.0,
                           (height() + m_metrics.capHeight()) / 2.0);
    painter.drawText(baseline, m_text);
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
