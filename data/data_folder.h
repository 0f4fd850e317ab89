#pragma once

#include <QString>
#include <QStringList>

// Where the program finds its files.
//
// The program's own files (pictures, sounds, the instructions, the shipped blocklists and the
// files a new data folder starts with) are read-only. An installed program finds them in
// "<prefix>/share/pelunar" beside its "bin" folder; run from the build folder, they lie beside
// the program.
//
// The data folder holds what changes: the dictionaries, the highscore list, the password
// record, the remembered settings and the teacher's blocklist changes. An installed program
// takes, in this order:
//   1. the folder named by the environment variable PELUNAR_DATA;
//   2. the class folder named in the system-wide configuration ("[Klasse] Ordner=/path"), for
//      one class on a computer or a folder the school shares;
//   3. the user's own folder, "$XDG_DATA_HOME/pelunar" (by default "~/.local/share/pelunar").
// Run from the build folder it takes PELUNAR_DATA, else the current folder, as it always did.
namespace data {

// Where the chosen data folder came from.
enum class DataFolderSource { Environment, ClassFolder, UserFolder, CurrentFolder };

// What the choice depends on. dataFolderInputs() reads it from the process; tests give it.
struct DataFolderInputs {
    bool installed = false;  // runs from an installation, not from the build folder
    QString environment;     // PELUNAR_DATA
    QString configFile;      // the system-wide configuration (may be missing)
    QString xdgDataHome;     // XDG_DATA_HOME
    QString home;            // the user's home folder
    QString currentFolder;
};

struct DataFolder {
    QString path;  // absolute, without a trailing slash
    DataFolderSource source = DataFolderSource::CurrentFolder;
    bool exists = false;
    bool made = false;  // did not exist and was made by this choice (with its parents)
    // Files can be made and changed in it. A folder that is not writable is still used: the
    // dictionaries can be played, but nothing can be saved there.
    bool writable = false;
    // Why a folder named somewhere was not used, not made or cannot be written, and what in the
    // configuration was not understood: German sentences naming the file or folder and the
    // right that is missing.
    QStringList notes;
};

// Chooses the data folder and makes it when it is missing (with its parents). A class folder
// that is missing and cannot be made is passed over for the user's own folder, with a note; a
// folder named by PELUNAR_DATA is kept even then, as it was asked for by name.
DataFolder chooseDataFolder(const DataFolderInputs& inputs);

// The class folder the configuration file names, or an empty text (no file, no entry, or a
// path that is not absolute). Notes say what was not understood: a path that is not absolute,
// an unknown section (also "[klasse]" for "[Klasse]"), an unknown key, "Ordner=" outside any
// section (its section line commented out), a file that cannot be read.
QString configuredClassFolder(const QString& configFile, QStringList* notes = nullptr);

// The installed program's folder of read-only files, found from the folder of the program
// ("<prefix>/bin" gives "<prefix>/share/pelunar"), or an empty text when the program does not
// run from an installation.
QString installedFilesFolder(const QString& programDir);

// The inputs of the running process: installed when installedFilesFolder() finds the folder.
DataFolderInputs dataFolderInputs(const QString& programDir);

// Gives folder every file of defaultsFolder (regular files, not sub-folders) that it lacks. A
// file that exists is never replaced, not even by a copy made at the same moment by another
// program: each copy is written under a temporary name and then linked in place only if the
// name is still free. New files get the permissions the process's umask gives.
struct SeedResult {
    QStringList copied;  // names of the files copied
    QStringList failed;  // "name: reason" of the files that could not be copied
};
// With names given, only those of the files are copied.
SeedResult seedDataFolder(const QString& folder, const QString& defaultsFolder,
                          const QStringList& names = {});

// Copies source to target as seedDataFolder() copies a file, but with write access for its
// owner only (a dictionary the user changes, never the group's). An empty text on success or
// when target exists already; else the reason.
QString copyNewFile(const QString& source, const QString& target);

// Files made by this process in folder are readable and writable by the folder's group when
// the folder itself is group-writable (a class folder shared by the pupils' accounts): clears
// group-read and group-write from the process's umask in that case. Returns true when it did.
bool shareNewFilesWithGroup(const QString& folder);

// True when this account can change fileName in folder (or, without a file name, make files
// in folder). An existing file must be writable; SQLite also writes its journal
// ("<file>-journal") beside it, which must then be writable where it exists, or else the folder
// must let the account make it.
bool canWriteIn(const QString& folder, const QString& fileName = {});

// Why canWriteIn() is false: one German sentence that names the folder or file in the way, its
// owner, group and rights, and the account (and whether it is in that group); empty when
// canWriteIn() is true.
QString writeProblem(const QString& folder, const QString& fileName = {});

// The rights of a file as "ls -l" shows them ("rwxrwsr-t").
QString rightsText(unsigned mode);

// Everything a program needs to start: the folder of its own files, the data folder (chosen,
// made when missing) and what it had to say about them. Only a data folder made by this start
// gets the installed defaults: in a folder that exists, a missing file is reported, never put
// back, so that deleting the password record cannot bring back the starting password, nor
// deleting the highscore list or a dictionary give a class an empty or a default one unnoticed.
struct ProgramFolders {
    bool installed = false;  // runs from an installation (see installedFilesFolder())
    QString files;           // the program's read-only files
    // The installed program's read-only dictionaries ("<files>/defaults"), played on while the
    // data folder has no copy of its own (made when the editor or pelunar-admin first changes
    // one); empty when the program does not run from an installation.
    QString dictionaries;
    DataFolder data;
    SeedResult seeded;
    // Files of the installed defaults the existing data folder lacks, except the password
    // record (whose absence the editor's login explains).
    QStringList missing;
    // The highscore list cannot be written (writeProblem()), in a folder that exists.
    QString highscoreProblem;
};
ProgramFolders locateProgramFolders(const QString& programDir);
// The same for given inputs and folder of the program's own files (tests).
ProgramFolders locateProgramFolders(const DataFolderInputs& inputs, const QString& filesFolder);

// What a user or an administrator should be told about the folders (German, one line each,
// without the program's name): a folder passed over or not made and why, a configuration not
// understood, a default file that could not be copied, a missing file, a highscore list that
// cannot be written.
QStringList folderProblems(const ProgramFolders& folders);

// The text the game shows once at its start when folderProblems() has something to say,
// addressed to the pupil in front of the screen; empty otherwise.
QString folderNotice(const ProgramFolders& folders);

// The name of a data folder source as the admin tool prints it.
QString sourceName(DataFolderSource source);

}  // namespace data
