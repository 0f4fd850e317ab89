/*
 * Decides whether a pelunar-admin run may change the data folder. allowChange counts the effective
 * user as in charge when it is root or the owner that stat reports for the folder. With reset, or
 * without a usable password record, that alone decides; otherwise the current password is read
 * from stdin and checked against the record. readHidden wraps readLine and turns echo off only
 * while a terminal is attached, restoring the saved settings after the read.
 */
#include "password_guard.h"

#include <pwd.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <QStringDecoder>
#include <QTextStream>
#include <cstdio>
#include <iostream>

#include "admin_data_args.h"
#include "editor/kennwort.h"

namespace admin {

bool readLine(std::string& line) {
    line.clear();
    if (!std::getline(std::cin, line))
        return false;
    // Only one trailing carriage return goes, so a line ended by "\r\n" gives the same text as one
    // ended by "\n".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool readHidden(const char* prompt, std::string& line) {
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    termios saved{};
    // tcgetattr fails when stdin is not a terminal. The line is then read as it comes, with no
    // settings to restore.
    const bool haveTerminal = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (haveTerminal) {
        termios silent = saved;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // ECHO off hides the typed characters, while ECHONL still echoes the newline, so the next
        // prompt starts on a line of its own.
        silent.c_lflag |= ECHONL;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    const bool ok = readLine(line);
    if (haveTerminal)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    return ok;
}

namespace {

QString accountName(uid_t uid) {
    const passwd* entry = ::getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

}  // namespace

int allowChange(const char* command, bool reset, const char* option) {
    QTextStream err(stderr);
    const QString folder = dataFolder();
    struct stat info {};
    // When stat fails, only root is in charge and the owner shows as "?".
    const bool known = ::stat(QFile::encodeName(folder).constData(), &info) == 0;
    const uid_t me = ::geteuid();
    const bool inCharge = me == 0 || (known && info.st_uid == me);
    const QString owner = known ? accountName(info.st_uid) : QStringLiteral("?");
    const QString record = loadPasswordRecord(folder);
    const bool usable = isUsablePasswordRecord(record);

    if (reset || !usable) {
        if (inCharge)
            return 0;
        err << "pelunar-admin: " << command << ": "
            << (reset ? QStringLiteral("„%3“ darf nur der Besitzer des Datenordners „%1“ "
                                       "(%2) oder root verwenden")
                            .arg(folder, owner, QLatin1String(option))
                      : QStringLiteral("im Datenordner „%1“ gibt es kein gültiges Kennwort; "
                                       "ändern darf dann nur sein Besitzer (%2) oder root")
                            .arg(folder, owner))
            << ". Nichts wurde geändert.\n";
        return 1;
    }

    std::string entered;
    const bool read =
        isatty(STDIN_FILENO) ? readHidden("Aktuelles Kennwort: ", entered) : readLine(entered);
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString password = decode(QByteArrayView(entered.data(), qsizetype(entered.size())));
    // End of input, input that is not valid UTF-8 and a wrong password are all refused. The
    // message only tells "nothing read" apart from "wrong".
    if (read && !decode.hasError() && checkPassword(record, password))
        return 0;
    err << "pelunar-admin: " << command << ": "
        << (read ? QStringLiteral("das Kennwort ist falsch")
                 : QStringLiteral("kein Kennwort eingegeben"))
        << QStringLiteral(
               "; ändern darf nur, wer das Kennwort der Lehrkraft kennt. Nichts wurde "
               "geändert.\n");
    return 1;
}

}  // namespace admin
