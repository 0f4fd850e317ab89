#include "data/data_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef PELUNAR_SYSTEM_CONFIG
#define PELUNAR_SYSTEM_CONFIG "/etc/pelunar/pelunar.conf"
#endif
#ifndef PELUNAR_FILES_FROM_BIN
#define PELUNAR_FILES_FROM_BIN "../share/pelunar"
#endif

namespace data {

namespace {

QString cleanAbsolute(const QString& path, const QString& base) {
    return QDir::cleanPath(QDir(base).absoluteFilePath(path));
}

QByteArray nativeName(const QString& path) {
    return QFile::encodeName(path);
}

QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Makes folder with its parents; on failure the reason goes to notes.
bool makeFolder(const QString& folder, QStringList& notes) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(nativeName(folder).toStdString()),
                                        error);
    if (QFileInfo(folder).isDir())
        return true;
    notes << QStringLiteral("the folder %1 cannot be made (%2)")
                 .arg(folder, error ? QString::fromLocal8Bit(error.message().c_str())
                                    : QStringLiteral("not a folder"));
    return false;
}

QString userFolder(const DataFolderInputs& inputs) {
    QString base = inputs.xdgDataHome;
    // A relative XDG_DATA_HOME is invalid and ignored.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = inputs.home + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/pelunar"));
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

bool nameTaken(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

// Writes the bytes of source into a new file beside target and links it in under target's
// name if that name is still free. Returns an empty text on success or when another program
// made the file first; else the reason.
QString copyWithoutReplacing(const QString& source, const QString& target, bool& copied) {
    copied = false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    QByteArray temp = nativeName(QFileInfo(target).dir().filePath(
        QStringLiteral(".%1.new-XXXXXX").arg(QFileInfo(target).fileName())));
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return errnoText(errno);
    QString problem;
    // mkstemp makes the file for its owner only; a seeded file gets what any new file of this
    // process gets, so that a class folder's files stay writable by the class's group.
    if (::fchmod(fd, 0666 & ~currentUmask()) != 0)
        problem = errnoText(errno);
    char buffer[1 << 16];
    while (problem.isEmpty()) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            problem = in.errorString();
            break;
        }
        if (n == 0)
            break;
        for (qint64 done = 0; done < n && problem.isEmpty();) {
            const ssize_t w = ::write(fd, buffer + done, size_t(n - done));
            if (w < 0 && errno != EINTR)
                problem = errnoText(errno);
            else if (w > 0)
                done += w;
        }
    }
    if (problem.isEmpty() && ::fsync(fd) != 0)
        problem = errnoText(errno);
    if (::close(fd) != 0 && problem.isEmpty())
        problem = errnoText(errno);
    if (problem.isEmpty()) {
        const QByteArray name = nativeName(target);
        // link() never replaces: it fails with EEXIST when the name is taken.
        if (::link(temp.constData(), name.constData()) == 0) {
            copied = true;
        } else if (errno == EEXIST) {
            // Another program seeded the same file a moment ago; its copy stands.
        } else if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) {
            // File systems without hard links: a rename that refuses to replace.
            if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, name.constData(),
                            RENAME_NOREPLACE) == 0) {
                copied = true;
            } else if (errno != EEXIST) {
                problem = errnoText(errno);
            }
        } else {
            problem = errnoText(errno);
        }
    }
    ::unlink(temp.constData());
    return problem;
}

}  // namespace

QString configuredClassFolder(const QString& configFile, QStringList* notes) {
    if (configFile.isEmpty() || !QFileInfo(configFile).isFile())
        return {};
    const QSettings config(configFile, QSettings::IniFormat);
    const QString folder = config.value(QStringLiteral("Klasse/Ordner")).toString().trimmed();
    if (folder.isEmpty())
        return {};
    if (QDir::isRelativePath(folder)) {
        if (notes) {
            *notes << QStringLiteral("the class folder %1 named in %2 is not an absolute path")
                          .arg(folder, configFile);
        }
        return {};
    }
    return QDir::cleanPath(folder);
}

DataFolder chooseDataFolder(const DataFolderInputs& inputs) {
    DataFolder chosen;
    if (!inputs.environment.isEmpty()) {
        chosen.source = DataFolderSource::Environment;
        chosen.path = cleanAbsolute(inputs.environment, inputs.currentFolder);
        makeFolder(chosen.path, chosen.notes);
    } else if (!inputs.installed) {
        chosen.source = DataFolderSource::CurrentFolder;
        chosen.path = QDir::cleanPath(inputs.currentFolder);
    } else {
        const QString classFolder = configuredClassFolder(inputs.configFile, &chosen.notes);
        if (!classFolder.isEmpty() && makeFolder(classFolder, chosen.notes)) {
            chosen.source = DataFolderSource::ClassFolder;
            chosen.path = classFolder;
        } else {
            if (!classFolder.isEmpty()) {
                chosen.notes << QStringLiteral("the class folder named in %1 is not used")
                                    .arg(inputs.configFile);
            }
            chosen.source = DataFolderSource::UserFolder;
            chosen.path = userFolder(inputs);
            makeFolder(chosen.path, chosen.notes);
        }
    }
    chosen.exists = QFileInfo(chosen.path).isDir();
    chosen.writable = chosen.exists && canWriteIn(chosen.path);
    return chosen;
}

QString installedFilesFolder(const QString& programDir) {
    const QString folder =
        QDir::cleanPath(QDir(programDir).filePath(QLatin1String(PELUNAR_FILES_FROM_BIN)));
    return QFileInfo(folder).isDir() ? folder : QString();
}

DataFolderInputs dataFolderInputs(const QString& programDir) {
    DataFolderInputs inputs;
    inputs.installed = !installedFilesFolder(programDir).isEmpty();
    inputs.environment = qEnvironmentVariable("PELUNAR_DATA");
    inputs.configFile = QString::fromLocal8Bit(PELUNAR_SYSTEM_CONFIG);
    inputs.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    inputs.home = QDir::homePath();
    inputs.currentFolder = QDir::currentPath();
    return inputs;
}

SeedResult seedDataFolder(const QString& folder, const QString& defaultsFolder) {
    SeedResult result;
    const QDir defaults(defaultsFolder);
    if (defaultsFolder.isEmpty() || !defaults.exists())
        return result;
    for (const QFileInfo& file : defaults.entryInfoList(QDir::Files, QDir::Name)) {
        const QString target = QDir(folder).filePath(file.fileName());
        if (nameTaken(nativeName(target)))
            continue;
        bool copied = false;
        const QString problem = copyWithoutReplacing(file.filePath(), target, copied);
        if (!problem.isEmpty())
            result.failed << QStringLiteral("%1: %2").arg(file.fileName(), problem);
        else if (copied)
            result.copied << file.fileName();
    }
    return result;
}

bool shareNewFilesWithGroup(const QString& folder) {
    struct stat info {};
    if (::stat(nativeName(folder).constData(), &info) != 0 || !(info.st_mode & S_IWGRP))
        return false;
    const mode_t mask = ::umask(0);
    ::umask(mask & ~mode_t(S_IWGRP));
    return true;
}

bool canWriteIn(const QString& folder, const QString& fileName) {
    if (::access(nativeName(folder).constData(), W_OK | X_OK) != 0)
        return false;
    if (fileName.isEmpty())
        return true;
    const QByteArray file = nativeName(QDir(folder).filePath(fileName));
    return !nameTaken(file) || ::access(file.constData(), W_OK) == 0;
}

ProgramFolders locateProgramFolders(const QString& programDir) {
    ProgramFolders folders;
    const DataFolderInputs inputs = dataFolderInputs(programDir);
    folders.installed = inputs.installed;
    folders.files = inputs.installed ? installedFilesFolder(programDir)
                                     : QDir::cleanPath(QDir(programDir).absolutePath());
    folders.data = chooseDataFolder(inputs);
    if (folders.data.exists)
        shareNewFilesWithGroup(folders.data.path);
    if (folders.data.writable) {
        folders.seeded =
            seedDataFolder(folders.data.path, folders.files + QStringLiteral("/defaults"));
    }
    return folders;
}

QStringList folderProblems(const ProgramFolders& folders) {
    QStringList problems = folders.data.notes;
    for (const QString& failed : folders.seeded.failed)
        problems << QStringLiteral("could not copy into %1: %2").arg(folders.data.path, failed);
    return problems;
}

QString sourceName(DataFolderSource source) {
    switch (source) {
        case DataFolderSource::Environment:
            return QStringLiteral("PELUNAR_DATA");
        case DataFolderSource::ClassFolder:
            return QStringLiteral("class folder");
        case DataFolderSource::UserFolder:
            return QStringLiteral("user folder");
        case DataFolderSource::CurrentFolder:
            break;
    }
    return QStringLiteral("current folder");
}

}  // namespace data
