// pelunar-admin clean: removes the words of the school blocklist from an existing dictionary.
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QTextStream>

#include "admin_command.h"
#include "admin_data_args.h"
#include "data/blocklist.h"
#include "data/dictionary_file.h"
#include "data/word_import.h"
#include "data/word_source.h"
#include "password_guard.h"

namespace {

constexpr const char* kUsage =
    "clean LANG [--dry-run] [--as-owner] [--abbreviations-from FILE]...   (removes the blocklist's words, "
    "and the abbreviations of word list FILE, from LANG.mdb in one step and lists them; words "
    "stored twice are merged; --dry-run only lists them)";

// Why a word that the blocklist does not block leaves the dictionary; in order of the summary.
enum Reason { Capitals, Rule, ReasonCount };

// The words of the dictionary at path that are no words of the game by the rules beside the
// blocklist (abbreviations, names), each with its reason, and those that source lists hold only
// as abbreviations. A word the teacher lifted on the blocklist stays, and so, when source lists
// are given, does every word they do not hold: the teacher added it.
data::Status wordsToRemove(const QString& path, const data::Blocklist& blocklist,
                           const QStringList& wordLists, bool german,
                           QHash<QString, QString>& reasons) {
    QStringList capitals;
    QSet<QString> source;
    if (!wordLists.isEmpty()) {
        const data::Status status = data::abbreviationsIn(wordLists, german, capitals, &source);
        if (!status)
            return status;
    }
    const QSet<QString> capitalsSet(capitals.begin(), capitals.end());
    data::DictionaryVersion version;
    return data::readDictionaryWords(
        path,
        [&](std::string_view bytes) {
            const QString word = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
            if (blocklist.contains(word) || blocklist.lifted(word))
                return true;
            if (!wordLists.isEmpty() && !source.contains(word))
                return true;
            if (capitalsSet.contains(word)) {
                reasons.insert(word, QStringLiteral("Abkürzung (Schreibung der Wortliste)"));
                return true;
            }
            const data::WordRuleReason reason = data::judgeWord(word, blocklist.rules());
            if (reason != data::WordRuleReason::None)
                reasons.insert(word, data::wordRuleReasonName(reason));
            return true;
        },
        version);
}

int runClean(const QStringList& args) {
    if (args.isEmpty())
        return admin::wrongUse(QStringLiteral("no language given"), kUsage);
    const QString language = args.first();
    if (!admin::isLanguage(language))
        return admin::wrongUse(QStringLiteral("unknown language '%1'").arg(language), kUsage);
    bool apply = true;
    bool asOwner = false;
    QStringList wordLists;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--dry-run")) {
            apply = false;
        } else if (arg == QLatin1String("--as-owner")) {
            asOwner = true;
        } else if (arg == QLatin1String("--abbreviations-from") && i + 1 < args.size()) {
            wordLists << args[++i];
        } else {
            return admin::wrongUse(QStringLiteral("unexpected argument '%1'").arg(arg), kUsage);
        }
    }

    // A dry run changes nothing and needs no password.
    if (apply) {
        if (const int refused = admin::allowChange("clean", asOwner, "--as-owner"))
            return refused;
    }
    QTextStream err(stderr);
    data::Blocklist blocklist;
    data::Status status = admin::loadBlocklist(language, blocklist);
    QString path = admin::dictionaryPath(language);
    // For this run only: the abbreviations and names an import would have left out.
    QHash<QString, QString> reasons;
    if (status) {
        status = wordsToRemove(path, blocklist, wordLists,
                               language == QLatin1String(data::schema::kDeutsch), reasons);
        QSet<QString> words;
        words.reserve(reasons.size());
        for (auto it = reasons.cbegin(); it != reasons.cend(); ++it) words.insert(it.key());
        blocklist.blockAlso(words);
    }
    if (apply && status && !admin::ownDictionaryPath(language, path))
        return 1;
    data::CleanResult result;
    if (status)
        status = data::cleanDictionary(path, blocklist, apply, result);
    if (!status) {
        err << "pelunar-admin: " << status.error() << "\n";
        return 1;
    }
    QTextStream out(stdout);
    for (const QString& word : std::as_const(result.removed)) out << word << "\n";
    // Copies of a word stored more than once (by an old tool) are merged: one stays.
    if (!result.duplicates.isEmpty()) {
        for (const QString& word : std::as_const(result.duplicates))
            out << word << " (stored more than once)\n";
        out << (apply ? "merged in " : "would merge in ") << QFileInfo(path).fileName() << ": "
            << result.duplicates.size() << "\n";
    }
    // How many of them for each reason, when a reason besides the blocklist had a word.
    QMap<QString, qint64> perReason;
    for (const QString& word : std::as_const(result.removed))
        ++perReason[reasons.value(word, QStringLiteral("Sperrliste"))];
    if (!reasons.isEmpty()) {
        for (auto it = perReason.cbegin(); it != perReason.cend(); ++it)
            out << "  " << it.key() << ": " << it.value() << "\n";
    }
    out << (apply ? "removed from " : "would remove from ") << QFileInfo(path).fileName() << ": "
        << result.removed.size() << "\n";
    return admin::finishOutput(out);
}

AdminCommandRegistration reg{{"clean", kUsage, runClean}};

}  // namespace
