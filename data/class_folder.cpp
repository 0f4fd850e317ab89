/*
 * Prepares a class data folder: it checks that the path is absolute, creates the folder or refuses
 * anything that is not a directory, opens it without following links, and sets the folder's owner,
 * group and rights. It then makes sure each file of the fixed table exists as a plain file with
 * the teacher as owner, the request's group and the file's own mode. A missing file is written
 * under a hidden temporary name, given its owner and mode, synced, and linked in, so a file
 * another program made meanwhile is never overwritten. An existing file is reopened and checked to
 * be the same inode before it is repaired. All work goes through one directory descriptor, and
 * outcomes are collected in the report as lines, warnings or problems.
 */
#include "data/class_folder.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "data/data_folder.h"
#include "data/word_import.h"

namespace data {

namespace {

// How a missing file is filled: only Template treats a missing installed copy as a problem,
// Dictionary and Highscore then create a fresh database, and Empty never looks at the defaults
// folder.
enum class Source {
    Template,    // a copy of the installed file; without one, a problem
    Dictionary,  // a copy of the installed file; without one, an empty dictionary
    Highscore,   // a copy of the installed file; without one, an empty list
    Empty,       // an empty file (a journal, the blocklist changes)
};

// One file of the class folder: its name within the folder, the rights it must end with, and how
// to fill it when it is missing.
struct Entry {
    const char* name;
    mode_t mode;
    Source source;
};

// Journals first after their databases would not matter; they only must exist.
constexpr Entry kEntries[] = {
    {"deutsch.mdb", kTeacherFileMode, Source::Dictionary},
    {"deutsch.mdb-journal", kTeacherFileMode, Source::Empty},
    {"english.mdb", kTeacherFileMode, Source::Dictionary},
    {"english.mdb-journal", kTeacherFileMode, Source::Empty},
    {"deutsch-blocklist.txt", kTeacherFileMode, Source::Empty},
    {"english-blocklist.txt", kTeacherFileMode, Source::Empty},
    {"pelunar.ini", kPasswordFileMode, Source::Template},
    {"highscore.mdb", kSharedFileMode, Source::Highscore},
    {"highscore.mdb-journal", kSharedFileMode, Source::Empty},
};

// Callers pass errno right after the failing call, before any other call can overwrite it.
QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Falls back to the numeric id when the account database has no entry, so the report still names
// something.
QString userName(uid_t uid) {
    const passwd* entry = ::getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

QString groupName(gid_t gid) {
    const group* entry = ::getgrgid(gid);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(gid);
}

// Builds the owner, group and rights text that report lines use, both for the state that was set
// and for the state found before.
QString describe(uid_t uid, gid_t gid, mode_t mode) {
    return QStringLiteral("Besitzer %1, Gruppe %2, Rechte %3")
        .arg(userName(uid), groupName(gid), rightsText(mode));
}

// Copies source (or nothing) into a new file under a temporary name in the folder, gives it its
// owner and rights, and links it in under name unless that name was taken meanwhile. The text
// is empty on success; taken tells that another program made the file first.
QString makeFile(int dirFd, const QString& folder, const Entry& entry, const QString& source,
                 const ClassFolderRequest& request, bool& taken) {
    // Reset first, so every failing path leaves taken false.
    taken = false;
    // The leading dot hides the name, and the random base-36 suffix keeps concurrent runs apart.
    const QByteArray temp = QByteArray(".") + entry.name + ".new-" +
                            QByteArray::number(QRandomGenerator::system()->generate64(), 36);
    // O_EXCL and O_NOFOLLOW never open an existing file or a link planted under the temporary
    // name; 0600 keeps the file private until its final mode is set.
    const int fd = ::openat(dirFd, temp.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errnoText(errno);
    QString problem;
    // An empty source leaves the file empty, unless a database is created in its place below.
    if (!source.isEmpty()) {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            problem = in.errorString();
        char buffer[1 << 16];
        while (problem.isEmpty()) {
            const qint64 n = in.read(buffer, sizeof buffer);
            if (n < 0)
                problem = in.errorString();
            // n == 0 is end of file; for n < 0 the error text is already recorded.
            if (n <= 0)
                break;
            // Repeats the write after a short write or an interruption by a signal, until the
            // whole chunk is written or an error is recorded.
            for (qint64 done = 0; done < n && problem.isEmpty();) {
                const ssize_t w = ::write(fd, buffer + done, size_t(n - done));
                if (w < 0 && errno != EINTR)
                    problem = errnoText(errno);
                else if (w > 0)
                    done += w;
            }
        }
    }
    ::close(fd);
    const QString tempPath = folder + QLatin1Char('/') + QString::fromLatin1(temp);
    // With no installed copy, the empty temporary file is removed and the database is created at
    // the same path, so the owner, mode and link steps below apply to it alike.
    if (problem.isEmpty() && source.isEmpty() && entry.source == Source::Highscore) {
        QFile::remove(tempPath);
        if (const Status status = createHighscore(tempPath); !status)
            problem = status.error();
    } else if (problem.isEmpty() && source.isEmpty() && entry.source == Source::Dictionary) {
        QFile::remove(tempPath);
        if (const Status status = createDictionary(tempPath); !status)
            problem = status.error();
    }
    if (problem.isEmpty()) {
        // Reopened because the creation functions write through their own path after the first
        // descriptor was closed; O_NOFOLLOW refuses a link swapped in under the temporary name,
        // and fsync puts the data on disk before the name appears.
        const int again = ::openat(dirFd, temp.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (again < 0 || ::fchown(again, request.teacher, request.group) != 0 ||
            ::fchmod(again, entry.mode) != 0 || ::fsync(again) != 0)
            problem = errnoText(errno);
        if (again >= 0)
            ::close(again);
    }
    // linkat never replaces an existing name, so EEXIST means another program created the file
    // first; that is reported through taken, not as a problem.
    if (problem.isEmpty() && ::linkat(dirFd, temp.constData(), dirFd, entry.name, 0) != 0) {
        if (errno == EEXIST)
            taken = true;
        else
            problem = errnoText(errno);
    }
    ::unlinkat(dirFd, temp.constData(), 0);
    return problem;
}

// Gives the existing plain file name its owner and rights; the line says what it was.
void repairFile(int dirFd, const Entry& entry, const struct stat& before,
                const ClassFolderRequest& request, ClassFolderReport& report) {
    const QString name = QString::fromLatin1(entry.name);
    // O_NONBLOCK keeps a FIFO swapped in from blocking the open; comparing device and inode with
    // the earlier lstat detects a replacement between the two calls.
    const int fd = ::openat(dirFd, entry.name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat now {};
    if (fd < 0 || ::fstat(fd, &now) != 0 || now.st_dev != before.st_dev ||
        now.st_ino != before.st_ino || !S_ISREG(now.st_mode)) {
        report.problems << QStringLiteral(
                               "„%1“ wurde während der Einrichtung ersetzt; bitte "
                               "noch einmal ausführen.")
                               .arg(name);
        if (fd >= 0)
            ::close(fd);
        return;
    }
    const bool ownerRight = now.st_uid == request.teacher && now.st_gid == request.group;
    // The 07777 mask compares the permission bits together with setuid, setgid and sticky, and
    // ignores the file type.
    const bool modeRight = (now.st_mode & 07777) == entry.mode;
    QString problem;
    if (!ownerRight && ::fchown(fd, request.teacher, request.group) != 0)
        problem = errnoText(errno);
    // chown clears the setgid bit of a file; the rights are set after it.
    if (problem.isEmpty() && (!modeRight || !ownerRight) && ::fchmod(fd, entry.mode) != 0)
        problem = errnoText(errno);
    ::close(fd);
    if (!problem.isEmpty()) {
        report.problems << QStringLiteral(
                               "„%1“: Besitzer und Rechte können nicht gesetzt werden "
                               "(%2).")
                               .arg(name, problem);
        return;
    }
    // Reached only on success; it says whether anything had to change.
    const QString set = describe(request.teacher, request.group, entry.mode);
    if (ownerRight && modeRight) {
        report.lines << QStringLiteral("%1: %2 (war schon so)").arg(name, set);
        return;
    }
    report.lines << QStringLiteral("%1: %2 (geändert; vorher %3)")
                        .arg(name, set, describe(now.st_uid, now.st_gid, now.st_mode));
    // Warns only when the template was owned by another account that is not root, because that
    // account may have set the password in it.
    if (entry.source == Source::Template && now.st_uid != request.teacher && now.st_uid != 0) {
        report.warnings << QStringLiteral(
                               "pelunar.ini gehörte %1: das Kennwort darin ist vielleicht nicht "
                               "das der Lehrkraft. Neu setzen mit „pelunar-admin password "
                               "--reset“ (als root oder als %2).")
                               .arg(userName(now.st_uid), userName(request.teacher));
    }
}

}  // namespace

// A folder-level problem returns at once; a file's problem is recorded and the remaining files are
// still handled.
ClassFolderReport prepareClassFolder(const ClassFolderRequest& request) {
    ClassFolderReport report;
    // For example, "a/../b" cleans to "b", which is relative and rejected; an empty path is
    // rejected as well.
    const QString folder = QDir::cleanPath(request.folder);
    if (folder.isEmpty() || QDir::isRelativePath(folder)) {
        report.problems << QStringLiteral("„%1“ ist kein absoluter Pfad.").arg(request.folder);
        return report;
    }
    const QByteArray native = QFile::encodeName(folder);
    struct stat info {};
    bool made = false;
    // lstat does not follow links, so a link at the path is refused below as not a folder; a
    // missing path is created together with its parents.
    if (::lstat(native.constData(), &info) != 0) {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(native.toStdString()), error);
        if (error) {
            report.problems << QStringLiteral("Der Ordner „%1“ kann nicht angelegt werden (%2).")
                                   .arg(folder, QString::fromLocal8Bit(error.message().c_str()));
            return report;
        }
        made = true;
    } else if (!S_ISDIR(info.st_mode)) {
        report.problems << QStringLiteral(
                               "„%1“ ist kein Ordner (ein Verweis wird nicht "
                               "verfolgt); nichts geändert.")
                               .arg(folder);
        return report;
    }
    // O_NOFOLLOW and O_DIRECTORY make the open fail if the path was swapped for a link after the
    // lstat; the fstat refreshes info for the folder actually opened.
    const int dirFd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0 || ::fstat(dirFd, &info) != 0) {
        report.problems << QStringLiteral("Der Ordner „%1“ kann nicht geöffnet werden (%2).")
                               .arg(folder, errnoText(errno));
        if (dirFd >= 0)
            ::close(dirFd);
        return report;
    }
    const bool ownerRight = info.st_uid == request.teacher && info.st_gid == request.group;
    const bool modeRight = (info.st_mode & 07777) == kClassFolderMode;
    // chown runs only when owner or group is wrong, and chmod also runs after it, because the
    // rights are set after any chown.
    if ((!ownerRight && ::fchown(dirFd, request.teacher, request.group) != 0) ||
        ((!ownerRight || !modeRight) && ::fchmod(dirFd, kClassFolderMode) != 0)) {
        report.problems << QStringLiteral(
                               "Besitzer und Rechte des Ordners „%1“ können nicht "
                               "gesetzt werden (%2).")
                               .arg(folder, errnoText(errno));
        ::close(dirFd);
        return report;
    }
    const QString set = describe(request.teacher, request.group, kClassFolderMode);
    if (made)
        report.lines << QStringLiteral("Ordner %1: %2 (angelegt)").arg(folder, set);
    else if (ownerRight && modeRight)
        report.lines << QStringLiteral("Ordner %1: %2 (war schon so)").arg(folder, set);
    else
        report.lines << QStringLiteral("Ordner %1: %2 (geändert; vorher %3)")
                            .arg(folder, set, describe(info.st_uid, info.st_gid, info.st_mode));

    for (const Entry& entry : kEntries) {
        const QString name = QString::fromLatin1(entry.name);
        // A second attempt happens only when another program created the file during the first
        // one; it then finds that file and repairs it.
        for (int attempt = 0; attempt < 2; ++attempt) {
            struct stat file {};
            // AT_SYMLINK_NOFOLLOW reports a link at the name as a link, so it counts as not a
            // plain file and is left untouched.
            if (::fstatat(dirFd, entry.name, &file, AT_SYMLINK_NOFOLLOW) == 0) {
                if (!S_ISREG(file.st_mode)) {
                    report.problems << QStringLiteral(
                                           "„%1“ ist keine gewöhnliche Datei (ein "
                                           "Verweis, ein Ordner oder eine Pipe) und "
                                           "bleibt unberührt; bitte entfernen und "
                                           "noch einmal ausführen.")
                                           .arg(name);
                } else if (file.st_nlink > 1) {
                    report.problems << QStringLiteral(
                                           "„%1“ hat weitere harte Verweise an anderer "
                                           "Stelle und bleibt unberührt; bitte "
                                           "prüfen, entfernen und noch einmal "
                                           "ausführen.")
                                           .arg(name);
                } else {
                    repairFile(dirFd, entry, file, request, report);
                }
                break;
            }
            QString source;
            const QString installed = QDir(request.defaultsFolder).filePath(name);
            // Empty entries never copy from the defaults folder; other entries copy the installed
            // file only when it exists as a plain file.
            if (entry.source != Source::Empty && !request.defaultsFolder.isEmpty() &&
                QFileInfo(installed).isFile())
                source = installed;
            // A missing template is a problem and creates no file, so the folder never gets a
            // settings file without one.
            if (entry.source == Source::Template && source.isEmpty()) {
                report.problems << QStringLiteral(
                                       "„%1“ fehlt, und es gibt keine Vorlage in "
                                       "„%2“.")
                                       .arg(name, request.defaultsFolder);
                break;
            }
            bool taken = false;
            const QString problem = makeFile(dirFd, folder, entry, source, request, taken);
            if (taken)
                continue;  // made by someone else meanwhile: repaired in the next round
            if (!problem.isEmpty()) {
                report.problems
                    << QStringLiteral("„%1“ kann nicht angelegt werden (%2).").arg(name, problem);
                break;
            }
            QString how = source.isEmpty() ? QStringLiteral("angelegt, leer")
                                           : QStringLiteral("angelegt aus %1").arg(source);
            report.lines << QStringLiteral("%1: %2 (%3)")
                                .arg(name, describe(request.teacher, request.group, entry.mode),
                                     how);
            // A freshly copied template carries the starting password, so the report asks the
            // teacher to set their own.
            if (entry.source == Source::Template) {
                report.warnings << QStringLiteral(
                                       "pelunar.ini enthält das Startkennwort: %1 setzt gleich "
                                       "ein eigenes mit „pelunar-admin password“.")
                                       .arg(userName(request.teacher));
            }
            break;
        }
    }
    ::close(dirFd);
    return report;
}

}  // namespace data
