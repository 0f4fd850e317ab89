#pragma once

#include <QEvent>
#include <QFont>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <unordered_map>

class QTextDocument;
class QWidget;

// Sent to the screen and to every one of its widgets after the screen's scale changed, so that
// widgets with measures of their own (column widths, pictures) follow; Screen::scaleOf() gives
// the new scale.
QEvent::Type scaleChangeEventType();

// Keeps the controls of one screen at their design measures times one scale.
//
// Screens place their controls in design pixels (tw() of twips) and give them design fonts, as if
// the scale were 1. The first apply() takes what the widgets have at that moment as their design
// and shows everything at origin + scale * design; every later apply() scales the same design
// again. The design covers
//  - the geometry and the minimum and maximum sizes of the screen's direct children,
//  - the font of the screen and every font a widget of it sets itself,
//  - pixel measures in style sheets, text margins of line edits, frame line widths, default
//    section sizes of headers, and the font sizes and margins inside rich-text views.
// After the first apply(), a change the screen makes to a direct child's geometry, size limits or
// font, and a child added later, is seen as it happens and taken as a new design value: screens
// keep working in design pixels throughout. The other measures count as design values when they
// differ at the next apply(), and a rich-text document changed since then counts as design-size
// text as a whole.
//
// A value set equal to the scaled value currently shown cannot be told from it and is missed;
// setDesignGeometry() says a geometry without doubt. Sizes computed from a scaled font
// (adjustSize()) are scaled already: compute them before the screen is first shown.
class ScreenScaler : public QObject {
  public:
    explicit ScreenScaler(QWidget* screen);
    ~ScreenScaler() override;

    // Shows every widget of the screen at scale, the design's top-left corner at origin (in the
    // screen's coordinates). The first call records the design.
    void apply(double scale, QPoint origin);
    bool active() const { return m_active; }
    double scale() const { return m_scale; }
    QPoint origin() const { return m_origin; }

    // A direct child's geometry in design pixels, and where a design rectangle is shown.
    QRect designGeometry(QWidget* child) const;
    void setDesignGeometry(QWidget* child, const QRect& design);
    QRect toScreen(const QRect& design) const;
    QPoint toScreen(QPoint design) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // A measure of four whole numbers with its design and its last applied value. A component
    // that differs from the applied one was set by the screen: it is the new design.
    struct Measure {
        std::array<int, 4> design{};
        std::array<int, 4> applied{};
        bool known = false;
        void sync(const std::array<int, 4>& current);
    };
    struct FontMeasure {
        QFont design;
        QFont applied;
        bool known = false;
    };
    struct SheetMeasure {
        QString design;
        QString applied;
        bool known = false;
    };
    struct DocumentMeasure {
        QTextDocument* document = nullptr;
        double scale = 1.0;    // the scale the document's text is at
        bool changed = false;  // changed since the last apply: design-size text
    };
    struct Record {
        Measure geometry;
        Measure limits;  // minimum width and height, maximum width and height
        FontMeasure font;
        SheetMeasure sheet;
        Measure margins;  // text margins of a line edit
        Measure frame;    // line width and mid-line width
        Measure header;   // default section size
        DocumentMeasure text;
    };

    Record& record(QWidget* widget);
    void watchChild(QObject* child);
    // Scales top and every widget inside it; rescaled: the scale differs from the last one.
    void applyTo(QWidget* top, bool rescaled);
    void placeChild(QWidget* child, Record& r);
    void scaleFont(QWidget* widget, Record& r);
    void scaleSheet(QWidget* widget, Record& r, bool rescaled);
    void scaleDetails(QWidget* widget, Record& r);
    void scaleDocument(QWidget* widget, Record& r);
    void notify();

    QWidget* m_screen;
    std::unordered_map<QWidget*, Record> m_records;
    double m_scale = 1.0;
    QPoint m_origin;
    bool m_active = false;    // the design is recorded
    bool m_applying = false;  // events caused by apply() itself are not design changes
};
