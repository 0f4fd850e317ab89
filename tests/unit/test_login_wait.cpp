#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "editor/login_throttle.h"
#include "state/clock.h"

namespace {

// The time of day the test sets.
class SetClock : public Clock {
  public:
    QDateTime now() const override { return at; }
    qint64 steadyMsecs() const override { return 0; }
    QDateTime at{QDate(2026, 3, 2), QTime(8, 0)};
};

}  // namespace

// The wait wrong editor passwords cost: how it grows, what ends it, and what the file it is kept
// in may hold.
class LoginWaitTest : public QObject {
    Q_OBJECT

  private slots:
    // Free tries first, then a wait that doubles with each wrong password, up to the longest.
    void grows_data() {
        QTest::addColumn<int>("failures");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("four wrong") << 4 << qint64(0);
        QTest::newRow("five wrong") << 5 << qint64(30);
        QTest::newRow("six wrong") << 6 << qint64(60);
        QTest::newRow("nine wrong") << 9 << qint64(480);
        QTest::newRow("ten wrong: the longest") << 10 << qint64(900);
        QTest::newRow("a thousand wrong") << 1000 << qint64(900);
    }
    void grows() {
        QFETCH(int, failures);
        QFETCH(qint64, seconds);
        SetClock clock;
        LoginThrottle throttle(clock);
        for (int i = 0; i < failures; ++i) {
            throttle.recordFailure();
            clock.at = clock.at.addSecs(900);  // every wait is over before the next try
        }
        clock.at = clock.at.addSecs(-900);
        QCOMPARE(throttle.remainingMsecs(), seconds * 1000);
        QCOMPARE(throttle.failures(), failures);
        throttle.recordSuccess();
        QCOMPARE(throttle.remainingMsecs(), qint64(0));
        QCOMPARE(throttle.failures(), 0);
    }

    // The file keeps the count for the next run; a clock set back never makes the wait longer
    // than the longest, and a file that holds nonsense starts the count afresh.
    void keptInFile_data() {
        QTest::addColumn<QByteArray>("content");  // null: as the first run wrote it
        QTest::addColumn<qint64>("backSeconds");  // the clock set back before the second run
        QTest::addColumn<qint64>("remaining");
        QTest::addColumn<int>("failures");
        QTest::newRow("as written") << QByteArray() << qint64(0) << qint64(30'000) << 5;
        QTest::newRow("clock set back a day")
            << QByteArray() << qint64(86'400) << LoginThrottle::kLongestWaitMsecs << 5;
        QTest::newRow("nonsense") << QByteArray("failures=viele\nuntil=-5\n") << qint64(0)
                                  << qint64(0) << 0;
    }
    void keptInFile() {
        QFETCH(QByteArray, content);
        QFETCH(qint64, backSeconds);
        QFETCH(qint64, remaining);
        QFETCH(int, failures);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("settings/login-wait"));
        SetClock clock;
        {
            LoginThrottle first(clock, file);
            for (int i = 0; i < LoginThrottle::kFreeTries; ++i) first.recordFailure();
        }
        if (!content.isNull()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
        }
        clock.at = clock.at.addSecs(-backSeconds);
        LoginThrottle second(clock, file);
        QCOMPARE(second.remainingMsecs(), remaining);
        QCOMPARE(second.failures(), failures);
    }
};

QTEST_GUILESS_MAIN(LoginWaitTest)
#include "test_login_wait.moc"
