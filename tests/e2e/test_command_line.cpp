#include <QFileInfo>
#include <QProcess>
#include <QtTest>

// The game's own command line: "--version" and "--help" print and end at once, on a machine
// without a display (a server, an ssh session) as well as on a desktop, where they must not
// start the game.
class CommandLineTest : public QObject {
    Q_OBJECT

    static QString program() {
        const QString path = qEnvironmentVariable("PELUNAR_RUN_DIR") + QStringLiteral("/pelunar");
        return QFileInfo(path).isExecutable() ? path : QString();
    }

  private slots:
    void informationOptions_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("display");       // offscreen platform, as a desktop would give one
        QTest::addColumn<QString>("firstLine");  // a pattern
        QTest::newRow("version without a display")
            << "--version" << false << R"(pelunar \d+\.\d+(\.\d+)*)";
        QTest::newRow("version with a display")
            << "--version" << true << R"(pelunar \d+\.\d+(\.\d+)*)";
        QTest::newRow("help without a display")
            << "--help" << false << R"(Aufruf: pelunar \[--version\] \[--help\])";
        QTest::newRow("help with a display")
            << "--help" << true << R"(Aufruf: pelunar \[--version\] \[--help\])";
        QTest::newRow("short help")
            << "-h" << false << R"(Aufruf: pelunar \[--version\] \[--help\])";
    }
    void informationOptions() {
        QFETCH(QString, option);
        QFETCH(bool, display);
        QFETCH(QString, firstLine);
        const QString pelunar = program();
        if (pelunar.isEmpty())
            QSKIP("pelunar is not built in the run folder");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        if (display)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(pelunar, {option});
        QVERIFY(process.waitForStarted(10000));
        // A game started by mistake does not end by itself.
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished(5000);
            QFAIL("pelunar did not end");
        }
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString first = out.section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(firstLine))
                     .match(first)
                     .hasMatch(),
                 qPrintable(first));
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "test_command_line.moc"
