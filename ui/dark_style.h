#pragma once

#include <QColor>

class QAbstractItemView;
class QAbstractScrollArea;
class QCheckBox;
class QHeaderView;
class QRadioButton;
class QTableView;

// The dark look of lists, grids, scroll bars and option buttons that sit on the screens' dark
// background pictures. Each call styles the one widget it is given (palettes, and small style
// sheets on scroll bars, headers and option buttons only); nothing is set application-wide, and
// the items of a list are painted from its palette, so long lists stay cheap.
namespace dark_style {

// Near-black ground of lists and grids.
inline const QColor kListBase{16, 20, 36};
// Text of lists and grids: light grey, as the resting letters of the board.
inline const QColor kListText{212, 208, 200};
// Thin frame line around lists and grids.
inline const QColor kFrame{60, 66, 88};
// Selected row: a dark orange, with white text, so the word a click acts on is plain to see.
inline const QColor kSelection{150, 70, 0};
// Accent of the game (time bar, hints): header rule, chosen option, scroll handle under the
// pointer.
inline const QColor kAccent{255, 128, 0};

// A list or grid on near-black with light grey text, a dark orange selection, a thin frame and
// slim dark scroll bars. Item colours a model gives (such as red found words) still show.
void darkList(QAbstractItemView* view);

// A header row that matches darkList: white text on a slightly lighter ground over an orange
// rule.
void darkHeader(QHeaderView* header);

// A grid bound to rows (the dictionary, the highscore list): darkList without grid lines and
// with darkHeader on its column header.
void darkGrid(QTableView* grid);

// Slim dark scroll bars (a lighter handle, no arrow buttons) for any scroll area.
void darkScrollBars(QAbstractScrollArea* area);

// An option button in white text with a large indicator: an empty light ring when not chosen,
// an orange dot inside an orange ring when chosen.
void optionButton(QRadioButton* button);

// A check box in white text with a large square indicator: an empty light ring when off, a
// filled orange square when on.
void checkBox(QCheckBox* box);

}  // namespace dark_style
