#pragma once

#include <QByteArray>
#include <QString>

#include "data/status.h"

// Reading and writing the small files of a folder that other accounts may write (a class
// folder): whatever lies at a name there may have been put there by someone else.
//
// A write never goes through what lies at the name: the new content goes into a fresh file of
// its own in the same folder (made with O_EXCL and O_NOFOLLOW), which is then renamed over the
// name. A symbolic link, a FIFO, a device, a socket or a folder at the name is refused with a
// German message before anything is written; should one be put there meanwhile, the rename
// replaces it instead of following it. A reader or a kill during the write sees the old file or
// the new one, never a part.
//
// A read opens the name with O_NOFOLLOW and O_NONBLOCK and takes only a regular file: a link is
// not followed, and a FIFO neither blocks the program nor is read.
namespace data {

// Writes a file in parts, as described above. open() refuses a target that is not a regular
// file; commit() writes the whole file out and puts it in place. Destroying a writer that was
// not committed removes its temporary file and leaves the target as it was.
class SafeFileWriter {
  public:
    SafeFileWriter() = default;
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Starts a new content for the file at path. A new file gets the permissions the process's
    // umask gives; a file that is replaced keeps its own.
    Status open(const QString& path);
    // Appends bytes; false (and the reason kept for commit()) when they could not be written.
    bool write(const char* bytes, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Flushes the content to the disk and renames it over the target.
    Status commit();
    // Drops what was written; the target stays as it was.
    void cancel();

  private:
    Status failure(const QString& reason) const;

    QString m_path;
    QByteArray m_temporary;  // the temporary file's name, as the system takes it
    int m_fd = -1;
    int m_mode = -1;  // the replaced file's permissions; -1: a new file
    QString m_error;  // the first write error
};

// Replaces the file at path by bytes (see SafeFileWriter).
Status writeFileSafely(const QString& path, const QByteArray& bytes);

// Opens the regular file at path for reading, not following a link and not waiting on a FIFO.
// Returns the descriptor (the caller closes it), or -1 with *missing set when nothing is there
// and *reason saying why otherwise (German).
int openRegularFile(const QString& path, bool* missing = nullptr, QString* reason = nullptr);

// Reads the whole regular file at path into bytes. A missing file fails with *missing set; a
// link, a FIFO, a device or a folder fails without being opened or read; so does a file larger
// than maxBytes.
Status readFileSafely(const QString& path, QByteArray& bytes, bool* missing = nullptr,
                      qint64 maxBytes = 64 * 1024 * 1024);

// What lies at path when it is not a regular file, in German ("ein symbolischer Verweis",
// "eine Pipe (FIFO)", "ein Ordner", ...); empty for a regular file or nothing at all.
QString notRegularFile(const QString& path);

// True when path is a regular file that nobody but its owner can have written: the file and its
// folder belong to this process's user or to root, and neither is writable by group or others.
bool writableOnlyByOwner(const QString& path);

// Makes folder (and its missing parents) for the user's own files: a folder made here is
// readable by the user only. True when the folder exists afterwards.
bool makePrivateFolder(const QString& folder);

// "<base>/pelunar" when base is an absolute path (an XDG_..._HOME variable), else
// "<home>/<fallback>/pelunar" (the XDG default, such as ".config" or ".cache").
QString userFolder(const QString& base, const QString& home, const QString& fallback);

}  // namespace data
