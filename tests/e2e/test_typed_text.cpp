#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QtTest>

#include "game/frm_main.h"
#include "support/game_driver.h"
#include "ui/label_button.h"

// A player's name is shown as typed wherever it appears: "<h1>Riesig</h1>" once turned into a
// huge heading and "<img src=1.jpg>" into a companion picture on the board, the next-player
// button, the companions and the ceremony. Each name is typed into the settings and walked
// through a whole game of two players (both with that name) to the highscore list and back to
// the settings.
class TypedTextTest : public QObject {
    Q_OBJECT

    // The label shows text exactly: the same characters, as plain text, and wide enough for
    // every one of them (rich text turns tags into formatting and takes less room).
    static void showsLiterally(const QLabel* label, const QString& text) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        const QFontMetrics metrics(label->font());
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            QVERIFY2(label->sizeHint().width() >= metrics.horizontalAdvance(line.trimmed()),
                     qPrintable(label->objectName()));
        }
    }

    // Types text key by key, umlauts included.
    static void type(QWidget* widget, const QString& text) {
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
        }
    }

    static QString prompt(const QString& name) {
        return name + QStringLiteral(" ...\r\nBitte wähle deinen Weggefährten");
    }

  private slots:
    void namesAsTyped_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("bold tags") << "<b>x</b>";
        QTest::newRow("heading") << "<h1>Riesig</h1>";
        QTest::newRow("picture") << "<img src=1.jpg>";
        QTest::newRow("entity") << "&amp;";
        QTest::newRow("15 characters") << "Annabell-Sophie";
        QTest::newRow("umlauts") << QString::fromUtf8("Özlem Müßig");
        QTest::newRow("empty") << "";
    }
    void namesAsTyped() {
        QFETCH(QString, name);
        GameDriver d(GameDriverOptions()
                         .withSeed(11)
                         .withDictionary(QStringLiteral("deutsch"), {"TOR"})
                         .withHighscore({}));
        d.click(ScreenId::frm_anleitung, QStringLiteral("RichTextBox1"));
        d.click(ScreenId::frm_anleitung, QStringLiteral("txt_start"));

        // Settings: two players of that name, one round.
        const ScreenId settings = ScreenId::frm_einstellungen;
        d.child<QComboBox>(settings, QStringLiteral("combo_spielerzahl"))->setCurrentIndex(1);
        for (const char* box : {"txt_spieler1", "txt_spieler2"}) {
            auto* edit = d.child<QLineEdit>(settings, QLatin1String(box));
            type(edit, name);
            QCOMPARE(edit->text(), name);
        }
        d.click(settings, QStringLiteral("cmd_start"));

        // Companions: the prompt, and the taken companion's label.
        const ScreenId companions = ScreenId::frm_spielerauswahl;
        showsLiterally(d.child<QLabel>(companions, QStringLiteral("lbl_auswahl")), prompt(name));
        if (QTest::currentTestFailed())
            return;
        d.click(companions, QStringLiteral("pct_spieler_2"));
        showsLiterally(d.child<QLabel>(companions, QStringLiteral("lbl_namen_2")), name);
        if (QTest::currentTestFailed())
            return;
        d.click(companions, QStringLiteral("pct_spieler_3"));
        QVERIFY(d.screen(companions) == nullptr);

        // Two turns: the header names the player, the next-player button the next one.
        const QStringList captions{QStringLiteral("Nächster Spieler: ") + name,
                                   QStringLiteral("Zur Siegerehrung")};
        for (int turn = 0; turn < 2; ++turn) {
            auto* board = d.game().screens().screen<frm_main>(ScreenId::frm_main);
            QVERIFY(board);
            if (turn == 0)
                d.dealNext(QStringLiteral("TOR") + QString(87, QLatin1Char('Q')));
            board->tick_Timer1();
            board->tick_fakemischstop();
            showsLiterally(d.child<QLabel>(ScreenId::frm_main, QStringLiteral("lbl_name")), name);
            if (QTest::currentTestFailed())
                return;
            if (turn == 0) {
                for (int cell : {10, 11, 12})
                    d.click(ScreenId::frm_main, QStringLiteral("cmd_1_%1").arg(cell));
                d.click(ScreenId::frm_main, QStringLiteral("cmd_pruefe"));
            }
            for (int tick = 0; tick < 310; ++tick) board->tick_spielzeit();
            auto* next = d.child<LabelButton>(ScreenId::frm_main, QStringLiteral("cmd_nextPlayer"));
            QVERIFY(next->isVisible());
            showsLiterally(next, captions[turn]);
            if (QTest::currentTestFailed())
                return;
            d.click(ScreenId::frm_main, QStringLiteral("cmd_nextPlayer"));
        }

        // Ceremony: name and points under each picture.
        const ScreenId ceremony = ScreenId::frm_sieger;
        showsLiterally(d.child<QLabel>(ceremony, QStringLiteral("lbl_name_1")),
                       name + QStringLiteral("\n10 Punkte"));
        if (QTest::currentTestFailed())
            return;
        showsLiterally(d.child<QLabel>(ceremony, QStringLiteral("lbl_name_2")),
                       name + QStringLiteral("\n0 Punkte"));
        if (QTest::currentTestFailed())
            return;
        d.click(ceremony, QStringLiteral("cmd_zurhigh"));

        // Highscore list: the grid holds the name as it is, drawn by the plain item delegate.
        const ScreenId list = ScreenId::frm_highscore;
        auto* grid = d.child<QAbstractItemView>(list, QStringLiteral("DataGrid1"));
        QCOMPARE(grid->model()->index(0, 0).data().toString(), name);
        QVERIFY(qobject_cast<QStyledItemDelegate*>(grid->itemDelegate()));

        // A new game: the settings offer the names again.
        d.click(list, QStringLiteral("txt_neu"));
        for (const char* box : {"txt_spieler1", "txt_spieler2"})
            QCOMPARE(d.child<QLineEdit>(settings, QLatin1String(box))->text(), name);
    }
};

QTEST_MAIN(TypedTextTest)
#include "test_typed_text.moc"
