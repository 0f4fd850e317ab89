// Program start to the first window painted, next to a bare Qt window on the same display.
//
// `pelunar-bench --first-window [RUNS]` (default 10) starts this program RUNS times in each of two
// ways, taking turns: as the game (application object, game, main menu shown, as the program's
// main() does, with the run folder PELUNAR_RUN_DIR as data and program folder) and as a bare
// QWidget of the size the game's window gets. Each child prints a line once its first window's
// first paint is done and the event loop comes round again (the frame has gone to the display);
// the parent measures from starting the process to that line, so loading the libraries counts.
// It prints each run, the median and the least of each, and the game's median over the bare
// window's; for the game also the medians of its steps inside the process (application object
// made, game built, menu shown, first paint done), from the start of main(). The platform is the
// one Qt chooses: under Xvfb with QT_QPA_PLATFORM=xcb it is a desktop.
#include "bench_first_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/game.h"
#include "bench_support.h"
#include "ui/media_names.h"
#include "ui/picture.h"
#include "ui/screen.h"
#include "ui/screen_fit.h"

namespace {

const char kChildFlag[] = "--first-window-child";
const char kShown[] = "first window shown";
constexpr int kChildTimeoutMs = 60'000;

// The steps of the child's start, in milliseconds from the start of main().
struct Steps {
    QElapsedTimer clock;
    double application = 0;
    double game = 0;
    double shown = 0;
    double painted = 0;
};

// Prints kShown and the steps once a window's first paint is done and the event loop has come
// round, then ends the event loop.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(Steps& steps) : m_steps(steps) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_seen && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow()) {
                m_seen = true;
                QTimer::singleShot(0, [this] {
                    m_steps.painted = m_steps.clock.nsecsElapsed() / 1e6;
                    std::printf("%s %.1f %.1f %.1f %.1f\n", kShown, m_steps.application,
                                m_steps.game, m_steps.shown, m_steps.painted);
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                });
            }
        }
        return false;
    }

  private:
    Steps& m_steps;
    bool m_seen = false;
};

int runChild(const char* kind, Steps& steps) {
    static int argc = 1;
    static char name[] = "pelunar-bench";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    steps.application = steps.clock.nsecsElapsed() / 1e6;
    FirstPaint watch(steps);
    app.installEventFilter(&watch);
    if (std::strcmp(kind, "bare") == 0) {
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
    Picture::setDiskCache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                          QStringLiteral("/drawings"));
    GameOptions options;
    options.dataFolder = runFolder();
    options.programFolder = runFolder();
    auto game = std::make_unique<Game>(options);
    app.setWindowIcon(QIcon(game->context().programFile(QLatin1String(media::kIcon))));
    steps.game = steps.clock.nsecsElapsed() / 1e6;
    game->start();
    steps.shown = steps.clock.nsecsElapsed() / 1e6;
    const int result = app.exec();
    game.reset();
    return result;
}

// Milliseconds from starting a child of kind to its line, negative when it failed; the child's
// steps into steps.
double timeChild(const QString& program, const char* kind, std::vector<double>& steps) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(program, {QString::fromLatin1(kChildFlag), QString::fromLatin1(kind)});
    double ms = -1;
    while (timer.elapsed() < kChildTimeoutMs && child.waitForReadyRead(kChildTimeoutMs)) {
        const QByteArray line = child.readAll();
        if (line.contains(kShown)) {
            ms = timer.nsecsElapsed() / 1e6;
            steps.clear();
            for (const QByteArray& field : line.mid(line.indexOf(kShown) + int(std::strlen(kShown)))
                                               .simplified()
                                               .split(' ')) {
                steps.push_back(field.toDouble());
            }
            break;
        }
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
    std::vector<double> bare;
    std::vector<double> game;
    std::vector<std::vector<double>> gameSteps(4);
    std::printf("run  bare window ms  game ms  (game inside: application, built, menu, painted)\n");
    for (int run = 1; run <= runs; ++run) {
        std::vector<double> steps;
        const double b = timeChild(program, "bare", steps);
        const double g = timeChild(program, "game", steps);
        if (b < 0 || g < 0 || steps.size() < 4) {
            std::fprintf(stderr, "a child did not show its window\n");
            return 1;
        }
        std::printf("%3d  %14.1f  %7.1f  (%.1f, %.1f, %.1f, %.1f)\n", run, b, g, steps[0], steps[1],
                    steps[2], steps[3]);
        bare.push_back(b);
        game.push_back(g);
        for (std::size_t i = 0; i < 4; ++i) gameSteps[i].push_back(steps[i]);
    }
    const double bareMedian = median(bare);
    const double gameMedian = median(game);
    std::printf("bare window: median %.1f ms, least %.1f ms\n", bareMedian,
                *std::min_element(bare.begin(), bare.end()));
    std::printf("game:        median %.1f ms, least %.1f ms\n", gameMedian,
                *std::min_element(game.begin(), game.end()));
    std::printf("game inside, medians: application %.1f, built %.1f, menu %.1f, painted %.1f ms\n",
                median(gameSteps[0]), median(gameSteps[1]), median(gameSteps[2]),
                median(gameSteps[3]));
    std::printf("game / bare window (medians): %.2f\n", gameMedian / bareMedian);
    return 0;
}
