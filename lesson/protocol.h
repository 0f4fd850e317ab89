#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

// The messages of a class lesson and the topics they travel on. The lesson's wire format is
// documented for outside clients in docs/klassenspiel-protokoll.md; this file is its one
// implementation. Every message is one JSON object with the protocol version in "v" and its
// kind in "type". All topics of a lesson start with "pelunar/v1/<code>/".
namespace lesson {

inline constexpr int kProtocolVersion = 1;
// A message larger than this is dropped unread (the largest real message a pupil sends is a
// path of 90 cells).
inline constexpr int kMaxPupilMessageBytes = 2048;
// Names are cut to this many characters.
inline constexpr int kMaxNameLength = 20;
// Lesson codes have this many digits.
inline constexpr int kCodeDigits = 6;

// The topics of lesson code. clientId is the MQTT client id of one pupil's connection.
struct Topics {
    QString code;
    QString base() const { return QStringLiteral("pelunar/v1/%1/").arg(code); }
    // Retained, from the host: the lesson's phase, board, time and the pupils.
    QString state() const { return base() + QStringLiteral("state"); }
    // Retained, from the host, once a turn is closed: every word with its finders; the rankings.
    QString results() const { return base() + QStringLiteral("results"); }
    // From one pupil to the host: join, submit, leave (and the pupil's last will). A pupil writes
    // with the connection of its client id, or with a second connection whose id is its own
    // followed by kWriterSuffix (for tools that cannot read and write on one connection); the
    // broker lets each connection write only under its own id.
    QString in(const QString& clientId) const { return base() + QStringLiteral("in/") + clientId; }
    QString inAll() const { return base() + QStringLiteral("in/+"); }
    // From the host to one pupil: welcome, verdict, refused, turn results.
    QString out(const QString& clientId) const {
        return base() + QStringLiteral("out/") + clientId;
    }
    // The client id in an in/ or out/ topic of this lesson; empty for any other topic.
    QString clientOf(const QString& topic, const QString& direction) const;
};

inline constexpr char kWriterSuffix[] = "-w";
// The pupil's client id of a connection id (the writer suffix taken off).
QString pupilOfConnection(const QString& clientId);

// A lesson code: exactly kCodeDigits digits.
bool isLessonCode(const QString& text);
// A client id a pupil may use: 1..64 characters of A-Z a-z 0-9 - _ (no topic separators or
// wildcards, so it can stand in a topic and in an ACL pattern).
bool isClientId(const QString& text);

// A name as shown everywhere: control characters dropped, blanks collapsed, trimmed, cut to
// kMaxNameLength characters. Plain text: nothing in it is ever read as markup.
QString cleanName(const QString& raw);

// The stable client id of the computer holding token: "p" and 24 hex digits of its SHA-256.
// The token stays on the pupil's computer; the id can be seen by the broker.
QString clientIdForToken(const QString& token);
// A new random token (32 hex digits).
QString newToken();

QByteArray encode(const QJsonObject& message);

// Why a message from a pupil was not taken.
enum class Drop { None, Oversized, Junk, Malformed, WrongVersion };

// A pupil's message as read: the kind and its fields, or the reason it was dropped.
struct PupilMessage {
    enum class Kind { Join, Submit, Leave, Gone };
    Kind kind = Kind::Join;
    QString name;    // join
    QString token;   // join
    int round = 0;   // submit
    qint64 seq = 0;  // submit: the pupil's own number for the word, unique within the lesson
    QString path;    // submit: "11 12 13 "
};
std::optional<PupilMessage> readPupilMessage(const QByteArray& payload, Drop& drop);

// Reads any JSON object message (client side: messages from the host). Nothing for junk or a
// different version.
std::optional<QJsonObject> readObject(const QByteArray& payload);

}  // namespace lesson
