// Program start to the first window painted, next to a bare Qt window on the same display.
//
// `pelunar-bench --first-window [RUNS]` (default 10) starts this program RUNS times in each of two
// ways, taking turns: as the game (application object, game, main menu shown, as the program's
// main() does, with the run folder PELUNAR_RUN_DIR as data and program folder) and as a bare
// QWidget of the size the game's window gets. Each child prints a line once its first window's
// first paint is done and the event loop comes round again (the frame has gone to the display);
// the parent measures from starting the process to that line, so loading the libraries counts.
// It prints each run, the median and the least of each, and the game's median over the bare
// window's. The platform is the one Qt chooses: under Xvfb with QT_QPA_PLATFORM=xcb it is a desktop.
#include "bench_first_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QProcess>
#include <QScreen>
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
#include "ui/screen.h"
#include "ui/screen_fit.h"

namespace {

const char kChildFlag[] = "--first-window-child";
const char kShown[] = "first window shown";
constexpr int kChildTimeoutMs = 60'000;

// Prints kShown once a window's first paint is done and the event loop has come round, then
// ends the event loop.
class FirstPaint : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_seen && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow()) {
                m_seen = true;
                QTimer::singleShot(0, [] {
                    std::printf("%s\n", kShown);
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                });
            }
        }
        return false;
    }

  private:
    bool m_seen = false;
};

int runChild(const char* kind) {
    static int argc = 1;
    static char name[] = "pelunar-bench";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    FirstPaint watch;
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
    GameOptions options;
    options.dataFolder = runFolder();
    options.programFolder = runFolder();
    auto game = std::make_unique<Game>(options);
    app.setWindowIcon(QIcon(game->context().programFile(QLatin1String(media::kIcon))));
    game->start();
    const int result = app.exec();
    game.reset();
    return result;
}

// Milliseconds from starting a child of kind to its line; negative when it failed.
double timeChild(const QString& program, const char* kind) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(program, {QString::fromLatin1(kChildFlag), QString::fromLatin1(kind)});
    double ms = -1;
    while (timer.elapsed() < kChildTimeoutMs && child.waitForReadyRead(kChildTimeoutMs)) {
        if (child.readAll().contains(kShown)) {
            ms = timer.nsecsElapsed() / 1e6;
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
        if (std::strcmp(argv[i], kChildFlag) == 0)
            return i + 1 < argc ? runChild(argv[i + 1]) : 2;
        if (std::strcmp(argv[i], "--first-window") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0)
            runs = std::min(100, std::atoi(argv[i + 1]));
    }
    QCoreApplication app(argc, argv);
    const QString program = QCoreApplication::applicationFilePath();
    std::vector<double> bare;
    std::vector<double> game;
    std::printf("run  bare window ms  game ms\n");
    for (int run = 1; run <= runs; ++run) {
        const double b = timeChild(program, "bare");
        const double g = timeChild(program, "game");
        std::printf("%3d  %14.1f  %7.1f\n", run, b, g);
        if (b < 0 || g < 0) {
            std::fprintf(stderr, "a child did not show its window\n");
            return 1;
        }
        bare.push_back(b);
        game.push_back(g);
    }
    const double bareMedian = median(bare);
    const double gameMedian = median(game);
    std::printf("bare window: median %.1f ms, least %.1f ms\n", bareMedian,
                *std::min_element(bare.begin(), bare.end()));
    std::printf("game:        median %.1f ms, least %.1f ms\n", gameMedian,
                *std::min_element(game.begin(), game.end()));
    std::printf("game / bare window (medians): %.2f\n", gameMedian / bareMedian);
    return 0;
}
