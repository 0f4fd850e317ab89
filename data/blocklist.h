#pragma once

#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "data/status.h"

namespace data {

// The school blocklist of one language: words that never enter a dictionary through an import
// and that the clean-up removes from an existing one.
//
// A list is text, one entry a line, "#" starting a comment. An entry is a word, written as a
// person would (lower or upper case, German umlauts and ß allowed), a stem followed by "*", or a
// stem between two "*". All are matched in the dictionary's form (upper case, Ä→AE, Ö→OE, Ü→UE,
// ß→SS). A stem "STEM*" stands for itself followed by each of a fixed set of inflection endings of
// its language (FICK* gives FICK, FICKE, FICKEN, FICKT, FICKTE ...); it is never a prefix or
// substring match, so that MARSCH stays when ARSCH* is blocked. A stem "*STEM*" is blocked inside
// any word too (its prefixed and compound forms: SCHISS in BESCHISSEN, DUENNSCHISS), except where
// the stem lies within a word of the exception list shipped beside the list
// ("<language>-exceptions.txt", reviewed against the word lists): an exception MARSCH keeps
// MARSCH, MARSCHIEREN and DURCHMARSCH when ARSCH is such a stem.
//
// The same folder holds the lists of the other words an import leaves out, see WordRules.
//
// The effective list is the list shipped with the program changed by the teacher's changes, kept
// in order in an overlay file in the data folder: "+ENTRY" blocks an entry, "-ENTRY" lifts
// one; a later change wins over an earlier one. Shipped updates thus still arrive, and the
// teacher's choices survive them.

// The words an import leaves out, or a clean removes, besides the blocked ones, and the words
// kept although they look like them; all in the dictionary's form. Read from the files beside the
// shipped blocklist (a missing file is an empty list; several words a line, "#" starts a
// comment):
//   <language>-abbreviations.txt      abbreviations a word list writes in lower case (KM, ETC)
//   <language>-not-abbreviations.txt  real words without a vowel or spelt like a Roman numeral
//                                     (PST, HMM, MIX), kept
//   <language>-names.txt              personal names and brands (HEIDI, KANT, ALDI), left out
//   <language>-capitalised.txt        words an English list writes with a capital that are
//                                     ordinary words of the game (MONDAY, GERMAN, JEWISH), kept
//                                     when the import skips capitalised words
struct WordRules {
    QSet<QString> abbreviations;
    QSet<QString> notAbbreviations;
    QSet<QString> names;
    QSet<QString> capitalisedKept;
    bool german = true;

    // Loads the four lists of language from folder (where the shipped blocklist lies).
    Status load(const QString& folder, const QString& language);
};

// Why a word, judged by its dictionary form alone, is no word of the game.
enum class WordRuleReason {
    None,
    NoVowel,        // no A, E, I, O, U or Y: KM, NR, ZZGL, MPH
    RomanNumeral,   // XIV, MCM
    ListedAbbreviation,  // on <language>-abbreviations.txt: ETC, INC
    Name,           // on <language>-names.txt
};
WordRuleReason judgeWord(const QString& word, const WordRules& rules);
// A German name for a reason, as the summaries print it.
QString wordRuleReasonName(WordRuleReason reason);

// The inflection endings a stem stands for, the empty ending first.
const QStringList& inflectionEndings(bool german);

// The dictionary form of a list entry ("fick*" → "FICK*", "Möse" → "MOESE"), or nullopt when the
// entry is not a word or a stem.
std::optional<QString> normaliseBlocklistEntry(const QString& entry, bool german);

// The words a normalised entry blocks: the word itself, or the stem with every ending (for a
// "*STEM*" entry the forms of STEM*, its compounds being found only in a word list).
QStringList expandBlocklistEntry(const QString& normalisedEntry, bool german);

// Where the list shipped with the program lives: "<programFolder>/blocklist/<language>.txt".
QString shippedBlocklistPath(const QString& programFolder, const QString& language);
// Where the exceptions of the shipped list live: "<programFolder>/blocklist/<language>-exceptions.txt".
QString blocklistExceptionsPath(const QString& shippedPath);
// Where the teacher's changes live: "<dataFolder>/<language>-blocklist.txt", beside the
// dictionary, so that they survive a rebuild of the program.
QString blocklistOverlayPath(const QString& dataFolder, const QString& language);

// One entry of the list as a teacher sees it.
struct BlocklistEntry {
    enum class Kind {
        Shipped,  // on the list shipped with the program
        Added,    // blocked by the teacher
        Lifted,   // lifted by the teacher (a word or stem the list would block otherwise)
    };
    QString entry;  // dictionary form; a stem ends in "*"
    Kind kind = Kind::Shipped;
};

class Blocklist {
  public:
    explicit Blocklist(bool german = true) : m_german(german) { m_rules.german = german; }

    // Loads the shipped list, the exception list beside it and the word rules beside it (see
    // WordRules; missing ones are empty) and, when the file exists, the teacher's overlay; save()
    // writes to overlayPath. A missing or unreadable shipped list, or a line of either file that is no
    // entry, fails with a German message naming the file and line, and leaves the list empty.
    Status load(const QString& shippedPath, const QString& overlayPath);
    // Reads a list from text instead of a file (no overlay; save() then fails).
    // exceptionsText is the exception list's text.
    Status loadText(const QString& shippedText, const QString& exceptionsText = QString());

    // Blocks words as well, for the lifetime of this object only: never saved, not shown among
    // the entries. Takes time linear in the number of words.
    void blockAlso(const QSet<QString>& words);

    // True when word, in any form normaliseWord accepts, is on the effective list.
    bool contains(const QString& word) const;

    // The stems of the effective list (of "STEM*" and "*STEM*" entries, without the marks)
    // that occur in word (dictionary form) outside every exception, in order of the list. A
    // word for which this is not empty and that contains() does not block is what a reviewer
    // has to decide (pelunar-admin blocklist-audit).
    QStringList uncoveredStems(const QString& word) const;
    // True when the teacher lifted word itself ("-WORD").
    bool lifted(const QString& word) const { return m_lifted.contains(word); }

    const WordRules& rules() const { return m_rules; }
    void setRules(WordRules rules) { m_rules = std::move(rules); }

    // Blocks a word or stem (every word it stands for). An earlier change of the same entry is
    // replaced; nothing is recorded when the list already blocks all its words. False when
    // entry is no word or stem.
    bool add(const QString& entry);
    // Lifts a word or stem (every word it stands for). An earlier change of the same entry is
    // replaced; nothing is recorded when the list blocks none of its words. False when entry is
    // no word or stem.
    bool remove(const QString& entry);

    // Writes the teacher's changes to the overlay file atomically: a reader, or a kill during
    // the save, sees the old file or the new one, never a part.
    Status save() const;

    // The effective list, word by word, in order.
    QStringList words() const;
    // The entries to show, in order of the entry: the shipped entries that no change lifted as a
    // whole, the entries the teacher blocked, and the ones the teacher lifted. A shipped entry
    // the teacher blocked again after lifting it is shown once, as shipped.
    QList<BlocklistEntry> entries() const;
    qsizetype size() const { return m_words.size(); }
    // The teacher's changes in order, each "+ENTRY" or "-ENTRY" in the dictionary's form.
    const QStringList& changes() const { return m_changes; }
    bool german() const { return m_german; }

  private:
    Status parseShipped(const QString& text, const QString& fileName);
    Status parseOverlay(const QString& text, const QString& fileName);
    void rebuild();
    Status parseExceptions(const QString& text, const QString& fileName);
    // True when the occurrence of stem at position at in word lies within an exception.
    bool covered(const QString& word, qsizetype at, const QString& stem) const;
    // True when stem occurs in word outside every exception.
    bool occursUncovered(const QString& word, const QString& stem) const;
    // Records a change of entry in place of earlier ones of it, unless it would change nothing.
    void change(QChar sign, const QString& entry);

    bool m_german;
    QString m_overlayPath;
    QStringList m_shipped;  // normalised entries
    QStringList m_changes;  // "+ENTRY" / "-ENTRY", oldest first
    QSet<QString> m_words;  // the effective list
    QSet<QString> m_extra;  // blockAlso()
    QStringList m_compounds;      // the effective "*STEM*" stems, without marks
    QStringList m_stems;          // the stems of every effective "STEM*" and "*STEM*" entry
    QSet<QString> m_lifted;       // words the teacher lifted one by one
    QStringList m_exceptions;     // normalised
    // For each stem (m_stems), the exceptions holding it and where: exception index, offset.
    QHash<QString, QList<QPair<int, int>>> m_carriers;
    WordRules m_rules;
};

}  // namespace data
