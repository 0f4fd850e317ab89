#pragma once

#include <QMap>
#include <QString>

#include "data/status.h"

// A preference: its name in the file and the value it has while none is stored.
template <class T>
struct PreferenceKey {
    QLatin1String name;
    T fallback;
};

// The preferences there are. Names are lower case letters, digits, '.' and '_'.
namespace preference {
// Every screen full screen (F11 or the main menu's entry).
inline const PreferenceKey<bool> kFullScreen{QLatin1String("fullscreen"), false};
// The board with large letters and a high-contrast palette (the settings' "Große Buchstaben /
// hoher Kontrast").
inline const PreferenceKey<bool> kLargeLetters{QLatin1String("board.large_letters"), false};
}  // namespace preference

// The player's choices that outlive a run, kept in a small file of the user's own settings folder
// (kPreferencesFile in userSettingsFolder()), never in a data folder a class shares: they belong
// to the person, and the next pupil must not get them.
//
// The file holds one "name=value" line per preference; '#' starts a comment line. A missing file
// gives every preference its fallback; so does a value that cannot be read for its type, while
// the other lines still count. Lines with names this version does not know are kept and written
// back unchanged, so an older program does not drop a newer one's choices. save() replaces the
// file as a whole or not at all.
class Preferences {
  public:
    enum class Loaded {
        Missing,  // no file: every preference at its fallback
        Read,     // every line could be read
        Damaged,  // some lines or values could not be read: those are at their fallbacks
    };

    explicit Preferences(QString path);

    // Reads the file; what was set before is forgotten. Only a regular file is read: a link is
    // not followed and a FIFO not waited on (both count as damaged).
    Loaded load();
    // After load() found no file: takes the preferences an earlier version kept at oldPath (in
    // the data folder), but only from a file that nobody but this user (or root) can have
    // written — the file and its folder belong to one of them and neither is writable by group
    // or others — so that a pupil never gets a preferences file of a shared class folder. The
    // next save() writes them to path(). True when they were taken.
    bool adoptEarlier(const QString& oldPath);
    // Writes every preference that was read or set, making the file's folder when it is missing.
    // The file is replaced as a whole, never written through a link; a link, FIFO or folder at
    // its name is refused with a message. A failure leaves the old file as it was.
    [[nodiscard]] data::Status save() const;

    const QString& path() const { return m_path; }

    bool value(const PreferenceKey<bool>& key) const;
    int value(const PreferenceKey<int>& key) const;
    QString value(const PreferenceKey<QString>& key) const;
    void setValue(const PreferenceKey<bool>& key, bool value);
    void setValue(const PreferenceKey<int>& key, int value);
    void setValue(const PreferenceKey<QString>& key, const QString& value);

  private:
    QString m_path;
    QMap<QString, QString> m_values;  // stored text by name
};

// Name of the preferences file in the user's settings folder.
inline constexpr const char* kPreferencesFile = "preferences.ini";

// The user's own settings folder: "$XDG_CONFIG_HOME/pelunar" when that variable holds an absolute
// path, else "~/.config/pelunar". Made, readable by the user only, on the first save.
QString userSettingsFolder();
