/*
 * Builds a Game around fakes. The constructor fills the data folder with fixture files, hands the
 * fakes and folders to the game and puts its screens on the fixed display. The helpers then find
 * screens and controls by id and object name, click them, and delete screens that were closed.
 */
#include "game_driver.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include "game/board_dealer.h"
#include "game/board_text.h"

QStringList tableRows(const QAbstractItemModel& model, const QString& separator) {
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c) cells << model.index(r, c).data().toString();
        rows << cells.join(separator);
    }
    return rows;
}

GameDriver::GameDriver(GameDriverOptions options)
    : clock(options.now),
      display(options.workArea, options.monitorArea, options.frame),
      m_folder(options.folder.isEmpty() ? m_dir.path() : options.folder) {
    if (!QDir(m_folder).exists())
        qFatal("no data folder %s", qPrintable(m_folder));
    for (const auto& [name, words] : options.dictionaries) writeDictionary(m_folder, name, words);
    if (options.highscore)
        writeHighscore(m_folder, *options.highscore);
    if (options.password)
        writePasswordRecord(m_folder, *options.password);
    if (options.prepare)
        options.prepare(m_folder);
    GameOptions game;
    game.dataFolder = m_folder;
    game.programFolder = m_folder;
    game.settingsFolder = options.settingsFolder.isEmpty() ? m_folder : options.settingsFolder;
    game.cacheFolder = m_cacheDir.path();
    game.messages = &messages;
    game.sound = &sound;
    game.clock = &clock;
    game.printing = &printing;
    game.fileDialogs = &fileDialogs;
    // Unless the game's own background checks are asked for, the immediate fake is passed, so a
    // password check completes before the submission returns.
    if (!options.backgroundPasswordChecks)
        game.passwordChecks = &passwordChecks;
    game.seed = options.seed;
    game.folderNotice = options.folderNotice;
    game.lessons = options.lessons;
    game.menuAfterFirstFrame = options.menuAfterFirstFrame;
    game.waitForFonts = std::move(options.waitForFonts);
    m_game = std::make_unique<Game>(game);
    m_game->screens().setDisplay(display);
    if (options.start)
        m_game->start();
}

GameDriver::~GameDriver() {
    // The game goes before flush so that the screens closed while it is destroyed are deleted too,
    // while the fakes it points to still exist.
    m_game.reset();
    flush();
}

QString GameDriver::filePath(const QString& name) const {
    return QDir(m_folder).filePath(name);
}

Screen* GameDriver::screen(ScreenId id) const {
    return m_game ? m_game->screens().find(id) : nullptr;
}

void GameDriver::click(ScreenId id, const QString& name) {
    QTest::mouseClick(child<QWidget>(id, name), Qt::LeftButton);
    flush();
}

void GameDriver::flush() {
    // Only deferred deletions are processed, and other posted events keep waiting. This removes
    // closed screens without running an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void GameDriver::dealNext(const QString& letters) {
    QString error;
    const std::optional<board::Letters> board = board::fromText({letters}, error);
    if (!board)
        qFatal("not a board: %s", qPrintable(error));
    m_game->dealer().fixNext(*board);
}
