#pragma once

class QWidget;
struct ScreenContext;
struct Worksheet;

// Prints a board's worksheet through the print dialog, which asks for the whole sheet (for the
// teacher) or the board page alone (for the pupils), and for a printer or a PDF file. A sheet
// that could not be printed or written is told in a message box; a cancelled dialog prints
// nothing.
void printWorksheet(ScreenContext& ctx, QWidget* parent, const Worksheet& sheet);
