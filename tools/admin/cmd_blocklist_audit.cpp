// pelunar-admin blocklist-audit: the words of a dictionary that hold a blocked stem and that the
// blocklist neither blocks nor excepts, for a reviewer to decide.
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

#include "admin_command.h"
#include "admin_data_args.h"
#include "data/blocklist.h"
#include "data/word_import.h"
#include "data/word_source.h"

namespace {

constexpr const char* kUsage =
    "blocklist-audit LANG [--blocked] [WORTLISTE...]   (nennt jedes Wort von LANG.mdb oder der "
    "Wortlisten, das einen gesperrten Wortstamm enthält und weder gesperrt noch Ausnahme ist; "
    "--blocked nennt stattdessen die gesperrten Wörter mit einem gesperrten Wortstamm)";

int runAudit(const QStringList& args) {
    if (args.isEmpty())
        return admin::wrongUse(QStringLiteral("Keine Sprache angegeben."), kUsage);
    const QString language = args.first();
    if (!admin::isLanguage(language))
        return admin::wrongUse(QStringLiteral("Unbekannte Sprache „%1“.").arg(language), kUsage);
    bool listBlocked = false;
    QStringList files;
    for (const QString& arg : args.mid(1)) {
        if (arg == QLatin1String("--blocked"))
            listBlocked = true;
        else if (arg.startsWith(QLatin1String("--")))
            return admin::wrongUse(QStringLiteral("Unbekannte Option „%1“.").arg(arg), kUsage);
        else
            files << arg;
    }
    const bool german = language == QLatin1String(data::schema::kDeutsch);

    QTextStream err(stderr);
    data::Blocklist blocklist;
    data::Status status = admin::loadBlocklist(language, blocklist);
    // The words to judge, each once, in order.
    QStringList words;
    if (status && files.isEmpty()) {
        data::DictionaryVersion version;
        status = data::readDictionaryWords(
            admin::dictionaryPath(language),
            [&](std::string_view word) {
                words << QString::fromUtf8(word.data(), qsizetype(word.size()));
                return true;
            },
            version);
    } else if (status) {
        // Every word the lists hold, as a dictionary stores it, abbreviations and names too: a
        // reviewer decides on the list, whatever an import of it leaves out.
        QStringList abbreviations;
        QSet<QString> all;
        status = data::abbreviationsIn(files, german, abbreviations, &all);
        words = QStringList(all.begin(), all.end());
        words.sort();
    }
    if (!status) {
        err << "pelunar-admin: " << status.error() << "\n";
        return 1;
    }

    QTextStream out(stdout);
    qint64 lines = 0;
    QString previous;
    for (const QString& word : std::as_const(words)) {
        if (word == previous)
            continue;
        previous = word;
        if (listBlocked) {
            // What the stems block, for reading through what the list takes away.
            if (blocklist.contains(word) && !blocklist.uncoveredStems(word).isEmpty()) {
                out << word << "\t" << blocklist.uncoveredStems(word).join(u',') << "\n";
                ++lines;
            }
            continue;
        }
        if (blocklist.contains(word) || blocklist.lifted(word))
            continue;
        const QStringList stems = blocklist.uncoveredStems(word);
        if (stems.isEmpty())
            continue;
        out << word << "\t" << stems.join(u',') << "\n";
        ++lines;
    }
    err << "pelunar-admin: " << words.size() << " Wörter geprüft, " << lines
        << (listBlocked ? " gesperrt durch einen Stamm\n" : " zu entscheiden\n");
    return admin::finishOutput(out);
}

AdminCommandRegistration reg{{"blocklist-audit", kUsage, runAudit}};

}  // namespace
