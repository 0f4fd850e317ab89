/*
 * Makes, reads and checks the editor password records. A record is four '$'-separated fields: the
 * scheme, the iteration count, a base64 salt and a base64 key. parse() checks the fields and
 * format() writes them back. Reading goes through readFileSafely() into a temporary private copy
 * that QSettings parses. storePassword() reads the file, changes the copy through QSettings, reads
 * the copy back and writes it whole with writeFileSafely(). checkPassword() derives a key with the
 * stored salt and count and compares it in constant time.
 */
#include "editor/kennwort.h"

#include <openssl/evp.h>

#include <QDir>
#include <QRandomGenerator>
#include <QSettings>
#include <QStringList>
#include <QTemporaryFile>
#include <algorithm>
#include <memory>

#include "data/safe_file.h"

namespace {

constexpr const char* kPrefix = "pbkdf2-sha256";
constexpr int kSaltBytes = 16;
// parse() accepts only keys of exactly this length, and the salt size must be a multiple of 4 for
// the word-wise fill in makePasswordRecord().
constexpr int kKeyBytes = 32;

struct Record {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

bool parse(const QString& text, Record& out) {
    // Base64 output never contains '$', so a record written by format() always splits into exactly
    // four parts.
    const QStringList parts = text.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String(kPrefix))
        return false;
    bool ok = false;
    out.iterations = parts[1].toInt(&ok);
    // Both a count that is not a number and one outside the bounds are refused before any key is
    // derived.
    if (!ok || out.iterations < kMinPasswordIterations || out.iterations > kMaxPasswordIterations)
        return false;
    // With AbortOnBase64DecodingErrors, a stray character makes the result false instead of being
    // skipped.
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3].toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    // The salt may have any non-empty length, but the key must be exactly 32 bytes.
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != kKeyBytes)
        return false;
    out.salt = salt.decoded;
    out.key = key.decoded;
    return true;
}

QString format(const Record& record) {
    // None of the fields can contain '%', so the chained arg() calls fill the four places in
    // order.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kPrefix))
        .arg(record.iterations)
        .arg(QString::fromLatin1(record.salt.toBase64()))
        .arg(QString::fromLatin1(record.key.toBase64()));
}

// Equal length and equal bytes, in a time that does not depend on where they differ.
bool equalConstantTime(const QByteArray& a, const QByteArray& b) {
    // Returning early on length is harmless here, because both keys compared are always kKeyBytes
    // long.
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Every differing bit is ORed in and the loop never stops early, so the time depends only
        // on the length.
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return diff == 0;
}

QString settingsPath(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QLatin1String(kSettingsFile));
}

// The settings file is read only as a regular file (never through a link, never from a FIFO) and
// handed to QSettings as a private copy, so that QSettings itself never opens the shared file.
constexpr qint64 kMaxSettingsBytes = 1024 * 1024;

std::unique_ptr<QTemporaryFile> privateCopy(const QByteArray& bytes) {
    // The QTemporaryFile removes itself when the returned pointer is destroyed. It is closed so
    // that QSettings can open it by name, and any short write or failed flush gives nullptr.
    auto copy = std::make_unique<QTemporaryFile>();
    if (!copy->open() || copy->write(bytes) != bytes.size() || !copy->flush())
        return nullptr;
    copy->close();
    return copy;
}

}  // namespace

QByteArray pbkdf2_sha256(const QByteArray& password, const QByteArray& salt, int iterations,
                         int keyLength) {
    if (iterations < 1 || keyLength < 1)
        return QByteArray();
    // Left uninitialised because OpenSSL fills all keyLength bytes on success, and a failure
    // returns an empty array instead.
    QByteArray derived(keyLength, Qt::Uninitialized);
    // constData() of an empty array is "", never null, as OpenSSL wants.
    const int ok = PKCS5_PBKDF2_HMAC(password.constData(), static_cast<int>(password.size()),
                                     reinterpret_cast<const unsigned char*>(salt.constData()),
                                     static_cast<int>(salt.size()), iterations, EVP_sha256(),
                                     keyLength, reinterpret_cast<unsigned char*>(derived.data()));
    return ok == 1 ? derived : QByteArray();
}

QString makePasswordRecord(const QString& password, int iterations) {
    Record record;
    // A count of 500 becomes 1000, so every new record passes parse().
    record.iterations = std::clamp(iterations, kMinPasswordIterations, kMaxPasswordIterations);
    record.salt.resize(kSaltBytes);
    // 16 salt bytes are filled as 4 32-bit words from the system generator.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(record.salt.data()),
                                          kSaltBytes / 4);
    record.key = pbkdf2_sha256(password.toUtf8(), record.salt, record.iterations, kKeyBytes);
    return format(record);
}

QString loadPasswordRecord(const QString& dataFolder) {
    QByteArray bytes;
    // A missing or unreadable file, or one over 1 MiB, yields no record.
    if (!data::readFileSafely(settingsPath(dataFolder), bytes, nullptr, kMaxSettingsBytes))
        return QString();
    const std::unique_ptr<QTemporaryFile> copy = privateCopy(bytes);
    if (!copy)
        return QString();
    const QSettings settings(copy->fileName(), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return QString();
    // Read from the private copy, never from the shared file.
    const QVariant stored = settings.value(QLatin1String(kPasswordKey));
    // A list (the value held a comma) or any other type is no record.
    if (stored.typeId() != QMetaType::QString)
        return QString();
    return stored.toString();
}

bool isUsablePasswordRecord(const QString& record) {
    Record parsed;
    return parse(record, parsed);
}

bool checkPassword(const QString& record, const QString& password) {
    Record parsed;
    if (!parse(record, parsed))
        return false;
    const QByteArray key =
        pbkdf2_sha256(password.toUtf8(), parsed.salt, parsed.iterations, kKeyBytes);
    return equalConstantTime(key, parsed.key);
}

QString passwordProblem(const QString& password) {
    if (password.isEmpty())
        return QStringLiteral("Ein leeres Kennwort ist nicht erlaubt.");
    // Other_Control covers tabs, line feeds, carriage returns and the other C0 and C1 codes.
    const bool hasControl = std::any_of(password.cbegin(), password.cend(), [](QChar c) {
        return c.category() == QChar::Other_Control;
    });
    if (hasControl) {
        return QStringLiteral(
            "Das Kennwort enthält Steuerzeichen (etwa einen Tabulator), die im Anmeldefeld "
            "nicht eingegeben werden können.");
    }
    return QString();
}

QString storePassword(const QString& dataFolder, const QString& password, int iterations) {
    const QString problem = passwordProblem(password);
    if (!problem.isEmpty())
        return problem;
    // The other entries of the file stay as they are; the new file replaces the old one whole.
    const QString path = settingsPath(dataFolder);
    const auto notWritten = [&path](const QString& reason) {
        return QStringLiteral("Die Datei %1 konnte nicht geschrieben werden. %2")
            .arg(QDir::toNativeSeparators(path), reason)
            .trimmed();
    };
    QByteArray bytes;
    bool missing = false;
    // A missing file is not an error: the bytes stay empty and the new file holds only the record.
    // Any other read failure stops before anything is written.
    if (const data::Status read = data::readFileSafely(path, bytes, &missing, kMaxSettingsBytes);
        !read && !missing) {
        return notWritten(read.error());
    }
    std::unique_ptr<QTemporaryFile> copy = privateCopy(bytes);
    if (!copy)
        return notWritten(QString());
    {
        // Kept in its own scope, so that QSettings is done with the copy before it is read back.
        QSettings settings(copy->fileName(), QSettings::IniFormat);
        settings.setValue(QLatin1String(kPasswordKey), makePasswordRecord(password, iterations));
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return notWritten(QString());
    }
    // QSettings wrote a new file under the copy's name.
    QFile written(copy->fileName());
    if (!written.open(QIODevice::ReadOnly))
        return notWritten(written.errorString());
    bytes = written.readAll();
    written.close();
    // The error from writeFileSafely() is returned as it comes, without the notWritten() wording.
    if (const data::Status saved = data::writeFileSafely(path, bytes); !saved)
        return saved.error();
    return QString();
}
