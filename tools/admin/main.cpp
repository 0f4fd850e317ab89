/*
 * Dispatches pelunar-admin to one of the commands in the list that adminCommands() returns. The
 * command is found by argv[1] before any Qt application exists, because its gui flag decides
 * between an offscreen QGuiApplication and a QCoreApplication. The words after the name go to the
 * command's run, whose result is the exit code. No command, or an unknown one, prints the usage
 * sorted by name and returns 2.
 */
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <algorithm>
#include <cstring>
#include <memory>

#include "admin_command.h"

// A function-local static is built on its first call, so it exists however early it is first used,
// even from static initialisers elsewhere.
std::vector<AdminCommand>& adminCommands() {
    static std::vector<AdminCommand> commands;
    return commands;
}

namespace {
int usage() {
    QTextStream err(stderr);
    // A copy is sorted, so the order of the shared list stays as it was.
    auto commands = adminCommands();
    std::sort(commands.begin(), commands.end(), [](const AdminCommand& a, const AdminCommand& b) {
        return qstrcmp(a.name, b.name) < 0;
    });
    err << "Aufruf: pelunar-admin BEFEHL ...   (arbeitet im Datenordner: pelunar-admin "
           "data-folder)\n";
    for (const AdminCommand& command : commands) err << "  pelunar-admin " << command.usage << "\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    // The application object depends on the command: painting needs Qt Gui, which runs on the
    // offscreen platform so that no display is needed.
    const AdminCommand* chosen = nullptr;
    // There is no break: when two commands share a name, the last one in the list is taken.
    for (const AdminCommand& command : adminCommands()) {
        if (argc > 1 && std::strcmp(argv[1], command.name) == 0)
            chosen = &command;
    }
    std::unique_ptr<QCoreApplication> app;
    if (chosen && chosen->gui) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = app->arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString name = args.takeFirst();
    if (chosen)
        return chosen->run(args);
    QTextStream(stderr) << "pelunar-admin: Unbekannter Befehl „" << name << "“.\n";
    return usage();
}
