#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "data/status.h"

namespace data {

// The dictionary form of a word: upper case; for German Ä→AE, Ö→OE, Ü→UE and ß→SS (lower-case
// forms too, they are upper-cased first). Only a result of at least 2 letters, all A–Z, is a
// word; anything else (spaces, digits, apostrophes, other accented letters) gives nullopt.
// English words must be plain ASCII letters before upper-casing. Surrounding blanks are
// ignored.
std::optional<QString> normaliseWord(const QString& word, bool german);

// Outcome of importWords. Every line read is counted exactly once in added, alreadyPresent or
// rejected: blank lines, skipped capitalised entries and words normaliseWord refuses are
// rejected; a word already in the file, or met earlier in the same import, is already present.
struct ImportCounts {
    qint64 linesRead = 0;
    qint64 added = 0;
    qint64 alreadyPresent = 0;
    qint64 rejected = 0;
};

struct ImportOptions {
    bool german = true;
    // Skips entries whose first character is upper case (judged before conversion), such as
    // the proper nouns of English word lists.
    bool skipCapitalised = false;
};

// Reads the UTF-8 word lists files (one word a line, CR and blanks around it ignored) and adds
// their words to the dictionary file dictionaryPath in one transaction. A missing file is
// created with its table; an existing file keeps its words. When a list cannot be read or the
// file cannot be written nothing is added and the status says why.
Status importWords(const QString& dictionaryPath, const QStringList& files,
                   const ImportOptions& options, ImportCounts& counts);

// Creates the dictionary file path with its empty table wort (and the index the word order is
// read through). An existing file is opened and gets the table and index if it lacks them;
// its rows are kept.
Status createDictionary(const QString& path);

// Creates a new highscore file path with the empty table highscore. Fails, touching nothing,
// when the file exists.
Status createHighscore(const QString& path);

}  // namespace data
