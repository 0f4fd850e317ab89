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
    "solve deutsch|english BOARD   (BOARD: 90 letters A-Z row 1 first, or 9 lines of 10 letters "
    "as one argument or as 9 arguments; prints word TAB path per solution; reads LANG.mdb)";

int wrongUse(const QString& message) {
    QTextStream(stderr) << "pelunar-admin solve: " << message << "\nusage: pelunar-admin " << kUsage
                        << "\n";
    return 2;
}

int run(const QStringList& args) {
    if (args.size() < 2)
        return wrongUse(QStringLiteral("Sprache oder Brett fehlt."));
    const QString sprache = args.front();
    if (sprache != QLatin1String(data::schema::kDeutsch) &&
        sprache != QLatin1String(data::schema::kEnglish)) {
        return wrongUse(QStringLiteral("Unbekannte Sprache \"%1\".").arg(sprache));
    }
    QString error;
    const std::optional<board::Letters> letters = board::fromText(args.mid(1), error);
    if (!letters)
        return wrongUse(error);

    SolverIndex index;
    if (!admin::loadSolverIndex("solve", sprache, index))
        return 1;

    const SolutionList solutions = findSolutions(*letters, index);
    QTextStream out(stdout);
    for (std::int32_t k = 0; k < solutions.size(); ++k) {
        out << solutions.word(k) << '\t' << solutions.path(k) << '\n';
    }
    return admin::finishOutput(out);
}

AdminCommandRegistration reg{{"solve", kUsage, run}};

}  // namespace
