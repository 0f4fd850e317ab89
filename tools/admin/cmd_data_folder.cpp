#include <QTextStream>

#include "admin_command.h"
#include "admin_data_args.h"

namespace {

constexpr const char* kUsage =
    "data-folder   (prints the data folder the game and this tool use, making it if missing)";

int runDataFolder(const QStringList& args) {
    if (!args.isEmpty())
        return admin::wrongUse(QStringLiteral("data-folder takes no arguments"), kUsage);
    const data::ProgramFolders& folders = admin::programFolders();
    QTextStream out(stdout);
    out << folders.data.path << "\n";
    if (!folders.data.writable) {
        QTextStream(stderr) << "pelunar-admin: " << folders.data.path
                            << " cannot be written: the game plays, but saves nothing there\n";
    }
    return admin::finishOutput(out, folders.data.exists ? 0 : 1);
}

AdminCommandRegistration reg{{"data-folder", kUsage, runDataFolder}};

}  // namespace
