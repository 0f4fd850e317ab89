#pragma once

#include <QByteArray>
#include <QString>

// The editor password. It is kept in "pelunar.ini" in the working folder, never in the clear:
// only a record "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>" is stored, made with
// PBKDF2-HMAC-SHA256 over the password's UTF-8 bytes and a random salt. Without a stored record
// the default password "mirv" applies, through a record kept as a constant.

// Returns the stored record for the working folder, or the default record when none is stored.
// A stored record that cannot be read is returned as it stands, so that it matches no password
// (a damaged file locks the editor until a new password is set; it never falls back to the
// default).
QString kennwort_laden(const QString& workingFolder);

// True when password matches the record exactly (case, blanks and length count). The derived
// keys are compared in constant time. A record that cannot be read matches nothing.
bool kennwort_pruefen(const QString& record, const QString& password);

// Stores a new record for password in the working folder's settings file. An empty password is
// refused. Returns an empty text on success, else a German message.
QString kennwort_setzen(const QString& workingFolder, const QString& password);

// Makes a record for password with a fresh random salt.
QString kennwort_record(const QString& password);

// PBKDF2 with HMAC-SHA256 (RFC 8018): keyLength bytes derived from password and salt.
QByteArray pbkdf2_sha256(const QByteArray& password, const QByteArray& salt, int iterations,
                         int keyLength);

// Iterations used for new records.
inline constexpr int kKennwortIterationen = 200000;
// Name of the settings file in the working folder, and the key of the record in it.
inline constexpr const char* kEinstellungsDatei = "pelunar.ini";
inline constexpr const char* kKennwortSchluessel = "editor/kennwort";
