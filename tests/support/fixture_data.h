#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include "editor/kennwort.h"

// Real database files and settings for tests. The helpers abort the test program with a message
// when the file cannot be written.

// Creates or overwrites "<folder>/<baseName>.mdb" as a dictionary holding exactly these words,
// as given (no conversion, no duplicate check), stored in this order. The file has the layout of
// dictionaries made before words were kept unique: a plain index on the words.
void writeDictionary(const QString& folder, const QString& baseName, const QStringList& words);

// Creates "<programFolder>/blocklist/deutsch.txt" and "english.txt", the shipped blocklists,
// with these lines (empty: no entry). The editor adds no word without them.
void writeShippedBlocklists(const QString& programFolder, const QByteArray& deutsch = {},
                            const QByteArray& english = {});

struct HighscoreRow {
    QString name;
    int punkte = 0;
    QDate datum;
    QTime zeit;
};

// Creates or overwrites "<folder>/highscore.mdb" holding exactly these rows, stored in this
// order.
void writeHighscore(const QString& folder, const QList<HighscoreRow>& rows);

// Iterations of the password records tests write: the fewest a record may carry, so that a
// check takes well under a millisecond.
inline constexpr int kFixturePasswordIterations = kMinPasswordIterations;

// Stores the editor password record of password in "<folder>/pelunar.ini", as
// "pelunar-admin password" does, with kFixturePasswordIterations.
void writePasswordRecord(const QString& folder, const QString& password);
