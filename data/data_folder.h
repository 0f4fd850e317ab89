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
    // Files can be made and changed in it. A folder that is not writable is still used: the
    // dictionaries can be played, but nothing can be saved there.
    bool writable = false;
    QStringList notes;  // why a folder named somewhere was not used or not made (English)
};

// Chooses the data folder and makes it when it is missing (with its parents). A class folder
// that is missing and cannot be made is passed over for the user's own folder, with a note; a
// folder named by PELUNAR_DATA is kept even then, as it was asked for by name.
DataFolder chooseDataFolder(const DataFolderInputs& inputs);

// The class folder the configuration file names, or an empty text (no file, no entry, or a
// path that is not absolute; the last one adds a note).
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
SeedResult seedDataFolder(const QString& folder, const QString& defaultsFolder);

// Files made by this process in folder are writable by the folder's group when the folder
// itself is (a class folder shared by the pupils' accounts): clears group-write from the
// process's umask in that case. Returns true when it did.
bool shareNewFilesWithGroup(const QString& folder);

// True when a file name can be made and changed in folder (and, when the file exists, the file
// itself can be written). SQLite needs both: it writes its journal beside the file.
bool canWriteIn(const QString& folder, const QString& fileName = {});

// Everything a program needs to start: the folder of its own files, the data folder (chosen,
// made when missing and seeded from the installed defaults), and what it had to say about them.
struct ProgramFolders {
    bool installed = false;  // runs from an installation (see installedFilesFolder())
    QString files;           // the program's read-only files
    DataFolder data;
    SeedResult seeded;
};
ProgramFolders locateProgramFolders(const QString& programDir);

// What a user or an administrator should be told about the folders on stderr (English, one line
// each, without the program's name): a folder passed over or not made, a default file that
// could not be copied.
QStringList folderProblems(const ProgramFolders& folders);

// The name of a data folder source as the admin tool prints it.
QString sourceName(DataFolderSource source);

}  // namespace data
