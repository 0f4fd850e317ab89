// pelunar-admin board: prints a newly generated board.
#include <QTextStream>

#include "admin_command.h"
#include "admin_data_args.h"
#include "data/schema.h"
#include "game/board_text.h"
#include "game/mdl_sprache.h"
#include "state/random_source.h"

namespace {

constexpr const char* kUsage = "board deutsch|english [--seed N]   (9 lines of 10 letters)";

int wrongUse(const QString& message) {
    QTextStream(stderr) << "pelunar-admin board: " << message << "\nusage: pelunar-admin " << kUsage
                        << "\n";
    return 2;
}

int run(const QStringList& args) {
    if (args.isEmpty())
        return wrongUse(QStringLiteral("Sprache fehlt."));
    const QString sprache = args.front();
    if (sprache != QLatin1String(data::schema::kDeutsch) &&
        sprache != QLatin1String(data::schema::kEnglish)) {
        return wrongUse(QStringLiteral("Unbekannte Sprache \"%1\".").arg(sprache));
    }

    RandomSource random;
    if (args.size() == 1) {
        random.seedFromClock();
    } else if (args.size() == 3 && args[1] == QLatin1String("--seed")) {
        bool ok = false;
        const uint seed = args[2].toUInt(&ok);
        if (!ok)
            return wrongUse(QStringLiteral("Ungültiger Startwert \"%1\".").arg(args[2]));
        random.seed(seed);
    } else {
        return wrongUse(QStringLiteral("Falsche Argumente."));
    }

    // Every cell shows "A" before the first board is drawn.
    board::Letters letters;
    letters.fill('A');
    mischen(sprache, letters, random);
    QTextStream out(stdout);
    out << board::toText(letters);
    return admin::finishOutput(out);
}

AdminCommandRegistration reg{{"board", kUsage, run}};

}  // namespace
