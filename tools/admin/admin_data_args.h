#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QTextStream>
#include <cstdio>

#include "admin_output.h"
#include "data/blocklist.h"
#include "data/data_files.h"
#include "data/data_folder.h"
#include "data/schema.h"
#include "data/word_source.h"
#include "game/word_cache.h"
#include "game/word_trie.h"

// Argument checks shared by the dictionary commands of pelunar-admin.
namespace admin {

// True for the two dictionary languages, as the game names them.
inline bool isLanguage(const QString& language) {
    return language == QLatin1String(data::schema::kDeutsch) ||
           language == QLatin1String(data::schema::kEnglish);
}

// The folders of this run, found once as the game finds them: the data folder (made and given
// the installed defaults it lacks) and the folder of the program's own files. When the data
// folder is not simply the current folder, it is named on stderr, so that a teacher knows which
// class's or user's files a command changes.
inline const data::ProgramFolders& programFolders() {
    static const data::ProgramFolders folders = [] {
        data::ProgramFolders found =
            data::locateProgramFolders(QCoreApplication::applicationDirPath());
        for (const QString& problem : data::folderProblems(found)) report(problem);
        if (found.data.source != data::DataFolderSource::CurrentFolder) {
            report(QStringLiteral("Datenordner %1 (%2)")
                       .arg(found.data.path, data::sourceName(found.data.source)));
        }
        return found;
    }();
    return folders;
}

// The data folder, where the game keeps its dictionaries, highscore list and password record.
inline QString dataFolder() {
    return programFolders().data.path;
}

// The dictionary file of language: the data folder's, or the installed read-only one while the
// data folder has none of its own.
inline QString dictionaryPath(const QString& language) {
    return data::dictionaryFile(dataFolder(), programFolders().dictionaries, language);
}

// The dictionary file of language in the data folder, to be changed: a copy of the installed
// one is made first when the data folder has none. False, with the reason on stderr, when the
// copy cannot be made.
inline bool ownDictionaryPath(const QString& language, QString& path) {
    data::DataFiles files(dataFolder());
    files.setInstalledDictionaries(programFolders().dictionaries);
    if (const data::Status status = files.ownCopy(language); !status) {
        QTextStream(stderr) << "pelunar-admin: " << status.error() << "\n";
        return false;
    }
    path = QDir(dataFolder()).filePath(language + QLatin1String(data::schema::kFileSuffix));
    return true;
}

// The effective blocklist of language: the list shipped beside this program plus the changes
// kept in the data folder.
inline data::Status loadBlocklist(const QString& language, data::Blocklist& blocklist) {
    blocklist = data::Blocklist(language == QLatin1String(data::schema::kDeutsch));
    return blocklist.load(data::shippedBlocklistPath(programFolders().files, language),
                          data::blocklistOverlayPath(dataFolder(), language));
}

// The solver index of language's dictionary in the data folder, for the commands that solve
// boards. False, with the reason reported, when the dictionary cannot be read.
// (command is the caller's name; the message names the file, which is what the teacher needs.)
inline bool loadSolverIndex(const char* command, const QString& language, SolverIndex& index) {
    Q_UNUSED(command);
    data::DictionaryVersion version;
    const data::Status status =
        buildSolverIndex(dictionaryPath(language), index, version);
    if (!status) {
        report(status.error());
        return false;
    }
    return true;
}

// Flushes what a command wrote to stdout. A failed write (a full disk, a closed pipe) is
// reported on stderr and gives exit code 1; otherwise exitCode stands.
inline int finishStdout(int exitCode = 0, bool written = true) {
    const int before = errno;
    errno = 0;
    written = written && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!written) {
        const int error = errno ? errno : before;
        return fail(QStringLiteral("Die Ausgabe konnte nicht geschrieben werden: %1")
                        .arg(error ? systemReason(error)
                                   : QStringLiteral("Schreibfehler der Standardausgabe.")));
    }
    return exitCode;
}

// The same for a command that wrote through out.
inline int finishOutput(QTextStream& out, int exitCode = 0) {
    out.flush();
    return finishStdout(exitCode, out.status() == QTextStream::Ok);
}

}  // namespace admin
