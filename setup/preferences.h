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

// The player's choices that outlive a run, kept in a small file of the data folder
// (kPreferencesFile, beside the password record, which it never touches).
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

    // Reads the file; what was set before is forgotten.
    Loaded load();
    // Writes every preference that was read or set. A failure leaves the old file as it was.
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

// Name of the preferences file in the data folder.
inline constexpr const char* kPreferencesFile = "preferences.ini";
