/*
 * Builds the running program from GameOptions. findFolders fills in any folders the caller left
 * empty, and each seam left null gets a default owned by the Game. The shared ScreenContext then
 * ties the state, the screen owner, the seams and the folders together. The order matters:
 * everything the context refers to must exist before it, and the settings folder must be set
 * before the login throttle and the lesson network are built from it. start() shows the main menu
 * and then, at most once, the data-folder notice.
 */
#include "app/game.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QTextStream>
#include <utility>

#include "data/data_files.h"
#include "data/data_folder.h"
#include "editor/login_throttle.h"
#include "editor/password_check.h"
#include "game/board_dealer.h"
#include "game/word_cache.h"
#include "lesson/lesson_network.h"
#ifdef PELUNAR_LESSON_NET
#include "lesson/mqtt_lesson_network.h"
#endif
#include "setup/preferences.h"
#include "setup/settings_memory.h"
#include "state/clock.h"
#include "state/random_source.h"
#include "ui/file_dialogs.h"
#include "ui/media_names.h"
#include "ui/message_boxes.h"
#include "ui/print_dialogs.h"
#include "ui/qt_sound.h"

namespace {

// Fills in the folders options leave empty, and says on stderr what a user or an administrator
// should know about the data folder. True when the program runs from an installation.
bool findFolders(GameOptions& options) {
    // When the caller gave both folders, nothing is located and nothing is printed on stderr. The
    // result is false, and folderNotice and installedDictionaries keep whatever the caller gave.
    if (!options.dataFolder.isEmpty() && !options.programFolder.isEmpty())
        return false;
    const data::ProgramFolders found =
        data::locateProgramFolders(QCoreApplication::applicationDirPath());
    QTextStream err(stderr);
    for (const QString& problem : data::folderProblems(found))
        err << "pelunar: " << problem << "\n";
    if (!found.data.writable) {
        err << "pelunar: the data folder " << found.data.path
            << " cannot be written; nothing can be saved\n";
    }
    // Each field is filled only when it is empty, so values the caller supplied always win over
    // the ones found here.
    if (options.folderNotice.isEmpty())
        options.folderNotice = data::folderNotice(found);
    if (options.installedDictionaries.isEmpty())
        options.installedDictionaries = found.dictionaries;
    if (options.dataFolder.isEmpty())
        options.dataFolder = found.data.path;
    if (options.programFolder.isEmpty())
        options.programFolder = found.files;
    return found.installed;
}
}  // namespace

Game::Game(GameOptions options)
    : m_random(std::make_unique<RandomSource>()), m_dealer(std::make_unique<BoardDealer>()) {
    const bool installed = findFolders(options);
    // absolutePath resolves a relative folder against the current working directory, so later
    // changes of directory do not move the data.
    const QString dataFolder = QDir(options.dataFolder).absolutePath();
    const QString program = QDir(options.programFolder).absolutePath();
    // Each seam left null gets a default kept in an m_own member, and the context gets only a
    // pointer to it. Seams the caller passes are not owned and must outlive the Game.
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
    m_messages = options.messages;
    m_folderNotice = options.folderNotice;
    m_random->fixSeed(options.seed);
    m_data = std::make_unique<data::DataFiles>(dataFolder);
    m_data->setInstalledDictionaries(options.installedDictionaries);
    // One cache folder serves both the word index files and the remembered window frame.
    const QString cacheFolder = options.cacheFolder.isEmpty()
                                    ? WordCache::defaultCacheFolder()
                                    : QDir(options.cacheFolder).absolutePath();
    m_words = std::make_unique<WordCache>(dataFolder, options.installedDictionaries, cacheFolder);
    m_screens = std::make_unique<ScreenOwner>();
    m_screens->rememberFrameIn(cacheFolder + QStringLiteral("/window-frame"));
    // The context stores references to these members, so it is built only after all of them exist.
    m_context.reset(new ScreenContext{m_state, *m_screens, *options.messages, *options.sound,
                                      *m_random, *m_dealer, *options.clock, *m_data, *m_words,
                                      *options.passwordChecks, *options.printing,
                                      *options.fileDialogs, dataFolder, program, installed});
    // This is set after the context is built and before the login throttle, which keeps its file
    // in this folder.
    m_context->settingsFolder = options.settingsFolder.isEmpty()
                                    ? userSettingsFolder()
                                    : QDir(options.settingsFolder).absolutePath();
    m_loginThrottle = std::make_unique<LoginThrottle>(
        *options.clock,
        m_context->settingsFolder + QLatin1Char('/') + QLatin1String(kLoginThrottleFile));
    m_context->loginThrottle = m_loginThrottle.get();
#ifdef PELUNAR_LESSON_NET
    // Without PELUNAR_LESSON_NET, options.lessons is passed on unchanged, and it may still be
    // null.
    if (!options.lessons) {
        // The teacher's results stay with the teacher's own settings, never in a folder the
        // class shares.
        m_ownLessons = std::make_unique<lesson::MqttLessonNetwork>(
            data::dataFolderInputs(QCoreApplication::applicationDirPath()).configFile,
            m_context->settingsFolder + QStringLiteral("/klassenspiel.sqlite"));
        options.lessons = m_ownLessons.get();
    }
#endif
    m_context->lessons = options.lessons;
    m_context->menuAfterFirstFrame = options.menuAfterFirstFrame;
    m_context->waitForFonts = std::move(options.waitForFonts);
    // The screen owner gets its context before preferences are read through it.
    m_screens->setContext(*m_context);
    // The settings screen offers what this user last left it with.
    m_state.rememberSetup(settings_memory::read(m_screens->preferences()));
    m_screens->setQuitHandler([] { QCoreApplication::quit(); });
}

Game::~Game() {
    // Screens go first: they hold references into the context.
    m_screens.reset();
}

void Game::start() {
    // The icon hookup happens only when show returns the menu screen.
    if (Screen* menu = m_screens->show(ScreenId::frm_anleitung)) {
        const QString icon = m_context->programFile(QLatin1String(media::kIcon));
        QObject::connect(menu, &Screen::settled, menu, [icon] {
            // The icon is set only while the application has none, so an icon that is already set
            // stays and repeated settled signals change nothing.
            if (qApp->windowIcon().isNull())
                qApp->setWindowIcon(QIcon(icon));
        });
    }
    // Said once, in front of the menu: a pupil whose results would not reach the class's list
    // must learn it before playing, not from a line on a terminal nobody sees.
    if (!m_folderNotice.isEmpty()) {
        // The fonts are waited for before the message box, because its text is laid out right
        // away.
        if (m_context->waitForFonts)
            m_context->waitForFonts();
        MsgRequest request;
        // std::exchange empties the stored notice, so a second call to start() does not show it
        // again.
        request.text = std::exchange(m_folderNotice, QString());
        request.title = QStringLiteral("Datenordner");
        request.icon = MsgIcon::Exclamation;
        m_messages->ask(nullptr, request);
    }
}
