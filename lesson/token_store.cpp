/*
 * Keeps the pupil's token in a file: it returns the token stored there, or writes a new one when
 * the file is missing or holds no valid token.
 */
#include "lesson/token_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "lesson/protocol.h"

namespace lesson {

QString defaultTokenPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(folder.isEmpty() ? QDir::homePath() : folder)
        .filePath(QStringLiteral("klassenspiel-token"));
}

namespace {
// Only the form newToken produces passes: exactly 32 lowercase hex digits. Anything else is
// replaced.
bool isToken(const QString& text) {
    if (text.size() != 32)
        return false;
    for (const QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}
}  // namespace

QString loadOrCreateToken(const QString& path, QString& error) {
    error.clear();
    const QString file = path.isEmpty() ? defaultTokenPath() : path;
    const QFileInfo info(file);
    // A link or a folder at the path is refused rather than read or overwritten.
    if (info.isSymLink() || (info.exists() && !info.isFile())) {
        error =
            QStringLiteral("%1 ist keine gewöhnliche Datei; das Klassenspiel legt dort nichts ab.")
                .arg(file);
        return {};
    }
    QFile existing(file);
    if (existing.open(QIODevice::ReadOnly)) {
        // At most 64 bytes are read; trimming drops the newline written after the token.
        const QString text = QString::fromLatin1(existing.read(64)).trimmed();
        if (isToken(text))
            return text;
    }
    QDir().mkpath(info.absolutePath());
    const QString token = newToken();
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves the
    // old file whole.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("%1 kann nicht geschrieben werden.").arg(file);
        return {};
    }
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(token.toLatin1() + '\n');
    if (!out.commit()) {
        error = QStringLiteral("%1 kann nicht geschrieben werden.").arg(file);
        return {};
    }
    return token;
}

}  // namespace lesson
