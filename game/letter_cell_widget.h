#pragma once

#include <QColor>
#include <QFontMetricsF>
#include <QWidget>

#include "game/selection.h"
#include "ui/click_tracker.h"

// Colours of the board. The resting colours stand for the desktop's window-text colour
// (background) and active-border colour (letters) in the standard scheme.
namespace board_colours {
inline const QColor kRestBackground{0, 0, 0};
inline const QColor kRestLetter{212, 208, 200};
inline const QColor kSelectedBackground{64, 64, 64};
inline const QColor kSelectedLetter{255, 0, 0};
inline const QColor kHintLetter{255, 128, 0};
inline const QColor kBorder{128, 128, 128};
// The high-contrast palette ("Große Buchstaben / hoher Kontrast"): white letters on black, a
// selected cell black on yellow, hints in cyan, white borders, the cursor magenta.
inline const QColor kContrastRestLetter{255, 255, 255};
inline const QColor kContrastSelectedBackground{255, 255, 0};
inline const QColor kContrastSelectedLetter{0, 0, 0};
inline const QColor kContrastHintLetter{0, 255, 255};
inline const QColor kContrastBorder{255, 255, 255};
inline const QColor kContrastCursor{255, 0, 255};
// The keyboard's cell cursor: a frame inside the cell.
inline const QColor kCursor{255, 255, 0};
// Typed letters that no chain of the board spells, in the word field.
inline const QColor kNotOnBoard{150, 150, 150};
}  // namespace board_colours

// The word field's text (colour role role) in white, or in kNotOnBoard with the screen reader's
// "Nicht auf dem Brett" when typed letters spell no chain of the board.
void showWordOnBoard(QWidget* field, QPalette::ColorRole role, bool offBoard);

// One letter cell of the board: a capital letter, centred, inside a single-line border, coloured
// by its look. Painted directly (no style sheet), so that the shuffle show can change all 90
// captions every 10 ms. A press and release of the left button on the cell is a click; the
// second press of a double-click is one too (a pupil takes the last cell back by clicking it
// again, often within the double-click interval).
//
// The letter fills most of the cell (kLetterPixels at design size, scaled with the screen), so
// that a class reads the board from the back row; it is centred on its capital height, which
// keeps capitals in the middle of the cell whatever the typeface's line spacing.
class LetterCell : public QWidget {
    Q_OBJECT
  public:
    // Font size of the letters in design pixels, in a cell 41 design pixels high.
    static constexpr int kLetterPixels = 43;
    // With large letters: the size at the desktop's usual font scale, and the most a cell holds.
    static constexpr int kLargeLetterPixels = 50;
    static constexpr int kMaxLetterPixels = 58;

    LetterCell(int index, QWidget* parent = nullptr);

    int index() const { return m_index; }
    const QString& text() const { return m_text; }
    void setText(const QString& text);
    CellLook look() const { return m_look; }
    void setLook(CellLook look);

    // Large letters and the high-contrast palette. fontScale is the desktop's font scaling
    // (1 at the usual size); the letters grow with it as far as the cell holds them.
    void setLargeContrast(double fontScale);
    bool largeContrast() const { return m_largeContrast; }

    // The keyboard's cell cursor stands on this cell: a frame is drawn inside it.
    void setCursorMark(bool on);
    bool cursorMark() const { return m_cursorMark; }

    // Acts as a click does (a screen reader's press action).
    void activate() { emit clicked(m_index); }
    // What a screen reader reads: "Zeile 3, Spalte 5: R" (rows and columns counted from 1).
    QString accessibleText() const;

    QColor backgroundColour() const;
    QColor letterColour() const;

  signals:
    void clicked(int index);
    // The cell got the focus by Tab or Shift+Tab (onto the board's cursor cell).
    void focused(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The second click of a double-click is another click.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    int m_index;
    QString m_text = QStringLiteral("A");
    CellLook m_look = CellLook::Free;
    bool m_cursorMark = false;
    bool m_largeContrast = false;
    QFontMetricsF m_metrics;  // of the current font
    ClickTracker m_clicks;
};
