/*
 * Tests makeMessageBox and answerOf by building boxes from MsgRequest values. Data rows check
 * which German captions appear, which buttons are the default and escape ones, and which MsgAnswer
 * a click or the Escape key yields. The look test starts a game through GameDriver with its menu
 * on a simulated monitor. It raises a box from that screen and checks the palette, the fonts
 * scaled by the screen's scale, and the placement. A box without a parent is checked against the
 * primary monitor's available area.
 */
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include "app/frm_anleitung.h"
#include "support/game_driver.h"
#include "ui/dark_style.h"
#include "ui/fonts.h"
#include "ui/message_boxes.h"

namespace {
// Sorts the captions so the comparison with the expected list does not depend on the order the box
// lays out its buttons.
QStringList buttonTexts(const QMessageBox& box) {
    QStringList texts;
    for (QAbstractButton* b : box.buttons()) texts << b->text();
    texts.sort();
    return texts;
}

// Returns the first button whose caption matches exactly, or nullptr when no caption matches.
QAbstractButton* buttonNamed(const QMessageBox& box, const QString& text) {
    for (QAbstractButton* b : box.buttons()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// A started game whose main menu is windowed on a monitor, or full screen on it.
struct MenuOn : GameDriver {
    // The driver is built unstarted so the full-screen choice is in place before start(); both
    // monitor rectangles begin at the origin with the requested size.
    MenuOn(const QSize& monitor, bool fullScreen)
        : GameDriver(GameDriverOptions().notStarted().onMonitor(QRect(QPoint(0, 0), monitor),
                                                                QRect(QPoint(0, 0), monitor))) {
        game().screens().setFullScreen(fullScreen);
        game().start();
    }
    // The main menu screen that look() raises its box from.
    Screen* menu() const { return screen(ScreenId::frm_anleitung); }
};
}  // namespace

// The real message boxes: German buttons with the right default and escape, the game's look at
// the raising screen's scale, and centred on that screen.
class MessageBoxesTest : public QObject {
    Q_OBJECT
  private slots:
    // In a Yes/No box the escape button is Nein whichever answer is preferred, while in an OK box
    // the single button is both default and escape.
    void buttons_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("preferred");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<QString>("escapeText");
        QTest::newRow("OK") << int(MsgButtons::Ok) << int(MsgAnswer::Ok) << QStringList{"OK"}
                            << "OK"
                            << "OK";
        QTest::newRow("Ja preferred")
            << int(MsgButtons::YesNo) << int(MsgAnswer::Yes) << QStringList{"Ja", "Nein"} << "Ja"
            << "Nein";
        QTest::newRow("Nein preferred")
            << int(MsgButtons::YesNo) << int(MsgAnswer::No) << QStringList{"Ja", "Nein"} << "Nein"
            << "Nein";
    }
    void buttons() {
        QFETCH(int, buttons);
        QFETCH(int, preferred);
        QFETCH(QStringList, texts);
        QFETCH(QString, defaultText);
        QFETCH(QString, escapeText);
        MsgRequest request;
        request.text = QStringLiteral("Wirklich?");
        request.buttons = MsgButtons(buttons);
        request.defaultButton = MsgAnswer(preferred);
        // With no parent this test checks only buttons, title and text, not placement.
        const auto box = makeMessageBox(nullptr, request);
        QCOMPARE(buttonTexts(*box), texts);
        QCOMPARE(box->defaultButton()->text(), defaultText);
        QCOMPARE(box->escapeButton()->text(), escapeText);
        QCOMPARE(box->windowTitle(), QStringLiteral("Pelunar"));
        QCOMPARE(box->text(), QStringLiteral("Wirklich?"));
    }

    // Escape in a Yes/No box must count as No, matching the escape button that the buttons test
    // expects.
    void answers_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("press");  // a button's text, or "Escape"
        QTest::addColumn<int>("answer");
        QTest::newRow("Ja") << int(MsgButtons::YesNo) << "Ja" << int(MsgAnswer::Yes);
        QTest::newRow("Nein") << int(MsgButtons::YesNo) << "Nein" << int(MsgAnswer::No);
        QTest::newRow("Escape in a Yes/No box")
            << int(MsgButtons::YesNo) << "Escape" << int(MsgAnswer::No);
        QTest::newRow("OK") << int(MsgButtons::Ok) << "OK" << int(MsgAnswer::Ok);
    }
    void answers() {
        QFETCH(int, buttons);
        QFETCH(QString, press);
        QFETCH(int, answer);
        MsgRequest request;
        request.text = QStringLiteral("Frage");
        request.buttons = MsgButtons(buttons);
        // Yes is the preferred answer in every row, so the Nein and Escape rows show that the
        // actual press overrides the default.
        request.defaultButton = MsgAnswer::Yes;
        const auto box = makeMessageBox(nullptr, request);
        box->show();
        if (press == QLatin1String("Escape")) {
            QTest::keyClick(box.get(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(buttonNamed(*box, press), Qt::LeftButton);
        }
        // The press must have closed the box before answerOf reads which button ended it.
        QVERIFY(!box->isVisible());
        QCOMPARE(int(answerOf(*box, MsgButtons(buttons))), answer);
    }

    // Each row puts the menu on a differently sized monitor, windowed or full screen, and the
    // expected sizes follow whatever scale that screen reports.
    void look_data() {
        QTest::addColumn<QSize>("monitor");
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("design size") << QSize(1023, 766) << false;
        QTest::newRow("netbook window") << QSize(1024, 600) << false;
        QTest::newRow("projector, full screen") << QSize(1920, 1080) << true;
    }
    // Dark with light text, the game's typeface at the screen's scale, centred on the screen.
    void look() {
        QFETCH(QSize, monitor);
        QFETCH(bool, fullScreen);
        MenuOn game(monitor, fullScreen);
        Screen* menu = game.menu();
        MsgRequest request;
        request.text = QStringLiteral("Das Wort steht schon im Wörterbuch.");
        request.icon = MsgIcon::Exclamation;
        const auto box = makeMessageBox(menu, request);
        box->show();
        QCOMPARE(box->palette().color(QPalette::Window), dark_style::kListBase);
        QCOMPARE(box->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(box->font().family(), impactFont(10).family());
        // The message text is 15.75 points times the scale, e.g. 31.5 at a scale of 2, with a 0.01
        // tolerance for floating-point sizes.
        QVERIFY(qAbs(box->font().pointSizeF() - 15.75 * menu->scale()) < 0.01);
        for (QAbstractButton* button : box->buttons()) {
            QCOMPARE(button->font().family(), impactFont(10).family());
            // Buttons use 14 points times the scale, slightly smaller than the message text.
            QVERIFY(qAbs(button->font().pointSizeF() - 14 * menu->scale()) < 0.01);
        }
        // Centres may differ by up to two pixels in total, which leaves room for rounding when an
        // odd-sized frame is centred.
        QVERIFY((box->frameGeometry().center() - menu->geometry().center()).manhattanLength() <= 2);
        // The whole frame, decorations included, must lie inside the menu screen, including on the
        // 600-pixel-high monitor.
        QVERIFY(menu->geometry().contains(box->frameGeometry()));
        box->hide();
    }

    // Without a screen to belong to, a box stands in the middle of the primary monitor.
    void withoutParent() {
        MsgRequest request;
        request.text = QStringLiteral("Das Wörterbuch konnte nicht geöffnet werden.");
        const auto box = makeMessageBox(nullptr, request);
        box->show();
        // availableGeometry leaves out reserved areas such as task bars, so the box is centred on
        // the usable part of the primary monitor.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY((box->frameGeometry().center() - area.center()).manhattanLength() <= 2);
        box->hide();
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "test_message_boxes.moc"
