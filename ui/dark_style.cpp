/*
 * Styles one widget per call by setting its palette or by attaching one of four small style sheets
 * through design::setStyleSheet. Each sheet is filled in from the colour constants on first use
 * and then kept in a function-local static, so later calls reuse the same string. darkGrid builds
 * on darkList and darkHeader, and darkList in turn calls darkScrollBars, so a grid gets all three.
 */
#include "ui/dark_style.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>

#include "ui/screen_scaler.h"

namespace dark_style {

namespace {

// The colour of every other list row, slightly lighter than kListBase so that the rows can be told
// apart.
const QColor kListAlternate{24, 29, 48};
// The ground of the header row, lighter again than the alternate row colour.
const QColor kHeaderBase{34, 40, 62};
// The scroll-bar handle when the pointer is not over it.
const QColor kHandle{92, 100, 124};

// Formats a colour for a style sheet; kAccent, for example, becomes "rgb(255,128,0)".
QString rgb(const QColor& c) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Built once: every board load styles its scroll bars with the same few rules.
const QString& scrollBarSheet() {
    // %1 is the bar's ground, %2 the resting handle and %3 the handle under the pointer or
    // pressed. The zero-sized add-line and sub-line rules remove the arrow buttons, and the pages
    // have no background so that the bar's own ground shows through.
    static const QString sheet =
        QStringLiteral(
            "QScrollBar { background: %1; border: none; margin: 0px; }"
            "QScrollBar:vertical { width: 12px; }"
            "QScrollBar:horizontal { height: 12px; }"
            "QScrollBar::handle { background: %2; border-radius: 4px; }"
            "QScrollBar::handle:vertical { min-height: 32px; margin: 2px; }"
            "QScrollBar::handle:horizontal { min-width: 32px; margin: 2px; }"
            "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %3; }"
            "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; "
            "background: none; }"
            "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
            .arg(rgb(kListBase), rgb(kHandle), rgb(kAccent));
    return sheet;
}

const QString& headerSheet() {
    // %1 is used twice so that the header and each of its sections share one ground colour.
    static const QString sheet =
        QStringLiteral(
            "QHeaderView { background: %1; border: none; border-bottom: 2px solid %2; }"
            "QHeaderView::section { background: %1; color: white; border: none; "
            "padding: 2px 6px; }")
            .arg(rgb(kHeaderBase), rgb(kAccent));
    return sheet;
}

const QString& optionSheet() {
    // The gradient stays the accent colour out to 0.62 of the radius and turns transparent from
    // 0.7 onwards. This leaves an orange dot with a clear gap inside the orange ring.
    static const QString sheet =
        QStringLiteral(
            "QRadioButton { color: white; spacing: 10px; background: transparent; }"
            "QRadioButton::indicator { width: 18px; height: 18px; border-radius: 11px; "
            "border: 2px solid %1; background: transparent; }"
            "QRadioButton::indicator:hover { border-color: white; }"
            "QRadioButton::indicator:checked { border-color: %2; background: "
            "qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 %2, "
            "stop:0.62 %2, stop:0.7 transparent, stop:1 transparent); }")
            .arg(rgb(kListText), rgb(kAccent));
    return sheet;
}

// A square ring like the option buttons' round one; chosen, a filled orange square.
const QString& checkSheet() {
    // The checked indicator fills the whole square with the accent colour; there is no inner gap
    // as on the option buttons.
    static const QString sheet =
        QStringLiteral(
            "QCheckBox { color: white; spacing: 10px; background: transparent; }"
            "QCheckBox::indicator { width: 18px; height: 18px; border-radius: 3px; "
            "border: 2px solid %1; background: transparent; }"
            "QCheckBox::indicator:hover { border-color: white; }"
            "QCheckBox::indicator:checked { border-color: %2; background: %2; }")
            .arg(rgb(kListText), rgb(kAccent));
    return sheet;
}

}  // namespace

void darkScrollBars(QAbstractScrollArea* area) {
    // Both bars share the one sheet that was built on first use.
    design::setStyleSheet(area->verticalScrollBar(), scrollBarSheet());
    design::setStyleSheet(area->horizontalScrollBar(), scrollBarSheet());
    // The corner between two scroll bars shows the area's own ground.
    QPalette p = area->palette();
    // Only the Window role changes; the other colours of the area's palette stay as they were.
    p.setColor(QPalette::Window, kListBase);
    area->setPalette(p);
}

void darkList(QAbstractItemView* view) {
    // The view's current palette is copied and adjusted, so any role not set here is kept.
    QPalette p = view->palette();
    p.setColor(QPalette::Base, kListBase);
    p.setColor(QPalette::AlternateBase, kListAlternate);
    p.setColor(QPalette::Window, kListBase);
    p.setColor(QPalette::Text, kListText);
    // A plain box frame draws its line in the foreground colour, so kFrame becomes the frame's
    // colour.
    p.setColor(QPalette::WindowText, kFrame);  // the plain frame line
    p.setColor(QPalette::Highlight, kSelection);
    p.setColor(QPalette::HighlightedText, Qt::white);
    view->setPalette(p);
    // This replaces whatever frame style the view had with a single plain line, whose width is set
    // on the next line.
    view->setFrameStyle(QFrame::Box | QFrame::Plain);
    design::setLineWidth(view, 1);
    // The view's scroll bars get the same dark look as the list itself.
    darkScrollBars(view);
}

void darkHeader(QHeaderView* header) {
    design::setStyleSheet(header, headerSheet());
}

void darkGrid(QTableView* grid) {
    darkList(grid);
    // Rows are told apart by their alternating colours rather than by lines.
    grid->setShowGrid(false);
    // Only the horizontal header is styled here.
    darkHeader(grid->horizontalHeader());
}

void optionButton(QRadioButton* button) {
    // The option sheet has no hover or checked rules beyond those on the indicator, so the text
    // keeps one look in every state.
    design::setStyleSheet(button, optionSheet());
}

void checkBox(QCheckBox* box) {
    design::setStyleSheet(box, checkSheet());
}

}  // namespace dark_style
