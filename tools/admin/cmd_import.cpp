#include <QFileInfo>
#include <QTextStream>

#include "admin_command.h"
#include "admin_data_args.h"
#include "data/blocklist.h"
#include "data/word_import.h"
#include "password_guard.h"

namespace {

constexpr const char* kUsage =
    "import LANG [--skip-capitalised] [--no-blocklist] [--as-owner] FILE...   (LANG: deutsch|english; "
    "leaves out the words of the school blocklist unless --no-blocklist)";

// Adds the words of word lists to the dictionary of LANG in the data folder.
int runImport(const QStringList& args) {
    if (args.isEmpty())
        return admin::wrongUse(QStringLiteral("no language given"), kUsage);
    const QString language = args.first();
    if (!admin::isLanguage(language)) {
        return admin::wrongUse(QStringLiteral("unknown language '%1'").arg(language), kUsage);
    }
    data::ImportOptions options;
    options.german = language == QLatin1String(data::schema::kDeutsch);
    bool useBlocklist = true;
    bool asOwner = false;
    QStringList files;
    for (const QString& arg : args.mid(1)) {
        if (arg == QLatin1String("--skip-capitalised")) {
            options.skipCapitalised = true;
        } else if (arg == QLatin1String("--no-blocklist")) {
            useBlocklist = false;
        } else if (arg == QLatin1String("--as-owner")) {
            asOwner = true;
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

    if (const int refused = admin::allowChange("import", asOwner, "--as-owner"))
        return refused;
    QTextStream err(stderr);
    data::Blocklist blocklist;
    if (useBlocklist) {
        const data::Status loaded = admin::loadBlocklist(language, blocklist);
        if (!loaded) {
            err << "pelunar-admin: " << loaded.error() << "\n";
            return 1;
        }
        options.blocklist = &blocklist;
    }
    QString path;
    if (!admin::ownDictionaryPath(language, path))
        return 1;
    data::ImportCounts counts;
    const data::Status status = data::importWords(path, files, options, counts);
    if (!status) {
        err << "pelunar-admin: " << status.error() << "\n";
        return 1;
    }
    QTextStream out(stdout);
    out << QFileInfo(path).fileName() << "\n";
    for (const data::ImportedFile& file : counts.files) {
        out << "read " << file.path << ": " << data::encodingName(file.encoding) << ", line ends "
            << data::lineEndsName(file.lineEnds) << "\n";
    }
    out << "lines read: " << counts.linesRead << "\n"
        << "added: " << counts.added << "\n"
        << "already present: " << counts.alreadyPresent << "\n"
        << "left out: " << counts.leftOut() << "\n"
        << "  blocked: " << counts.blocked
        << (useBlocklist ? "" : "   (--no-blocklist: nothing checked)") << "\n"
        << "  abbreviation: " << counts.abbreviations << "\n"
        << "    in Großbuchstaben: " << counts.abbrCapitals << "\n"
        << "    gemischte Schreibung: " << counts.abbrMixedCase << "\n"
        << "    ohne Vokal: " << counts.abbrNoVowel << "\n"
        << "    römische Zahl: " << counts.abbrRoman << "\n"
        << "    Abkürzungsliste: " << counts.abbrListed << "\n"
        << "  Name oder Marke: " << counts.names << "\n"
        << "  capitalised: " << counts.capitalised << "\n"
        << "  too long: " << counts.tooLong << "\n"
        << "  not letters: " << counts.notLetters << "\n"
        << "  empty line: " << counts.emptyLines << "\n"
        << "  duplicate: " << counts.duplicates << "\n";
    return admin::finishOutput(out);
}

AdminCommandRegistration reg{{"import", kUsage, runImport}};

}  // namespace
