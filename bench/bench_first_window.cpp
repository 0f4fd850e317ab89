// Program start to the first window painted, next to a bare Qt window on the same display.
//
// `pelunar-bench --first-window [RUNS]` (default 10) starts this program RUNS times in each of two
// ways, taking turns: as the game (application object, game, main menu shown, as the program's
// main() does, with the run folder PELUNAR_RUN_DIR as data and program folder) and as a bare
// QWidget of the size the game's window gets. Each child prints a line once its first window's
// first paint is done and the event loop comes round again (the frame has gone to the display);
// the parent measures from starting the process to that line, so loading the libraries counts.
// It prints each run, the median and the least of each, and the game's median over the bare
// window's (both windowed: the children's settings are kept in a temporary folder, so the
// game starts with its default choices); for the game also the medians of its steps inside the
// process (application object made, game built, menu shown, first paint done, and settled: the work
// the menu holds back until after its first frame is done, that is waiting for the fonts, making
// its entries and instructions, laying the instructions out and the window icon; the first frame
// itself is the opening of the intro, which has no text), from the start of main(); and the
// processor time each child used until its first paint,
// all its threads together, from the start of the process. The platform is the one Qt chooses:
// under Xvfb with QT_QPA_PLATFORM=xcb it is a desktop.
#include "bench_first_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include "app/font_warmup.h"
#include "app/game.h"
#include "game/word_cache.h"
#include "bench_support.h"
#include "ui/media_names.h"
#include "ui/picture.h"
#include "ui/screen.h"
#include "ui/screen_fit.h"

namespace {

const char kChildFlag[] = "--first-window-child";
const char kShown[] = "first window shown";
const char kSettled[] = "menu settled";
constexpr int kChildTimeoutMs = 60'000;

// The steps of the child's start, in milliseconds from the start of main().
struct Steps {
    QElapsedTimer clock;
    double application = 0;
    double game = 0;
    double shown = 0;
    double painted = 0;
    double settled = 0;
    double cpu = 0;  // processor time of all threads until the first paint
};

double processorMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Prints kShown and the steps once a window's first paint is done and the event loop has come
// round, then ends the event loop; with waitForSettled, only after printing kSettled once
// settled() was called.
class FirstPaint : public QObject {
  public:
    FirstPaint(Steps& steps, bool waitForSettled)
        : m_steps(steps), m_waitForSettled(waitForSettled) {}
    void settled() {
        m_steps.settled = m_steps.clock.nsecsElapsed() / 1e6;
        m_settled = true;
        finishWhenDone();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_seen && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow()) {
                m_seen = true;
                QTimer::singleShot(0, [this] {
                    m_steps.painted = m_steps.clock.nsecsElapsed() / 1e6;
                    m_steps.cpu = processorMs();
                    std::printf("%s %.1f %.1f %.1f %.1f %.1f\n", kShown, m_steps.application,
                                m_steps.game, m_steps.shown, m_steps.painted, m_steps.cpu);
                    std::fflush(stdout);
                    m_printed = true;
                    finishWhenDone();
                });
            }
        }
        return false;
    }

  private:
    void finishWhenDone() {
        if (!m_printed || (m_waitForSettled && !m_settled))
            return;
        if (m_waitForSettled) {
            std::printf("%s %.1f\n", kSettled, m_steps.settled);
            std::fflush(stdout);
        }
        QCoreApplication::exit(0);
    }

    Steps& m_steps;
    bool m_waitForSettled;
    bool m_seen = false;
    bool m_printed = false;
    bool m_settled = false;
};

int runChild(const char* kind, Steps& steps) {
    static int argc = 1;
    static char name[] = "pelunar-bench";
    static char* argv[] = {name, nullptr};
    const bool bare = std::strcmp(kind, "bare") == 0;
    // As the program's main() does; the bare window uses no fonts. The game waits for them once
    // its first frame is out.
    std::optional<FontWarmUp> fonts;
    if (!bare)
        fonts.emplace();
    QApplication app(argc, argv);
    steps.application = steps.clock.nsecsElapsed() / 1e6;
    FirstPaint watch(steps, !bare);
    app.installEventFilter(&watch);
    if (bare) {
        QWidget window;
        const QScreen* monitor = QGuiApplication::primaryScreen();
        const QSize area = monitor ? monitor->availableGeometry().size() : kScreenDesignSize;
        window.resize(screen_fit::scaledSize(
            kScreenDesignSize, screen_fit::scaleFor(kScreenDesignSize, area, QSize(8, 36))));
        window.show();
        return app.exec();
    }
    // As the program's main() does.
    app.setApplicationName(QStringLiteral("Pelunar"));
    app.setQuitOnLastWindowClosed(false);
    Picture::setDiskCache(WordCache::defaultCacheFolder() + QStringLiteral("/drawings"));
    GameOptions options;
    options.dataFolder = runFolder();
    options.programFolder = runFolder();
    options.menuAfterFirstFrame = true;
    options.waitForFonts = [&fonts] { fonts->wait(); };
    auto game = std::make_unique<Game>(options);
    steps.game = steps.clock.nsecsElapsed() / 1e6;
    game->start();
    steps.shown = steps.clock.nsecsElapsed() / 1e6;
    Screen* menu = game->screens().find(ScreenId::frm_anleitung);
    if (!menu)
        return 1;
    // After the game's own handler (the window icon), connected in start().
    QObject::connect(menu, &Screen::settled, &watch, [&watch] { watch.settled(); });
    const int result = app.exec();
    game.reset();
    return result;
}

// Milliseconds from starting a child of kind to its line, negative when it failed; the child's
// steps into steps.
double timeChild(const QString& program, const char* kind, std::vector<double>& steps,
                 const QProcessEnvironment& environment) {
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(program, {QString::fromLatin1(kChildFlag), QString::fromLatin1(kind)});
    double ms = -1;
    QByteArray output;
    const bool waitForSettled = std::strcmp(kind, "bare") != 0;
    while (timer.elapsed() < kChildTimeoutMs && child.waitForReadyRead(kChildTimeoutMs)) {
        output += child.readAll();
        if (ms < 0 && output.contains(kShown)) {
            ms = timer.nsecsElapsed() / 1e6;
            steps.clear();
            const QByteArray rest = output.mid(output.indexOf(kShown) + int(std::strlen(kShown)));
            for (const QByteArray& field : rest.left(rest.indexOf('\n')).simplified().split(' '))
                steps.push_back(field.toDouble());
        }
        if (ms >= 0 && (!waitForSettled || output.contains(kSettled)))
            break;
    }
    if (waitForSettled) {
        const qsizetype at = output.indexOf(kSettled);
        steps.push_back(at < 0 ? -1
                               : output.mid(at + qsizetype(std::strlen(kSettled)))
                                     .simplified()
                                     .split(' ')
                                     .value(0)
                                     .toDouble());
    }
    if (!child.waitForFinished(kChildTimeoutMs))
        child.kill();
    child.waitForFinished(1000);
    return ms;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

bool firstWindowModeRequested(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--first-window") == 0 || std::strcmp(argv[i], kChildFlag) == 0)
            return true;
    }
    return false;
}

int runFirstWindowMode(int argc, char** argv) {
    int runs = 10;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], kChildFlag) == 0) {
            Steps steps;
            steps.clock.start();
            return i + 1 < argc ? runChild(argv[i + 1], steps) : 2;
        }
        if (std::strcmp(argv[i], "--first-window") == 0 && i + 1 < argc &&
            std::atoi(argv[i + 1]) > 0)
            runs = std::min(100, std::atoi(argv[i + 1]));
    }
    QCoreApplication app(argc, argv);
    const QString program = QCoreApplication::applicationFilePath();
    // The children keep their settings in a folder of their own: a first start with the default
    // choices (windowed), whatever this user last chose in the game.
    QTemporaryDir settings;
    if (!settings.isValid()) {
        std::fprintf(stderr, "no temporary folder for the settings\n");
        return 1;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
    std::vector<double> bare;
    std::vector<double> bareCpu;
    std::vector<double> game;
    // application, built, menu, painted, processor time, settled
    std::vector<std::vector<double>> gameSteps(6);
    std::printf(
        "run  bare window ms (cpu)  game ms (cpu)  (game inside: application, built, menu, "
        "painted, settled)\n");
    for (int run = 1; run <= runs; ++run) {
        std::vector<double> bareSteps;
        std::vector<double> steps;
        const double b = timeChild(program, "bare", bareSteps, environment);
        const double g = timeChild(program, "game", steps, environment);
        if (b < 0 || g < 0 || bareSteps.size() < 5 || steps.size() < 6 || steps[5] < 0) {
            std::fprintf(stderr, "a child did not show its window or did not settle\n");
            return 1;
        }
        std::printf("%3d  %8.1f (%5.1f)  %7.1f (%5.1f)  (%.1f, %.1f, %.1f, %.1f, %.1f)\n", run, b,
                    bareSteps[4], g, steps[4], steps[0], steps[1], steps[2], steps[3], steps[5]);
        bare.push_back(b);
        bareCpu.push_back(bareSteps[4]);
        game.push_back(g);
        for (std::size_t i = 0; i < gameSteps.size(); ++i) gameSteps[i].push_back(steps[i]);
    }
    const double bareMedian = median(bare);
    const double gameMedian = median(game);
    std::printf("bare window: median %.1f ms, least %.1f ms; processor time median %.1f ms\n",
                bareMedian, *std::min_element(bare.begin(), bare.end()), median(bareCpu));
    std::printf("game:        median %.1f ms, least %.1f ms; processor time median %.1f ms\n",
                gameMedian, *std::min_element(game.begin(), game.end()), median(gameSteps[4]));
    std::printf(
        "game inside, medians: application %.1f, built %.1f, menu %.1f, painted %.1f, settled "
        "%.1f ms\n",
        median(gameSteps[0]), median(gameSteps[1]), median(gameSteps[2]), median(gameSteps[3]),
        median(gameSteps[5]));
    std::printf("game / bare window (medians): %.2f; processor time %.2f\n",
                gameMedian / bareMedian, median(gameSteps[4]) / median(bareCpu));
    return 0;
}
