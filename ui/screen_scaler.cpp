#include "ui/screen_scaler.h"

#include <QAbstractItemView>
#include <QChildEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>
#include <cmath>
#include <vector>

#include "ui/screen_fit.h"

QEvent::Type scaleChangeEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

namespace {

std::array<int, 4> quad(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

std::array<int, 4> limitsOf(const QWidget* w) {
    return {w->minimumWidth(), w->minimumHeight(), w->maximumWidth(), w->maximumHeight()};
}

// A size limit at scale: "none" (0 or the largest size) stays as it is.
int scaleLimit(int design, double scale) {
    return design <= 0 || design >= QWIDGETSIZE_MAX ? design : screen_fit::mapLength(design, scale);
}

QFont fontAt(const QFont& design, double scale) {
    QFont font = design;
    if (design.pointSizeF() > 0) {
        font.setPointSizeF(design.pointSizeF() * scale);
    } else if (design.pixelSize() > 0) {
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(design.pixelSize() * scale))));
    }
    return font;
}

// Pixel measures of a style sheet at scale. Corner radii are rounded down and every other
// measure up: a circle drawn as a box with a radius of half its size stays a circle, which
// independent rounding would break (a radius past half the box is not drawn at all).
QString sheetAt(const QString& design, double scale) {
    static const QRegularExpression pixels(QStringLiteral("(\\d+(?:\\.\\d+)?)px"));
    QString out;
    out.reserve(design.size() + 16);
    qsizetype last = 0;
    for (auto it = pixels.globalMatch(design); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(design).mid(last, m.capturedStart() - last);
        // The property the measure belongs to: from the last '{' or ';' to its ':'.
        const qsizetype declaration =
            std::max(design.lastIndexOf(QLatin1Char(';'), m.capturedStart()),
                     design.lastIndexOf(QLatin1Char('{'), m.capturedStart()));
        const QStringView property =
            QStringView(design).mid(declaration + 1, m.capturedStart() - declaration - 1);
        const bool radius = property.contains(QLatin1String("radius"));
        const double value = m.captured(1).toDouble() * scale;
        const long scaled =
            std::lround(radius ? std::floor(value + 1e-9) : std::ceil(value - 1e-9));
        out += QString::number(value > 0 ? std::max(1L, scaled) : 0L) + QLatin1String("px");
        last = m.capturedEnd();
    }
    out += QStringView(design).mid(last);
    return out;
}

// Multiplies every font size, margin and indent of a document by factor.
void scaleText(QTextDocument* doc, double factor) {
    struct Span {
        int start;
        int end;
        QTextCharFormat format;
    };
    std::vector<Span> spans;
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    doc->setIndentWidth(doc->indentWidth() * factor);
    doc->setDocumentMargin(doc->documentMargin() * factor);
    const auto scaledChar = [factor](QTextCharFormat format) {
        if (format.hasProperty(QTextFormat::FontPointSize))
            format.setFontPointSize(format.fontPointSize() * factor);
        if (format.hasProperty(QTextFormat::FontPixelSize)) {
            const int px = format.intProperty(QTextFormat::FontPixelSize);
            format.setProperty(QTextFormat::FontPixelSize,
                               std::max(1, static_cast<int>(std::lround(px * factor))));
        }
        return format;
    };
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat bf = block.blockFormat();
        bf.setTopMargin(bf.topMargin() * factor);
        bf.setBottomMargin(bf.bottomMargin() * factor);
        bf.setLeftMargin(bf.leftMargin() * factor);
        bf.setRightMargin(bf.rightMargin() * factor);
        bf.setTextIndent(bf.textIndent() * factor);
        if (bf.lineHeightType() != QTextBlockFormat::SingleHeight &&
            bf.lineHeightType() != QTextBlockFormat::ProportionalHeight) {
            bf.setLineHeight(bf.lineHeight() * factor, bf.lineHeightType());
        }
        cursor.setPosition(block.position());
        cursor.setBlockFormat(bf);
        cursor.setBlockCharFormat(scaledChar(block.charFormat()));
        // Formats are collected first: setting one may merge fragments under the iterator.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.hasProperty(QTextFormat::FontPointSize) ||
                format.hasProperty(QTextFormat::FontPixelSize)) {
                spans.push_back({fragment.position(), fragment.position() + fragment.length(),
                                 scaledChar(format)});
            }
        }
    }
    for (const Span& span : spans) {
        cursor.setPosition(span.start);
        cursor.setPosition(span.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(span.format);
    }
    cursor.endEditBlock();
}

}  // namespace

void ScreenScaler::Measure::sync(const std::array<int, 4>& current) {
    if (!known) {
        design = current;
        known = true;
        return;
    }
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (current[i] != applied[i])
            design[i] = current[i];
    }
}

ScreenScaler::ScreenScaler(QWidget* screen) : QObject(screen), m_screen(screen) {
    screen->installEventFilter(this);
    for (QObject* child : screen->children()) watchChild(child);
}

ScreenScaler::~ScreenScaler() = default;

void ScreenScaler::watchChild(QObject* child) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || widget->isWindow())
        return;
    widget->installEventFilter(this);
}

ScreenScaler::Record& ScreenScaler::record(QWidget* widget) {
    auto it = m_records.find(widget);
    if (it == m_records.end()) {
        it = m_records.emplace(widget, Record{}).first;
        connect(widget, &QObject::destroyed, this, [this, widget] { m_records.erase(widget); });
    }
    return it->second;
}

QRect ScreenScaler::toScreen(const QRect& design) const {
    return screen_fit::mapRect(design, m_scale, m_origin);
}

QPoint ScreenScaler::toScreen(QPoint design) const {
    return screen_fit::mapPoint(design, m_scale, m_origin);
}

QRect ScreenScaler::designGeometry(QWidget* child) const {
    const auto it = m_records.find(child);
    if (!m_active || it == m_records.end() || !it->second.geometry.known)
        return child->geometry();
    const auto& d = it->second.geometry.design;
    return QRect(d[0], d[1], d[2], d[3]);
}

void ScreenScaler::setDesignGeometry(QWidget* child, const QRect& design) {
    if (!m_active) {
        child->setGeometry(design);
        return;
    }
    Record& r = record(child);
    r.geometry.sync(quad(child->geometry()));
    r.limits.sync(limitsOf(child));
    r.geometry.design = quad(design);
    m_applying = true;
    placeChild(child, r);
    m_applying = false;
}

void ScreenScaler::apply(double scale, QPoint origin) {
    // Until the first apply() the screen shows its design, which is scale 1.
    const bool rescaled = scale != (m_active ? m_scale : 1.0);
    m_scale = scale;
    m_origin = origin;
    m_active = true;
    m_applying = true;
    applyTo(m_screen, rescaled);
    m_applying = false;
    notify();
}

void ScreenScaler::applyTo(QWidget* top, bool rescaled) {
    std::vector<QWidget*> widgets{top};
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        // Dialogs and pop-ups are windows of their own, sized by themselves.
        if (widget->window() == m_screen)
            widgets.push_back(widget);
    }
    for (QWidget* widget : widgets) {
        Record& r = record(widget);
        // A widget with a style sheet keeps the font it had when the sheet was applied instead
        // of following its parent: it is scaled as if it had set that font itself.
        if (widget == m_screen || widget->testAttribute(Qt::WA_SetFont) || r.font.known ||
            !widget->styleSheet().isEmpty()) {
            scaleFont(widget, r);
        }
        scaleDetails(widget, r);
        if (widget->parentWidget() == m_screen)
            placeChild(widget, r);
    }
    // Style sheets last: a widget with one takes its font from its parent only when the sheet
    // is applied, so it is applied again after the fonts changed.
    for (QWidget* widget : widgets) scaleSheet(widget, record(widget), rescaled);
}

void ScreenScaler::placeChild(QWidget* child, Record& r) {
    r.geometry.sync(quad(child->geometry()));
    r.limits.sync(limitsOf(child));
    const auto& l = r.limits.design;
    const QSize minimum(scaleLimit(l[0], m_scale), scaleLimit(l[1], m_scale));
    const QSize maximum(scaleLimit(l[2], m_scale), scaleLimit(l[3], m_scale));
    if (child->minimumSize() != minimum || child->maximumSize() != maximum) {
        child->setMinimumSize(0, 0);
        child->setMaximumSize(maximum);
        child->setMinimumSize(minimum);
    }
    const auto& g = r.geometry.design;
    const QRect target = toScreen(QRect(g[0], g[1], g[2], g[3]));
    if (child->geometry() != target)
        child->setGeometry(target);
    // What the widget accepted, which its limits may have rounded.
    r.geometry.applied = quad(child->geometry());
    r.limits.applied = limitsOf(child);
}

void ScreenScaler::scaleFont(QWidget* widget, Record& r) {
    FontMeasure& f = r.font;
    const QFont current = widget->font();
    if (!f.known || current != f.applied) {
        f.design = current;
        f.known = true;
    }
    const QFont target = fontAt(f.design, m_scale);
    if (current != target)
        widget->setFont(target);
    f.applied = widget->font();
}

void ScreenScaler::scaleSheet(QWidget* widget, Record& r, bool rescaled) {
    SheetMeasure& s = r.sheet;
    const QString current = widget->styleSheet();
    if (!s.known && current.isEmpty())
        return;
    if (!s.known || current != s.applied) {
        s.design = current;
        s.known = true;
    }
    const QString target = sheetAt(s.design, m_scale);
    if (current != target || (rescaled && !target.isEmpty())) {
        widget->setStyleSheet(target);
    }
    s.applied = target;
}

void ScreenScaler::scaleDetails(QWidget* widget, Record& r) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        const QMargins m = edit->textMargins();
        r.margins.sync({m.left(), m.top(), m.right(), m.bottom()});
        const auto& d = r.margins.design;
        const QMargins target(
            screen_fit::mapLength(d[0], m_scale), screen_fit::mapLength(d[1], m_scale),
            screen_fit::mapLength(d[2], m_scale), screen_fit::mapLength(d[3], m_scale));
        if (target != m)
            edit->setTextMargins(target);
        const QMargins now = edit->textMargins();
        r.margins.applied = {now.left(), now.top(), now.right(), now.bottom()};
    }
    if (auto* frame = qobject_cast<QFrame*>(widget);
        frame && frame->frameShape() != QFrame::NoFrame) {
        r.frame.sync({frame->lineWidth(), frame->midLineWidth(), 0, 0});
        const int line = screen_fit::mapLength(r.frame.design[0], m_scale);
        const int mid = screen_fit::mapLength(r.frame.design[1], m_scale);
        if (frame->lineWidth() != line)
            frame->setLineWidth(line);
        if (frame->midLineWidth() != mid)
            frame->setMidLineWidth(mid);
        r.frame.applied = {frame->lineWidth(), frame->midLineWidth(), 0, 0};
    }
    if (auto* header = qobject_cast<QHeaderView*>(widget)) {
        r.header.sync({header->defaultSectionSize(), 0, 0, 0});
        const int size = screen_fit::mapLength(r.header.design[0], m_scale);
        if (header->defaultSectionSize() != size) {
            // The header reports every resized section on its own; for a grid of hundreds of
            // thousands of rows the view is told once instead.
            {
                const QSignalBlocker quiet(header);
                // The style's minimum follows the desktop's font, not the scale: on a small
                // monitor it would keep the rows at their unscaled height.
                if (header->minimumSectionSize() > size)
                    header->setMinimumSectionSize(size);
                header->setDefaultSectionSize(size);
            }
            header->viewport()->update();
            if (auto* view = qobject_cast<QAbstractItemView*>(header->parentWidget()))
                view->doItemsLayout();
        }
        r.header.applied = {header->defaultSectionSize(), 0, 0, 0};
    }
    if (qobject_cast<QTextEdit*>(widget))
        scaleDocument(widget, r);
}

void ScreenScaler::scaleDocument(QWidget* widget, Record& r) {
    QTextDocument* doc = static_cast<QTextEdit*>(widget)->document();
    DocumentMeasure& t = r.text;
    if (t.document != doc) {
        t.document = doc;
        t.scale = 1.0;
        t.changed = false;
        // Text the screen puts in later is design-size text.
        connect(doc, &QTextDocument::contentsChanged, this, [this, widget, doc] {
            const auto it = m_records.find(widget);
            if (!m_applying && it != m_records.end() && it->second.text.document == doc)
                it->second.text.changed = true;
        });
    }
    if (t.changed) {
        t.scale = 1.0;
        t.changed = false;
    }
    if (std::abs(m_scale / t.scale - 1.0) > 1e-9)
        scaleText(doc, m_scale / t.scale);
    t.scale = m_scale;
}

void ScreenScaler::notify() {
    QEvent scaleChange(scaleChangeEventType());
    QCoreApplication::sendEvent(m_screen, &scaleChange);
    for (QWidget* widget : m_screen->findChildren<QWidget*>()) {
        if (widget->window() == m_screen) {
            QEvent event(scaleChangeEventType());
            QCoreApplication::sendEvent(widget, &event);
        }
    }
}

bool ScreenScaler::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_screen) {
        if (event->type() == QEvent::ChildAdded)
            watchChild(static_cast<QChildEvent*>(event)->child());
        if (event->type() == QEvent::FontChange && m_active && !m_applying) {
            m_applying = true;
            scaleFont(m_screen, record(m_screen));
            m_applying = false;
        }
        return false;
    }
    if (!m_active || m_applying)
        return false;
    auto* child = qobject_cast<QWidget*>(watched);
    if (!child || child->parentWidget() != m_screen || child->isWindow())
        return false;
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize: {
            m_applying = true;
            placeChild(child, record(child));
            m_applying = false;
            break;
        }
        case QEvent::FontChange:
            if (child->testAttribute(Qt::WA_SetFont)) {
                m_applying = true;
                scaleFont(child, record(child));
                m_applying = false;
            }
            break;
        case QEvent::Polish:
            // A child added after the screen was laid out, or one first shown now.
            m_applying = true;
            applyTo(child, false);
            m_applying = false;
            break;
        default:
            break;
    }
    return false;
}
