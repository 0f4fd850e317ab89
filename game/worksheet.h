#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

#include "data/status.h"
#include "game/board.h"
#include "game/mdl_prosuche.h"
#include "state/mdl_variable.h"

class QIODevice;
class QPagedPaintDevice;

// The worksheet of a board, for a lesson about it: page 1 is the board in a large grid with its
// number, its language, how a German board spells umlauts and ß ("Ä = AE, Ö = OE, Ü = UE,
// ß = SS"), a line for the pupil's name and a box to write words into; the pages after it list
// every word of the board, grouped by length (longest first), each group with its count. A4
// portrait, German. The whole sheet is the teacher's; the board page alone is the pupils' (the
// words would give the answers away). The game prints it through the print dialog and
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

// What is printed: the whole worksheet, or only its first page.
enum class WorksheetPages { Full, BoardOnly };

// The line on the board page that explains a German board's spelling.
inline constexpr const char* kBoardSpelling = "Ä = AE, Ö = OE, Ü = UE, ß = SS";

// Sets device to A4 portrait with the worksheet's margins and paints the pages onto it. Needs
// a QGuiApplication (fonts). False when painting could not start (for a PDF file: the file
// cannot be written) or did not finish.
bool paintWorksheet(QPagedPaintDevice& device, const Worksheet& sheet,
                    WorksheetPages pages = WorksheetPages::Full);

// Writes the worksheet as a PDF document (300 dpi) to out, which must be open for writing. False
// when painting failed or a write to out did not take every byte.
bool writeWorksheetPdf(QIODevice& out, const Worksheet& sheet, WorksheetPages pages);

// Writes the worksheet as the PDF file path, whole or not at all: the document goes to a
// temporary file in the same folder, which replaces path only once every byte of it is written,
// flushed and closed; on any failure (a full disk, a file size limit, a folder that cannot be
// written) path is left as it was and no temporary file stays. A path that is not a plain file
// (a device such as /dev/full, a pipe, a folder, a link) is refused untouched. The error says
// in German what went wrong.
data::Status writeWorksheetFile(const QString& path, const Worksheet& sheet, WorksheetPages pages);
