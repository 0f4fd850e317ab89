#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/screen_owner.h"
#include "state/mdl_variable.h"

class BoardDealer;
class Clock;
class FileDialogs;
class LoginThrottle;
class MessageBoxes;
class PasswordCheckRunner;
class PrintDialogs;
class RandomSource;
class SoundPlayer;
class WordCache;
namespace data {
class DataFiles;
}
namespace lesson {
class LessonNetwork;
}

// How a Game is set up. Seams left empty get their real implementations.
struct GameOptions {
    // The data folder (databases, password record, blocklist changes) and the folder of the
    // program's own files (pictures, sounds, instructions, blocklists). Left empty, they are
    // found as the installed or built program finds them (data/data_folder.h), the data folder
    // made and given the installed defaults it lacks.
    QString dataFolder;
    QString programFolder;
    // The installed read-only dictionaries, played on while the data folder has none of its own
    // (see data::ProgramFolders::dictionaries); filled in when the folders are found here.
    QString installedDictionaries;
    // The user's own folders: settings (preferences) and the cache of word index files. Left
    // empty, they are the XDG folders ("~/.config/pelunar", "~/.cache/pelunar").
    QString settingsFolder;
    QString cacheFolder;
    MessageBoxes* messages = nullptr;
    SoundPlayer* sound = nullptr;
    const Clock* clock = nullptr;
    PasswordCheckRunner* passwordChecks = nullptr;  // default: checks off the GUI thread
    PrintDialogs* printing = nullptr;               // default: the system's print dialog
    FileDialogs* fileDialogs = nullptr;             // default: the system's file dialogs
    std::optional<std::uint32_t> seed;              // fixed seed for every board (tests)
    // What start() tells the player once about the data folder (a class folder not used and
    // why, a file missing or not writable); filled in when the folders are found here.
    QString folderNotice;
    // Leading and joining class lessons; default: over the school's broker or the lesson's own
    // mosquitto (nothing when the game was built without them).
    lesson::LessonNetwork* lessons = nullptr;
    // The program's start: the main menu's first frame is out before its entries and their
    // fonts are made (see ScreenContext::menuAfterFirstFrame), and the fonts loaded beside the
    // start are waited for only then. Tests make the menu whole at once.
    bool menuAfterFirstFrame = false;
    std::function<void()> waitForFonts;
};

// The whole program without its event loop: the shared state, the seams and the owner of the
// screens. start() shows the main menu; the application's window icon is set once the menu's
// first frame is out (decoding the icon takes about as long as drawing that frame). Tests build
// one in-process and drive it by object names.
class Game {
  public:
    explicit Game(GameOptions options = {});
    ~Game();

    void start();

    mdl_variable& state() { return m_state; }
    ScreenOwner& screens() { return *m_screens; }
    RandomSource& random() { return *m_random; }
    // Deals every new board; tests and tools fix the next board's letters through it.
    BoardDealer& dealer() { return *m_dealer; }
    data::DataFiles& data() { return *m_data; }
    ScreenContext& context() { return *m_context; }

  private:
    mdl_variable m_state;
    std::unique_ptr<MessageBoxes> m_ownMessages;
    std::unique_ptr<SoundPlayer> m_ownSound;
    std::unique_ptr<Clock> m_ownClock;
    std::unique_ptr<PasswordCheckRunner> m_ownPasswordChecks;
    std::unique_ptr<PrintDialogs> m_ownPrinting;
    std::unique_ptr<FileDialogs> m_ownFileDialogs;
    std::unique_ptr<RandomSource> m_random;
    std::unique_ptr<BoardDealer> m_dealer;
    std::unique_ptr<data::DataFiles> m_data;
    std::unique_ptr<WordCache> m_words;
    std::unique_ptr<LoginThrottle> m_loginThrottle;
    std::unique_ptr<lesson::LessonNetwork> m_ownLessons;
    std::unique_ptr<ScreenContext> m_context;
    std::unique_ptr<ScreenOwner> m_screens;
    MessageBoxes* m_messages = nullptr;
    QString m_folderNotice;
};
