#include "app/screen_owner.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

#include "app/frm_anleitung.h"
#include "classgame/frm_klassenspiel.h"
#include "classgame/frm_lehrer.h"
#include "classgame/frm_schueler.h"
#include "editor/frm_db.h"
#include "editor/frm_login.h"
#include "game/frm_lade.h"
#include "game/frm_main.h"
#include "game/word_cache.h"
#include "results/frm_highscore.h"
#include "results/frm_sieger.h"
#include "setup/frm_einstellungen.h"
#include "setup/frm_spielerauswahl.h"
#include "setup/frm_tasten.h"
#include "setup/preferences.h"
#include "state/mdl_variable.h"
#include "ui/accessible_names.h"
#include "ui/display_area.h"
#include "ui/media_names.h"
#include "ui/message_boxes.h"
#include "ui/picture.h"

// F11 switches full screen on every screen, whatever control has the focus: the application's
// filter sees the key before the screens, which take every other key for themselves. The key is
// the program's, so the key capture does not see it either.
class FullScreenKey : public QObject {
  public:
    explicit FullScreenKey(ScreenOwner& owner) : m_owner(owner) {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
            type != QEvent::ShortcutOverride) {
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F11 || !onOwnScreen(watched))
            return false;
        if (type == QEvent::KeyPress && !key->isAutoRepeat())
            m_owner.setFullScreen(!m_owner.fullScreen());
        event->accept();
        return true;
    }

  private:
    bool onOwnScreen(QObject* watched) const {
        auto* widget = qobject_cast<QWidget*>(watched);
        const auto* screen = qobject_cast<Screen*>(widget ? widget->window() : nullptr);
        return screen && m_owner.find(screen->id()) == screen;
    }

    ScreenOwner& m_owner;
};

ScreenOwner::ScreenOwner()
    : m_desktop(std::make_unique<DesktopDisplay>()), m_display(m_desktop.get()) {}

void ScreenOwner::setContext(ScreenContext& context) {
    m_context = &context;
    m_preferences = std::make_unique<Preferences>(context.settingsFolder + QLatin1Char('/') +
                                                  QString::fromLatin1(kPreferencesFile));
    // A missing or damaged file leaves the preferences at their fallbacks. Without a file, those
    // an earlier version kept in the user's own data folder are taken over.
    if (m_preferences->load() == Preferences::Loaded::Missing)
        m_preferences->adoptEarlier(context.dataFile(QString::fromLatin1(kPreferencesFile)));
    m_fullScreen = m_preferences->value(preference::kFullScreen);
    m_fullScreenKey = std::make_unique<FullScreenKey>(*this);
}

void ScreenOwner::rememberFrameIn(const QString& path) {
    m_desktop->rememberFrameIn(path);
}

void ScreenOwner::setFullScreen(bool on) {
    if (on == m_fullScreen)
        return;
    m_fullScreen = on;
    for (auto& [id, screen] : m_screens) {
        if (screen)
            screen->fitWindow();
    }
    if (m_spareBoard)
        m_spareBoard->fitWindow();
    if (!m_preferences)
        return;
    m_preferences->setValue(preference::kFullScreen, on);
    savePreferences();
}

void ScreenOwner::savePreferences() {
    if (!m_preferences)
        return;
    if (const data::Status saved = m_preferences->save(); !saved && !m_saveFailureShown) {
        // Said once a run: the choices still hold until the end of this run.
        m_saveFailureShown = true;
        MsgRequest request;
        request.title = QStringLiteral("Einstellungen");
        request.text = QStringLiteral(
                           "Deine Einstellungen gelten bis zum Ende des Spiels, sie konnten aber "
                           "nicht für den nächsten Start gespeichert werden.\n\n%1")
                           .arg(saved.error());
        request.icon = MsgIcon::Information;
        m_context->messages.ask(nullptr, request);
    }
}

ScreenOwner::~ScreenOwner() {
    m_fullScreenKey.reset();
    delete m_spareBoard.data();
    // Closed boards still waiting to be deleted go with the owner whose timers they carry.
    for (const QPointer<Screen>& closed : m_closedBoards) delete closed.data();
    for (auto& [id, screen] : m_screens) {
        if (screen) {
            screen->leave();
            delete screen.data();
        }
    }
}

Screen* ScreenOwner::create(ScreenId id) {
    switch (id) {
        case ScreenId::frm_anleitung:
            return new frm_anleitung(*m_context);
        case ScreenId::frm_einstellungen:
            return new frm_einstellungen(*m_context);
        case ScreenId::frm_tasten:
            return new frm_tasten(*m_context);
        case ScreenId::frm_spielerauswahl:
            return new frm_spielerauswahl(*m_context);
        case ScreenId::frm_main:
            return new frm_main(*m_context);
        case ScreenId::frm_lade:
            return new frm_lade(*m_context);
        case ScreenId::frm_sieger:
            return new frm_sieger(*m_context);
        case ScreenId::frm_highscore:
            return new frm_highscore(*m_context);
        case ScreenId::frm_login:
            return new frm_login(*m_context);
        case ScreenId::frm_db:
            return new frm_db(*m_context);
        case ScreenId::frm_klassenspiel:
            return new frm_klassenspiel(*m_context);
        case ScreenId::frm_lehrer:
            return new frm_lehrer(*m_context);
        case ScreenId::frm_schueler:
            return new frm_schueler(*m_context);
    }
    return nullptr;
}

Screen* ScreenOwner::find(ScreenId id) const {
    const auto it = m_screens.find(id);
    return it == m_screens.end() ? nullptr : it->second.data();
}

Screen* ScreenOwner::load(ScreenId id) {
    if (Screen* existing = find(id))
        return existing;
    Screen* screen = id == ScreenId::frm_main && m_spareBoard ? m_spareBoard.data() : create(id);
    if (screen == m_spareBoard)
        m_spareBoard = nullptr;
    m_screens[id] = screen;
    // Fitted to the monitor before its load: what the load fills in (the editor's hundreds of
    // thousands of rows) is made at the shown scale at once rather than scaled afterwards.
    screen->fitWindow();
    screen->load();
    // German names for screen readers (what load() built included).
    if (find(id) == screen)
        accessibility::applyNames(screen);
    // The board of the next turn is made while this one is played.
    if (id == ScreenId::frm_main)
        QTimer::singleShot(kSpareBoardDelayMs, screen, [this] { prepareSpareBoard(); });
    // While the player sets up the game and chooses companions, the chosen language's solver
    // index is got ready off the GUI thread, so the first board does not wait for it.
    if (id == ScreenId::frm_einstellungen || id == ScreenId::frm_spielerauswahl)
        m_context->words.prepare(dictionaryName(m_context->state.sprache));
    // Once the companion choice has appeared, while the player looks at it.
    if (id == ScreenId::frm_spielerauswahl)
        QTimer::singleShot(200, screen, [this] {
            prepareTurnPictures();
            prepareSpareBoard();
        });
    // While the teacher types the password: the editor then opens without drawing its
    // background first, which at a large scale takes as long as the rest of its opening.
    if (id == ScreenId::frm_login)
        QTimer::singleShot(200, screen,
                           [this] { preparePictures(ScreenId::frm_login, {media::kBackgroundEditor}); });
    // The load handler may already have closed the screen again.
    return find(id);
}

Screen* ScreenOwner::show(ScreenId id) {
    const bool fresh = !find(id);
    Screen* screen = load(id);
    if (screen) {
        screen->show();
        screen->raise();
        screen->activateWindow();
        if (fresh) {
            screen->appeared();
            // Its handler may have closed it again.
            screen = find(id);
        }
    }
    return screen;
}

void ScreenOwner::hide(ScreenId id) {
    if (Screen* screen = find(id))
        screen->hide();
}

void ScreenOwner::close(ScreenId id) {
    const auto it = m_screens.find(id);
    if (it == m_screens.end())
        return;
    QPointer<Screen> screen = it->second;
    m_screens.erase(it);
    if (!screen)
        return;
    screen->leave();
    screen->hide();
    // The screen may be closing itself from one of its own handlers: delete it once that
    // handler has returned. The board goes a moment later still, so that taking it apart does
    // not hold up the next board's first paint.
    if (id == ScreenId::frm_main) {
        std::erase_if(m_closedBoards, [](const QPointer<Screen>& closed) { return !closed; });
        m_closedBoards.push_back(screen);
        QTimer::singleShot(kClosedBoardDelayMs, screen, &QObject::deleteLater);
    } else {
        screen->deleteLater();
    }
}

void ScreenOwner::quit() {
    m_quitRequested = true;
    if (m_spareBoard)
        m_spareBoard->deleteLater();
    m_spareBoard = nullptr;
    std::vector<ScreenId> ids;
    for (const auto& entry : m_screens) ids.push_back(entry.first);
    for (ScreenId id : ids) close(id);
    if (m_quitHandler)
        m_quitHandler();
}

void ScreenOwner::prepareSpareBoard() {
    if (m_spareBoard || m_quitRequested)
        return;
    m_spareBoard = create(ScreenId::frm_main);
    // Fitted to the monitor now, so that showing it only shows it.
    m_spareBoard->fitWindow();
}

void ScreenOwner::prepareTurnPictures() {
    preparePictures(ScreenId::frm_spielerauswahl,
                    {media::kBackgroundLoading, media::kBackgroundBoard});
}

void ScreenOwner::preparePictures(ScreenId shownOn, std::initializer_list<const char*> names) {
    const Screen* shown = find(shownOn);
    if (!shown || !shown->isVisible() || shown->designSize() != kScreenDesignSize)
        return;
    const QSize size = shown->contentRect().size();
    const qreal ratio = shown->devicePixelRatioF();
    for (const char* name : names)
        Picture(m_context->programFile(QString::fromLatin1(name))).render(size, ratio, true);
}

void ScreenOwner::neuladen() {
    if (auto* menu = screen<frm_anleitung>(ScreenId::frm_anleitung))
        menu->neuladen();
}

void ScreenOwner::workaround() {
    if (auto* settings = screen<frm_einstellungen>(ScreenId::frm_einstellungen))
        settings->workaround();
}

void ScreenOwner::clearShortcutLabel(bool checkKey) {
    if (auto* settings = screen<frm_einstellungen>(ScreenId::frm_einstellungen)) {
        settings->clearShortcutLabel(checkKey);
    }
}
