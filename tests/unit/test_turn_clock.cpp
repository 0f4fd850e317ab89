/*
 * Checks TurnClock tick by tick. A turn of m minutes and s seconds lasts (60m+s+1)*10 ticks, and
 * every tenth tick reports a Second. The last tick reports TimeUp, with the display at 0:00 and
 * the bar used up, and any later tick reports Stopped. The other cases check the m:ss display
 * after a given number of ticks, and that a bar narrower than the step is clamped at zero.
 */
#include <QtTest>

#include "game/turn_clock.h"

// The turn clock: exact tick counts and the time bar.
class TurnClockTest : public QObject {
    Q_OBJECT
  private slots:
    void timeUpOnTheExactTick_data() {
        QTest::addColumn<int>("minuten");
        QTest::addColumn<int>("sekunden");
        QTest::addColumn<int>("lastTick");
        // lastTick is (60m+s+1)*10: for 0:30 that is 31 seconds of ten ticks, 310. Because of the
        // extra second, even 0:00 lasts 10 ticks.
        QTest::newRow("0:30") << 0 << 30 << 310;
        QTest::newRow("0:59") << 0 << 59 << 600;
        QTest::newRow("1:29") << 1 << 29 << 900;
        QTest::newRow("2:59") << 2 << 59 << 1800;
        QTest::newRow("0:00") << 0 << 0 << 10;
    }
    void timeUpOnTheExactTick() {
        QFETCH(int, minuten);
        QFETCH(int, sekunden);
        QFETCH(int, lastTick);
        TurnClock clock(minuten, sekunden);
        const double step = clock.step();
        // The step spreads the whole bar over those ticks, for 0:30 kBarWidth/31/10 =
        // kBarWidth/310, so exactly 310 steps empty it.
        QVERIFY(qFuzzyCompare(step, TurnClock::kBarWidth / (minuten * 60 + sekunden + 1) / 10.0));
        double previous = clock.barWidth();
        for (int tick = 1; tick < lastTick; ++tick) {
            const TurnClock::Tick result = clock.tick();
            QVERIFY2(result != TurnClock::Tick::TimeUp, qPrintable(QString::number(tick)));
            // Only ticks that are multiples of ten report Second, and the bar shrinks
            // monotonically without going negative.
            QCOMPARE(result == TurnClock::Tick::Second, tick % 10 == 0);
            QVERIFY(clock.barWidth() >= 0.0);
            QVERIFY(clock.barWidth() <= previous);
            previous = clock.barWidth();
        }
        QCOMPARE(clock.tick(), TurnClock::Tick::TimeUp);
        QCOMPARE(clock.minuten(), 0);
        QCOMPARE(clock.sekunden(), 0);
        // The bar is used up exactly in the turn's length.
        QVERIFY(clock.barWidth() >= 0.0 && clock.barWidth() < 1e-6);
        // A finished clock does nothing more.
        QCOMPARE(clock.tick(), TurnClock::Tick::Stopped);
        QCOMPARE(clock.minuten(), 0);
    }

    void secondSteps_data() {
        QTest::addColumn<int>("minuten");
        QTest::addColumn<int>("sekunden");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("shows");  // m:ss afterwards
        QTest::addColumn<int>("zehntel");
        QTest::newRow("nine ticks: still 0:30") << 0 << 30 << 9 << "0:30" << 9;
        // zehntel counts the ticks since the last whole second: 9 after nine ticks, and back to 0
        // when the tenth tick drops the display to 0:29.
        QTest::newRow("tenth tick: 0:29") << 0 << 30 << 10 << "0:29" << 0;
        QTest::newRow("minute rolls over") << 1 << 0 << 10 << "0:59" << 0;
        QTest::newRow("1:29 after 30 s") << 1 << 29 << 300 << "0:59" << 0;
    }
    void secondSteps() {
        QFETCH(int, minuten);
        QFETCH(int, sekunden);
        QFETCH(int, ticks);
        QFETCH(QString, shows);
        QFETCH(int, zehntel);
        TurnClock clock(minuten, sekunden);
        for (int i = 0; i < ticks; ++i) clock.tick();
        QCOMPARE(QStringLiteral("%1:%2")
                     .arg(clock.minuten())
                     .arg(clock.sekunden(), 2, 10, QLatin1Char('0')),
                 shows);
        QCOMPARE(clock.zehntel(), zehntel);
    }

    // A bar narrower than the step goes to 0, never below.
    void barNeverNegative() {
        TurnClock clock(0, 30, 30.0);
        // With a 30-wide bar and a step of 22.98, the first tick leaves 7.02. The second would
        // give -15.96 and is clamped to 0, as is every tick after it.
        clock.setStep(22.98);
        clock.tick();
        QVERIFY(qFuzzyCompare(clock.barWidth(), 30.0 - 22.98));
        clock.tick();
        QCOMPARE(clock.barWidth(), 0.0);
        clock.tick();
        QCOMPARE(clock.barWidth(), 0.0);
    }
};

QTEST_GUILESS_MAIN(TurnClockTest)
#include "test_turn_clock.moc"
