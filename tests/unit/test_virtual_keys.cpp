/*
 * Checks virtualKeyCode, which turns a Qt key and its modifiers into the virtual-key code stored
 * for shortcuts, and keyDisplayName, which names such a code on the settings screen. Data rows pin
 * single mappings, including keypad variants and German-layout keys. Sweeps then cover every key
 * value below 0x10000, and the named-key range with the keypad modifier, to prove each code stays
 * within vk::kMaxCode. They also prove that every code other than vk::kNone has a non-empty name.
 */
#include <QtTest>

#include "setup/virtual_keys.h"

// The one table from Qt keys to virtual-key codes and the key names shown on the settings
// screen. A wrong code makes a captured shortcut unreachable on the board.
class VirtualKeysTest : public QObject {
    Q_OBJECT
  private slots:
    void codes_data() {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<int>("code");
        QTest::newRow("P") << int(Qt::Key_P) << false << 80;
        QTest::newRow("L") << int(Qt::Key_L) << false << 76;
        QTest::newRow("A") << int(Qt::Key_A) << false << 65;
        QTest::newRow("Z") << int(Qt::Key_Z) << false << 90;
        // A lower-case character value maps to the same code as its capital: 'q' gives 81, like Q.
        QTest::newRow("small q") << int('q') << false << 81;
        QTest::newRow("0") << int(Qt::Key_0) << false << 48;
        QTest::newRow("9") << int(Qt::Key_9) << false << 57;
        QTest::newRow("shift") << int(Qt::Key_Shift) << false << 16;
        QTest::newRow("ctrl") << int(Qt::Key_Control) << false << 17;
        QTest::newRow("alt") << int(Qt::Key_Alt) << false << 18;
        // AltGr shares Alt's code 18, just as Backtab below shares Tab's 9.
        QTest::newRow("altgr") << int(Qt::Key_AltGr) << false << 18;
        QTest::newRow("return") << int(Qt::Key_Return) << false << 13;
        // Keypad Enter arrives as Key_Enter, not Key_Return, yet both give 13.
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << true << 13;
        QTest::newRow("escape") << int(Qt::Key_Escape) << false << 27;
        QTest::newRow("space") << int(Qt::Key_Space) << false << 32;
        QTest::newRow("tab") << int(Qt::Key_Tab) << false << 9;
        QTest::newRow("shift+tab") << int(Qt::Key_Backtab) << false << 9;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << false << 8;
        QTest::newRow("F1") << int(Qt::Key_F1) << false << 112;
        QTest::newRow("F12") << int(Qt::Key_F12) << false << 123;
        QTest::newRow("left") << int(Qt::Key_Left) << false << 37;
        QTest::newRow("up") << int(Qt::Key_Up) << false << 38;
        QTest::newRow("right") << int(Qt::Key_Right) << false << 39;
        QTest::newRow("down") << int(Qt::Key_Down) << false << 40;
        QTest::newRow("page up") << int(Qt::Key_PageUp) << false << 33;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << false << 34;
        QTest::newRow("end") << int(Qt::Key_End) << false << 35;
        QTest::newRow("home") << int(Qt::Key_Home) << false << 36;
        QTest::newRow("insert") << int(Qt::Key_Insert) << false << 45;
        QTest::newRow("delete") << int(Qt::Key_Delete) << false << 46;
        // The keypad modifier moves digits to their own block, 0 to 96 and 9 to 105, and gives
        // plus, minus and slash keypad codes, while Home keeps 36.
        QTest::newRow("keypad 0") << int(Qt::Key_0) << true << 96;
        QTest::newRow("keypad 9") << int(Qt::Key_9) << true << 105;
        QTest::newRow("keypad plus") << int(Qt::Key_Plus) << true << 107;
        QTest::newRow("keypad minus") << int(Qt::Key_Minus) << true << 109;
        QTest::newRow("keypad slash") << int(Qt::Key_Slash) << true << 111;
        QTest::newRow("keypad home") << int(Qt::Key_Home) << true << 36;
        // Symbols typed with Shift keep the code of their key.
        QTest::newRow("shift+1 is !") << int(Qt::Key_Exclam) << false << 49;
        QTest::newRow("shift+7 is /") << int(Qt::Key_Slash) << false << 55;
        QTest::newRow("shift+0 is =") << int(Qt::Key_Equal) << false << 48;
        QTest::newRow("shift+sz is ?") << int(Qt::Key_Question) << false << 219;
        // German-layout keys: Ä is 222, Ö 192 and Ü 186. Plus and minus off the keypad give 187
        // and 189, not the keypad's 107 and 109.
        QTest::newRow("umlaut a") << int(Qt::Key_Adiaeresis) << false << 222;
        QTest::newRow("umlaut o") << int(Qt::Key_Odiaeresis) << false << 192;
        QTest::newRow("umlaut u") << int(Qt::Key_Udiaeresis) << false << 186;
        QTest::newRow("plus") << int(Qt::Key_Plus) << false << 187;
        QTest::newRow("minus") << int(Qt::Key_Minus) << false << 189;
        // A key missing from the table gives 0.
        QTest::newRow("unknown key") << int(Qt::Key_VolumeUp) << false << 0;
    }
    void codes() {
        QFETCH(int, qtKey);
        QFETCH(bool, keypad);
        QFETCH(int, code);
        // The keypad column selects KeypadModifier; otherwise no modifier is passed.
        QCOMPARE(virtualKeyCode(qtKey, keypad ? Qt::KeypadModifier : Qt::NoModifier), code);
    }

    // Holding Shift must not change the code of a letter key.
    void modifiersDoNotChangeLetters() {
        QCOMPARE(virtualKeyCode(Qt::Key_P, Qt::ShiftModifier), 80);
        QCOMPARE(virtualKeyCode(Qt::Key_L, Qt::ControlModifier | Qt::AltModifier), 76);
    }

    // Every code the table hands out lies inside the capture's marks.
    void codesFitTheMarks() {
        // Tries every key value below 0x10000 with no modifier, then the range from Key_Escape to
        // Key_F35 with the keypad modifier.
        for (int key = 0; key < 0x10000; ++key) {
            const int code = virtualKeyCode(key);
            QVERIFY2(code >= 0 && code <= vk::kMaxCode, qPrintable(QString::number(key)));
        }
        for (int key = Qt::Key_Escape; key <= Qt::Key_F35; ++key) {
            const int code = virtualKeyCode(key, Qt::KeypadModifier);
            QVERIFY2(code >= 0 && code <= vk::kMaxCode, qPrintable(QString::number(key)));
        }
    }

    // Key names are whole words a child can read; letters, digits and F-keys stay as printed
    // on the key.
    void names_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("letter stays a capital") << 81 << "Q";
        QTest::newRow("digit") << 55 << "7";
        QTest::newRow("backspace") << 8 << QString::fromUtf8("Rücktaste");
        QTest::newRow("tab") << 9 << "Tabulator";
        QTest::newRow("enter") << 13 << "Eingabetaste";
        QTest::newRow("shift") << 16 << "Umschalttaste";
        QTest::newRow("ctrl") << 17 << "Strg-Taste";
        QTest::newRow("alt") << 18 << "Alt-Taste";
        QTest::newRow("escape") << 27 << "Esc-Taste";
        QTest::newRow("space") << 32 << "Leertaste";
        QTest::newRow("page up") << 33 << "Bild-auf-Taste";
        QTest::newRow("left") << 37 << "Pfeil links";
        QTest::newRow("down") << 40 << "Pfeil runter";
        QTest::newRow("delete") << 46 << "Entf-Taste";
        QTest::newRow("F1") << 112 << "F1";
        QTest::newRow("F11") << 122 << "F11";
        // Keypad codes are named after their key: 100 is keypad 4 and 107 keypad Plus.
        QTest::newRow("keypad 4") << 100 << "Ziffernblock 4";
        QTest::newRow("keypad plus") << 107 << "Ziffernblock Plus";
        QTest::newRow("comma") << 188 << "Komma";
        QTest::newRow("less than") << 226 << "<-Taste";
        QTest::newRow("umlaut") << 222 << QString::fromUtf8("Ä");
        QTest::newRow("sharp s") << 219 << QString::fromUtf8("ß");
        // A code of 0 and a code outside the table both get an empty name.
        QTest::newRow("no key") << 0 << "";
        QTest::newRow("unnamed code") << 255 << "";
    }
    void names() {
        QFETCH(int, code);
        QFETCH(QString, name);
        QCOMPARE(keyDisplayName(code), name);
    }

    // Every code a key can produce has a name to show.
    void everyKeyHasAName() {
        for (int key = 0; key < 0x10000; ++key) {
            // Both modifier sets are tried, so keypad codes are covered too. A code of vk::kNone
            // is the only one allowed to have no name.
            for (const auto modifiers : {Qt::NoModifier, Qt::KeypadModifier}) {
                const int code = virtualKeyCode(key, modifiers);
                if (code != vk::kNone)
                    QVERIFY2(!keyDisplayName(code).isEmpty(), qPrintable(QString::number(code)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(VirtualKeysTest)
#include "test_virtual_keys.moc"
