#include <QFileInfo>
#include <QTextStream>

#include "admin_command.h"
#include "admin_data_args.h"
#include "data/word_import.h"

namespace {

constexpr const char* kUsage = "import LANG [--skip-capitalised] FILE...   (LANG: deutsch|english)";

// Adds the words of UTF-8 word lists to the dictionary of LANG in the working folder.
int runImport(const QStringList& args) {
    if (args.isEmpty())
        return admin::wrongUse(QStringLiteral("no language given"), kUsage);
    const QString language = args.first();
    if (!admin::isLanguage(language)) {
        return admin::wrongUse(QStringLiteral("unknown language '%1'").arg(language), kUsage);
    }
    data::ImportOptions options;
    options.german = language == QLatin1String(data::schema::kDeutsch);
    QStringList files;
    for (const QString& arg : args.mid(1)) {
        if (arg == QLatin1String("--skip-capitalised")) {
            options.skipCapitalised = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return admin::wrongUse(QStringLiteral("unknown option '%1'").arg(arg), kUsage);
        } else {
            files << arg;
        }
    }
    if (files.isEmpty())
        return admin::wrongUse(QStringLiteral("no word list given"), kUsage);
    for (const QString& file : files) {
        const QFileInfo info(file);
        if (!info.isFile() || !info.isReadable()) {
            return admin::wrongUse(QStringLiteral("cannot read word list '%1'").arg(file), kUsage);
        }
    }

    const QString fileName = language + QLatin1String(data::schema::kFileSuffix);
    data::ImportCounts counts;
    const data::Status status = data::importWords(
        admin::workingFolder() + QLatin1Char('/') + fileName, files, options, counts);
    if (!status) {
        QTextStream(stderr) << "pelunar-admin: " << status.error() << "\n";
        return 1;
    }
    QTextStream out(stdout);
    out << fileName << "\n"
        << "lines read: " << counts.linesRead << "\n"
        << "added: " << counts.added << "\n"
        << "already present: " << counts.alreadyPresent << "\n"
        << "rejected: " << counts.rejected << "\n";
    return 0;
}

AdminCommandRegistration reg{{"import", kUsage, runImport}};

}  // namespace
