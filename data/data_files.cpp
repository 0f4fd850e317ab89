#include "data/data_files.h"

// Placeholder until the data layer lands.
namespace data {
struct DataFiles::Cache {};
DataFiles::DataFiles(QString folder) : m_folder(std::move(folder)) {}
DataFiles::~DataFiles() = default;
QString DataFiles::pathOf(const QString& baseName) const {
    return m_folder + QLatin1Char('/') + baseName + QLatin1String(".mdb");
}
Status DataFiles::open(RowSet&, const QString&, const QString&) {
    return Status::failure(QStringLiteral("nicht verfügbar"));
}
}  // namespace data
