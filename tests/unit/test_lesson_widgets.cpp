#include <QtTest>

#include "classgame/lesson_widgets.h"

// The addresses the projector offers the pupils to type.
class LessonWidgetsTest : public QObject {
    Q_OBJECT
  private slots:
    // Guards against the projector showing the pupils' own loopback address, or more addresses
    // than its line holds.
    void addressesToShow_data() {
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("IPv4 rather than IPv6, loopback left out")
            << QStringList{"[fd00::2]:1883", "127.0.0.1:1883", "10.1.2.3:1883"}
            << QStringList{"10.1.2.3:1883"};
        QTest::newRow("at most two")
            << QStringList{"10.1.2.3:1883", "192.168.0.9:1883", "172.16.0.1:1883"}
            << QStringList{"10.1.2.3:1883", "192.168.0.9:1883"};
        QTest::newRow("only IPv6: one")
            << QStringList{"[2001:db8::1]:1883", "[fd00::2]:1883", "[::1]:1883"}
            << QStringList{"[2001:db8::1]:1883"};
        QTest::newRow("only loopback: shown all the same")
            << QStringList{"127.0.0.1:1883"} << QStringList{"127.0.0.1:1883"};
        QTest::newRow("none") << QStringList{} << QStringList{};
    }
    void addressesToShow() {
        QFETCH(QStringList, addresses);
        QFETCH(QStringList, shown);
        QCOMPARE(lesson_widgets::addressesToShow(addresses), shown);
    }
};

QTEST_MAIN(LessonWidgetsTest)
#include "test_lesson_widgets.moc"
