/*
 * Prints every word of a language's dictionary to stdout, one per line, in the order the
 * kWortQuery query over the data folder's files returns them. Each word is written as the raw
 * bytes the row set holds, with no conversion through QString, and finishStdout decides the exit
 * code.
 */
#include <QTextStream>
#include <cstdio>

#include "admin_command.h"
#include "admin_data_args.h"
#include "data/data_files.h"
#include "data/rowset.h"

namespace {

constexpr const char* kUsage = "export SPRACHE   (alle Wörter geordnet, eines je Zeile)";

int runExport(const QStringList& args) {
    if (args.size() != 1) {
        return admin::wrongUse(QStringLiteral("export erwartet genau eine Sprache."), kUsage);
    }
    const QString language = args.first();
    if (!admin::isLanguage(language)) {
        return admin::wrongUse(QStringLiteral("Unbekannte Sprache „%1“.").arg(language), kUsage);
    }
    data::DataFiles files(admin::dataFolder());
    data::RowSet rows;
    const data::Status status = files.open(rows, language, data::schema::kWortQuery);
    if (!status)
        return admin::fail(status.error());
    // Column 0 of each row is the word; rows are printed in the order the query returns them.
    for (int i = 0; i < rows.recordCount(); ++i) {
        const std::string_view word = rows.textAt(i, 0);
        std::fwrite(word.data(), 1, word.size(), stdout);
        std::fputc('\n', stdout);
    }
    return admin::finishStdout();
}

AdminCommandRegistration reg{{"export", kUsage, runExport}};

}  // namespace
