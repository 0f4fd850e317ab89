/*
 * Writes a file without going through whatever lies at its name, and reads only regular files. A
 * SafeFileWriter creates an exclusive temporary file next to the target, writes to it and fsyncs
 * it, then renames it over the target. Its members m_fd, m_temporary, m_mode and m_error carry
 * that state from open() through write() to commit(). cancel() closes and unlinks the temporary
 * file on any failure and on destruction. Reads open with O_NOFOLLOW and O_NONBLOCK, confirm a
 * regular file with fstat on the descriptor, and cap the size. The remaining helpers check
 * ownership and build per-user folders.
 */
#include "data/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>

namespace data {

namespace {

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// The mode comes from lstat, so a link is reported as a link. The result is empty only for a
// regular file.
QString kindOf(mode_t mode) {
    if (S_ISLNK(mode))
        return QStringLiteral("ein symbolischer Verweis");
    if (S_ISFIFO(mode))
        return QStringLiteral("eine Pipe (FIFO)");
    if (S_ISDIR(mode))
        return QStringLiteral("ein Ordner");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("ein Gerät");
    if (S_ISSOCK(mode))
        return QStringLiteral("ein Socket");
    return S_ISREG(mode) ? QString() : QStringLiteral("keine gewöhnliche Datei");
}

QString refusal(const QString& path, const QString& kind) {
    return QStringLiteral("„%1“ ist %2 und keine gewöhnliche Datei; sie wird nicht benutzt.")
        .arg(QDir::toNativeSeparators(path), kind);
}

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A single write() may accept fewer bytes than asked. With size 10 and a return of 4, the loop
// advances bytes by 4 and retries with 6. EINTR is retried, and error is set only on failure.
bool writeAll(int fd, const char* bytes, qint64 size, int& error) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        bytes += n;
        size -= n;
    }
    return true;
}

}  // namespace

QString notRegularFile(const QString& path) {
    struct stat info {};
    // If lstat fails, for example on a missing path, the result is an empty string, the same as
    // for a regular file.
    if (::lstat(native(path).constData(), &info) != 0)
        return QString();
    return kindOf(info.st_mode);
}

SafeFileWriter::~SafeFileWriter() {
    cancel();
}

Status SafeFileWriter::failure(const QString& reason) const {
    return Status::failure(QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden: %2")
                               .arg(QDir::toNativeSeparators(m_path), reason));
}

Status SafeFileWriter::open(const QString& path) {
    // Calling cancel() first means reopening a writer discards any earlier temporary file.
    cancel();
    m_path = path;
    m_error.clear();
    m_mode = -1;
    const QByteArray target = native(path);
    struct stat info {};
    if (::lstat(target.constData(), &info) == 0) {
        if (const QString kind = kindOf(info.st_mode); !kind.isEmpty())
            return Status::failure(refusal(path, kind));
        // All 07777 bits are remembered, but only the 0777 part is applied by fchmod.
        m_mode = int(info.st_mode & 07777);
    } else if (errno != ENOENT) {
        return failure(systemReason(errno));
    }
    const QFileInfo name(path);
    const QByteArray folder = native(name.absolutePath());
    const QByteArray base = native(name.fileName());
    // A candidate looks like "/a/.x.db.k3f9z.tmp" for /a/x.db. O_EXCL makes a name collision fail
    // with EEXIST, which moves on to the next random name, up to 100 tries.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate =
            folder + "/." + base + '.' +
            QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
        const int fd = ::open(candidate.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_fd = fd;
            m_temporary = candidate;
            if (m_mode >= 0 && ::fchmod(fd, mode_t(m_mode & 0777)) != 0) {
                const int error = errno;
                // m_fd and m_temporary are already set, so cancel() closes and unlinks this
                // temporary file.
                cancel();
                return failure(systemReason(error));
            }
            return Status::success();
        }
        if (errno != EEXIST) {
            const int error = errno;
            if (error == EACCES || error == EPERM || error == EROFS) {
                return failure(
                    QStringLiteral("In den Ordner „%1“ darf dieses Benutzerkonto nicht schreiben.")
                        .arg(QDir::toNativeSeparators(name.absolutePath())));
            }
            return failure(systemReason(error));
        }
    }
    return failure(QStringLiteral("kein freier Name für eine temporäre Datei"));
}

bool SafeFileWriter::write(const char* bytes, qint64 size) {
    if (m_fd < 0) {
        // Only the first error is kept. It stays in m_error until commit() or open() reports or
        // clears it.
        if (m_error.isEmpty())
            m_error = QStringLiteral("die Datei ist nicht geöffnet");
        return false;
    }
    int error = 0;
    if (!writeAll(m_fd, bytes, size, error)) {
        if (m_error.isEmpty())
            m_error = systemReason(error);
        return false;
    }
    return true;
}

Status SafeFileWriter::commit() {
    if (m_fd < 0)
        return failure(m_error.isEmpty() ? QStringLiteral("die Datei ist nicht geöffnet")
                                         : m_error);
    // A failed write makes commit() discard the temporary file rather than install partial
    // content.
    if (!m_error.isEmpty()) {
        const QString error = m_error;
        cancel();
        return failure(error);
    }
    // fsync comes before the rename so the name never points to unflushed content. A close error
    // counts only when fsync succeeded.
    int error = ::fsync(m_fd) == 0 ? 0 : errno;
    if (::close(m_fd) != 0 && error == 0)
        error = errno;
    // m_fd is cleared even after a failed close, so cancel() does not close the descriptor twice.
    m_fd = -1;
    if (error != 0) {
        cancel();
        return failure(systemReason(error));
    }
    // rename() replaces whatever lies at the name by now (a link is replaced, not followed);
    // only a folder put there meanwhile makes it fail.
    if (::rename(m_temporary.constData(), native(m_path).constData()) != 0) {
        error = errno;
        cancel();
        if (error == EISDIR)
            return Status::failure(refusal(m_path, kindOf(S_IFDIR)));
        return failure(systemReason(error));
    }
    // Clearing the name keeps the destructor's cancel() from unlinking the file that is now in
    // place.
    m_temporary.clear();
    return Status::success();
}

void SafeFileWriter::cancel() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
    }
}

Status writeFileSafely(const QString& path, const QByteArray& bytes) {
    SafeFileWriter writer;
    if (Status opened = writer.open(path); !opened)
        return opened;
    // The result is ignored because a failure is stored in m_error and reported by commit().
    writer.write(bytes);
    return writer.commit();
}

int openRegularFile(const QString& path, bool* missing, QString* reason) {
    if (missing)
        *missing = false;
    // O_NONBLOCK keeps open() from waiting for a writer when a FIFO lies at the name.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT && missing)
            *missing = true;
        if (reason) {
            // O_NOFOLLOW on a link fails with ELOOP.
            *reason = error == ELOOP
                          ? refusal(path, kindOf(S_IFLNK))
                          : QStringLiteral("„%1“ kann nicht gelesen werden: %2")
                                .arg(QDir::toNativeSeparators(path), systemReason(error));
        }
        return -1;
    }
    struct stat info {};
    // fstat checks the object actually opened. If fstat fails, info stays zeroed and kindOf gives
    // the generic refusal text.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (reason)
            *reason = refusal(path, kindOf(info.st_mode));
        ::close(fd);
        return -1;
    }
    // A regular file never blocks; reads go on as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    // If F_GETFL fails, the descriptor stays non-blocking.
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

Status readFileSafely(const QString& path, QByteArray& bytes, bool* missing, qint64 maxBytes) {
    bytes.clear();
    QString reason;
    const int fd = openRegularFile(path, missing, &reason);
    if (fd < 0)
        return Status::failure(reason);
    QFile file;
    // With AutoCloseHandle the QFile closes fd, so fd is closed by hand only when this open fails.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Status::failure(QStringLiteral("„%1“ kann nicht gelesen werden: %2")
                                   .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    // The size check avoids reading a large file at all.
    if (file.size() > maxBytes) {
        return Status::failure(
            QStringLiteral("„%1“ ist zu groß.").arg(QDir::toNativeSeparators(path)));
    }
    // Reading maxBytes + 1 also catches a file that grew after the size check.
    bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes) {
        bytes.clear();
        return Status::failure(
            QStringLiteral("„%1“ ist zu groß.").arg(QDir::toNativeSeparators(path)));
    }
    if (file.error() != QFileDevice::NoError) {
        bytes.clear();
        return Status::failure(QStringLiteral("„%1“ kann nicht gelesen werden: %2")
                                   .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    return Status::success();
}

bool writableOnlyByOwner(const QString& path) {
    struct stat file {};
    struct stat folder {};
    // lstat makes a link at path fail the S_ISREG test. The folder is checked with stat, which
    // follows links.
    if (::lstat(native(path).constData(), &file) != 0 || !S_ISREG(file.st_mode) ||
        ::stat(native(QFileInfo(path).absolutePath()).constData(), &folder) != 0) {
        return false;
    }
    const uid_t me = ::geteuid();
    const auto trusted = [me](uid_t owner) { return owner == 0 || owner == me; };
    // Either mode having a group or other write bit fails the check. A file at 0644 in a folder at
    // 0775 gives false because of the folder's S_IWGRP.
    return trusted(file.st_uid) && trusted(folder.st_uid) &&
           ((file.st_mode | folder.st_mode) & (S_IWGRP | S_IWOTH)) == 0;
}

bool makePrivateFolder(const QString& folder) {
    if (folder.isEmpty())
        return false;
    // An existing folder is accepted without changing its mode.
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).absolutePath();
    // Missing parents get mkpath's default permissions; only the last component is made with 0700,
    // reduced by the umask.
    if (!QFileInfo(parent).isDir() && !QDir().mkpath(parent))
        return false;
    // EEXIST is tolerated in case another process made the folder meanwhile, and the final isDir
    // confirms it.
    if (::mkdir(native(folder).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return QFileInfo(folder).isDir();
}

QString userFolder(const QString& base, const QString& home, const QString& fallback) {
    // A base of "/x/cfg/" gives "/x/cfg/pelunar". An empty or relative base falls back to home,
    // for example "/home/u/.config/pelunar".
    if (!base.isEmpty() && QDir::isAbsolutePath(base))
        return QDir::cleanPath(base + QStringLiteral("/pelunar"));
    return QDir::cleanPath(home + QLatin1Char('/') + fallback + QStringLiteral("/pelunar"));
}

}  // namespace data
