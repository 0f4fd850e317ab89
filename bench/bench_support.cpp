/*
 * Shared helpers for the benchmarks: finding the run folder that holds the dictionaries, checking
 * for or copying the German dictionary file, and creating one GUI application on first use for
 * widget benchmarks. A helper that fails marks the benchmark skipped with a message and returns
 * false, so the caller only has to return.
 */
#include "bench_support.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

QString runFolder() {
    const char* dir = std::getenv("PELUNAR_RUN_DIR");
    // An unset or empty variable both fall back to build/run. A relative value is resolved against
    // the current directory, so the result depends on where the benchmark is started.
    return QDir(QString::fromLocal8Bit(dir && *dir ? dir : "build/run")).absolutePath();
}

bool haveGerman(benchmark::State& state) {
    const QString path = runFolder() + QStringLiteral("/deutsch.mdb");
    if (QFileInfo::exists(path))
        return true;
    state.SkipWithError(qPrintable(QStringLiteral("%1 missing (build it with pelunar-admin "
                                                  "import deutsch /usr/share/dict/ngerman)")
                                       .arg(path)));
    return false;
}

bool copyGerman(benchmark::State& state, const QString& folder) {
    if (QFile::copy(runFolder() + QStringLiteral("/deutsch.mdb"),
                    folder + QStringLiteral("/deutsch.mdb")))
        return true;
    state.SkipWithError("cannot copy deutsch.mdb");
    return false;
}

bool ensureGuiApplication(double* createdMs) {
    if (createdMs)
        *createdMs = 0;
    // An application made earlier, here or elsewhere, is reused and createdMs stays 0. It counts
    // only if it is a QApplication, because widgets need one.
    if (QCoreApplication::instance())
        return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    // A platform chosen in the environment is kept; only an unset or empty variable selects
    // offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform cannot raise windows and says so on every show.
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (message.contains(QLatin1String("does not support raise()")))
                return;
            qt_message_output(type, context, message);
        });
    // Qt requires argc and argv to stay valid for the whole life of the QApplication, so they are
    // static, not locals.
    static int argc = 1;
    static char name[] = "pelunar-bench";
    static char* argv[] = {name, nullptr};
    QElapsedTimer timer;
    timer.start();
    // The application is never deleted and lives until the process ends. Later calls find it
    // through QCoreApplication::instance().
    new QApplication(argc, argv);
    if (createdMs)
        *createdMs = timer.nsecsElapsed() / 1e6;
    return true;
}

bool ensureGuiApplication(benchmark::State& state) {
    if (ensureGuiApplication())
        return true;
    state.SkipWithError("a non-GUI application object exists already");
    return false;
}
