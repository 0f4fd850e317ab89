// pelunar-shots RUN_DIR OUT_DIR [--area WxH] [--frame LEFT,TOP,RIGHT,BOTTOM] [--fullscreen]
//
// Pictures of every screen, for checking the looks: builds the game in-process on a copy of the
// data folder (so the real highscore list and dictionaries stay untouched), walks it through
// menu, settings, key capture, companions, loading screen, board, solutions, ceremony,
// highscore list, login and editor (with its blocklist panel), and saves each window as a PNG.
// Timers are not waited for: the screens' tick routines are called directly. Message boxes get
// their default answer and sounds are not played.
//
// The screens are sized for a monitor of --area (default: the platform's primary monitor) with
// windows framed by --frame (default none), or shown full screen on it with --fullscreen; the
// pictures are the windows' client areas at that size.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>

#include "app/frm_anleitung.h"
#include "app/game.h"
#include "editor/kennwort.h"
#include "editor/password_check.h"
#include "game/frm_main.h"
#include "results/frm_sieger.h"
#include "setup/frm_spielerauswahl.h"
#include "state/clock.h"
#include "state/mdl_variable.h"
#include "ui/display_area.h"
#include "ui/intro_widget.h"
#include "ui/label_button.h"
#include "ui/message_boxes.h"
#include "ui/sound.h"

namespace {

class DefaultAnswers : public MessageBoxes {
  public:
    MsgAnswer ask(QWidget*, const MsgRequest& request) override {
        return request.buttons == MsgButtons::Ok ? MsgAnswer::Ok : request.defaultButton;
    }
};

class Silence : public SoundPlayer {
  public:
    void play(const QString&) override {}
    void stop() override {}
};

class FixedTime : public Clock {
  public:
    QDateTime now() const override { return QDateTime(QDate(2024, 6, 3), QTime(10, 15)); }
    // Every reading a second after the last: the tool clicks at once, and the screens must not
    // take that for the rest of a multi-click.
    qint64 steadyMsecs() const override { return m_steady += 1000; }

  private:
    mutable qint64 m_steady = 0;
};

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

class Shooter {
  public:
    Shooter(const QString& folder, const QString& target, DisplayArea* display, bool fullScreen)
        : m_target(target) {
        GameOptions options;
        options.dataFolder = folder;
        options.programFolder = folder;
        options.settingsFolder = folder;  // not the user's own preferences
        options.messages = &m_messages;
        options.sound = &m_sound;
        options.clock = &m_clock;
        options.passwordChecks = &m_passwordChecks;  // a wrong password is said at once
        options.seed = 20240603;
        m_game = std::make_unique<Game>(options);
        if (display)
            m_game->screens().setDisplay(*display);
        m_game->screens().setFullScreen(fullScreen);
    }

    Game& game() { return *m_game; }
    Screen* screen(ScreenId id) { return m_game->screens().find(id); }

    template <class T>
    T* child(ScreenId id, const QString& name) {
        Screen* s = screen(id);
        return s ? s->findChild<T*>(name) : nullptr;
    }

    // Saves the screen as it would be painted now.
    void shoot(ScreenId id, const QString& name) {
        Screen* s = screen(id);
        if (!s) {
            out() << "pelunar-shots: no screen for " << name << "\n";
            m_failed = true;
            return;
        }
        flush();
        const QString path = QDir(m_target).filePath(name + QStringLiteral(".png"));
        if (!s->grab().save(path)) {
            out() << "pelunar-shots: cannot write " << path << "\n";
            m_failed = true;
            return;
        }
        out() << path << "  " << s->windowTitle() << "\n";
    }

    void click(ScreenId id, const QString& name) {
        QWidget* w = child<QWidget>(id, name);
        if (!w) {
            out() << "pelunar-shots: no control " << name << "\n";
            m_failed = true;
            return;
        }
        if (auto* button = qobject_cast<LabelButton*>(w)) {
            emit button->clicked();
        } else {
            const QPointF at(w->width() / 2.0, w->height() / 2.0);
            QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w, &press);
            QApplication::sendEvent(w, &release);
        }
        flush();
    }

    // Screens closed by a handler go once that handler has returned.
    static void flush() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool failed() const { return m_failed; }

  private:
    QString m_target;
    DefaultAnswers m_messages;
    Silence m_sound;
    FixedTime m_clock;
    ImmediatePasswordChecks m_passwordChecks;
    std::unique_ptr<Game> m_game;
    bool m_failed = false;
};

bool copyWorkingFolder(const QDir& from, const QDir& to) {
    const QStringList files = from.entryList(
        {"*.mdb", "*.jpg", "*.svg", "*.png", "*.wav", "*.rtf", "*-blocklist.txt"}, QDir::Files);
    if (!files.contains(QStringLiteral("deutsch.mdb"))) {
        out() << "pelunar-shots: no deutsch.mdb in " << from.absolutePath() << "\n";
        return false;
    }
    for (const QString& name : files) {
        if (!QFile::copy(from.filePath(name), to.filePath(name)))
            return false;
    }
    // The shipped blocklists, which the editor shows.
    const QDir lists(from.filePath(QStringLiteral("blocklist")));
    if (lists.exists()) {
        if (!to.mkpath(QStringLiteral("blocklist")))
            return false;
        for (const QString& name : lists.entryList({"*.txt"}, QDir::Files)) {
            if (!QFile::copy(lists.filePath(name),
                             to.filePath(QStringLiteral("blocklist/") + name)))
                return false;
        }
    }
    return true;
}

void walk(Shooter& s) {
    mdl_variable& state = s.game().state();
    s.game().start();

    // Main menu with the intro playing, then with the intro skipped.
    auto* menu = qobject_cast<frm_anleitung*>(s.screen(ScreenId::frm_anleitung));
    if (auto* intro = menu ? menu->findChild<IntroWidget*>(QStringLiteral("swf1")) : nullptr) {
        intro->stop();
        for (int i = 0; i < 60; ++i) intro->tick();
        s.shoot(ScreenId::frm_anleitung, QStringLiteral("01_menu_intro_fallen"));
        for (int i = 0; i < 110; ++i) intro->tick();
        s.shoot(ScreenId::frm_anleitung, QStringLiteral("02_menu_intro_traced"));
    }
    if (menu)
        menu->endIntro();
    s.shoot(ScreenId::frm_anleitung, QStringLiteral("03_menu"));

    // Settings with three players named.
    s.click(ScreenId::frm_anleitung, QStringLiteral("txt_start"));
    if (auto* players =
            s.child<QComboBox>(ScreenId::frm_einstellungen, QStringLiteral("combo_spielerzahl")))
        players->setCurrentIndex(2);
    const QStringList names = {QStringLiteral("Anna"), QStringLiteral("Ben"),
                               QStringLiteral("Charlotte")};
    for (int i = 0; i < names.size(); ++i) {
        if (auto* box = s.child<QLineEdit>(ScreenId::frm_einstellungen,
                                           QStringLiteral("txt_spieler%1").arg(i + 1)))
            box->setText(names[i]);
    }
    // One board for the class, each word scoring once.
    if (auto* number =
            s.child<QLineEdit>(ScreenId::frm_einstellungen, QStringLiteral("txt_brettnr")))
        number->setText(QStringLiteral("48213"));
    if (auto* once = s.child<QCheckBox>(ScreenId::frm_einstellungen, QStringLiteral("chk_einmal")))
        once->setChecked(true);
    s.shoot(ScreenId::frm_einstellungen, QStringLiteral("04_einstellungen"));
    // The fullest the screen gets: four players, the last with a name of the most letters.
    if (auto* players =
            s.child<QComboBox>(ScreenId::frm_einstellungen, QStringLiteral("combo_spielerzahl"))) {
        players->setCurrentIndex(3);
        if (auto* box =
                s.child<QLineEdit>(ScreenId::frm_einstellungen, QStringLiteral("txt_spieler4")))
            box->setText(QStringLiteral("Maximilianopoli"));
        s.shoot(ScreenId::frm_einstellungen, QStringLiteral("04b_einstellungen_vier_spieler"));
        players->setCurrentIndex(2);
    }

    // Key capture, opened from the settings.
    s.click(ScreenId::frm_einstellungen, QStringLiteral("lbl_tasten"));
    s.shoot(ScreenId::frm_tasten, QStringLiteral("05_tasten"));
    s.game().screens().close(ScreenId::frm_tasten);
    Shooter::flush();

    // Companions: before anyone chose, and after the first two choices.
    s.click(ScreenId::frm_einstellungen, QStringLiteral("cmd_start"));
    s.shoot(ScreenId::frm_spielerauswahl, QStringLiteral("06_spielerauswahl"));
    auto* companions = qobject_cast<frm_spielerauswahl*>(s.screen(ScreenId::frm_spielerauswahl));
    if (companions) {
        companions->pct_spieler_Click(0);
        companions->pct_spieler_Click(4);
        s.shoot(ScreenId::frm_spielerauswahl, QStringLiteral("07_spielerauswahl_gewaehlt"));
        companions->pct_spieler_Click(2);  // the last choice loads the board
    }
    Shooter::flush();

    // Loading screen, then the board in play with a chain selected.
    s.shoot(ScreenId::frm_lade, QStringLiteral("08_lade"));
    auto* board = qobject_cast<frm_main*>(s.screen(ScreenId::frm_main));
    if (!board) {
        out() << "pelunar-shots: the board did not load\n";
        return;
    }
    board->tick_Timer1();
    Shooter::flush();
    for (int i = 0; i < 5; ++i) board->tick_fakemischen();
    s.shoot(ScreenId::frm_main, QStringLiteral("09_brett_mischen"));
    board->tick_fakemischstop();
    // Two words found, so the found list and the red solutions show.
    for (int k : {1, 4}) {
        if (k >= state.loesungen.size())
            break;
        for (const QString& cell :
             state.loesungen.at(k).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            board->cmd_1_Click(cell.toInt());
        board->cmd_pruefe_Click();
    }
    for (int cell : {44, 45, 56}) board->cmd_1_Click(cell);
    for (int i = 0; i < 120; ++i) board->tick_spielzeit();
    s.shoot(ScreenId::frm_main, QStringLiteral("10_brett"));
    board->cmd_pruefe_Click();
    s.shoot(ScreenId::frm_main, QStringLiteral("11_brett_rueckmeldung"));

    // The last seconds: the remaining time in red.
    auto* countdown = s.child<QLabel>(ScreenId::frm_main, QStringLiteral("lbl_restzeit"));
    for (int i = 0; i < 400 && countdown && countdown->text() != QStringLiteral("0:03"); ++i)
        board->tick_spielzeit();
    s.shoot(ScreenId::frm_main, QStringLiteral("11b_brett_restzeit"));

    // Time up: the solutions, one of them drawn on the board.
    auto* solutions = s.child<QWidget>(ScreenId::frm_main, QStringLiteral("ListView1"));
    for (int i = 0; i < 400 && solutions && !solutions->isVisibleTo(board); ++i) {
        board->tick_spielzeit();
    }
    // A press on the second solution, as a player's click: it is selected and drawn.
    if (auto* view = qobject_cast<QAbstractItemView*>(solutions)) {
        const QPointF at = view->visualRect(view->model()->index(1, 0)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &press);
    }
    for (int i = 0; i < 12; ++i) board->tick_anzeigen();
    s.shoot(ScreenId::frm_main, QStringLiteral("12_brett_loesungen"));
    // The list searched (typed in lower case), then longest first.
    if (auto* search = s.child<QLineEdit>(ScreenId::frm_main, QStringLiteral("txt_suche"))) {
        search->setText(QStringLiteral("ende"));
        s.shoot(ScreenId::frm_main, QStringLiteral("12b_brett_loesungen_suche"));
        search->clear();
    }
    s.click(ScreenId::frm_main, QStringLiteral("cmd_sortierung"));
    s.shoot(ScreenId::frm_main, QStringLiteral("12c_brett_loesungen_laengste"));

    // The ceremony after a finished game of three.
    const QStringList points = {QStringLiteral("120"), QStringLiteral("80"), QStringLiteral("150")};
    const QStringList pictures = {QStringLiteral("0.jpg"), QStringLiteral("4.jpg"),
                                  QStringLiteral("2.jpg")};
    for (int i = 0; i < 3; ++i) {
        state.spieler[static_cast<std::size_t>(i + 1)].name = names[i];
        state.spieler[static_cast<std::size_t>(i + 1)].punkte = points[i];
        state.spieler[static_cast<std::size_t>(i + 1)].bild = pictures[i];
    }
    state.spieler[4].punkte = QStringLiteral("0");
    state.aktuelle_runde = state.rundenzahl + 1;
    s.game().screens().neuladen();
    Shooter::flush();
    s.shoot(ScreenId::frm_sieger, QStringLiteral("13_sieger"));

    // The highscore list with the results entered (into the copy of the data folder).
    s.click(ScreenId::frm_sieger, QStringLiteral("cmd_zurhigh"));
    s.shoot(ScreenId::frm_highscore, QStringLiteral("14_highscore"));
    s.click(ScreenId::frm_highscore, QStringLiteral("txt_anleitung"));

    // Login with a password typed, the login when the password record is missing, and the
    // dictionary editor.
    s.click(ScreenId::frm_anleitung, QStringLiteral("cmd_db"));
    if (auto* password = s.child<QLineEdit>(ScreenId::frm_login, QStringLiteral("Text2")))
        password->setText(QStringLiteral("geheim"));
    s.shoot(ScreenId::frm_login, QStringLiteral("15_login"));
    s.click(ScreenId::frm_login, QStringLiteral("lbl_login"));
    s.shoot(ScreenId::frm_login, QStringLiteral("15_login_falsch"));
    s.game().screens().close(ScreenId::frm_login);
    Shooter::flush();
    // The login reads the record from the folder's file: it is put aside for the picture.
    const QString settings = s.game().context().dataFile(QLatin1String(kSettingsFile));
    const QString aside = settings + QStringLiteral(".aside");
    QFile::rename(settings, aside);
    s.game().screens().show(ScreenId::frm_login);
    s.shoot(ScreenId::frm_login, QStringLiteral("15_login_no_record"));
    s.game().screens().close(ScreenId::frm_login);
    Shooter::flush();
    QFile::rename(aside, settings);
    s.game().screens().show(ScreenId::frm_db);
    if (auto* word = s.child<QLineEdit>(ScreenId::frm_db, QStringLiteral("txt_neueswort")))
        word->setText(QStringLiteral("HAUS"));
    s.shoot(ScreenId::frm_db, QStringLiteral("16_db"));
    // The blocklist panel in the grid's place, a stem typed.
    s.click(ScreenId::frm_db, QStringLiteral("cmd_sperrliste"));
    if (auto* entry = s.child<QLineEdit>(ScreenId::frm_db, QStringLiteral("txt_sperrwort")))
        entry->setText(QStringLiteral("kack*"));
    s.shoot(ScreenId::frm_db, QStringLiteral("16b_db_sperrliste"));
}

}  // namespace

// Reads "1366x768" or "8,37,8,8": count numbers separated by separator.
bool numbers(const QString& text, QChar separator, int count, QList<int>& values) {
    values.clear();
    for (const QString& part : text.split(separator)) {
        bool ok = false;
        values.append(part.toInt(&ok));
        if (!ok || values.back() < 0)
            return false;
    }
    return values.size() == count;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    std::unique_ptr<FixedDisplay> display;
    QSize area;
    QMargins frame;
    bool fullScreen = false;
    bool usable = true;
    for (int i = 3; i < args.size(); ++i) {
        QList<int> v;
        if (args[i] == QLatin1String("--fullscreen")) {
            fullScreen = true;
        } else if (args[i] == QLatin1String("--area") && i + 1 < args.size() &&
                   numbers(args[i + 1], QLatin1Char('x'), 2, v) && v[0] > 0 && v[1] > 0) {
            area = QSize(v[0], v[1]);
            ++i;
        } else if (args[i] == QLatin1String("--frame") && i + 1 < args.size() &&
                   numbers(args[i + 1], QLatin1Char(','), 4, v)) {
            frame = QMargins(v[0], v[1], v[2], v[3]);
            ++i;
        } else {
            usable = false;
        }
    }
    if (args.size() < 3 || !usable) {
        out() << "usage: pelunar-shots RUN_DIR OUT_DIR [--area WxH] [--frame L,T,R,B] "
                 "[--fullscreen]\n";
        return 2;
    }
    if (area.isValid()) {
        const QRect monitor(QPoint(0, 0), area);
        display = std::make_unique<FixedDisplay>(monitor, monitor, frame);
    }
    QTemporaryDir copy;
    if (!copy.isValid() || !QDir().mkpath(args[2]) ||
        !copyWorkingFolder(QDir(args[1]), QDir(copy.path())) ||
        // The login as a prepared folder shows it, whatever the copied folder holds.
        !storePassword(copy.path(), QStringLiteral("mirv"), kMinPasswordIterations).isEmpty()) {
        out() << "pelunar-shots: cannot prepare a copy of " << args[1] << "\n";
        return 1;
    }
    bool failed = false;
    {
        Shooter shooter(copy.path(), args[2], display.get(), fullScreen);
        walk(shooter);
        failed = shooter.failed();
        out().flush();
    }
    Shooter::flush();
    return failed ? 1 : 0;
}
