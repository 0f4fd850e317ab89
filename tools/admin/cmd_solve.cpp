// pelunar-admin solve: lists every word that can be traced on a given board.
#include <QTextStream>

#include "admin_command.h"
#include "admin_data_args.h"
#include "data/schema.h"
#include "game/board_text.h"
#include "game/mdl_prosuche.h"
#include "game/word_trie.h"

namespace {

constexpr const char* kUsage =
    "solve deutsch|english BRETT   (BRETT: 90 Buchstaben A-Z, Reihe 1 zuerst, oder 9 Zeilen zu "
    "10 Buchstaben als ein Argument oder als 9 Argumente; gibt je Lösung Wort TAB Weg aus; liest "
    "SPRACHE.mdb)";

int wrongUse(const QString& message) {
    return admin::wrongUse(message, kUsage);
}

int run(const QStringList& args) {
    // The language and at least one more word for the board are needed. The board may come as one
    // argument or as nine.
    if (args.size() < 2)
        return wrongUse(QStringLiteral("Sprache oder Brett fehlt."));
    const QString sprache = args.front();
    if (sprache != QLatin1String(data::schema::kDeutsch) &&
        sprache != QLatin1String(data::schema::kEnglish)) {
        return wrongUse(QStringLiteral("Unbekannte Sprache „%1“.").arg(sprache));
    }
    QString error;
    // Every argument after the language goes to board::fromText. When it yields no letters, its
    // message in error is shown with the usage.
    const std::optional<board::Letters> letters = board::fromText(args.mid(1), error);
    if (!letters)
        return wrongUse(error);

    SolverIndex index;
    if (!admin::loadSolverIndex("solve", sprache, index))
        return 1;

    // One output line per solution, in the order of the list: the word, a tab, then its path.
    const SolutionList solutions = findSolutions(*letters, index);
    QTextStream out(stdout);
    for (std::int32_t k = 0; k < solutions.size(); ++k) {
        out << solutions.word(k) << '\t' << solutions.path(k) << '\n';
    }
    // finishOutput's result becomes the exit code.
    return admin::finishOutput(out);
}

AdminCommandRegistration reg{{"solve", kUsage, run}};

}  // namespace
