#include <QTextStream>
#include <cstdio>

#include "admin_command.h"
#include "admin_data_args.h"
#include "data/data_files.h"
#include "data/rowset.h"

namespace {

constexpr const char* kUsage = "export LANG   (all words in order, one a line)";

int runExport(const QStringList& args) {
    if (args.size() != 1) {
        return admin::wrongUse(QStringLiteral("export takes exactly one language"), kUsage);
    }
    const QString language = args.first();
    if (!admin::isLanguage(language)) {
        return admin::wrongUse(QStringLiteral("unknown language '%1'").arg(language), kUsage);
    }
    data::DataFiles files(admin::dataFolder());
    data::RowSet rows;
    const data::Status status = files.open(rows, language, data::schema::kWortQuery);
    if (!status) {
        QTextStream(stderr) << "pelunar-admin: " << status.error() << "\n";
        return 1;
    }
    for (int i = 0; i < rows.recordCount(); ++i) {
        const std::string_view word = rows.textAt(i, 0);
        std::fwrite(word.data(), 1, word.size(), stdout);
        std::fputc('\n', stdout);
    }
    return admin::finishStdout();
}

AdminCommandRegistration reg{{"export", kUsage, runExport}};

}  // namespace
