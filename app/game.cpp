#include "app/game.h"

#include <QCoreApplication>
#include <QDir>

#include "data/data_files.h"
#include "editor/password_check.h"
#include "game/board_dealer.h"
#include "game/word_cache.h"
#include "setup/settings_memory.h"
#include "state/clock.h"
#include "state/random_source.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"
#include "ui/print_dialogs.h"
#include "ui/qt_sound.h"

namespace {

QString orDefault(const QString& folder, const QString& fallback) {
    return QDir(folder.isEmpty() ? fallback : folder).absolutePath();
}
}  // namespace

Game::Game(GameOptions options)
    : m_random(std::make_unique<RandomSource>()), m_dealer(std::make_unique<BoardDealer>()) {
    const QString working = orDefault(options.workingFolder, QDir::currentPath());
    const QString program =
        orDefault(options.programFolder, QCoreApplication::applicationDirPath());
    if (!options.messages) {
        m_ownMessages = std::make_unique<QtMessageBoxes>();
        options.messages = m_ownMessages.get();
    }
    if (!options.sound) {
        m_ownSound = std::make_unique<QtSoundPlayer>();
        options.sound = m_ownSound.get();
    }
    if (!options.clock) {
        m_ownClock = std::make_unique<SystemClock>();
        options.clock = m_ownClock.get();
    }
    if (!options.passwordChecks) {
        m_ownPasswordChecks = std::make_unique<BackgroundPasswordChecks>();
        options.passwordChecks = m_ownPasswordChecks.get();
    }
    if (!options.printing) {
        m_ownPrinting = std::make_unique<QtPrintDialogs>();
        options.printing = m_ownPrinting.get();
    }
    if (!options.fileDialogs) {
        m_ownFileDialogs = std::make_unique<QtFileDialogs>();
        options.fileDialogs = m_ownFileDialogs.get();
    }
    m_random->fixSeed(options.seed);
    m_data = std::make_unique<data::DataFiles>(working);
    m_words = std::make_unique<WordCache>(working);
    m_screens = std::make_unique<ScreenOwner>();
    m_context.reset(new ScreenContext{m_state, *m_screens, *options.messages, *options.sound,
                                      *m_random, *m_dealer, *options.clock, *m_data, *m_words,
                                      *options.passwordChecks, *options.printing,
                                      *options.fileDialogs, working, program});
    m_screens->setContext(*m_context);
    // The settings screen offers what it was last left with in this working folder.
    m_state.rememberSetup(settings_memory::read(m_screens->preferences()));
    m_screens->setQuitHandler([] { QCoreApplication::quit(); });
}

Game::~Game() {
    // Screens go first: they hold references into the context.
    m_screens.reset();
}

void Game::start() {
    m_screens->show(ScreenId::frm_anleitung);
}
