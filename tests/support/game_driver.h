#pragma once

#include <QAbstractItemModel>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "app/game.h"
#include "editor/password_check.h"
#include "fake_seams.h"
#include "fixture_data.h"
#include "ui/display_area.h"
#include "ui/screen.h"

// The control of parent named name. A missing control means the screen is not built as the
// test expects, so the test program stops with the name instead of failing on a null pointer.
template <class T>
T* control(const QObject* parent, const QString& name) {
    T* found = parent ? parent->findChild<T*>(name) : nullptr;
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// The rows of a grid's model as shown, the cells of a row joined by separator.
QStringList tableRows(const QAbstractItemModel& model, const QString& separator);

// How a GameDriver sets up its game, set in a chain:
//   GameDriverOptions().withSeed(7).withDictionary("deutsch", {"HAUS"}).notStarted()
// The defaults give a fresh temporary data folder with no data files and no password record,
// the clock at 1 March 2024 10:00, the game's own random seed, password checks that finish
// inside the submission, a monitor exactly the screens' design size without window frames (so
// every screen shows at scale 1), and the main menu shown.
struct GameDriverOptions {
    std::optional<std::uint32_t> seed;  // fixed seed for every board
    QDateTime now{QDate(2024, 3, 1), QTime(10, 0)};
    // Dictionaries written into the data folder as "<name>.mdb", in this order.
    QList<std::pair<QString, QStringList>> dictionaries;
    std::optional<QList<HighscoreRow>> highscore;  // written as highscore.mdb when set
    std::optional<QString> password;               // its record written into pelunar.ini when set
    bool backgroundPasswordChecks = false;         // the game's own checks, off the GUI thread
    // Writes further files into the data folder before the game is built.
    std::function<void(const QString& folder)> prepare;
    bool start = true;     // start the game (the main menu shows)
    QString folder;        // an existing data folder to use instead of a temporary one
    QString folderNotice;  // what the game tells about its data folder at its start
    // The user's settings folder (preferences); empty: the data folder, so that a test has one
    // folder to look at.
    QString settingsFolder;
    // The monitor the screens are shown on: its work area, the whole of it, the window frame.
    QRect workArea{QPoint(0, 0), kScreenDesignSize};
    QRect monitorArea{QPoint(0, 0), kScreenDesignSize};
    QMargins frame;
    // Leading and joining class lessons (the game's own when null).
    lesson::LessonNetwork* lessons = nullptr;
    // As the program starts: the menu's entries are made after its first frame, the fonts
    // waited for (waitForFonts) only then.
    bool menuAfterFirstFrame = false;
    std::function<void()> waitForFonts;

    GameDriverOptions& withSeed(std::uint32_t value) {
        seed = value;
        return *this;
    }
    GameDriverOptions& at(const QDate& date, const QTime& time) {
        now = QDateTime(date, time);
        return *this;
    }
    GameDriverOptions& withDictionary(const QString& name, const QStringList& words) {
        dictionaries.append({name, words});
        return *this;
    }
    GameDriverOptions& withHighscore(const QList<HighscoreRow>& rows) {
        highscore = rows;
        return *this;
    }
    GameDriverOptions& withPassword(const QString& value) {
        password = value;
        return *this;
    }
    GameDriverOptions& withBackgroundPasswordChecks() {
        backgroundPasswordChecks = true;
        return *this;
    }
    GameDriverOptions& preparing(std::function<void(const QString& folder)> write) {
        prepare = std::move(write);
        return *this;
    }
    GameDriverOptions& withLessons(lesson::LessonNetwork& network) {
        lessons = &network;
        return *this;
    }
    GameDriverOptions& withMenuAfterFirstFrame(std::function<void()> fonts) {
        menuAfterFirstFrame = true;
        waitForFonts = std::move(fonts);
        return *this;
    }
    GameDriverOptions& notStarted() {
        start = false;
        return *this;
    }
    GameDriverOptions& withFolderNotice(const QString& notice) {
        folderNotice = notice;
        return *this;
    }
    GameDriverOptions& inFolder(const QString& existing) {
        folder = existing;
        return *this;
    }
    GameDriverOptions& withSettingsFolder(const QString& existing) {
        settingsFolder = existing;
        return *this;
    }
    GameDriverOptions& onMonitor(const QRect& work, const QRect& monitor,
                                 const QMargins& windowFrame = {}) {
        workArea = work;
        monitorArea = monitor;
        frame = windowFrame;
        return *this;
    }
};

// Plays the whole program in-process for tests: a Game in a data folder with fixture data,
// message boxes, sound and clock answered by fakes. Screens and controls are found by their
// object names; timers are never waited for (tests call the tick routines).
class GameDriver {
  public:
    explicit GameDriver(GameDriverOptions options = {});
    virtual ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    Game& game() { return *m_game; }
    mdl_variable& state() { return m_game->state(); }
    // The data folder, which is the program folder too.
    QString folder() const { return m_folder; }
    QString filePath(const QString& name) const;

    // The screen if it exists (shown or hidden), else nullptr.
    Screen* screen(ScreenId id) const;
    // A control of an existing screen; stops the test program when either is missing.
    template <class T>
    T* child(ScreenId id, const QString& name) const;
    // Left click on a control, then the screens the click closed are deleted, as the event loop
    // would once the handler has returned.
    void click(ScreenId id, const QString& name);
    // Deletes the screens that were closed.
    static void flush();
    // The next board dealt has these 90 letters (A..Z, row by row from cell 10) instead of
    // random ones; later boards are random again.
    void dealNext(const QString& letters);

    FakeMessageBoxes messages;
    FakeSound sound;
    FixedClock clock;
    ImmediatePasswordChecks passwordChecks;
    FakePrintDialogs printing;
    FakeFileDialogs fileDialogs;
    FixedDisplay display;

  private:
    QTemporaryDir m_dir;
    QTemporaryDir m_cacheDir;  // the user's cache of word index files
    QString m_folder;
    std::unique_ptr<Game> m_game;
};

template <class T>
T* GameDriver::child(ScreenId id, const QString& name) const {
    Screen* s = screen(id);
    if (!s)
        qFatal("no screen for control %s", qPrintable(name));
    return control<T>(s, name);
}
