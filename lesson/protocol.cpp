/*
 * Implements the lesson's wire rules: checks for codes, client ids, names and paths; a pupil's
 * client id derived from its token; and JSON encoding and decoding. readPupilMessage checks a
 * pupil's message in a fixed order: size, JSON, version, then the fields of its type. It reports
 * the first step that fails in drop, so an oversized payload is never parsed.
 */
#include "lesson/protocol.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace lesson {

QString Topics::clientOf(const QString& topic, const QString& direction) const {
    // direction comes without a slash. With code 123456 and direction "in", topic
    // pelunar/v1/123456/in/abc yields abc, while .../in/a/b yields empty because '/' fails
    // isClientId.
    const QString prefix = base() + direction + QLatin1Char('/');
    if (!topic.startsWith(prefix))
        return {};
    const QString id = topic.mid(prefix.size());
    return isClientId(id) ? id : QString();
}

QString pupilOfConnection(const QString& clientId) {
    const QLatin1String suffix(kWriterSuffix);
    // pabc-w gives pabc; an id without the suffix comes back unchanged.
    return clientId.endsWith(suffix) ? clientId.chopped(suffix.size()) : clientId;
}

bool isLessonCode(const QString& text) {
    if (text.size() != kCodeDigits)
        return false;
    for (const QChar c : text) {
        // Comparing QChars keeps only ASCII 0-9, so digits of other scripts fail.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool isClientId(const QString& text) {
    if (text.isEmpty() || text.size() > 64)
        return false;
    for (const QChar c : text) {
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                        (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                        (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
                        c == QLatin1Char('_');
        if (!ok)
            return false;
    }
    return true;
}

QString cleanName(const QString& raw) {
    QString kept;
    kept.reserve(raw.size());
    for (const QChar c : raw) {
        // Every kind of whitespace becomes a plain blank, so simplified() below collapses runs of
        // blanks into one.
        if (c.isSpace())
            kept.append(QLatin1Char(' '));
        else if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format &&
                 !c.isNonCharacter() && c.category() != QChar::Other_NotAssigned)
            kept.append(c);
    }
    kept = kept.simplified();
    // The cut counts UTF-16 units. If it splits a surrogate pair, the lone high half is dropped,
    // and a blank left at the end is trimmed: a 21-unit name whose 20th unit starts a pair keeps
    // 19.
    if (kept.size() > kMaxNameLength) {
        kept.truncate(kMaxNameLength);
        if (kept.back().isHighSurrogate())
            kept.chop(1);
        kept = kept.trimmed();
    }
    return kept;
}

QString clientIdForToken(const QString& token) {
    const QByteArray hash = QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256);
    // The 24 hex digits are the first 12 bytes of the hash. With the leading p the id has 25
    // letters and digits, so it passes isClientId.
    return QLatin1Char('p') + QString::fromLatin1(hash.toHex().left(24));
}

QString newToken() {
    QByteArray bytes(16, Qt::Uninitialized);
    // Sixteen bytes are filled as four 32-bit words from the system generator; toHex gives 32
    // lowercase digits.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 4);
    return QString::fromLatin1(bytes.toHex());
}

QByteArray encode(const QJsonObject& message) {
    QJsonObject withVersion = message;
    // Any "v" already in message is overwritten with the current version.
    withVersion.insert(QStringLiteral("v"), kProtocolVersion);
    return QJsonDocument(withVersion).toJson(QJsonDocument::Compact);
}

namespace {
bool isPath(const QString& path) {
    // "NN NN ... ": 1..90 cells of two digits, each followed by one blank.
    if (path.isEmpty() || path.size() % 3 != 0 || path.size() > 90 * 3)
        return false;
    for (qsizetype i = 0; i < path.size(); i += 3) {
        if (!path[i].isDigit() || !path[i + 1].isDigit() || path[i + 2] != QLatin1Char(' '))
            return false;
        // isDigit also accepts non-ASCII digits; this second check limits the cells to ASCII 0-9.
        if (path[i].unicode() > 0x7f || path[i + 1].unicode() > 0x7f)
            return false;
    }
    return true;
}
}  // namespace

std::optional<QJsonObject> readObject(const QByteArray& payload) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    QJsonObject object = doc.object();
    // toInt(-1) turns a missing or non-integral version into -1, which never matches.
    if (object.value(QStringLiteral("v")).toInt(-1) != kProtocolVersion)
        return std::nullopt;
    return object;
}

std::optional<PupilMessage> readPupilMessage(const QByteArray& payload, Drop& drop) {
    drop = Drop::None;
    if (payload.size() > kMaxPupilMessageBytes) {
        drop = Drop::Oversized;
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        drop = Drop::Junk;
        return std::nullopt;
    }
    const QJsonObject object = doc.object();
    const QJsonValue version = object.value(QStringLiteral("v"));
    if (!version.isDouble() || version.toDouble() != kProtocolVersion) {
        drop = Drop::WrongVersion;
        return std::nullopt;
    }
    const QString type = object.value(QStringLiteral("type")).toString();
    PupilMessage message;
    if (type == QLatin1String("join")) {
        message.kind = PupilMessage::Kind::Join;
        message.name = cleanName(object.value(QStringLiteral("name")).toString());
        message.token = object.value(QStringLiteral("token")).toString();
        // A name that is empty after cleaning, or a token outside 16..128 characters, makes the
        // join malformed.
        if (message.name.isEmpty() || message.token.size() < 16 || message.token.size() > 128) {
            drop = Drop::Malformed;
            return std::nullopt;
        }
        return message;
    }
    if (type == QLatin1String("submit")) {
        message.kind = PupilMessage::Kind::Submit;
        const QJsonValue round = object.value(QStringLiteral("round"));
        const QJsonValue seq = object.value(QStringLiteral("seq"));
        message.path = object.value(QStringLiteral("path")).toString();
        if (!round.isDouble() || !seq.isDouble() || !isPath(message.path)) {
            drop = Drop::Malformed;
            return std::nullopt;
        }
        const double r = round.toDouble();
        const double s = seq.toDouble();
        // The range tests come first, so the casts see only values that fit. The casts then reject
        // fractions: round 2.5 fails while 2 passes.
        if (r < 1 || r > 1000 || r != static_cast<int>(r) || s < 0 || s > 1e15 ||
            s != static_cast<double>(static_cast<qint64>(s))) {
            drop = Drop::Malformed;
            return std::nullopt;
        }
        message.round = static_cast<int>(r);
        message.seq = static_cast<qint64>(s);
        return message;
    }
    if (type == QLatin1String("leave")) {
        message.kind = PupilMessage::Kind::Leave;
        return message;
    }
    if (type == QLatin1String("gone")) {
        message.kind = PupilMessage::Kind::Gone;
        return message;
    }
    // An unknown or missing type is malformed.
    drop = Drop::Malformed;
    return std::nullopt;
}

}  // namespace lesson
