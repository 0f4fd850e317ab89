#include "game/letter_cell_widget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QStaticText>

#include "ui/fonts.h"
#include "ui/screen_scaler.h"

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

// A cell for screen readers: a button named by its row, column and letter; a selected cell is
// checked, a hinted one says so in its description; the press action clicks it.
class CellInterface : public QAccessibleWidget {
  public:
    explicit CellInterface(LetterCell* cell) : QAccessibleWidget(cell, QAccessible::Button) {}

    LetterCell* cell() const { return static_cast<LetterCell*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return cell()->accessibleText();
        if (t == QAccessible::Description) {
            switch (cell()->look()) {
                case CellLook::Selected:
                    return QStringLiteral("ausgewählt");
                case CellLook::Hint:
                    return QStringLiteral("kann als Nächstes gewählt werden");
                case CellLook::Free:
                    break;
            }
            return QString();
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = cell()->look() == CellLook::Selected;
        return s;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction())
            cell()->activate();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* cellFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("LetterCell") && object)
        return new CellInterface(static_cast<LetterCell*>(object));
    return nullptr;
}

}  // namespace

QString LetterCell::accessibleText() const {
    return QStringLiteral("Zeile %1, Spalte %2: %3")
        .arg(m_index / 10)
        .arg(m_index % 10 + 1)
        .arg(m_text);
}

LetterCell::LetterCell(int index, QWidget* parent)
    : QWidget(parent), m_index(index), m_metrics(font()) {
    QFont font = impactFont(20.25);
    font.setPixelSize(kLetterPixels);
    font.setHintingPreference(QFont::PreferFullHinting);
    design::setFont(this, font);
    setCursor(Qt::CrossCursor);
    // The cell takes its own pointer moves, so crossing the board does not count as crossing
    // the screen's background.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    static const bool accessible = [] {
        QAccessible::installFactory(cellFactory);
        return true;
    }();
    Q_UNUSED(accessible);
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
    const bool selectedBefore = m_look == CellLook::Selected;
    m_look = look;
    update();
    if (selectedBefore != (look == CellLook::Selected)) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void LetterCell::setCursorMark(bool on) {
    if (on == m_cursorMark)
        return;
    m_cursorMark = on;
    update();
}

void LetterCell::setLargeContrast(double fontScale) {
    m_largeContrast = true;
    // Stated in design pixels, like the cell's usual letters, so that the scale applies to it.
    QFont large = impactFont(20.25);
    large.setPixelSize(
        qBound(kLargeLetterPixels, qRound(kLargeLetterPixels * fontScale), kMaxLetterPixels));
    large.setHintingPreference(QFont::PreferFullHinting);
    design::setFont(this, large);
    update();
}

QColor LetterCell::backgroundColour() const {
    if (m_look == CellLook::Selected)
        return m_largeContrast ? board_colours::kContrastSelectedBackground
                               : board_colours::kSelectedBackground;
    return board_colours::kRestBackground;
}

QColor LetterCell::letterColour() const {
    if (m_largeContrast) {
        switch (m_look) {
            case CellLook::Selected:
                return board_colours::kContrastSelectedLetter;
            case CellLook::Hint:
                return board_colours::kContrastHintLetter;
            case CellLook::Free:
                break;
        }
        return board_colours::kContrastRestLetter;
    }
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
    painter.setPen(m_largeContrast ? board_colours::kContrastBorder : board_colours::kBorder);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_cursorMark) {
        const int thick = qMax(2, width() / 14);
        QPen pen(m_largeContrast ? board_colours::kContrastCursor : board_colours::kCursor, thick);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawRect(QRectF(rect()).adjusted(thick / 2.0 + 1, thick / 2.0 + 1, -thick / 2.0 - 1,
                                                 -thick / 2.0 - 1));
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

void LetterCell::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        emit focused(m_index);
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
    // A quick second click is a click of its own: taking back the last cell is a click on it
    // again, however soon it follows.
    m_clicks.press(event);
}

void showWordOnBoard(QWidget* field, QPalette::ColorRole role, bool offBoard) {
    QPalette p = field->palette();
    p.setColor(role, offBoard ? board_colours::kNotOnBoard : QColor(255, 255, 255));
    field->setPalette(p);
    field->setAccessibleDescription(offBoard ? QStringLiteral("Nicht auf dem Brett") : QString());
}
