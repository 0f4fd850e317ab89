#include "editor/kennwort.h"

#include <QCryptographicHash>
#include <QDir>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSettings>
#include <QStringList>

namespace {

constexpr const char* kPrefix = "pbkdf2-sha256";
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// Records with fewer iterations are refused: a weakened record must not be accepted.
constexpr int kMinIterations = 100000;
constexpr int kMaxIterations = 10000000;

// The default password, "mirv", as a record: salt "Pelunar-Lehrer-1", 200000 iterations.
constexpr const char* kDefaultRecord =
    "pbkdf2-sha256$200000$UGVsdW5hci1MZWhyZXItMQ==$"
    "G6pffdvSZhspDJZD4hmAArLcBac7R4macMsXCsNiCZI=";

struct Record {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

bool parse(const QString& text, Record& out) {
    const QStringList parts = text.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String(kPrefix))
        return false;
    bool ok = false;
    out.iterations = parts[1].toInt(&ok);
    if (!ok || out.iterations < kMinIterations || out.iterations > kMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3].toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != kKeyBytes)
        return false;
    out.salt = salt.decoded;
    out.key = key.decoded;
    return true;
}

QString format(const Record& record) {
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kPrefix))
        .arg(record.iterations)
        .arg(QString::fromLatin1(record.salt.toBase64()))
        .arg(QString::fromLatin1(record.key.toBase64()));
}

// Equal length and equal bytes, in a time that does not depend on where they differ.
bool equalConstantTime(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return diff == 0;
}

QString settingsPath(const QString& workingFolder) {
    return QDir(workingFolder).filePath(QLatin1String(kEinstellungsDatei));
}

}  // namespace

QByteArray pbkdf2_sha256(const QByteArray& password, const QByteArray& salt, int iterations,
                         int keyLength) {
    constexpr int kHashBytes = 32;
    QByteArray derived;
    derived.reserve(keyLength);
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    for (quint32 block = 1; derived.size() < keyLength; ++block) {
        QByteArray blockIndex(4, '\0');
        blockIndex[0] = static_cast<char>((block >> 24) & 0xff);
        blockIndex[1] = static_cast<char>((block >> 16) & 0xff);
        blockIndex[2] = static_cast<char>((block >> 8) & 0xff);
        blockIndex[3] = static_cast<char>(block & 0xff);
        mac.reset();
        mac.addData(salt);
        mac.addData(blockIndex);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            char* tp = t.data();
            const char* up = u.constData();
            for (int j = 0; j < kHashBytes; ++j) tp[j] = static_cast<char>(tp[j] ^ up[j]);
        }
        derived.append(t);
    }
    derived.truncate(keyLength);
    return derived;
}

QString kennwort_record(const QString& password) {
    Record record;
    record.iterations = kKennwortIterationen;
    record.salt.resize(kSaltBytes);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(record.salt.data()),
                                          kSaltBytes / 4);
    record.key = pbkdf2_sha256(password.toUtf8(), record.salt, record.iterations, kKeyBytes);
    return format(record);
}

QString kennwort_laden(const QString& workingFolder) {
    const QSettings settings(settingsPath(workingFolder), QSettings::IniFormat);
    const QVariant stored = settings.value(QLatin1String(kKennwortSchluessel));
    if (!stored.isValid())
        return QLatin1String(kDefaultRecord);
    return stored.toString();
}

bool kennwort_pruefen(const QString& record, const QString& password) {
    Record parsed;
    if (!parse(record, parsed))
        return false;
    const QByteArray key =
        pbkdf2_sha256(password.toUtf8(), parsed.salt, parsed.iterations, kKeyBytes);
    return equalConstantTime(key, parsed.key);
}

QString kennwort_setzen(const QString& workingFolder, const QString& password) {
    if (password.isEmpty())
        return QStringLiteral("Ein leeres Kennwort ist nicht erlaubt.");
    QSettings settings(settingsPath(workingFolder), QSettings::IniFormat);
    settings.setValue(QLatin1String(kKennwortSchluessel), kennwort_record(password));
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        return QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.")
            .arg(QDir::toNativeSeparators(settingsPath(workingFolder)));
    }
    return QString();
}
