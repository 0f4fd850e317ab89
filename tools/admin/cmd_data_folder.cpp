#include <QTextStream>

#include "admin_command.h"
#include "admin_data_args.h"

namespace {

constexpr const char* kUsage =
    "data-folder   (gibt den Datenordner aus, den das Spiel und dieses Werkzeug benutzen, legt "
    "ihn an, wenn er fehlt, und sagt, warum ein eingestellter Klassenordner nicht benutzt wird)";

// Prints the data folder on stdout. Everything the game would show about it at its start (a
// class folder passed over and why, a file missing or not writable, a copy that failed) is
// explained on stderr by programFolders(); a copy that failed or a folder that does not exist
// gives exit code 1.
int runDataFolder(const QStringList& args) {
    if (!args.isEmpty())
        return admin::wrongUse(QStringLiteral("data-folder erwartet keine Argumente."), kUsage);
    const data::ProgramFolders& folders = admin::programFolders();
    QTextStream out(stdout);
    out << folders.data.path << "\n";
    if (!folders.data.writable) {
        QTextStream(stderr) << "pelunar-admin: in " << folders.data.path
                            << " kann nicht gespeichert werden: das Spiel spielt, speichert aber "
                               "nichts dort\n";
    }
    const bool failed = !folders.data.exists || !folders.seeded.failed.isEmpty();
    return admin::finishOutput(out, failed ? 1 : 0);
}

AdminCommandRegistration reg{{"data-folder", kUsage, runDataFolder}};

}  // namespace
