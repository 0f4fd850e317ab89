#pragma once

#include <QFileInfo>
#include <QString>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <cstring>

// The messages of pelunar-admin. They are German, like the game, and each is one line on
// stderr that starts with "pelunar-admin: ". Exit codes: 0 done, 1 failed (the line names the
// file and the reason), 2 wrong call (the line says what is wrong, the usage follows).
namespace admin {

// What a command's arguments name standard input by ("import deutsch -").
inline constexpr const char* kStandardInput = "-";

// Prints one message line on stderr.
inline void report(const QString& message) {
    QTextStream(stderr) << "pelunar-admin: " << message << "\n";
}

// A failure: reports message and returns exit code 1.
inline int fail(const QString& message) {
    report(message);
    return 1;
}

// A wrong call: reports message and the command's usage, returns exit code 2.
inline int wrongUse(const QString& message, const char* usage) {
    QTextStream err(stderr);
    err << "pelunar-admin: " << message << "\n"
        << "Aufruf: pelunar-admin " << usage << "\n";
    return 2;
}

// A file as the messages name it: „deutsch.mdb“, or "die Standardeingabe" for "-".
inline QString fileName(const QString& file) {
    if (file == QLatin1String(kStandardInput))
        return QStringLiteral("die Standardeingabe");
    return QStringLiteral("„%1“").arg(file);
}

// The reason a system call failed with error, in German for the errors a teacher meets, else in
// the system's words.
inline QString systemReason(int error) {
    switch (error) {
        case ENOENT:
            return QStringLiteral("Die Datei oder der Ordner fehlt.");
        case EACCES:
        case EPERM:
            return QStringLiteral("Keine Berechtigung.");
        case EISDIR:
            return QStringLiteral("Das ist ein Ordner.");
        case ENOSPC:
            return QStringLiteral("Der Datenträger ist voll.");
        case EDQUOT:
            return QStringLiteral("Das Speicherkontingent ist erschöpft.");
        case EROFS:
            return QStringLiteral("Der Datenträger ist schreibgeschützt.");
        case EPIPE:
            return QStringLiteral("Der Empfänger der Ausgabe ist beendet.");
        case EIO:
            return QStringLiteral("Ein- oder Ausgabefehler des Geräts.");
        default:
            return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
    }
}

// Why file (a word list, a path given on the command line) cannot be read, or an empty text
// when it can.
inline QString unreadableReason(const QString& file) {
    if (file == QLatin1String(kStandardInput))
        return QString();
    const QFileInfo info(file);
    if (!info.exists())
        return QStringLiteral("Die Datei gibt es nicht.");
    if (info.isDir())
        return QStringLiteral("Das ist ein Ordner, keine Datei.");
    if (!info.isFile())
        return QStringLiteral("Das ist keine gewöhnliche Datei.");
    if (!info.isReadable())
        return QStringLiteral("Keine Leseberechtigung.");
    return QString();
}

}  // namespace admin
