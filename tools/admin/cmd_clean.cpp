// pelunar-admin clean: removes the words of the school blocklist from an existing dictionary.
#include <QFileInfo>
#include <QTextStream>

#include "admin_command.h"
#include "admin_data_args.h"
#include "data/blocklist.h"
#include "data/word_import.h"

namespace {

constexpr const char* kUsage =
    "clean LANG [--dry-run]   (removes the blocklist's words from LANG.mdb in one step and "
    "lists them; --dry-run only lists them)";

int runClean(const QStringList& args) {
    if (args.isEmpty())
        return admin::wrongUse(QStringLiteral("no language given"), kUsage);
    const QString language = args.first();
    if (!admin::isLanguage(language))
        return admin::wrongUse(QStringLiteral("unknown language '%1'").arg(language), kUsage);
    bool apply = true;
    for (const QString& arg : args.mid(1)) {
        if (arg == QLatin1String("--dry-run"))
            apply = false;
        else
            return admin::wrongUse(QStringLiteral("unexpected argument '%1'").arg(arg), kUsage);
    }

    QTextStream err(stderr);
    data::Blocklist blocklist;
    data::Status status = admin::loadBlocklist(language, blocklist);
    const QString path = admin::dictionaryPath(language);
    QStringList removed;
    if (status)
        status = data::removeBlockedWords(path, blocklist, apply, removed);
    if (!status) {
        err << "pelunar-admin: " << status.error() << "\n";
        return 1;
    }
    QTextStream out(stdout);
    for (const QString& word : std::as_const(removed)) out << word << "\n";
    out << (apply ? "removed from " : "would remove from ") << QFileInfo(path).fileName() << ": "
        << removed.size() << "\n";
    return admin::finishOutput(out);
}

AdminCommandRegistration reg{{"clean", kUsage, runClean}};

}  // namespace
