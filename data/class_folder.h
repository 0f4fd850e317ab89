#pragma once

#include <sys/types.h>

#include <QString>
#include <QStringList>

// Preparing a data folder that the accounts of a class share, so that the teacher stays in
// charge of it:
//   - the folder belongs to the teacher and the class's group, is group-writable, setgid (new
//     files get the class's group) and sticky (nobody deletes or renames a file he does not
//     own);
//   - the teacher owns the dictionaries, the blocklist changes and the password record
//     (pelunar.ini): the group may read them, not change them;
//   - the teacher owns the highscore list, which the group may read and write;
//   - every SQLite journal the programs use in the folder exists already, owned by the teacher,
//     so that no pupil can put a journal of his own in its place (a journal is replayed into
//     its database by the next program that opens it), and no pupil ever has to delete one:
//     the programs keep journals instead of deleting them.
// A file in the way that is no plain file (a link, a folder, a FIFO) or has further hard links
// is not touched and is reported; nothing is ever followed.
namespace data {

struct ClassFolderRequest {
    QString folder;          // absolute; made with its parents when missing
    uid_t teacher = 0;       // the teacher's account
    gid_t group = 0;         // the class's group
    QString defaultsFolder;  // files a missing dictionary, list or password record is copied from
};

struct ClassFolderReport {
    QStringList lines;     // one German line per folder or file: what it is set to, and whether
                           // it was made, changed or already so
    QStringList problems;  // German: what could not be set, and why
    QStringList warnings;  // German: what the teacher should do next (a starting password)
    bool ok() const { return problems.isEmpty(); }
};

// Makes or repairs the class folder as described above. Needs the rights to change owners
// (root). Running it again on a prepared folder changes nothing and reports every line as
// already so.
ClassFolderReport prepareClassFolder(const ClassFolderRequest& request);

// The rights of the folder and of each file it prepares, as prepareClassFolder() sets them.
inline constexpr mode_t kClassFolderMode = 03775;
inline constexpr mode_t kTeacherFileMode = 0644;
inline constexpr mode_t kPasswordFileMode = 0640;
inline constexpr mode_t kSharedFileMode = 0664;

}  // namespace data
