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
    "clean SPRACHE [--dry-run] [--as-owner] [--abbreviations-from DATEI]...   (entfernt die "
    "Wörter der Sperrliste und die Abkürzungen der Wortliste DATEI in einem Schritt aus "
    "SPRACHE.mdb und listet sie auf; doppelt gespeicherte Wörter werden zusammengeführt; "
    "--dry-run listet sie nur auf)";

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
        return admin::wrongUse(QStringLiteral("Die Sprache fehlt."), kUsage);
    const QString language = args.first();
    if (!admin::isLanguage(language))
        return admin::wrongUse(QStringLiteral("Unbekannte Sprache „%1“.").arg(language), kUsage);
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
            return admin::wrongUse(QStringLiteral("Unerwartetes Argument „%1“.").arg(arg), kUsage);
        }
    }
    for (const QString& file : std::as_const(wordLists)) {
        if (const QString reason = admin::unreadableReason(file); !reason.isEmpty()) {
            return admin::fail(QStringLiteral("Die Wortliste %1 kann nicht gelesen werden: %2")
                                   .arg(admin::fileName(file), reason));
        }
    }

    // A dry run changes nothing and needs no password.
    if (apply) {
        if (const int refused = admin::allowChange("clean", asOwner, "--as-owner"))
            return refused;
    }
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
    if (!status)
        return admin::fail(status.error());
    QTextStream out(stdout);
    const QString file = QFileInfo(path).fileName();
    for (const QString& word : std::as_const(result.removed)) out << word << "\n";
    // Copies of a word stored more than once (by an old tool) are merged: one stays.
    if (!result.duplicates.isEmpty()) {
        for (const QString& word : std::as_const(result.duplicates))
            out << word << " (mehrfach gespeichert)\n";
        out << (apply ? QStringLiteral("in %1 zusammengeführt: ")
                      : QStringLiteral("in %1 zusammenzuführen: "))
                   .arg(file)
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
    out << (apply ? QStringLiteral("aus %1 entfernt: ") : QStringLiteral("aus %1 zu entfernen: "))
               .arg(file)
        << result.removed.size() << "\n";
    return admin::finishOutput(out);
}

AdminCommandRegistration reg{{"clean", kUsage, runClean}};

}  // namespace
