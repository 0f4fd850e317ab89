#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

#include "data/rowset.h"
#include "data/status.h"

namespace data {

// A base name names a file in the data folder and nothing else: 1 to 64 letters, digits, '_'
// and '-'.
bool validBaseName(const QString& baseName);

// The file of dictionary baseName: "<folder>/<baseName>.mdb" when it exists there (or when
// installedFolder is empty), else the installed read-only one in installedFolder, when that
// exists. The highscore list is always the folder's.
QString dictionaryFile(const QString& folder, const QString& installedFolder,
                       const QString& baseName);

// The data folder's database files. Opens queries on "<base>.mdb" files of its folder and
// keeps the row snapshots it has read: opening an unchanged file again with the same query
// shares the rows already in memory instead of reading them again (RowSet::snapshotId() is
// then the same). A file counts as changed when its size, modification time or identity
// (replaced by another file) differ, when another connection has committed to it, or when a
// row set of this object has changed it; then it is read again.
// One SQLite connection per file is kept open while the file stays the same file. Only the
// schema's query texts are accepted; base names are plain names (no folders).
class DataFiles {
  public:
    explicit DataFiles(QString folder);
    ~DataFiles();

    const QString& folder() const { return m_folder; }

    // How long a statement on one of the folder's files waits for a lock that another program
    // holds (another copy of the game entering its results) before it fails with "… wird gerade
    // von einem anderen Programm benutzt.". kDefaultBusyTimeout unless set; a new value holds
    // for the files open now and for those opened later. Tests of that failure set it short.
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout{2000};
    void setBusyTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds busyTimeout() const { return m_busyTimeout; }
    // Full path of "<baseName>.mdb": in the folder, or, for a dictionary the folder lacks, the
    // installed read-only one (see setInstalledDictionaries()).
    QString pathOf(const QString& baseName) const;

    // The folder of the installed, read-only dictionaries: a dictionary the data folder lacks is
    // read from there, until ownCopy() gives the data folder a copy to change. Empty: none.
    void setInstalledDictionaries(QString folder);
    // pathOf(baseName) is the installed read-only file.
    bool readsInstalled(const QString& baseName) const;
    // Gives the data folder its own copy of the installed dictionary baseName, to be changed
    // there; nothing to do when it has one. Row sets opened on the installed file must be
    // opened again to see the copy.
    Status ownCopy(const QString& baseName);

    // Opens query on "<baseName>.mdb"; the first row becomes current. A missing file, a file
    // that is not a database or lacks the table fails with a German message; a missing file is
    // never created.
    Status open(RowSet& rows, const QString& baseName, const QString& query);

    // Opens query on "<baseName>.mdb" as open() does and runs work on the rows as one write
    // transaction: with the file's write lock held (see RowSet::writeTransaction) the rows are
    // read again, so that work decides on what the file holds at this moment and no other
    // writer can change it until the end. Everything work changes through rows is committed
    // together, or on failure undone together; rows then show the file as it is.
    Status writeTransaction(RowSet& rows, const QString& baseName, const QString& query,
                            const std::function<Status(RowSet&)>& work);

  private:
    QString m_folder;
    QString m_installed;
    std::chrono::milliseconds m_busyTimeout = kDefaultBusyTimeout;
    struct Cache;
    std::unique_ptr<Cache> m_cache;
};

}  // namespace data
