/*
 * Creates the empty highscore file in the data folder when it is absent, and leaves an existing
 * file untouched while still exiting with 0. Only when the file has to be created does the command
 * ask allowChange for permission and then call data::createHighscore.
 */
#include <QFileInfo>
#include <QTextStream>

#include "admin_command.h"
#include "admin_data_args.h"
#include "data/word_import.h"
#include "password_guard.h"

namespace {

constexpr const char* kUsage =
    "init-highscore   (legt eine leere highscore.mdb an, wenn sie fehlt)";

int runInitHighscore(const QStringList& args) {
    if (!args.isEmpty())
        return admin::wrongUse(QStringLiteral("init-highscore erwartet keine Argumente."), kUsage);
    const QString fileName =
        QLatin1String(data::schema::kHighscore) + QLatin1String(data::schema::kFileSuffix);
    const QString path = admin::dataFolder() + QLatin1Char('/') + fileName;
    // The existence check comes before allowChange, so a repeated run on a prepared folder needs
    // no password and reports success.
    if (QFileInfo::exists(path)) {
        QTextStream(stdout) << fileName << " gibt es schon; sie bleibt unverändert\n";
        return 0;
    }
    if (const int refused = admin::allowChange("init-highscore"))
        return refused;
    const data::Status status = data::createHighscore(path);
    if (!status)
        return admin::fail(status.error());
    QTextStream(stdout) << fileName << " angelegt\n";
    return 0;
}

AdminCommandRegistration reg{{"init-highscore", kUsage, runInitHighscore}};

}  // namespace
