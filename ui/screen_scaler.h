#pragma once

#include <QEvent>
#include <QFont>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>
#include <unordered_map>

class QFrame;
class QLineEdit;
class QTableView;
class QTextDocument;
class QTextEdit;
class QWidget;

// Sent to the screen and to every one of its widgets after the screen's scale changed, so that
// widgets with measures of their own (column widths, pictures) follow; Screen::scaleOf() gives
// the new scale.
QEvent::Type scaleChangeEventType();

// The design measures of one screen's widgets, and the one place they are shown at a scale.
//
// A screen states each measure once, in design pixels, through the functions of namespace
// design below: a direct child's rectangle, a widget's font, the pixel measures of its style
// sheet, a line edit's text margins, a frame's line width, a table's row height and a text
// view's document. The scaler keeps what was stated and shows it at origin + scale * design;
// apply() shows every stated measure again at a new scale. A control the game moves later is
// moved through the same functions, again in design pixels. What a widget shows is never read
// back as its design: a measure nobody stated is left alone.
class ScreenScaler : public QObject {
  public:
    explicit ScreenScaler(QWidget* screen);
    ~ScreenScaler() override;

    // The scaler of the screen a widget belongs to; null outside the screens.
    static ScreenScaler* of(const QWidget* widget);

    // Shows every stated measure at scale, the design's top-left corner at origin (in the
    // screen's coordinates). Until the first call the scale is 1 and the origin the corner.
    void apply(double scale, QPoint origin);
    bool active() const { return m_active; }
    double scale() const { return m_scale; }
    QPoint origin() const { return m_origin; }

    QRect toScreen(const QRect& design) const;
    QPoint toScreen(QPoint design) const;

    // The stated measures, each shown at once at the current scale.
    void place(QWidget* child, const QRect& design);
    // The rectangle stated for child; an invalid one when none was.
    QRect designGeometry(const QWidget* child) const;
    void setFont(QWidget* widget, const QFont& design);
    void setStyleSheet(QWidget* widget, const QString& design);
    void setTextMargins(QLineEdit* edit, const QMargins& design);
    void setLineWidth(QFrame* frame, int design);
    // The height of every row of a table: its vertical header's default section size. Set for
    // all rows at once, without a signal per row: a dictionary grid has hundreds of thousands.
    void setRowHeight(QTableView* table, int design);
    // A document at design size (fonts, margins, indents); the view shows a scaled copy of it
    // once showDocuments() was called, and again at every scale after that.
    void setDocument(QTextEdit* view, std::unique_ptr<QTextDocument> design);
    // From now on the stated documents are shown (laid out at the current scale). The screen
    // calls it right after its first paint: laying out a long text is not what the first frame
    // waits for, and before the screen has its shown size the work would be done twice.
    void showDocuments();
    bool documentsShown() const { return m_documentsShown; }

  private:
    struct Design {
        std::optional<QRect> geometry;
        std::optional<QFont> font;
        std::optional<QString> sheet;
        std::optional<QMargins> margins;
        std::optional<int> lineWidth;
        std::optional<int> rowHeight;
        std::shared_ptr<QTextDocument> document;
    };

    Design& designOf(QWidget* widget);
    // The font stated for the nearest of widget's parents, or null.
    const QFont* parentDesignFont(const QWidget* widget) const;
    // A widget with a style sheet and no font of its own keeps the font it had when its sheet
    // was applied: it is given its parents' font at the scale, then its sheet again.
    void showSheetWithParentFont(QWidget* widget, const Design& d) const;
    void showGeometry(QWidget* widget, const QRect& design) const;
    void showFont(QWidget* widget, const QFont& design) const;
    void showSheet(QWidget* widget, const QString& design, bool again) const;
    void showMargins(QLineEdit* edit, const QMargins& design) const;
    void showLineWidth(QFrame* frame, int design) const;
    void showRowHeight(QTableView* table, int design) const;
    void showDocument(QTextEdit* view, const QTextDocument& design) const;
    void notify();

    QWidget* m_screen;
    std::unordered_map<const QWidget*, Design> m_designs;
    double m_scale = 1.0;
    QPoint m_origin;
    bool m_active = false;
    bool m_documentsShown = false;
};

// Stating a widget's design measures. Inside a screen they go to its ScreenScaler and are shown
// at the screen's scale; a widget outside the screens (a dialog of its own) shows them as they
// are.
namespace design {
void place(QWidget* child, const QRect& rect);
inline void place(QWidget* child, int x, int y, int width, int height) {
    place(child, QRect(x, y, width, height));
}
// Places child at topLeft, as large as its text needs at its design font and a reserve: text at
// a scaled font is not always drawn at exactly the scaled width (hinting), so a box measured to
// the pixel would cut a letter at some scales. Measured when the screen is built.
void placeFitted(QWidget* child, QPoint topLeft);
// Moves child to topLeft, or gives it size, keeping the other half of what was stated.
void move(QWidget* child, QPoint topLeft);
void resize(QWidget* child, QSize size);
// The rectangle stated for child, or its geometry outside the screens.
QRect geometry(const QWidget* child);
void setFont(QWidget* widget, const QFont& font);
void setStyleSheet(QWidget* widget, const QString& sheet);
void setTextMargins(QLineEdit* edit, const QMargins& margins);
void setLineWidth(QFrame* frame, int width);
void setRowHeight(QTableView* table, int height);
void setDocument(QTextEdit* view, std::unique_ptr<QTextDocument> document);

// A font at scale: point or pixel size times scale.
QFont scaledFont(const QFont& font, double scale);
// The pixel measures of a style sheet at scale.
QString scaledSheet(const QString& sheet, double scale);
}  // namespace design
