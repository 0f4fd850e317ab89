#include "data/blocklist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSaveFile>
#include <algorithm>

#include "data/text_decode.h"
#include "data/word_import.h"

namespace data {

namespace {

constexpr QChar kStemMark = u'*';

// Every ending of the language's nouns, verbs, adjectives and participles that a stem of the
// list needs. A stem is chosen so that none of its forms is an innocent word.
const QStringList kGermanEndings = {QString(),
                                    QStringLiteral("E"),
                                    QStringLiteral("EM"),
                                    QStringLiteral("EN"),
                                    QStringLiteral("ER"),
                                    QStringLiteral("ERN"),
                                    QStringLiteral("ERS"),
                                    QStringLiteral("ES"),
                                    QStringLiteral("EST"),
                                    QStringLiteral("ET"),
                                    QStringLiteral("N"),
                                    QStringLiteral("NS"),
                                    QStringLiteral("S"),
                                    QStringLiteral("ST"),
                                    QStringLiteral("T"),
                                    QStringLiteral("TE"),
                                    QStringLiteral("TEM"),
                                    QStringLiteral("TEN"),
                                    QStringLiteral("TER"),
                                    QStringLiteral("TES"),
                                    QStringLiteral("TEST"),
                                    QStringLiteral("TET"),
                                    QStringLiteral("END"),
                                    QStringLiteral("ENDE"),
                                    QStringLiteral("ENDEM"),
                                    QStringLiteral("ENDEN"),
                                    QStringLiteral("ENDER"),
                                    QStringLiteral("ENDES"),
                                    QStringLiteral("ENS"),
                                    QStringLiteral("IN"),
                                    QStringLiteral("INNEN")};

const QStringList kEnglishEndings = {QString(),
                                     QStringLiteral("S"),
                                     QStringLiteral("ES"),
                                     QStringLiteral("ED"),
                                     QStringLiteral("ER"),
                                     QStringLiteral("ERS"),
                                     QStringLiteral("ING"),
                                     QStringLiteral("INGS"),
                                     QStringLiteral("Y")};

constexpr const char* kOverlayHeader =
    "# Changes of the school blocklist made in this data folder; kept across updates.\n"
    "# +WORD blocks a word, -WORD lifts one of the shipped list; WORD* stands for its forms.\n";

Status readText(const QString& path, QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Status::failure(QStringLiteral("Die Sperrliste „%1“ kann nicht gelesen werden.")
                                   .arg(QFileInfo(path).fileName()));
    }
    DecodedText decoded;
    const Status status = decodeText(file.readAll(), QFileInfo(path).fileName(), decoded);
    if (!status)
        return status;
    text = std::move(decoded.text);
    return Status::success();
}

Status badLine(const QString& fileName, int lineNumber, QStringView line) {
    return Status::failure(QStringLiteral("Die Sperrliste „%1“ hat in Zeile %2 keinen gültigen "
                                          "Eintrag: „%3“.")
                               .arg(fileName)
                               .arg(lineNumber)
                               .arg(line.toString()));
}

// The line without its comment and surrounding blanks.
QStringView entryText(QStringView line) {
    const qsizetype hash = line.indexOf(u'#');
    return (hash < 0 ? line : line.first(hash)).trimmed();
}

}  // namespace

const QStringList& inflectionEndings(bool german) {
    return german ? kGermanEndings : kEnglishEndings;
}

std::optional<QString> normaliseBlocklistEntry(const QString& entry, bool german) {
    const QString trimmed = entry.trimmed();
    const bool stem = trimmed.endsWith(kStemMark);
    const std::optional<QString> word = normaliseWord(stem ? trimmed.chopped(1) : trimmed, german);
    if (!word)
        return std::nullopt;
    return stem ? *word + kStemMark : *word;
}

QStringList expandBlocklistEntry(const QString& normalisedEntry, bool german) {
    if (!normalisedEntry.endsWith(kStemMark))
        return {normalisedEntry};
    const QString stem = normalisedEntry.chopped(1);
    QStringList words;
    for (const QString& ending : inflectionEndings(german)) words << stem + ending;
    return words;
}

QString shippedBlocklistPath(const QString& programFolder, const QString& language) {
    return QDir(programFolder).filePath(QStringLiteral("blocklist/%1.txt").arg(language));
}

QString blocklistOverlayPath(const QString& dataFolder, const QString& language) {
    return QDir(dataFolder).filePath(QStringLiteral("%1-blocklist.txt").arg(language));
}

Status Blocklist::parseShipped(const QString& text, const QString& fileName) {
    int lineNumber = 0;
    Status status = Status::success();
    forEachLine(text, [&](QStringView line) {
        ++lineNumber;
        const QStringView entry = entryText(line);
        if (!status || entry.isEmpty())
            return;
        const std::optional<QString> normalised =
            normaliseBlocklistEntry(entry.toString(), m_german);
        if (!normalised) {
            status = badLine(fileName, lineNumber, line);
            return;
        }
        m_shipped << *normalised;
    });
    return status;
}

Status Blocklist::parseOverlay(const QString& text, const QString& fileName) {
    int lineNumber = 0;
    Status status = Status::success();
    forEachLine(text, [&](QStringView line) {
        ++lineNumber;
        const QStringView entry = entryText(line);
        if (!status || entry.isEmpty())
            return;
        const QChar sign = entry.front();
        const std::optional<QString> normalised =
            normaliseBlocklistEntry(entry.sliced(1).toString(), m_german);
        if ((sign != u'+' && sign != u'-') || !normalised) {
            status = badLine(fileName, lineNumber, line);
            return;
        }
        m_changes << sign + *normalised;
    });
    return status;
}

Status Blocklist::load(const QString& shippedPath, const QString& overlayPath) {
    m_shipped.clear();
    m_changes.clear();
    m_overlayPath = overlayPath;
    QString text;
    Status status = readText(shippedPath, text);
    if (status)
        status = parseShipped(text, QFileInfo(shippedPath).fileName());
    if (status && QFileInfo::exists(overlayPath)) {
        status = readText(overlayPath, text);
        if (status)
            status = parseOverlay(text, QFileInfo(overlayPath).fileName());
    }
    if (!status) {
        m_shipped.clear();
        m_changes.clear();
    }
    rebuild();
    return status;
}

Status Blocklist::loadText(const QString& shippedText) {
    m_shipped.clear();
    m_changes.clear();
    m_overlayPath.clear();
    const Status status = parseShipped(shippedText, QStringLiteral("Text"));
    if (!status)
        m_shipped.clear();
    rebuild();
    return status;
}

void Blocklist::rebuild() {
    m_words.clear();
    for (const QString& entry : std::as_const(m_shipped)) {
        for (const QString& word : expandBlocklistEntry(entry, m_german)) m_words.insert(word);
    }
    for (const QString& change : std::as_const(m_changes)) {
        const bool block = change.front() == u'+';
        for (const QString& word : expandBlocklistEntry(change.sliced(1), m_german)) {
            if (block)
                m_words.insert(word);
            else
                m_words.remove(word);
        }
    }
}

bool Blocklist::contains(const QString& word) const {
    if (m_words.contains(word))
        return true;
    const std::optional<QString> normalised = normaliseWord(word, m_german);
    return normalised && m_words.contains(*normalised);
}

void Blocklist::change(QChar sign, const QString& entry) {
    m_changes.removeIf([&](const QString& c) { return QStringView(c).sliced(1) == entry; });
    rebuild();
    const QStringList words = expandBlocklistEntry(entry, m_german);
    const bool block = sign == u'+';
    const bool changesSomething = std::any_of(
        words.begin(), words.end(), [&](const QString& w) { return m_words.contains(w) != block; });
    if (changesSomething) {
        m_changes << sign + entry;
        rebuild();
    }
}

bool Blocklist::add(const QString& entry) {
    const std::optional<QString> normalised = normaliseBlocklistEntry(entry, m_german);
    if (!normalised)
        return false;
    change(u'+', *normalised);
    return true;
}

bool Blocklist::remove(const QString& entry) {
    const std::optional<QString> normalised = normaliseBlocklistEntry(entry, m_german);
    if (!normalised)
        return false;
    change(u'-', *normalised);
    return true;
}

Status Blocklist::save() const {
    if (m_overlayPath.isEmpty())
        return Status::failure(QStringLiteral("Für diese Sperrliste gibt es keine Datei."));
    QByteArray content(kOverlayHeader);
    for (const QString& change : m_changes) content += change.toUtf8() + '\n';
    QSaveFile file(m_overlayPath);
    const QString fileName = QFileInfo(m_overlayPath).fileName();
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        return Status::failure(
            QStringLiteral("Die Sperrliste „%1“ konnte nicht gespeichert werden: %2")
                .arg(fileName, file.errorString()));
    }
    return Status::success();
}

QList<BlocklistEntry> Blocklist::entries() const {
    QMap<QString, BlocklistEntry::Kind> byEntry;
    for (const QString& entry : m_shipped) byEntry.insert(entry, BlocklistEntry::Kind::Shipped);
    // Later changes of an entry win over earlier ones.
    QHash<QString, QChar> lastChange;
    for (const QString& change : m_changes) lastChange.insert(change.sliced(1), change.front());
    for (auto it = lastChange.cbegin(); it != lastChange.cend(); ++it) {
        if (it.value() == u'-')
            byEntry.insert(it.key(), BlocklistEntry::Kind::Lifted);
        else if (!byEntry.contains(it.key()))
            byEntry.insert(it.key(), BlocklistEntry::Kind::Added);
    }
    QList<BlocklistEntry> result;
    result.reserve(byEntry.size());
    for (auto it = byEntry.cbegin(); it != byEntry.cend(); ++it)
        result.append({it.key(), it.value()});
    return result;
}

QStringList Blocklist::words() const {
    QStringList list(m_words.begin(), m_words.end());
    list.sort();
    return list;
}

}  // namespace data
