/*
 * Chooses, checks and fills the data folder. chooseDataFolder() takes PELUNAR_DATA first, then the
 * current folder for an uninstalled program, then the class folder named in the system
 * configuration, and falls back to the user's own folder; dataFolderInputs() gathers these inputs
 * from the environment so the choice can run on any inputs. locateProgramFolders() adds the
 * installed files, widens the umask for group-writable folders, seeds a folder made in this run or
 * lists what an existing one lacks, and checks the highscore list. folderProblems() and
 * folderNotice() turn the result into German messages, and files are copied in only under free
 * names.
 */
#include "data/data_folder.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>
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

// A relative path is resolved against base, and cleanPath() folds "." and "..": "../x" with base
// "/home/u" gives "/home/x".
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
bool makeFolder(const QString& folder, QStringList& notes, bool* made = nullptr) {
    // made turns true only when the folder was absent at the first check and present afterwards.
    if (made)
        *made = false;
    if (QFileInfo(folder).isDir())
        return true;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(nativeName(folder).toStdString()),
                                        error);
    if (QFileInfo(folder).isDir()) {
        if (made)
            *made = true;
        return true;
    }
    // The nearest folder above that exists is the one that refused.
    QString parent = QFileInfo(folder).path();
    // Climbs until a path exists or the root is reached, whose parent is itself: for "/srv/a/b"
    // with only "/srv" present, writeProblem() looks at "/srv".
    while (!QFileInfo::exists(parent) && parent != QFileInfo(parent).path())
        parent = QFileInfo(parent).path();
    QString why =
        QFileInfo(folder).exists() ? QStringLiteral("dort steht eine Datei") : writeProblem(parent);
    // An empty text means the parent looked writable, so the error from create_directories is the
    // only reason left.
    if (why.isEmpty()) {
        why = error ? QString::fromLocal8Bit(error.message().c_str())
                    : QStringLiteral("unbekannter Grund");
    }
    notes << QStringLiteral("Der Ordner „%1“ kann nicht angelegt werden: %2").arg(folder, why);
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
    // The umask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

QString userName(uid_t uid) {
    const passwd* entry = ::getpwuid(uid);
    // An account without a passwd entry is shown by its number.
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

QString groupName(gid_t gid) {
    const group* entry = ::getgrgid(gid);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(gid);
}

QString accountName() {
    return QStringLiteral("„%1“").arg(userName(::geteuid()));
}

bool inGroup(gid_t gid) {
    if (::getegid() == gid)
        return true;
    // Checks the effective group and up to 256 supplementary groups; if getgroups() fails it
    // returns -1 and no entry is checked.
    gid_t groups[256];
    const int count = ::getgroups(256, groups);
    for (int i = 0; i < count; ++i) {
        if (groups[i] == gid)
            return true;
    }
    return false;
}

// "Besitzer root, Gruppe klasse-5b, Rechte rwxrwsr-x; das Konto ist nicht in der Gruppe".
QString describeRights(const struct stat& info) {
    const QString rights = rightsText(info.st_mode);
    QString text = QStringLiteral("Besitzer %1, Gruppe %2, Rechte %3")
                       .arg(userName(info.st_uid), groupName(info.st_gid), rights);
    // Only when the account neither owns the entry nor is in its group do the "other" bits apply,
    // which is what the note tells.
    if (info.st_uid != ::geteuid() && !inGroup(info.st_gid))
        text +=
            QStringLiteral("; das Konto ist nicht in der Gruppe %1").arg(groupName(info.st_gid));
    return text;
}

bool nameTaken(const QByteArray& path) {
    struct stat info {};
    // lstat() counts every entry, a dangling link or a folder included, as taken.
    return ::lstat(path.constData(), &info) == 0;
}

// Writes the bytes of source into a new file beside target and links it in under target's
// name if that name is still free. Returns an empty text on success or when another program
// made the file first; else the reason.
QString copyWithoutReplacing(const QString& source, const QString& target, bool& copied,
                             mode_t mode = 0666) {
    copied = false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    // The temporary file sits in the target's own folder, so link() and rename stay on one file
    // system; mkstemp() replaces the X's and the leading dot hides it.
    QByteArray temp = nativeName(QFileInfo(target).dir().filePath(
        QStringLiteral(".%1.new-XXXXXX").arg(QFileInfo(target).fileName())));
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return errnoText(errno);
    QString problem;
    // mkstemp makes the file for its owner only; a seeded file gets what any new file of this
    // process gets, so that a class folder's files stay writable by the class's group.
    if (::fchmod(fd, mode & ~currentUmask()) != 0)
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
        // Short writes are continued from where they stopped, and a write interrupted by a signal
        // is tried again.
        for (qint64 done = 0; done < n && problem.isEmpty();) {
            const ssize_t w = ::write(fd, buffer + done, size_t(n - done));
            if (w < 0 && errno != EINTR)
                problem = errnoText(errno);
            else if (w > 0)
                done += w;
        }
    }
    // The bytes reach the disk before the name appears, so a reader never finds the name with the
    // data still missing.
    if (problem.isEmpty() && ::fsync(fd) != 0)
        problem = errnoText(errno);
    if (::close(fd) != 0 && problem.isEmpty())
        problem = errnoText(errno);
    // The temporary name is removed afterwards in every case: after link() the target keeps the
    // data under its own name, and after renameat2() the temporary name is already gone.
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
    QStringList ignored;
    // Without a notes list, the notes go to a local list and are dropped.
    QStringList& said = notes ? *notes : ignored;
    // No configuration, or no file under its name, is a normal case: no class folder and no note.
    if (configFile.isEmpty() || !QFileInfo::exists(configFile))
        return {};
    QFile file(configFile);
    if (!QFileInfo(configFile).isFile() || !file.open(QIODevice::ReadOnly)) {
        said << QStringLiteral("Die Einstellungsdatei „%1“ kann nicht gelesen werden (%2).")
                    .arg(configFile, file.errorString());
        return {};
    }
    // The file is scanned for what the program does not understand, so that a misspelt section
    // or a section line left commented out is said instead of silently ignored.
    QString section;
    QTextStream lines(&file);
    while (!lines.atEnd()) {
        const QString line = lines.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) ||
            line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // The name between the brackets is trimmed, e.g. "[ Klasse ]" counts as "[Klasse]".
            section = line.mid(1, line.size() - 2).trimmed();
            if (section == QLatin1String("Klasse"))
                continue;
            // A section that differs only in case, such as "[klasse]", gets its own message about
            // case.
            said << (section.compare(QLatin1String("Klasse"), Qt::CaseInsensitive) == 0
                         ? QStringLiteral("In „%1“ steht der Abschnitt „[%2]“; er muss „[Klasse]“ "
                                          "heißen (Groß- und Kleinschreibung zählt).")
                               .arg(configFile, section)
                         : QStringLiteral("In „%1“ ist der Abschnitt „[%2]“ unbekannt; erwartet "
                                          "wird „[Klasse]“.")
                               .arg(configFile, section));
            continue;
        }
        // The text before the first '='; a line without '=' is its own key.
        const QString key = line.section(QLatin1Char('='), 0, 0).trimmed();
        if (section.isEmpty()) {
            said << QStringLiteral(
                        "In „%1“ steht „%2“ vor jeder Abschnittszeile; es gehört unter "
                        "„[Klasse]“ (ist diese Zeile auskommentiert?).")
                        .arg(configFile, line);
        } else if (section == QLatin1String("Klasse") && key != QLatin1String("Ordner")) {
            said << QStringLiteral(
                        "In „%1“ ist der Eintrag „%2“ unter „[Klasse]“ unbekannt; "
                        "erwartet wird „Ordner=“.")
                        .arg(configFile, key);
        }
    }
    // Only the value of "Klasse/Ordner" is used; the scan above only adds notes and never changes
    // the result.
    const QSettings config(configFile, QSettings::IniFormat);
    const QString folder = config.value(QStringLiteral("Klasse/Ordner")).toString().trimmed();
    if (folder.isEmpty())
        return {};
    // A relative path is rejected with a note, so the caller falls back to the user's own folder.
    if (QDir::isRelativePath(folder)) {
        said << QStringLiteral("Der Klassenordner „%1“ in „%2“ ist kein absoluter Pfad.")
                    .arg(folder, configFile);
        return {};
    }
    return QDir::cleanPath(folder);
}

DataFolder chooseDataFolder(const DataFolderInputs& inputs) {
    DataFolder chosen;
    if (!inputs.environment.isEmpty()) {
        chosen.source = DataFolderSource::Environment;
        chosen.path = cleanAbsolute(inputs.environment, inputs.currentFolder);
        // A relative PELUNAR_DATA is resolved against the current folder, and the folder is made
        // when missing.
        makeFolder(chosen.path, chosen.notes, &chosen.made);
    } else if (!inputs.installed) {
        // Not made and, below, given no note about writing: it is the folder the program was
        // started in.
        chosen.source = DataFolderSource::CurrentFolder;
        chosen.path = QDir::cleanPath(inputs.currentFolder);
    } else {
        const QString classFolder = configuredClassFolder(inputs.configFile, &chosen.notes);
        // The class folder is used only when it exists or can be made; otherwise the user's folder
        // is used and the note says why.
        if (!classFolder.isEmpty() && makeFolder(classFolder, chosen.notes, &chosen.made)) {
            chosen.source = DataFolderSource::ClassFolder;
            chosen.path = classFolder;
        } else {
            chosen.source = DataFolderSource::UserFolder;
            chosen.path = userFolder(inputs);
            if (!classFolder.isEmpty()) {
                chosen.notes << QStringLiteral(
                                    "Der Klassenordner „%1“ wird nicht benutzt; "
                                    "gespielt wird im eigenen Ordner „%2“.")
                                    .arg(classFolder, chosen.path);
            }
            makeFolder(chosen.path, chosen.notes, &chosen.made);
        }
    }
    chosen.exists = QFileInfo(chosen.path).isDir();
    chosen.writable = chosen.exists && canWriteIn(chosen.path);
    // Such a note adds writeProblem()'s German reason for a folder that exists but cannot be
    // written in.
    if (chosen.exists && !chosen.writable && chosen.source != DataFolderSource::CurrentFolder)
        chosen.notes << writeProblem(chosen.path);
    return chosen;
}

QString installedFilesFolder(const QString& programDir) {
    // The path is taken relative to the program folder, e.g. "/usr/bin" with the default gives
    // "/usr/share/pelunar"; an empty result also marks the program as not installed.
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

QString copyNewFile(const QString& source, const QString& target) {
    bool copied = false;
    // 0644 passes through the umask, e.g. umask 0002 leaves 0644; copied is dropped, so a file
    // another program made first counts as success.
    return copyWithoutReplacing(source, target, copied, 0644);
}

SeedResult seedDataFolder(const QString& folder, const QString& defaultsFolder,
                          const QStringList& names) {
    SeedResult result;
    const QDir defaults(defaultsFolder);
    // No defaults folder means nothing to copy and an empty result.
    if (defaultsFolder.isEmpty() || !defaults.exists())
        return result;
    for (const QFileInfo& file : defaults.entryInfoList(QDir::Files, QDir::Name)) {
        // An empty names list copies every file of the defaults folder.
        if (!names.isEmpty() && !names.contains(file.fileName()))
            continue;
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

// Only for a group-writable folder; otherwise false and the umask stays as it is.
bool shareNewFilesWithGroup(const QString& folder) {
    struct stat info {};
    if (::stat(nativeName(folder).constData(), &info) != 0 || !(info.st_mode & S_IWGRP))
        return false;
    // Write without read would give files the other pupils can change but not open.
    const mode_t mask = ::umask(0);
    ::umask(mask & ~mode_t(S_IWGRP | S_IRGRP));
    return true;
}

QString rightsText(unsigned mode) {
    const char* letters = "rwxrwxrwx";
    QString rights;
    for (int bit = 0; bit < 9; ++bit)
        rights += (mode & (0400u >> bit)) ? QLatin1Char(letters[bit]) : QLatin1Char('-');
    if (mode & S_ISUID)
        rights[2] = rights[2] == QLatin1Char('x') ? QLatin1Char('s') : QLatin1Char('S');
    if (mode & S_ISGID)
        rights[5] = rights[5] == QLatin1Char('x') ? QLatin1Char('s') : QLatin1Char('S');
    if (mode & S_ISVTX)
        rights[8] = rights[8] == QLatin1Char('x') ? QLatin1Char('t') : QLatin1Char('T');
    return rights;
}

bool canWriteIn(const QString& folder, const QString& fileName) {
    return writeProblem(folder, fileName).isEmpty();
}

QString writeProblem(const QString& folder, const QString& fileName) {
    const QByteArray folderName = nativeName(folder);
    struct stat info {};
    if (::stat(folderName.constData(), &info) != 0)
        return QStringLiteral("Der Ordner „%1“ fehlt.").arg(folder);
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("„%1“ ist kein Ordner.").arg(folder);
    const bool folderWritable = ::access(folderName.constData(), W_OK | X_OK) == 0;
    // With no file name only the folder is checked: it must allow making files (write and search).
    if (fileName.isEmpty()) {
        return folderWritable ? QString()
                              : QStringLiteral(
                                    "Das Benutzerkonto %1 darf im Ordner „%2“ keine "
                                    "Dateien anlegen (%3).")
                                    .arg(accountName(), folder, describeRights(info));
    }
    const QString path = QDir(folder).filePath(fileName);
    const QByteArray file = nativeName(path);
    // Without search rights on the folder no file in it can be reached, whatever the file's own
    // rights.
    if (::access(folderName.constData(), X_OK) != 0) {
        return QStringLiteral("Das Benutzerkonto %1 darf den Ordner „%2“ nicht öffnen (%3).")
            .arg(accountName(), folder, describeRights(info));
    }
    struct stat fileInfo {};
    // A file that does not exist yet only needs a writable folder to be made.
    if (::stat(file.constData(), &fileInfo) != 0) {
        return folderWritable ? QString()
                              : QStringLiteral(
                                    "Das Benutzerkonto %1 darf „%2“ im Ordner „%3“ "
                                    "nicht anlegen (%4).")
                                    .arg(accountName(), fileName, folder, describeRights(info));
    }
    if (::access(file.constData(), W_OK) != 0) {
        return QStringLiteral("Das Benutzerkonto %1 darf die Datei „%2“ nicht ändern (%3).")
            .arg(accountName(), path, describeRights(fileInfo));
    }
    // SQLite's journal beside the file: written where it exists, else made in the folder.
    const QString journal = path + QStringLiteral("-journal");
    struct stat journalInfo {};
    // A journal that is already there must be readable and writable; without one, the folder must
    // allow making it.
    if (::stat(nativeName(journal).constData(), &journalInfo) == 0) {
        if (::access(nativeName(journal).constData(), R_OK | W_OK) != 0) {
            return QStringLiteral("Das Benutzerkonto %1 darf die Datei „%2“ nicht ändern (%3).")
                .arg(accountName(), journal, describeRights(journalInfo));
        }
    } else if (!folderWritable) {
        return QStringLiteral("Das Benutzerkonto %1 darf „%2“ im Ordner „%3“ nicht anlegen (%4).")
            .arg(accountName(), QFileInfo(journal).fileName(), folder, describeRights(info));
    }
    return {};
}

ProgramFolders locateProgramFolders(const QString& programDir) {
    const DataFolderInputs inputs = dataFolderInputs(programDir);
    return locateProgramFolders(inputs, inputs.installed
                                            ? installedFilesFolder(programDir)
                                            : QDir::cleanPath(QDir(programDir).absolutePath()));
}

ProgramFolders locateProgramFolders(const DataFolderInputs& inputs, const QString& filesFolder) {
    ProgramFolders folders;
    folders.installed = inputs.installed;
    folders.files = filesFolder;
    folders.data = chooseDataFolder(inputs);
    // The group-sharing umask is set only for a folder that exists.
    if (folders.data.exists)
        shareNewFilesWithGroup(folders.data.path);
    const QString defaults = folders.files + QStringLiteral("/defaults");
    // Installed dictionaries exist only for an installed program with a defaults folder.
    if (folders.installed && QFileInfo(defaults).isDir())
        folders.dictionaries = defaults;
    // A dictionary and its word index: played from the installed files when the folder has
    // none of its own.
    const auto installedDictionary = [&](const QString& name) {
        return !folders.dictionaries.isEmpty() &&
               ((name.endsWith(QLatin1String(".mdb")) && name != QLatin1String("highscore.mdb")) ||
                name.endsWith(QLatin1String(".index")));
    };
    const QStringList names = QFileInfo(defaults).isDir()
                                  ? QDir(defaults).entryList(QDir::Files, QDir::Name)
                                  : QStringList();
    // Seeding only happens for a folder made in this run; a folder that already existed is never
    // filled in, its gaps are only listed.
    if (folders.data.made && folders.data.writable) {
        QStringList wanted;
        for (const QString& name : names) {
            if (!installedDictionary(name))
                wanted << name;
        }
        if (!wanted.isEmpty())
            folders.seeded = seedDataFolder(folders.data.path, defaults, wanted);
    } else if (folders.data.exists) {
        for (const QString& name : names) {
            // The password record's absence the login explains; a word index is a cache; the
            // user's own folder plays on the installed dictionaries.
            if (name == QLatin1String("pelunar.ini") || name.endsWith(QLatin1String(".index")) ||
                (installedDictionary(name) && folders.data.source == DataFolderSource::UserFolder))
                continue;
            if (!nameTaken(nativeName(QDir(folders.data.path).filePath(name))))
                folders.missing << name;
        }
    }
    const QString highscore = QStringLiteral("highscore.mdb");
    // The highscore list is checked for writing only when it exists; a missing one is reported
    // through missing instead.
    if (folders.data.exists && !folders.missing.contains(highscore) &&
        QFileInfo::exists(QDir(folders.data.path).filePath(highscore)))
        folders.highscoreProblem = writeProblem(folders.data.path, highscore);
    return folders;
}

QStringList folderProblems(const ProgramFolders& folders) {
    QStringList problems = folders.data.notes;
    for (const QString& failed : folders.seeded.failed) {
        problems
            << QStringLiteral("„%1“ konnte nicht angelegt werden: %2")
                   .arg(QDir(folders.data.path).filePath(failed.section(QLatin1Char(':'), 0, 0)),
                        failed.section(QLatin1Char(':'), 1).trimmed());
    }
    // Played from the installed files meanwhile, or missing for good.
    QStringList replaced;
    QStringList gone;
    for (const QString& name : folders.missing) {
        // A missing dictionary that the installed files replace gets the milder message;
        // everything else is reported as gone.
        const bool dictionary = !folders.dictionaries.isEmpty() &&
                                name.endsWith(QLatin1String(".mdb")) &&
                                name != QLatin1String("highscore.mdb");
        (dictionary ? replaced : gone) << QStringLiteral("„%1“").arg(name);
    }
    if (!replaced.isEmpty()) {
        problems << QStringLiteral(
                        "Im Datenordner „%1“ %2 %3: gespielt wird mit dem installierten "
                        "Wörterbuch, ohne die Änderungen der Lehrkraft.")
                        .arg(folders.data.path,
                             replaced.size() == 1 ? QStringLiteral("fehlt")
                                                  : QStringLiteral("fehlen"),
                             replaced.join(QStringLiteral(", ")));
    }
    if (!gone.isEmpty()) {
        problems << QStringLiteral(
                        "Im Datenordner „%1“ %2 %3; nichts davon wird neu angelegt "
                        "(wiederherstellen: aus einer Sicherung, mit „pelunar-admin "
                        "init-highscore“ oder „pelunar-admin class-folder“, siehe "
                        "README).")
                        .arg(folders.data.path,
                             gone.size() == 1 ? QStringLiteral("fehlt") : QStringLiteral("fehlen"),
                             gone.join(QStringLiteral(", ")));
    }
    // Skipped when an identical text is already among the folder's notes.
    if (!folders.highscoreProblem.isEmpty() && !problems.contains(folders.highscoreProblem))
        problems << folders.highscoreProblem;
    return problems;
}

QString folderNotice(const ProgramFolders& folders) {
    const QStringList problems = folderProblems(folders);
    // No problems, no notice: the caller gets an empty text.
    if (problems.isEmpty())
        return {};
    return QStringLiteral(
               "Mit dem Datenordner stimmt etwas nicht:\n\n%1\n\nGespielt wird im "
               "Ordner „%2“. Ergebnisse landen nur dort, wo gespeichert werden kann; "
               "bitte der Lehrkraft Bescheid geben.\n(Einzelheiten: pelunar-admin "
               "data-folder)")
        .arg(problems.join(QStringLiteral("\n\n")), folders.data.path);
}

QString sourceName(DataFolderSource source) {
    switch (source) {
        case DataFolderSource::Environment:
            return QStringLiteral("PELUNAR_DATA");
        case DataFolderSource::ClassFolder:
            return QStringLiteral("Klassenordner");
        case DataFolderSource::UserFolder:
            return QStringLiteral("Benutzerordner");
        case DataFolderSource::CurrentFolder:
            // The current folder, and any value outside the listed cases, fall through to the text
            // after the switch.
            break;
    }
    return QStringLiteral("aktueller Ordner");
}

}  // namespace data
