#pragma once

#include <QStringList>
#include <functional>
#include <vector>

// One sub-command of pelunar-admin. Each command lives in its own file and registers itself
// with a static AdminCommandRegistration. run() gets the arguments after the command name and
// returns the exit code: 0 done, 1 failed, 2 wrong use (message already on stderr).
struct AdminCommand {
    const char* name;
    const char* usage;  // one line, without the program name
    std::function<int(const QStringList& args)> run;
    // The command paints (fonts, PDF): it runs under a QGuiApplication on the offscreen
    // platform instead of a QCoreApplication.
    bool gui = false;
};

std::vector<AdminCommand>& adminCommands();

struct AdminCommandRegistration {
    explicit AdminCommandRegistration(AdminCommand command) {
        adminCommands().push_back(std::move(command));
    }
};
