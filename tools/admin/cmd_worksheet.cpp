// pelunar-admin worksheet: writes the worksheet of a board number as a PDF file, for a teacher
// preparing a lesson: the board on page 1, every word of it on the pages after.
#include <QDir>
#include <QTextStream>

#include "admin_command.h"
#include "admin_data_args.h"
#include "data/schema.h"
#include "game/board_number.h"
#include "game/mdl_prosuche.h"
#include "game/word_trie.h"
#include "game/worksheet.h"

namespace {

constexpr const char* kUsage =
    "worksheet deutsch|english --seed N [--board-only] DATEI.pdf   (Arbeitsblatt zu Brett Nr. N "
    "als PDF: das Brett und alle seine Wörter aus SPRACHE.mdb; --board-only: nur die Seite mit "
    "dem Brett, für die Schüler)";

int run(const QStringList& given) {
    QStringList args = given;
    // "Nur das Brett": the board page without the words, for the pupils.
    const bool boardOnly = args.removeAll(QStringLiteral("--board-only")) > 0;
    // After "--board-only" is removed, exactly four words must remain in this order: language,
    // "--seed", number, file. An example is "deutsch --seed 42 blatt.pdf".
    if (args.size() != 4 || args[1] != QLatin1String("--seed"))
        return admin::wrongUse(QStringLiteral("worksheet: Falsche Argumente."), kUsage);
    const QString sprache = args[0];
    if (!admin::isLanguage(sprache)) {
        return admin::wrongUse(QStringLiteral("worksheet: Unbekannte Sprache „%1“.").arg(sprache),
                               kUsage);
    }
    // board_number::parse gives no value for text it does not accept. The raw text is then quoted
    // in the message.
    const std::optional<std::uint32_t> number = board_number::parse(args[2]);
    if (!number) {
        return admin::wrongUse(QStringLiteral("worksheet: Ungültige Brett-Nr. „%1“.").arg(args[2]),
                               kUsage);
    }
    const QString file = args[3];
    if (file.isEmpty())
        return admin::wrongUse(QStringLiteral("worksheet: Dateiname fehlt."), kUsage);

    SolverIndex index;
    if (!admin::loadSolverIndex("worksheet", sprache, index))
        return 1;

    // The board's letters come from the language and the number. The solver finds the board's
    // words, and Worksheet::of puts them together with the number.
    const Language language = languageFromText(sprache);
    const SolutionList solutions =
        findSolutions(board_number::lettersOfBoard(language, *number), index);
    const Worksheet sheet = Worksheet::of(*number, language, solutions);

    const data::Status written = writeWorksheetFile(
        file, sheet, boardOnly ? WorksheetPages::BoardOnly : WorksheetPages::Full);
    if (!written) {
        // On a failed write, the status's error goes to admin::fail, whose result is the exit
        // code.
        return admin::fail(written.error());
    }
    QTextStream out(stdout);
    out << QDir::toNativeSeparators(file) << ": " << board_number::caption(*number) << ", "
        << sheet.words.size() << " Wörter\n";
    return admin::finishOutput(out);
}

// The fourth field marks a command that needs Qt Gui for painting. For it, main builds a
// QGuiApplication on the offscreen platform.
AdminCommandRegistration reg{{"worksheet", kUsage, run, true}};

}  // namespace
