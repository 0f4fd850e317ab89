#pragma once

#include <QByteArray>
#include <QString>

// The editor password. It is kept in "pelunar.ini" in the data folder, never in the clear:
// only a record "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>" is stored, made with
// PBKDF2-HMAC-SHA256 over the password's UTF-8 bytes and a random salt.
//
// The program has no password of its own. Preparing a data folder writes the record of the
// first password ("pelunar-admin init-password"); from then on a record that is missing or
// cannot be read opens nothing, so deleting or damaging the file never resets the password.
// The teacher sets a new one with "pelunar-admin password".

// Iterations used for new records.
inline constexpr int kPasswordIterations = 600000;
// Iteration counts a record may carry. A record outside is refused without deriving anything:
// a tiny count is no protection, and a huge one would keep the login busy for minutes.
inline constexpr int kMinPasswordIterations = 1000;
inline constexpr int kMaxPasswordIterations = 10000000;
// Name of the settings file in the data folder, and the key of the record in it.
inline constexpr const char* kSettingsFile = "pelunar.ini";
inline constexpr const char* kPasswordKey = "editor/kennwort";

// The record stored for the data folder as it stands, or an empty text when there is none:
// no settings file, no record in it, or a file that cannot be read as settings (unreadable,
// a directory, garbled).
QString loadPasswordRecord(const QString& dataFolder);

// True when record is well formed (scheme, iteration count within the bounds, salt, a key of
// 32 bytes), so that passwords can be checked against it.
bool isUsablePasswordRecord(const QString& record);

// True when password matches the record exactly (case, blanks and length count). The derived
// keys are compared in constant time. A record that is not usable matches nothing. Takes as
// long as the record's iteration count asks: call it off the GUI thread (PasswordCheckRunner).
bool checkPassword(const QString& record, const QString& password);

// Empty when password may be stored; else a German message saying why not. Refused are the
// empty password and control characters (line breaks, tabs and the like), which the login box
// cannot take, so such a password could never be typed.
QString passwordProblem(const QString& password);

// Makes a record for password with a fresh random salt. iterations is clamped to the bounds.
QString makePasswordRecord(const QString& password, int iterations = kPasswordIterations);

// Stores a new record for password in the data folder's settings file, replacing any
// record there. Returns an empty text on success, else a German message (passwordProblem(),
// or the file could not be written).
QString storePassword(const QString& dataFolder, const QString& password,
                      int iterations = kPasswordIterations);

// PBKDF2 with HMAC-SHA256 (RFC 8018): keyLength bytes derived from password and salt. Empty
// when iterations or keyLength is below 1.
QByteArray pbkdf2_sha256(const QByteArray& password, const QByteArray& salt, int iterations,
                         int keyLength);
