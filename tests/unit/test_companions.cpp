#include <QImage>
#include <QLabel>
#include <QtTest>

#include "support/game_driver.h"

// The companion choice: screen order, prompts, taken pictures, the stored picture names and
// the hand-over to the board after the last player.
class CompanionsTest : public QObject {
    Q_OBJECT

    struct Fixture : GameDriver {
        Screen* chooser = nullptr;

        explicit Fixture(const QStringList& names)
            : GameDriver(GameDriverOptions()
                             .withSeed(3)
                             .withDictionary(QStringLiteral("deutsch"), {"HAUS", "MAUS"})
                             .preparing(writePictures)) {
            mdl_variable& st = state();
            st.sprache = Language::deutsch;
            st.spieleranzahl = int(names.size());
            st.rundenzahl = 1;
            st.aktuelle_runde = 1;
            st.aktueller_spieler = 1;
            for (int i = 0; i < names.size(); ++i) {
                st.spieler[i + 1].name = names[i];
                st.spieler[i + 1].punkte = QStringLiteral("0");
            }
            chooser = game().screens().show(ScreenId::frm_spielerauswahl);
        }
        // Pictures 0..4, each a different shade of red.
        static void writePictures(const QString& folder) {
            for (int i = 0; i < 5; ++i) {
                QImage picture(185, 305, QImage::Format_RGB32);
                picture.fill(QColor(40 * i, 100, 200));
                picture.save(folder + QStringLiteral("/%1.jpg").arg(i));
            }
        }
        QLabel* picture(int index) {
            return chooser->findChild<QLabel*>(QStringLiteral("pct_spieler_%1").arg(index));
        }
        QLabel* name(int index) {
            return chooser->findChild<QLabel*>(QStringLiteral("lbl_namen_%1").arg(index));
        }
        QString prompt() {
            return chooser->findChild<QLabel*>(QStringLiteral("lbl_auswahl"))->text();
        }
        bool open() { return screen(ScreenId::frm_spielerauswahl) != nullptr; }
        void click(int index) { QTest::mouseClick(picture(index), Qt::LeftButton); }
    };

    static QString promptFor(const QString& name) {
        return name + QStringLiteral(" ...\r\nBitte wähle deinen Weggefährten");
    }

  private slots:
    // Pictures from the left: 0, 1, 4, 3, 2, each with its name below it.
    void layout() {
        Fixture f({"Anna"});
        QCOMPARE(f.chooser->windowTitle(), QStringLiteral("Form1"));
        const QList<int> order{0, 1, 4, 3, 2};
        for (int place = 1; place < order.size(); ++place) {
            QVERIFY(f.picture(order[place - 1])->x() < f.picture(order[place])->x());
        }
        const QStringList names{"Ritter Olbrecht", "Malou", "Fenwick vom Teich", "Brummbart",
                                "Kiro-Lu"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(f.name(i)->text(), names[i]);
            QVERIFY(f.name(i)->y() > f.picture(i)->y() + f.picture(i)->height() - 1);
            QVERIFY(qAbs(f.name(i)->geometry().center().x() -
                         f.picture(i)->geometry().center().x()) <= 1);
            // Each picture shows its own file.
            QVERIFY(!f.picture(i)->pixmap().isNull());
            QVERIFY(qAbs(f.picture(i)->pixmap().toImage().pixelColor(90, 150).red() - 40 * i) <= 4);
        }
        QCOMPARE(f.prompt(), promptFor("Anna"));
    }

    // Each player's row gets the picture clicked in that player's turn; the board is loaded
    // after the last player and the screen closes.
    void choices_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<bool>("boardLoaded");
        QTest::newRow("one player, middle picture")
            << QStringList{"Anna"} << QList<int>{4} << QStringList{"4.jpg"} << true;
        QTest::newRow("two players") << QStringList{"Anna", "Ben"} << QList<int>{3, 0}
                                     << QStringList{"3.jpg", "0.jpg"} << true;
        QTest::newRow("four players")
            << QStringList{"Anna", "Ben", "Cem", "Dora"} << QList<int>{0, 4, 3, 1}
            << QStringList{"0.jpg", "4.jpg", "3.jpg", "1.jpg"} << true;
        // A taken picture does not react; the same player is still asked.
        QTest::newRow("taken picture")
            << QStringList{"Anna", "Ben"} << QList<int>{1, 1} << QStringList{"1.jpg", ""} << false;
        QTest::newRow("empty name")
            << QStringList{""} << QList<int>{2} << QStringList{"2.jpg"} << true;
    }
    void choices() {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, pictures);
        QFETCH(bool, boardLoaded);
        Fixture f(names);
        QList<int> taken;
        for (int k : clicks) {
            QVERIFY(f.open());
            f.click(k);
            if (!taken.contains(k))
                taken.append(k);
        }
        for (int p = 0; p < pictures.size(); ++p)
            QCOMPARE(f.state().spieler[p + 1].bild, pictures[p]);
        QCOMPARE(f.screen(ScreenId::frm_main) != nullptr, boardLoaded);
        QCOMPARE(!f.open(), boardLoaded);
        if (!boardLoaded) {
            // Taken pictures are disabled and show their player's name.
            for (int i = 0; i < 5; ++i) QCOMPARE(f.picture(i)->isEnabled(), !taken.contains(i));
            QCOMPARE(f.name(taken.first())->text(), names.first());
            QCOMPARE(f.prompt(), promptFor(names.at(taken.size())));
        }
    }

    // The prompt asks for each player by name in turn; labels under taken pictures show the
    // player who took them, the free picture keeps its companion's name.
    void promptsAndNames() {
        Fixture f({"Anna", "Ben", "Cem", "Dora"});
        const QList<int> clicks{2, 0, 4, 1};
        const QStringList names{"Anna", "Ben", "Cem", "Dora"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(f.prompt(), promptFor(names[i]));
            f.click(clicks[i]);
            QCOMPARE(f.name(clicks[i])->text(), names[i]);
            QVERIFY(!f.picture(clicks[i])->isEnabled());
        }
        QCOMPARE(f.prompt(), promptFor("Dora"));
        QCOMPARE(f.name(3)->text(), QStringLiteral("Brummbart"));
        QVERIFY(f.picture(3)->isEnabled());
    }
};

QTEST_MAIN(CompanionsTest)
#include "test_companions.moc"
