// pelunar-admin board: prints the letters of a board number, as the game deals them.
#include <QTextStream>

#include "admin_command.h"
#include "admin_data_args.h"
#include "data/schema.h"
#include "game/board_number.h"
#include "game/board_text.h"
#include "state/random_source.h"

namespace {

constexpr const char* kUsage =
    "board deutsch|english [--seed N]   (9 Zeilen zu 10 Buchstaben von Brett Nr. N, wie das Spiel "
    "sie austeilt; ohne N ein neues Brett, dessen Nummer auf der Standardfehlerausgabe steht)";

// Binds this command's usage line, so that every wrong call below prints it and returns exit code
// 2.
int wrongUse(const QString& message) {
    return admin::wrongUse(message, kUsage);
}

int run(const QStringList& args) {
    if (args.isEmpty())
        return wrongUse(QStringLiteral("Sprache fehlt."));
    const QString sprache = args.front();
    if (sprache != QLatin1String(data::schema::kDeutsch) &&
        sprache != QLatin1String(data::schema::kEnglish)) {
        return wrongUse(QStringLiteral("Unbekannte Sprache „%1“.").arg(sprache));
    }

    // The argument count picks the case. With only the language, the clock picks a fresh number,
    // and its caption goes to stderr so that the same board can be dealt again with --seed. With
    // exactly three arguments and "--seed" second, the given number is used. Any other shape, such
    // as "deutsch --seed" with no number, is a wrong call.
    std::uint32_t number = 0;
    if (args.size() == 1) {
        RandomSource random;
        random.seedFromClock();
        number = board_number::randomNumber(random);
        QTextStream(stderr) << board_number::caption(number) << "\n";
    } else if (args.size() == 3 && args[1] == QLatin1String("--seed")) {
        const std::optional<std::uint32_t> given = board_number::parse(args[2]);
        if (!given)
            return wrongUse(QStringLiteral("Ungültige Brett-Nr. „%1“.").arg(args[2]));
        number = *given;
    } else {
        return wrongUse(QStringLiteral("Falsche Argumente."));
    }

    // languageFromText only ever gets one of the two names accepted above. finishOutput turns a
    // failed write to stdout into exit code 1.
    const board::Letters letters = board_number::lettersOfBoard(languageFromText(sprache), number);
    QTextStream out(stdout);
    out << board::toText(letters);
    return admin::finishOutput(out);
}

AdminCommandRegistration reg{{"board", kUsage, run}};

}  // namespace
