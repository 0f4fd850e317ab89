#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/board.h"
#include "game/mdl_prosuche.h"
#include "state/mdl_variable.h"

class QPagedPaintDevice;

// The worksheet of a board, for a lesson about it: page 1 is the board in a large grid with its
// number, its language, a line for the pupil's name and a box to write words into; the pages
// after it list every word of the board, grouped by length (longest first), each group with
// its count. A4 portrait, German. The game prints it through the print dialog and
// `pelunar-admin worksheet` writes it as a PDF; both paint it with paintWorksheet.
struct Worksheet {
    board::Letters letters{};
    std::uint32_t number = 0;
    Language language = Language::deutsch;
    QStringList words;  // every word of the board once, in any order

    // The worksheet of a solved board: the distinct words of its solutions.
    static Worksheet of(std::uint32_t number, Language language, const SolutionList& solutions);
};

// The words grouped by their length, longest first, each group in alphabetical order (by
// character code).
std::vector<std::pair<int, QStringList>> wordsByLength(const QStringList& words);

// "Deutsch" or "Englisch", as the settings screen names the languages.
QString languageName(Language language);

// The document name of the worksheet: "Pelunar Arbeitsblatt Brett-Nr. 48213".
QString worksheetTitle(std::uint32_t number);

// Sets device to A4 portrait with the worksheet's margins and paints every page onto it. Needs
// a QGuiApplication (fonts). False when painting could not start (for a PDF file: the file
// cannot be written) or did not finish.
bool paintWorksheet(QPagedPaintDevice& device, const Worksheet& sheet);
