// pelunar-admin password: sets the editor password of the working folder.
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

#include "admin_command.h"
#include "editor/kennwort.h"

namespace {

// Reads one line from standard input; drops the line end ("\n" or "\r\n") and nothing else, so
// blanks stay part of the password. False at end of input without any character.
bool readLine(std::string& line) {
    line.clear();
    if (!std::getline(std::cin, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// Reads one line from the terminal with echo switched off.
bool readHidden(const char* prompt, std::string& line) {
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    termios saved{};
    const bool haveTerminal = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (haveTerminal) {
        termios silent = saved;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        silent.c_lflag |= ECHONL;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    const bool ok = readLine(line);
    if (haveTerminal)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    return ok;
}

int run(const QStringList& args) {
    QTextStream err(stderr);
    if (!args.isEmpty()) {
        err << "usage: pelunar-admin password   (reads the new password from standard input)\n";
        return 2;
    }
    std::string entered;
    if (isatty(STDIN_FILENO)) {
        std::string repeated;
        if (!readHidden("Neues Kennwort: ", entered) ||
            !readHidden("Kennwort wiederholen: ", repeated)) {
            err << "pelunar-admin: kein Kennwort eingegeben\n";
            return 2;
        }
        if (entered != repeated) {
            err << "pelunar-admin: die beiden Eingaben stimmen nicht überein\n";
            return 2;
        }
    } else if (!readLine(entered)) {
        entered.clear();
    }
    const QString password = QString::fromStdString(entered);
    if (password.isEmpty()) {
        err << "pelunar-admin: ein leeres Kennwort ist nicht erlaubt\n";
        return 2;
    }
    const QString message = kennwort_setzen(QDir::currentPath(), password);
    if (!message.isEmpty()) {
        err << "pelunar-admin: " << message << "\n";
        return 1;
    }
    err << "Kennwort gespeichert in " << kEinstellungsDatei << "\n";
    return 0;
}

AdminCommandRegistration reg{
    {"password", "password   (new editor password, read without echo from standard input)", run}};

}  // namespace
