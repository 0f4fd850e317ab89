/*
 * Gathers the import command's options and word-list files, checks that each list can be read,
 * gets permission to change the data and then hands the lists to data::importWords. The blocklist
 * is loaded and passed in through ImportOptions unless --no-blocklist is given, and
 * --skip-capitalised and the language become options as well. Reading the lists and writing the
 * dictionary happen inside importWords; this command only collects the arguments, guards the
 * change and prints a summary per file and per reason a word was left out.
 */
#include <QFileInfo>
#include <QTextStream>

#include "admin_command.h"
#include "admin_data_args.h"
#include "data/blocklist.h"
#include "data/word_import.h"
#include "password_guard.h"

namespace {

constexpr const char* kUsage =
    "import SPRACHE [--skip-capitalised] [--no-blocklist] [--as-owner] DATEI...   (SPRACHE: "
    "deutsch|english; DATEI -: die Standardeingabe; lässt die Wörter der Sperrliste aus, außer "
    "mit --no-blocklist; --as-owner: ohne Kennwort, für den Besitzer des Datenordners oder root)";

// Adds the words of word lists to the dictionary of LANG in the data folder.
int runImport(const QStringList& args) {
    if (args.isEmpty())
        return admin::wrongUse(QStringLiteral("Die Sprache fehlt."), kUsage);
    const QString language = args.first();
    if (!admin::isLanguage(language)) {
        return admin::wrongUse(QStringLiteral("Unbekannte Sprache „%1“.").arg(language), kUsage);
    }
    data::ImportOptions options;
    options.german = language == QLatin1String(data::schema::kDeutsch);
    bool useBlocklist = true;
    bool asOwner = false;
    QStringList files;
    // Options and files may be mixed in any order after the language. Anything starting with "--"
    // that is not one of the three options is refused, so a list whose name starts with "--"
    // cannot be named here.
    for (const QString& arg : args.mid(1)) {
        if (arg == QLatin1String("--skip-capitalised")) {
            options.skipCapitalised = true;
        } else if (arg == QLatin1String("--no-blocklist")) {
            useBlocklist = false;
        } else if (arg == QLatin1String("--as-owner")) {
            asOwner = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return admin::wrongUse(QStringLiteral("Unbekannte Option „%1“.").arg(arg), kUsage);
        } else {
            files << arg;
        }
    }
    if (files.isEmpty())
        return admin::wrongUse(QStringLiteral("Die Wortliste fehlt."), kUsage);
    // A list that is not there is a failure of the run, not a wrong call: the teacher needs the
    // file and the reason, not the usage.
    for (const QString& file : files) {
        if (const QString reason = admin::unreadableReason(file); !reason.isEmpty()) {
            return admin::fail(QStringLiteral("Die Wortliste %1 kann nicht gelesen werden: %2")
                                   .arg(admin::fileName(file), reason));
        }
    }

    // Permission is asked only after the language, the options and every file have been checked,
    // so a wrong call or an unreadable list fails before allowChange runs.
    if (const int refused = admin::allowChange("import", asOwner, "--as-owner"))
        return refused;
    data::Blocklist blocklist;
    if (useBlocklist) {
        const data::Status loaded = admin::loadBlocklist(language, blocklist);
        if (!loaded)
            return admin::fail(loaded.error());
        // options.blocklist points at this local blocklist, which stays alive until importWords
        // returns; with --no-blocklist the pointer is not set here.
        options.blocklist = &blocklist;
    }
    QString path;
    // ownDictionaryPath fills path; when it returns false the run ends with exit code 1 and no
    // message is printed here.
    if (!admin::ownDictionaryPath(language, path))
        return 1;
    data::ImportCounts counts;
    const data::Status status = data::importWords(path, files, options, counts);
    if (!status)
        return admin::fail(status.error());
    QTextStream out(stdout);
    out << QFileInfo(path).fileName() << "\n";
    for (const data::ImportedFile& file : counts.files) {
        // The standard input, named by kStandardInput in the list, is shown under a readable name
        // instead of that marker.
        const QString name = file.path == QLatin1String(admin::kStandardInput)
                                 ? QStringLiteral("Standardeingabe")
                                 : file.path;
        out << "gelesen: " << name << " (" << data::encodingName(file.encoding) << ", Zeilenenden "
            << data::lineEndsName(file.lineEnds) << ")\n";
    }
    // With --no-blocklist the count of blocked words carries a note that nothing was checked, so a
    // zero there is not read as a clean result.
    out << "Zeilen gelesen: " << counts.linesRead << "\n"
        << "hinzugefügt: " << counts.added << "\n"
        << "schon vorhanden: " << counts.alreadyPresent << "\n"
        << "ausgelassen: " << counts.leftOut() << "\n"
        << "  gesperrt: " << counts.blocked
        << (useBlocklist ? "" : "   (--no-blocklist: nichts geprüft)") << "\n"
        << "  Abkürzung: " << counts.abbreviations << "\n"
        << "    in Großbuchstaben: " << counts.abbrCapitals << "\n"
        << "    gemischte Schreibung: " << counts.abbrMixedCase << "\n"
        << "    ohne Vokal: " << counts.abbrNoVowel << "\n"
        << "    römische Zahl: " << counts.abbrRoman << "\n"
        << "    Abkürzungsliste: " << counts.abbrListed << "\n"
        << "  Name oder Marke: " << counts.names << "\n"
        << "  großgeschrieben: " << counts.capitalised << "\n"
        << "  zu lang: " << counts.tooLong << "\n"
        << "  keine Buchstaben: " << counts.notLetters << "\n"
        << "  leere Zeile: " << counts.emptyLines << "\n"
        << "  doppelt: " << counts.duplicates << "\n";
    return admin::finishOutput(out);
}

AdminCommandRegistration reg{{"import", kUsage, runImport}};

}  // namespace
