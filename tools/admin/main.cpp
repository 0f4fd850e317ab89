#include <QCoreApplication>
#include <QTextStream>
#include <algorithm>

#include "admin_command.h"

std::vector<AdminCommand>& adminCommands() {
    static std::vector<AdminCommand> commands;
    return commands;
}

namespace {
int usage() {
    QTextStream err(stderr);
    auto commands = adminCommands();
    std::sort(commands.begin(), commands.end(), [](const AdminCommand& a, const AdminCommand& b) {
        return qstrcmp(a.name, b.name) < 0;
    });
    err << "usage: pelunar-admin COMMAND ...   (run in the working folder)\n";
    for (const AdminCommand& command : commands) err << "  pelunar-admin " << command.usage << "\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString name = args.takeFirst();
    for (const AdminCommand& command : adminCommands()) {
        if (name == QLatin1String(command.name))
            return command.run(args);
    }
    QTextStream(stderr) << "pelunar-admin: unknown command '" << name << "'\n";
    return usage();
}
