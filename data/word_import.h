#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "data/blocklist.h"
#include "data/status.h"
#include "data/text_decode.h"

namespace data {

// Text in the spelling of the dictionary, without any check: upper case, and for German
// Ä→AE, Ö→OE, Ü→UE and ß→SS. What the dictionary editor and the solutions list's search apply to
// typed text before they look for it.
QString dictionarySpelling(const QString& text, bool german);

// The dictionary form of a word: upper case; for German Ä→AE, Ö→OE, Ü→UE and ß→SS (lower-case
// forms too, they are upper-cased first). Only a result of at least minLetters letters, all A–Z,
// is a word; anything else (spaces, digits, apostrophes, other accented letters) gives nullopt.
// English words must be plain ASCII letters before upper-casing. Surrounding blanks are
// ignored. Imports and the blocklist take words of two letters or more; the editor takes single
// letters too ("A", "I"), which score on the board like any other word.
std::optional<QString> normaliseWord(const QString& word, bool german, int minLetters = 2);

// The longest word an import takes: a word must fit on the board's 9 × 10 cells.
inline constexpr int kMaxWordLetters = 90;

// One word list as the import read it.
struct ImportedFile {
    QString path;
    TextEncoding encoding = TextEncoding::Utf8;
    LineEnds lineEnds = LineEnds::None;
};

// Outcome of importWords. Every line read is counted exactly once: added, already present (in
// the dictionary before the import) or left out for one of the reasons below, judged in this
// order.
struct ImportCounts {
    qint64 linesRead = 0;
    qint64 added = 0;
    qint64 alreadyPresent = 0;
    qint64 emptyLines = 0;
    qint64 capitalised = 0;    // skipped on request (ImportOptions::skipCapitalised)
    qint64 abbreviations = 0;  // all of the abbreviations below together
    qint64 abbrCapitals = 0;   // written in capitals only: ADAC, FC, KZ, ZZGL
    qint64 abbrMixedCase = 0;  // a capital after a small letter: AfD, GmbH, YouTube
    qint64 abbrNoVowel = 0;    // no vowel: km, Nr, mph (WordRuleReason::NoVowel)
    qint64 abbrRoman = 0;      // a Roman numeral: xiv
    qint64 abbrListed = 0;     // on the list of abbreviations written in lower case: etc, inc
    qint64 names = 0;          // personal names and brands (WordRules::names)
    qint64 notLetters = 0;     // normaliseWord refuses it
    qint64 tooLong = 0;        // more than kMaxWordLetters letters
    qint64 blocked = 0;        // on the blocklist
    qint64 duplicates = 0;     // the same word met earlier in this import
    QList<ImportedFile> files;

    qint64 leftOut() const {
        return emptyLines + capitalised + abbreviations + names + notLetters + tooLong + blocked +
               duplicates;
    }
};

struct ImportOptions {
    bool german = true;
    // Skips entries whose first character is upper case (judged before conversion), such as
    // the proper nouns of English word lists, unless the rules keep them
    // (WordRules::capitalisedKept: MONDAY, GERMAN, JEWISH).
    bool skipCapitalised = false;
    // Words on this list are left out; null imports without a blocklist.
    const Blocklist* blocklist = nullptr;
    // The abbreviations, names and kept words; null takes the blocklist's (Blocklist::rules()),
    // and without a blocklist only the rules that need no list apply.
    const WordRules* rules = nullptr;
};

// Reads the word lists files (one word a line, blanks around it ignored; any encoding and line
// ends decodeText reads; a list named "-" is standard input) and adds their words to the dictionary
// file dictionaryPath in one transaction. Abbreviations are left out: an entry of two or more
// letters written in capitals only (unless most entries of its list are written so, as in a list
// typed in capitals), an entry with a capital after a small letter (GmbH), and each word
// judgeWord() calls one (no vowel, a Roman numeral, a listed abbreviation); so are names
// (judgeWord()). When a list cannot be read or is no text, or the file cannot be written, nothing
// is added and the status says why. A missing dictionary file is built under a temporary name
// beside it and only renamed into place once complete, so a failed import leaves no file; an
// existing file keeps its words and is rolled back on failure.
Status importWords(const QString& dictionaryPath, const QStringList& files,
                   const ImportOptions& options, ImportCounts& counts);

// The words that the word lists files hold only as abbreviations written in capitals or in mixed
// case - the entries importWords leaves out as such - in the dictionary's form and in order.
// A word that a list also holds in another spelling (Adac beside ADAC) is no abbreviation.
// sourceWords, when given, gets every word the lists hold, in the dictionary's form. Fails like
// importWords when a list cannot be read or is no text.
Status abbreviationsIn(const QStringList& files, bool german, QStringList& abbreviations,
                       QSet<QString>* sourceWords = nullptr);

// Deletes every word on the blocklist from the dictionary file dictionaryPath in one
// transaction and returns them in removed (in word order). With apply false nothing is changed
// and removed lists what would go. A missing file is an error and is not created. This is
// cleanDictionary (dictionary_file.h), so copies of a word stored twice are merged as well.
Status removeBlockedWords(const QString& dictionaryPath, const Blocklist& blocklist, bool apply,
                          QStringList& removed);

// Creates the dictionary file path with its empty table wort and the unique index on its words
// (the word order is read through it). An existing file is opened and gets the table and the
// index if it lacks them (see ensureUniqueWords); its rows are kept.
Status createDictionary(const QString& path);

// Creates a new highscore file path with the empty table highscore. Fails, touching nothing,
// when the file exists.
Status createHighscore(const QString& path);

}  // namespace data
