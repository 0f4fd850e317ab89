/*
 * Keeps each measure a screen states in design pixels, one Design entry per widget, and shows it
 * at the screen's current scale and origin. The functions of namespace design find the window's
 * ScreenScaler through of() and state the measure there; outside a screen they set the value
 * directly. apply() shows fonts, sheets, margins, line widths, row heights and geometry again, and
 * documents once showDocuments() has run, then sends the scale change event. A widget's entry is
 * erased when the widget is destroyed.
 */
#include "ui/screen_scaler.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>
#include <cmath>
#include <vector>

#include "ui/screen_fit.h"

QEvent::Type scaleChangeEventType() {
    // The type is registered on the first call only; every later call returns that same value.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

namespace {

QFont fontAt(const QFont& design, double scale) {
    QFont font = design;
    // A positive point size takes precedence. A font with neither size positive comes back
    // unchanged. A pixel size stays at least 1: 9px at scale 0.1 gives 1.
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
    // Matches whole or decimal numbers directly followed by px, such as 12px or 1.5px; every other
    // unit is copied unchanged.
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
        // Example at scale 0.75: a radius of 5px gives 3.75, floored to 3, while a width of 10px
        // gives 7.5, raised to 8, so the radius stays within half the box. The 1e-9 keeps exact
        // products such as 8 * 0.5 = 4 from being pushed to the next pixel.
        const long scaled =
            std::lround(radius ? std::floor(value + 1e-9) : std::ceil(value - 1e-9));
        // A positive measure never vanishes: 1px at scale 0.3 gives 0.3, rounded up to 1. A 0px
        // measure stays 0.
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
        // Only sizes a format states explicitly are multiplied; text without one follows the
        // default font, which showDocument() sets to the scaled size.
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
        // Fixed, minimum and line-distance heights are lengths and are scaled; single and
        // proportional heights are ratios and stay as they are.
        if (bf.lineHeightType() != QTextBlockFormat::SingleHeight &&
            bf.lineHeightType() != QTextBlockFormat::ProportionalHeight) {
            bf.setLineHeight(bf.lineHeight() * factor, bf.lineHeightType());
        }
        cursor.setPosition(block.position());
        cursor.setBlockFormat(bf);
        // The block's own character format is scaled as well as its fragments.
        cursor.setBlockCharFormat(scaledChar(block.charFormat()));
        // Formats are collected first: setting one may merge fragments under the iterator.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.hasProperty(QTextFormat::FontPointSize) ||
                format.hasProperty(QTextFormat::FontPixelSize)) {
                // Spans are kept as document positions, which stay valid because changing a
                // character format does not change the text.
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

// Parented to the screen, so it goes with the screen, and of() finds it among the window's
// children.
ScreenScaler::ScreenScaler(QWidget* screen) : QObject(screen), m_screen(screen) {}

ScreenScaler::~ScreenScaler() = default;

// Searches only the direct children of the widget's top-level window and returns the first
// ScreenScaler among them; a window without one gives null.
ScreenScaler* ScreenScaler::of(const QWidget* widget) {
    if (!widget)
        return nullptr;
    const QWidget* window = widget->window();
    for (QObject* child : window->children()) {
        if (auto* scaler = dynamic_cast<ScreenScaler*>(child))
            return scaler;
    }
    return nullptr;
}

// The destroyed connection is made only when the entry is created, so each entry has exactly one.
ScreenScaler::Design& ScreenScaler::designOf(QWidget* widget) {
    auto it = m_designs.find(widget);
    if (it == m_designs.end()) {
        it = m_designs.emplace(widget, Design{}).first;
        connect(widget, &QObject::destroyed, this, [this, widget] { m_designs.erase(widget); });
    }
    return it->second;
}

QRect ScreenScaler::toScreen(const QRect& design) const {
    return screen_fit::mapRect(design, m_scale, m_origin);
}

QPoint ScreenScaler::toScreen(QPoint design) const {
    return screen_fit::mapPoint(design, m_scale, m_origin);
}

void ScreenScaler::place(QWidget* child, const QRect& design) {
    designOf(child).geometry = design;
    showGeometry(child, design);
}

QRect ScreenScaler::designGeometry(const QWidget* child) const {
    const auto it = m_designs.find(child);
    return it != m_designs.end() && it->second.geometry ? *it->second.geometry : QRect();
}

const QFont* ScreenScaler::parentDesignFont(const QWidget* widget) const {
    // The screen itself is checked before the walk stops, so a font stated for the screen counts,
    // but nothing above the screen does.
    for (const QWidget* p = widget->parentWidget(); p; p = p->parentWidget()) {
        const auto it = m_designs.find(p);
        if (it != m_designs.end() && it->second.font)
            return &*it->second.font;
        if (p == m_screen)
            break;
    }
    return nullptr;
}

void ScreenScaler::showSheetWithParentFont(QWidget* widget, const Design& d) const {
    if (!d.font) {
        if (const QFont* font = parentDesignFont(widget))
            showFont(widget, *font);
    }
    showSheet(widget, *d.sheet, true);
}

void ScreenScaler::setFont(QWidget* widget, const QFont& design) {
    designOf(widget).font = design;
    showFont(widget, design);
    // A style sheet holds the font the widget had when it was applied.
    if (designOf(widget).sheet)
        showSheet(widget, *designOf(widget).sheet, true);
    // Descendants with a sheet and no stated font kept the old font when their sheet was applied,
    // so each is given the nearest stated parent font and its sheet again.
    for (QWidget* inner : widget->findChildren<QWidget*>()) {
        const auto it = m_designs.find(inner);
        if (it != m_designs.end() && it->second.sheet && !it->second.font)
            showSheetWithParentFont(inner, it->second);
    }
}

void ScreenScaler::setStyleSheet(QWidget* widget, const QString& design) {
    Design& d = designOf(widget);
    d.sheet = design;
    showSheetWithParentFont(widget, d);
}

void ScreenScaler::setTextMargins(QLineEdit* edit, const QMargins& design) {
    designOf(edit).margins = design;
    showMargins(edit, design);
}

void ScreenScaler::setLineWidth(QFrame* frame, int design) {
    designOf(frame).lineWidth = design;
    showLineWidth(frame, design);
}

void ScreenScaler::setRowHeight(QTableView* table, int design) {
    designOf(table).rowHeight = design;
    showRowHeight(table, design);
}

void ScreenScaler::setDocument(QTextEdit* view, std::unique_ptr<QTextDocument> design) {
    Design& d = designOf(view);
    // The scaler holds the design document itself; views only ever show clones of it.
    d.document = std::shared_ptr<QTextDocument>(design.release());
    // Until the screen has its scale and has been painted once the document is only kept (see
    // showDocuments()).
    if (m_active && m_documentsShown)
        showDocument(view, *d.document);
}

void ScreenScaler::showDocuments() {
    // Only the first call does any work.
    if (m_documentsShown)
        return;
    m_documentsShown = true;
    for (auto& [widget, d] : m_designs) {
        if (d.document)
            showDocument(static_cast<QTextEdit*>(const_cast<QWidget*>(widget)), *d.document);
    }
}

void ScreenScaler::showGeometry(QWidget* widget, const QRect& design) const {
    const QRect target = toScreen(design);
    // Comparing first skips setGeometry() when the rectangle is already right.
    if (widget->geometry() != target)
        widget->setGeometry(target);
}

void ScreenScaler::showFont(QWidget* widget, const QFont& design) const {
    const QFont target = design::scaledFont(design, m_scale);
    if (widget->font() != target)
        widget->setFont(target);
}

void ScreenScaler::showSheet(QWidget* widget, const QString& design, bool again) const {
    const QString target = design::scaledSheet(design, m_scale);
    // Set again even when unchanged: the widget takes its parent's font only as the sheet is
    // applied.
    if (again || widget->styleSheet() != target)
        widget->setStyleSheet(target);
}

void ScreenScaler::showMargins(QLineEdit* edit, const QMargins& design) const {
    // Each side is mapped on its own, and a positive margin stays at least one pixel.
    const auto at = [this](int length) { return screen_fit::mapLength(length, m_scale); };
    edit->setTextMargins(at(design.left()), at(design.top()), at(design.right()),
                         at(design.bottom()));
}

void ScreenScaler::showLineWidth(QFrame* frame, int design) const {
    frame->setLineWidth(screen_fit::mapLength(design, m_scale));
}

void ScreenScaler::showRowHeight(QTableView* table, int design) const {
    QHeaderView* header = table->verticalHeader();
    const int height = screen_fit::mapLength(design, m_scale);
    // An unchanged height returns early, skipping the section resize and the relayout below.
    if (header->defaultSectionSize() == height)
        return;
    {
        // Without signals the header only writes the new size into each row's entry; with them
        // the table would take every row's change one by one.
        const QSignalBlocker quiet(header);
        header->setDefaultSectionSize(height);
        // A section resized on its own makes the header count its rows' positions afresh.
        if (header->count() > 0) {
            // Resizing to one more and back leaves the row at the new height while still counting
            // as a resize of its own.
            header->resizeSection(0, height + 1);
            header->resizeSection(0, height);
        }
    }
    // The table learns the new scroll range and draws the rows anew.
    QMetaObject::invokeMethod(table, "updateGeometries", Qt::DirectConnection);
    table->viewport()->update();
}

void ScreenScaler::showDocument(QTextEdit* view, const QTextDocument& design) const {
    const QScrollBar* bar = view->verticalScrollBar();
    // The scroll position is kept as a fraction: value 300 of maximum 600 gives 0.5, which becomes
    // 450 once the new layout's maximum is 900. A view that cannot scroll starts at the top.
    const double position = bar->maximum() > 0 ? double(bar->value()) / bar->maximum() : 0.0;
    // The clone is parented to the view.
    QTextDocument* shown = design.clone(view);
    shown->setDefaultFont(design::scaledFont(design.defaultFont(), m_scale));
    // At scale 1 only the default font is set, since scaleText() would multiply every measure by
    // 1.
    if (m_scale != 1.0)
        scaleText(shown, m_scale);
    // The view owns its document: the copy shown before goes with it.
    view->setDocument(shown);
    view->verticalScrollBar()->setValue(
        static_cast<int>(std::lround(position * view->verticalScrollBar()->maximum())));
}

void ScreenScaler::apply(double scale, QPoint origin) {
    // The first call always counts as a rescale, even at scale 1, so everything stated is shown
    // once. A change of the origin alone only moves geometry.
    const bool rescaled = !m_active || scale != m_scale;
    m_scale = scale;
    m_origin = origin;
    m_active = true;
    // Parents before their children, fonts before style sheets: a widget with a sheet takes its
    // parent's font as the sheet is applied.
    std::vector<QWidget*> widgets{m_screen};
    // Widgets that belong to a nested top-level window, or that have nothing stated, are left out.
    // The screen is always first, with or without an entry.
    for (QWidget* widget : m_screen->findChildren<QWidget*>()) {
        if (widget->window() == m_screen && m_designs.count(widget))
            widgets.push_back(widget);
    }
    const auto stated = [this](QWidget* widget) -> const Design* {
        const auto it = m_designs.find(widget);
        return it == m_designs.end() ? nullptr : &it->second;
    };
    if (rescaled) {
        for (QWidget* widget : widgets) {
            // All fonts are set before any sheet, so the second pass sees each parent's new font.
            if (const Design* d = stated(widget); d && d->font)
                showFont(widget, *d->font);
        }
        for (QWidget* widget : widgets) {
            const Design* d = stated(widget);
            if (!d)
                continue;
            if (d->sheet)
                showSheetWithParentFont(widget, *d);
            if (d->margins)
                showMargins(static_cast<QLineEdit*>(widget), *d->margins);
            if (d->lineWidth)
                showLineWidth(static_cast<QFrame*>(widget), *d->lineWidth);
            if (d->rowHeight)
                showRowHeight(static_cast<QTableView*>(widget), *d->rowHeight);
        }
    }
    for (QWidget* widget : widgets) {
        // Geometry is shown on every call, so a change of the origin alone still moves each placed
        // child.
        if (const Design* d = stated(widget); d && d->geometry)
            showGeometry(widget, *d->geometry);
    }
    // Documents last: the view already has its shown width, so the copy is laid out once.
    if (rescaled && m_documentsShown) {
        for (QWidget* widget : widgets) {
            if (const Design* d = stated(widget); d && d->document)
                showDocument(static_cast<QTextEdit*>(widget), *d->document);
        }
    }
    if (rescaled)
        notify();
}

void ScreenScaler::notify() {
    // One event object is sent at once to the screen and then to each widget of the same window;
    // widgets in nested windows get none.
    QEvent event(scaleChangeEventType());
    QCoreApplication::sendEvent(m_screen, &event);
    for (QWidget* widget : m_screen->findChildren<QWidget*>()) {
        if (widget->window() == m_screen)
            QCoreApplication::sendEvent(widget, &event);
    }
}

namespace design {

void place(QWidget* child, const QRect& rect) {
    if (ScreenScaler* scaler = ScreenScaler::of(child))
        scaler->place(child, rect);
    else
        child->setGeometry(rect);
}

void placeFitted(QWidget* child, QPoint topLeft) {
    ScreenScaler* scaler = ScreenScaler::of(child);
    const double scale = scaler ? scaler->scale() : 1.0;
    const QSize hint = child->sizeHint();
    // The hint is measured at the shown font, so dividing by the scale turns it back into design
    // pixels. Example at scale 0.5: a hint of 100x20 gives width ceil(200 * 1.08) + 4 = 220 and
    // height 40 + 2 = 42.
    const int width = static_cast<int>(std::ceil(hint.width() / scale * 1.08)) + 4;
    const int height = static_cast<int>(std::ceil(hint.height() / scale)) + 2;
    place(child, QRect(topLeft, QSize(width, height)));
}

QRect geometry(const QWidget* child) {
    ScreenScaler* scaler = ScreenScaler::of(child);
    const QRect stated = scaler ? scaler->designGeometry(child) : QRect();
    // When no rectangle was stated, the widget's current geometry is returned.
    return stated.isValid() ? stated : child->geometry();
}

void move(QWidget* child, QPoint topLeft) {
    // Only the corner changes; the stated size is kept, or the current size when none was stated.
    place(child, QRect(topLeft, geometry(child).size()));
}

void resize(QWidget* child, QSize size) {
    place(child, QRect(geometry(child).topLeft(), size));
}

void setFont(QWidget* widget, const QFont& font) {
    if (ScreenScaler* scaler = ScreenScaler::of(widget))
        scaler->setFont(widget, font);
    else
        widget->setFont(font);
}

void setStyleSheet(QWidget* widget, const QString& sheet) {
    if (ScreenScaler* scaler = ScreenScaler::of(widget))
        scaler->setStyleSheet(widget, sheet);
    else
        widget->setStyleSheet(sheet);
}

void setTextMargins(QLineEdit* edit, const QMargins& margins) {
    if (ScreenScaler* scaler = ScreenScaler::of(edit))
        scaler->setTextMargins(edit, margins);
    else
        edit->setTextMargins(margins);
}

void setLineWidth(QFrame* frame, int width) {
    if (ScreenScaler* scaler = ScreenScaler::of(frame))
        scaler->setLineWidth(frame, width);
    else
        frame->setLineWidth(width);
}

void setRowHeight(QTableView* table, int height) {
    if (ScreenScaler* scaler = ScreenScaler::of(table))
        scaler->setRowHeight(table, height);
    else
        table->verticalHeader()->setDefaultSectionSize(height);
}

void setDocument(QTextEdit* view, std::unique_ptr<QTextDocument> document) {
    if (ScreenScaler* scaler = ScreenScaler::of(view)) {
        scaler->setDocument(view, std::move(document));
    } else {
        // Outside the screens the view takes the document itself: the view becomes its parent and
        // the unique_ptr lets go of it.
        document->setParent(view);
        view->setDocument(document.release());
    }
}

QFont scaledFont(const QFont& font, double scale) {
    return fontAt(font, scale);
}

QString scaledSheet(const QString& sheet, double scale) {
    return sheetAt(sheet, scale);
}

}  // namespace design
