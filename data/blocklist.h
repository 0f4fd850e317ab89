#pragma once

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
// person would (lower or upper case, German umlauts and ß allowed), or a stem followed by "*".
// Both are matched in the dictionary's form (upper case, Ä→AE, Ö→OE, Ü→UE, ß→SS). A stem stands
// for itself followed by each of a fixed set of inflection endings of its language (FICK* gives
// FICK, FICKE, FICKEN, FICKT, FICKTE ...); it is never a prefix or substring match, so that
// MARSCH stays when ARSCH* is blocked.
//
// The effective list is the list shipped with the program changed by the teacher's changes, kept
// in order in an overlay file in the data folder: "+ENTRY" blocks an entry, "-ENTRY" lifts
// one; a later change wins over an earlier one. Shipped updates thus still arrive, and the
// teacher's choices survive them.

// The inflection endings a stem stands for, the empty ending first.
const QStringList& inflectionEndings(bool german);

// The dictionary form of a list entry ("fick*" → "FICK*", "Möse" → "MOESE"), or nullopt when the
// entry is not a word or a stem.
std::optional<QString> normaliseBlocklistEntry(const QString& entry, bool german);

// The words a normalised entry blocks: the word itself, or the stem with every ending.
QStringList expandBlocklistEntry(const QString& normalisedEntry, bool german);

// Where the list shipped with the program lives: "<programFolder>/blocklist/<language>.txt".
QString shippedBlocklistPath(const QString& programFolder, const QString& language);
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
    explicit Blocklist(bool german = true) : m_german(german) {}

    // Loads the shipped list and, when the file exists, the teacher's overlay; save() writes to
    // overlayPath. A missing or unreadable shipped list, or a line of either file that is no
    // entry, fails with a German message naming the file and line, and leaves the list empty.
    Status load(const QString& shippedPath, const QString& overlayPath);
    // Reads a list from text instead of a file (no overlay; save() then fails).
    Status loadText(const QString& shippedText);

    // True when word, in any form normaliseWord accepts, is on the effective list.
    bool contains(const QString& word) const;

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
    // Records a change of entry in place of earlier ones of it, unless it would change nothing.
    void change(QChar sign, const QString& entry);

    bool m_german;
    QString m_overlayPath;
    QStringList m_shipped;  // normalised entries
    QStringList m_changes;  // "+ENTRY" / "-ENTRY", oldest first
    QSet<QString> m_words;  // the effective list
};

}  // namespace data
