// One game session in a process of its own, for the figures that other benchmarks in the same
// process would disturb. The session goes the player's way: main menu, "Spiel starten", the
// settings (two players, German), the companions, then turns. It prints the process's memory
// (peak resident size from getrusage, current resident size from /proc/self/statm, and how the
// current size divides into anonymous memory, mapped files and the heap in use) at each stage, and
// the time from the click that starts a turn to the board painted (wall clock and the
// user-interface thread's processor time), for the first turn of the process and later turns.
//
// Run as `pelunar-bench --session [TURNS] [--display WxH] [--mappings]` (default 5 turns); the run
// folder is PELUNAR_RUN_DIR (default build/run) and must hold deutsch.mdb. The platform is the one
// Qt chooses (offscreen when QT_QPA_PLATFORM is unset); under Xvfb with QT_QPA_PLATFORM=xcb the
// figures are those of the game on a desktop. The screens fit the monitor, so the pictures' memory
// depends on its size: --display puts in a monitor of that size without a window frame (1023x766
// shows every screen at its design size); without it the offscreen platform gets that design-size
// monitor (its own 800x600 is no monitor a class plays on) and any other platform its real one.
// --mappings lists the largest resident mappings at each stage. The sound is the game's own
// player.
#include "bench_session.h"

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/game.h"
#include "bench_support.h"
#include "game/frm_main.h"
#include "state/mdl_variable.h"
#include "ui/display_area.h"
#include "ui/message_boxes.h"
#include "ui/screen.h"

namespace {

double peakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double currentMb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return -1;
    return double(fields.at(1).toLongLong()) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Where the current resident memory lies: anonymous pages (the heap and other private memory)
// and pages of mapped files (program, libraries, fonts), from /proc/self/smaps_rollup; and the
// bytes malloc has handed out and not got back.
struct MemoryParts {
    double anonymousMb = -1;
    double filesMb = -1;
    double heapInUseMb = -1;
};

MemoryParts memoryParts() {
    MemoryParts parts;
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (rollup.open(QIODevice::ReadOnly)) {
        double rss = -1;
        for (const QByteArray& line : rollup.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() < 2)
                continue;
            const double mb = fields.at(1).toDouble() / 1024.0;
            if (fields.at(0) == "Rss:")
                rss = mb;
            else if (fields.at(0) == "Anonymous:")
                parts.anonymousMb = mb;
        }
        if (rss >= 0 && parts.anonymousMb >= 0)
            parts.filesMb = rss - parts.anonymousMb;
    }
    const struct mallinfo2 info = mallinfo2();
    parts.heapInUseMb = double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
    return parts;
}

// With --mappings: the mappings (files by name) that hold 0.2 MB or more of resident memory,
// from /proc/self/smaps.
bool g_mappings = false;

void reportMappings() {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return;
    std::map<QByteArray, double> byFile;
    QByteArray current;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields.at(0).contains('-')) {
            current = fields.size() >= 6 ? fields.at(5) : QByteArray("[anonymous]");
        } else if (fields.size() >= 2 && fields.at(0) == "Rss:") {
            byFile[current] += fields.at(1).toDouble() / 1024.0;
        }
    }
    std::vector<std::pair<double, QByteArray>> largest;
    for (const auto& [file, mb] : byFile) largest.emplace_back(mb, file);
    std::sort(largest.rbegin(), largest.rend());
    for (std::size_t i = 0; i < largest.size() && largest[i].first >= 0.2; ++i)
        std::printf("    %6.1f MB  %s\n", largest[i].first, largest[i].second.constData());
}

void report(const char* stage) {
    const MemoryParts parts = memoryParts();
    std::printf(
        "%-28s peak %7.1f MB   current %7.1f MB   (anonymous %5.1f, files %5.1f, heap in use "
        "%5.1f)\n",
        stage, peakMb(), currentMb(), parts.anonymousMb, parts.filesMb, parts.heapInUseMb);
    if (g_mappings)
        reportMappings();
    std::fflush(stdout);
}

// Lets the event loop run for a while, as the game's own loop would between the player's
// actions: timers fire, windows are exposed and painted.
// Screens ignore clicks within the double-click interval after they appear, as a pupil's
// double-click must not reach the next screen; the session waits longer than that before clicking.
void runEvents(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    // Screens closed outside any event loop are deleted here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class NoBoxes : public MessageBoxes {
  public:
    MsgAnswer ask(QWidget*, const MsgRequest& request) override {
        std::fprintf(stderr, "message box: %s\n", qPrintable(request.text));
        return MsgAnswer::No;
    }
};

// A left click in the middle of a screen's control, as the player's mouse gives it.
bool click(Game& game, ScreenId id, const char* name) {
    Screen* screen = game.screens().find(id);
    QWidget* target = screen ? screen->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
    if (!target) {
        std::fprintf(stderr, "no control %s\n", name);
        return false;
    }
    const QPointF local = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
    return true;
}

// From a click that starts a turn to the board painted: the click's own work (the board screen
// loaded behind the loading screen), what the game's event loop does next (screens closed on the
// way deleted, the loading screen shown and painted), the start-up tick (letters, solve,
// hand-over; called at once instead of after the timer's 10 ms) and the events up to the end of
// the board's first paint after it was shown. Wall-clock and processor time of the
// user-interface thread, in milliseconds; on a shared machine the processor time says more than
// the wall clock.
struct TurnTime {
    double wallMs = -1;
    double cpuMs = -1;
};

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Notes the first paint of a screen.
class PaintSeen : public QObject {
  public:
    bool seen = false;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            seen = true;
        return false;
    }
};

TurnTime timeTurn(Game& game, const std::function<bool()>& start) {
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = threadCpuMs();
    if (!start())
        return {};
    QCoreApplication::processEvents();
    auto* board = game.screens().screen<frm_main>(ScreenId::frm_main);
    if (!board)
        return {};
    PaintSeen painted;
    board->tick_Timer1();
    board->installEventFilter(&painted);
    // The paint follows the board's exposure, which on a desktop comes back from the display
    // server: events are handled until the paint has been (at most for ten seconds, which only
    // a run under valgrind comes near).
    while (!painted.seen && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    board->removeEventFilter(&painted);
    if (!painted.seen)
        return {};
    return {double(timer.nsecsElapsed()) / 1e6, threadCpuMs() - cpuStart};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

}  // namespace

bool sessionModeRequested(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--session") == 0)
            return true;
    }
    return false;
}

// Runs the board's clock to time-up: the points are stored, the next player comes and the
// solutions are shown, as at the end of every timed turn.
static void endTurn(Game& game) {
    auto* board = game.screens().screen<frm_main>(ScreenId::frm_main);
    for (int tick = 0; board && !board->zug_beendet() && tick < 100000; ++tick)
        board->tick_spielzeit();
}

int runSessionMode(int argc, char** argv) {
    int turns = 5;
    QSize monitor;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--session") == 0 && std::atoi(argv[i + 1]) > 0)
            turns = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--display") == 0) {
            int width = 0;
            int height = 0;
            if (std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2 || width < 100 ||
                height < 100) {
                std::fprintf(stderr, "--display wants a size such as 1366x768\n");
                return 1;
            }
            monitor = QSize(width, height);
        }
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mappings") == 0)
            g_mappings = true;
    }
    const QString folder = runFolder();
    if (!QFile::exists(folder + QStringLiteral("/deutsch.mdb"))) {
        std::fprintf(stderr, "%s/deutsch.mdb missing\n", qPrintable(folder));
        return 1;
    }
    report("process start");
    if (!ensureGuiApplication())
        return 1;
    if (!monitor.isValid() && QGuiApplication::platformName() == QLatin1String("offscreen"))
        monitor = kScreenDesignSize;
    std::unique_ptr<FixedDisplay> display;
    if (monitor.isValid()) {
        const QRect area(QPoint(0, 0), monitor);
        display = std::make_unique<FixedDisplay>(area, area);
        std::printf("platform %s, monitor %dx%d without frame, run folder %s\n",
                    qPrintable(QGuiApplication::platformName()), monitor.width(), monitor.height(),
                    qPrintable(folder));
    } else {
        std::printf("platform %s, the platform's monitor, run folder %s\n",
                    qPrintable(QGuiApplication::platformName()), qPrintable(folder));
    }

    NoBoxes boxes;
    GameOptions options;
    options.dataFolder = folder;
    options.programFolder = folder;
    options.settingsFolder = folder;  // not the user's own preferences
    options.messages = &boxes;
    Game game(options);
    if (display)
        game.screens().setDisplay(*display);
    game.start();
    runEvents(500);
    report("main menu");

    // "Spiel starten", the settings (two players, German, 0:30), then the companions.
    if (!click(game, ScreenId::frm_anleitung, "txt_start"))
        return 1;
    runEvents(600);
    Screen* settings = game.screens().find(ScreenId::frm_einstellungen);
    auto* players =
        settings ? settings->findChild<QComboBox*>(QStringLiteral("combo_spielerzahl")) : nullptr;
    auto* name1 =
        settings ? settings->findChild<QLineEdit*>(QStringLiteral("txt_spieler1")) : nullptr;
    auto* name2 =
        settings ? settings->findChild<QLineEdit*>(QStringLiteral("txt_spieler2")) : nullptr;
    auto* rounds =
        settings ? settings->findChild<QLineEdit*>(QStringLiteral("txt_rundezahl")) : nullptr;
    if (!players || !name1 || !name2 || !rounds) {
        std::fprintf(stderr, "the settings screen is not as expected\n");
        return 1;
    }
    players->setCurrentIndex(1);
    name1->setText(QStringLiteral("Anna"));
    name2->setText(QStringLiteral("Ben"));
    // Enough rounds for every measured turn: two players, ten rounds.
    rounds->setText(QStringLiteral("10"));
    if (!click(game, ScreenId::frm_einstellungen, "cmd_start"))
        return 1;
    runEvents(600);
    report("companion choice");
    if (!click(game, ScreenId::frm_spielerauswahl, "pct_spieler_4"))
        return 1;
    runEvents(600);
    // The last companion click loads the board behind the loading screen.
    const TurnTime first =
        timeTurn(game, [&] { return click(game, ScreenId::frm_spielerauswahl, "pct_spieler_0"); });
    if (game.state().sprache != Language::deutsch) {
        std::fprintf(stderr, "the board is not German\n");
        return 1;
    }
    report("first German turn painted");
    runEvents(2300);  // the shuffle show, then the clock runs
    report("first turn, clock running");
    endTurn(game);
    runEvents(300);
    report("first turn, solutions shown");

    std::vector<TurnTime> later;
    for (int turn = 2; turn <= turns; ++turn) {
        auto* current = game.screens().screen<frm_main>(ScreenId::frm_main);
        later.push_back(timeTurn(game, [&] {
            current->cmd_nextPlayer_Click();
            return true;
        }));
        runEvents(300);
        endTurn(game);
        runEvents(100);
    }
    report("after later turns");

    std::printf("first turn: click to board painted %.1f ms (processor %.1f ms)\n", first.wallMs,
                first.cpuMs);
    if (!later.empty()) {
        std::vector<double> wall;
        std::vector<double> cpu;
        for (const TurnTime& t : later) {
            wall.push_back(t.wallMs);
            cpu.push_back(t.cpuMs);
        }
        std::printf("later turns (%zu): median %.1f ms (processor %.1f ms), max %.1f ms\n",
                    later.size(), median(wall), median(cpu),
                    *std::max_element(wall.begin(), wall.end()));
    }
    std::printf("solutions on the last board: %d\n", game.state().loesungen_anzahl());
    return 0;
}
