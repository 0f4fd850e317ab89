// pelunar-admin clean: removes the words of the school blocklist from an existing dictionary.
#include <QFileInfo>
#include <QTextStream>

#include "admin_command.h"
#include "admin_data_args.h"
#include "data/blocklist.h"
#include "data/dictionary_file.h"
#include "data/word_import.h"
#include "password_guard.h"

namespace {

constexpr const char* kUsage =
    "clean LANG [--dry-run] [--abbreviations-from FILE]...   (removes the blocklist's words, "
    "and the abbreviations of word list FILE, from LANG.mdb in one step and lists them; words "
    "stored twice are merged; --dry-run only lists them)";

int runClean(const QStringList& args) {
    if (args.isEmpty())
        return admin::wrongUse(QStringLiteral("no language given"), kUsage);
    const QString language = args.first();
    if (!admin::isLanguage(language))
        return admin::wrongUse(QStringLiteral("unknown language '%1'").arg(language), kUsage);
    bool apply = true;
    QStringList wordLists;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--dry-run")) {
            apply = false;
        } else if (arg == QLatin1String("--abbreviations-from") && i + 1 < args.size()) {
            wordLists << args[++i];
        } else {
            return admin::wrongUse(QStringLiteral("unexpected argument '%1'").arg(arg), kUsage);
        }
    }

    // A dry run changes nothing and needs no password.
    if (apply) {
        if (const int refused = admin::allowChange("clean"))
            return refused;
    }
    QTextStream err(stderr);
    data::Blocklist blocklist;
    data::Status status = admin::loadBlocklist(language, blocklist);
    if (status && !wordLists.isEmpty()) {
        // For this run only: the abbreviations an import of these lists would have left out.
        QStringList abbreviations;
        status = data::abbreviationsIn(wordLists, language == QLatin1String(data::schema::kDeutsch),
                                       abbreviations);
        for (const QString& word : std::as_const(abbreviations)) blocklist.add(word);
    }
    QString path = admin::dictionaryPath(language);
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
    out << (apply ? "removed from " : "would remove from ") << QFileInfo(path).fileName() << ": "
        << result.removed.size() << "\n";
    return admin::finishOutput(out);
}

AdminCommandRegistration reg{{"clean", kUsage, runClean}};

}  // namespace
