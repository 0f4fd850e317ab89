// pelunar-admin init-password: gives a freshly prepared data folder the editor password the
// teacher starts with. The game itself has no password to fall back on.
#include <QFileInfo>
#include <QTextStream>

#include "admin_command.h"
#include "admin_data_args.h"
#include "editor/kennwort.h"
#include "password_guard.h"

namespace {

constexpr const char* kUsage =
    "init-password   (speichert das Startkennwort des Editors, wenn pelunar.ini fehlt)";

// The password a prepared data folder starts with (README.md names it); the teacher
// replaces it with "pelunar-admin password".
constexpr const char* kStartingPassword = "mirv";

int runInitPassword(const QStringList& args) {
    if (!args.isEmpty())
        return admin::wrongUse(QStringLiteral("init-password erwartet keine Argumente."), kUsage);
    const QString fileName = QLatin1String(kSettingsFile);
    const QString path = admin::dataFolder() + QLatin1Char('/') + fileName;
    // Any file already there is left alone, even a damaged one: only the teacher replaces a
    // password record, with "pelunar-admin password".
    if (QFileInfo::exists(path)) {
        QTextStream(stdout) << fileName << " gibt es schon; sie bleibt unverändert\n";
        if (!isUsablePasswordRecord(loadPasswordRecord(admin::dataFolder()))) {
            QTextStream(stderr) << "pelunar-admin: " << fileName
                                << " enthält kein gültiges Kennwort; der Editor bleibt gesperrt, "
                                   "bis ./pelunar-admin password ein neues setzt\n";
        }
        return 0;
    }
    if (const int refused = admin::allowChange("init-password"))
        return refused;
    const QString message = storePassword(admin::dataFolder(), QLatin1String(kStartingPassword));
    if (!message.isEmpty())
        return admin::fail(message);
    QTextStream(stdout) << fileName << " angelegt\n";
    return 0;
}

AdminCommandRegistration reg{{"init-password", kUsage, runInitPassword}};

}  // namespace
