#pragma once

#include <QString>
#include <functional>

class BoardDealer;
class Clock;
class FileDialogs;
class LoginThrottle;
class MessageBoxes;
class PasswordCheckRunner;
class PrintDialogs;
class RandomSource;
class ScreenHost;
class SoundPlayer;
class WordCache;
struct mdl_variable;
namespace data {
class DataFiles;
}
namespace lesson {
class LessonNetwork;
}

// What every screen is handed: the shared state, the owner of the screens and the seams to the
// outside world (message boxes, sound, chance and the boards it deals, the clock, the database
// files, the password checks, the print and file dialogs).
struct ScreenContext {
    mdl_variable& state;
    ScreenHost& host;
    MessageBoxes& messages;
    SoundPlayer& sound;
    RandomSource& random;
    BoardDealer& dealer;  // the letters of each new board
    const Clock& clock;
    data::DataFiles& data;                // the data folder's databases
    WordCache& words;                     // the dictionaries' solver indexes, shared between turns
    PasswordCheckRunner& passwordChecks;  // the editor login's password checks
    PrintDialogs& printing;               // the print dialog (the board's worksheet)
    FileDialogs& fileDialogs;             // choosing files (the editor's import and export)
    QString dataFolder;     // what changes: databases, password record, blocklist changes
    QString programFolder;  // the program's own files: pictures, sounds, instructions, blocklists
    // The program runs from an installation (its tools are on the PATH), not from the build
    // folder (where they are run as "./pelunar-admin" in the data folder).
    bool installed = false;
    // The user's own settings (the preferences file): never a folder shared with other accounts,
    // so that one pupil's names and choices never come up for the next.
    QString settingsFolder;
    // Wrong editor passwords in a row and the wait they cost; lives as long as the game.
    LoginThrottle* loginThrottle = nullptr;
    // Leading and joining class lessons; null when the game was built without them.
    lesson::LessonNetwork* lessons = nullptr;
    // The main menu's first frame shows only the opening of the intro; its entries, the skip
    // box's text and the instructions are made right after that frame is out (the program's
    // start). Off, the menu is made whole before it is shown.
    bool menuAfterFirstFrame = false;
    // Waits until the system's font configuration is loaded (it is loaded on a thread of its
    // own while the program starts); called before the first text is laid out. Empty: nothing
    // to wait for.
    std::function<void()> waitForFonts;

    // A file of the data folder.
    QString dataFile(const QString& name) const { return dataFolder + QLatin1Char('/') + name; }
    // One of the program's own files.
    QString programFile(const QString& name) const {
        return programFolder + QLatin1Char('/') + name;
    }
};
