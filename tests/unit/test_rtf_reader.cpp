/*
 * Exercises readRtf, which fills a QTextDocument from RTF bytes and reports whether the input was
 * RTF at all. The helpers flatten the result so that table rows can state input and expected
 * outcome: plain() and textOf() give the text with blocks joined by '\n', and formatAt() reads the
 * character format at an offset into that text. The tests cover escapes and hidden destinations,
 * character and paragraph formats, a whole multi-paragraph sample, and keeping the document on
 * failure. Malformed rows and 20000 seeded random inputs must neither crash nor hang, and must
 * never yield more characters than input bytes.
 */
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>
#include <random>

#include "ui/rtf_reader.h"

namespace {

// The character format at a position of the document's plain text (the format of the
// character right after it).
QTextCharFormat formatAt(QTextDocument& document, int position) {
    // QTextCursor::charFormat reports the format of the character before the cursor, so the cursor
    // goes one past the offset. For example, position 0 puts the cursor at 1 and reads the first
    // character. Offsets from textOf line up because the document also counts one position for
    // each block break.
    QTextCursor cursor(&document);
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// The text of the document, blocks joined by '\n'; line separators and no-break spaces stay.
QString textOf(const QTextDocument& document) {
    QStringList blocks;
    // Walking the blocks, instead of calling toPlainText, lets QChar::LineSeparator from \line
    // reach the comparisons unchanged.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        blocks << block.text();
    }
    return blocks.join(QLatin1Char('\n'));
}

// A rejected input maps to a marker string, so refusal rows sit in the same QString column as text
// rows.
QString plain(const QByteArray& rtf) {
    QTextDocument document;
    if (!readRtf(rtf, document))
        return QStringLiteral("<not rtf>");
    return textOf(document);
}

const QByteArray kSample =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat{\\fonttbl{\\f0\\fswiss\\fcharset0 Liberation "
    "Sans;}{\\f1\\fnil\\fcharset0 Roboto Condensed;}}\n"
    "{\\colortbl ;\\red255\\green255\\blue255;\\red255\\green128\\blue0;}\n"
    "{\\*\\generator Writer 1.0;}\\viewkind4\\uc1\n"
    "\\pard\\qc\\f1\\fs40\\cf2\\b Spielanleitung\\b0\\par\n"
    "\\pard\\sa120\\f0\\fs24\\cf1 Bilde W\\'f6rter aus Nachbarfeldern: \\i acht\\i0  Richtungen, "
    "\\ul kein\\ulnone  Feld doppelt.\\par\n"
    "{\\pict\\wmetafile8\\picw10\\pich10 0102030405}\\u8364?\\line Punkte: 10\\tab je Wort\\par\n"
    "}";

}  // namespace

// The reader that shows the instructions: what it makes of small documents, and that no input,
// however broken, crashes it, hangs it or makes it produce more text than it was given.
class RtfReaderTest : public QObject {
    Q_OBJECT
  private slots:
    // Guards the escapes and the skipped parts: umlauts, \u with its substitute, symbols,
    // destinations whose text must not show, and the end of the outermost group.
    void plainText_data() {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain words") << QByteArray("{\\rtf1 Hallo Welt}") << "Hallo Welt";
        QTest::newRow("hex umlauts") << QByteArray("{\\rtf1 \\'e4\\'f6\\'fc\\'c4\\'d6\\'dc\\'df}")
                                     << QString::fromUtf8("äöüÄÖÜß");
        QTest::newRow("hex upper case digits")
            << QByteArray("{\\rtf1 Gr\\'FC\\'DFe}") << QString::fromUtf8("Grüße");
        QTest::newRow("cp1252 euro and quotes")
            << QByteArray("{\\rtf1 \\'80 \\'84x\\'93}") << QString::fromUtf8("€ „x“");
        QTest::newRow("unicode skips substitute")
            << QByteArray("{\\rtf1 B\\u228?r}") << QString::fromUtf8("Bär");
        QTest::newRow("negative unicode")
            << QByteArray("{\\rtf1 \\u-3913?}") << QString(QChar(0xF0B7));
        QTest::newRow("uc2 skips two")
            << QByteArray("{\\rtf1\\uc2 \\u252ue!}") << QString::fromUtf8("ü!");
        QTest::newRow("uc0 skips nothing")
            << QByteArray("{\\rtf1\\uc0 \\u252 u}") << QString::fromUtf8("üu");
        // A hex escape counts as one substitute character, so \'f6 is swallowed and only "s"
        // follows.
        QTest::newRow("uc substitute as hex")
            << QByteArray("{\\rtf1 \\u246\\'f6s}") << QString::fromUtf8("ös");
        QTest::newRow("uc count ends with group")
            << QByteArray("{\\rtf1{\\uc3 \\u228}abc}") << QString::fromUtf8("äabc");
        // -10179 + 65536 = 0xD83D and -8704 + 65536 = 0xDE00, a high and low surrogate that must
        // join into one character.
        QTest::newRow("surrogate pair")
            << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << QString::fromUtf8("😀");
        // A high surrogate with no low one after it becomes U+FFFD, and the following "x" is kept.
        QTest::newRow("lone surrogate replaced")
            << QByteArray("{\\rtf1 \\u-10179?x}") << QString::fromUtf8("\uFFFDx");
        QTest::newRow("escaped braces and backslash")
            << QByteArray("{\\rtf1 \\{a\\}\\\\b}") << "{a}\\b";
        // The single space after a control word is its delimiter and is not text.
        QTest::newRow("space after word eaten")
            << QByteArray("{\\rtf1\\b fett\\b0 normal}") << "fettnormal";
        // Raw CR and LF bytes are not text; only \par or a backslash before a newline breaks a
        // paragraph.
        QTest::newRow("newlines ignored") << QByteArray("{\\rtf1 ein\r\nWort}") << "einWort";
        QTest::newRow("par and line") << QByteArray("{\\rtf1 a\\par b\\line c}")
                                      << QString("a\nb") + QChar(QChar::LineSeparator) + "c";
        QTest::newRow("backslash newline is par") << QByteArray("{\\rtf1 a\\\nb}") << "a\nb";
        QTest::newRow("tab") << QByteArray("{\\rtf1 a\\tab b}") << "a\tb";
        QTest::newRow("symbols") << QByteArray("{\\rtf1 \\bullet\\endash\\emdash\\~x}")
                                 << QString::fromUtf8("•–—\u00A0x");
        QTest::newRow("font and colour tables hidden")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}Text}")
            << "Text";
        QTest::newRow("ignorable destination hidden")
            << QByteArray("{\\rtf1 a{\\*\\unknown {nested} text}b}") << "ab";
        QTest::newRow("info and stylesheet hidden")
            << QByteArray("{\\rtf1{\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}x}")
            << "x";
        // After "\bin4 " the next four raw bytes "}}{{" are data and are not parsed as braces. The
        // "}" then closes the picture, "b" shows, the next "}" closes the document and "c" is
        // ignored.
        QTest::newRow("pict hidden, binary skipped")
            << QByteArray("{\\rtf1 a{\\pict\\bin4 }}{{}b}c") << "ab";
        // A field shows only its \fldrslt part; the \*\fldinst instruction stays hidden.
        QTest::newRow("field shows result only")
            << QByteArray("{\\rtf1{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt Link}}}") << "Link";
        // Once the outermost group closes, everything after it is ignored, stray braces included.
        QTest::newRow("text after outer group ignored") << QByteArray("{\\rtf1 a}}}b{c}") << "a";
        QTest::newRow("leading whitespace accepted") << QByteArray("\r\n {\\rtf1 a}") << "a";
        QTest::newRow("not rtf") << QByteArray("Hallo") << "<not rtf>";
        QTest::newRow("empty input") << QByteArray() << "<not rtf>";
    }
    void plainText() {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        QCOMPARE(plain(rtf), expected);
    }

    // Guards the character state: switching on and off, group scoping, \plain, sizes, colours
    // and fonts from the tables.
    void characterFormat_data() {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("probe");  // the format of this text is checked
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<double>("points");
        // An invalid colour means no ForegroundBrush property is set at all, not black.
        QTest::addColumn<QColor>("colour");   // invalid: automatic colour
        QTest::addColumn<QString>("family");  // empty: none set

        const QByteArray tables =
            "{\\fonttbl{\\f0\\fswiss Liberation Sans;}{\\f1 Roboto Condensed;}}"
            "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}";
        const QColor none;
        // With no \fs, the expected size is 12 points.
        QTest::newRow("bold run") << QByteArray("{\\rtf1 a\\b FETT\\b0 b}") << "FETT" << true
                                  << false << false << 12.0 << none << "";
        QTest::newRow("bold off again") << QByteArray("{\\rtf1 a\\b FETT\\b0 duenn}") << "duenn"
                                        << false << false << false << 12.0 << none << "";
        QTest::newRow("group restores") << QByteArray("{\\rtf1{\\b\\i x}rest}") << "rest" << false
                                        << false << false << 12.0 << none << "";
        QTest::newRow("italic underline") << QByteArray("{\\rtf1\\i\\ul kursiv}") << "kursiv"
                                          << false << true << true << 12.0 << none << "";
        QTest::newRow("ulnone") << QByteArray("{\\rtf1\\ul a\\ulnone ohne}") << "ohne" << false
                                << false << false << 12.0 << none << "";
        // \fs is in half points: 36 / 2 = 18.
        QTest::newRow("half points") << QByteArray("{\\rtf1\\fs36 gross}") << "gross" << false
                                     << false << false << 18.0 << none << "";
        // An oversized \fs is clamped to 200 points rather than overflowing.
        QTest::newRow("huge size clamped") << QByteArray("{\\rtf1\\fs99999999999 x}") << "x"
                                           << false << false << false << 200.0 << none << "";
        // \cf2 picks the third colour table entry (0,128,255), because entry 0 is the empty slot
        // before the first ';'. Rows with the font table expect the \f0 family even when no \f is
        // given.
        QTest::newRow("colour index")
            << QByteArray("{\\rtf1" + tables + "\\cf2 blau}") << "blau" << false << false << false
            << 12.0 << QColor(0, 128, 255) << "Liberation Sans";
        QTest::newRow("colour zero is automatic")
            << QByteArray("{\\rtf1" + tables + "\\cf1 a\\cf0 auto}") << "auto" << false << false
            << false << 12.0 << none << "Liberation Sans";
        // An index past the table's three entries falls back to the automatic colour.
        QTest::newRow("colour out of table")
            << QByteArray("{\\rtf1" + tables + "\\cf9 x}") << "x" << false << false << false << 12.0
            << none << "Liberation Sans";
        QTest::newRow("font from table")
            << QByteArray("{\\rtf1" + tables + "\\f1 Titel}") << "Titel" << false << false << false
            << 12.0 << none << "Roboto Condensed";
        // \plain resets bold, italic, underline, size and colour, but the family of \f0 stays.
        QTest::newRow("plain resets")
            << QByteArray("{\\rtf1" + tables + "\\b\\i\\ul\\fs40\\cf1 a\\plain b}") << "b" << false
            << false << false << 12.0 << none << "Liberation Sans";
    }
    void characterFormat() {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, probe);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        QFETCH(double, points);
        QFETCH(QColor, colour);
        QFETCH(QString, family);

        QTextDocument document;
        QVERIFY(readRtf(rtf, document));
        // An offset into textOf equals a document offset, because block breaks count one on both
        // sides.
        const int at = textOf(document).indexOf(probe);
        QVERIFY2(at >= 0, qPrintable(textOf(document)));
        // Every character of the probe is checked, so a format that starts or ends inside the word
        // fails.
        for (int i = at; i < at + probe.size(); ++i) {
            const QTextCharFormat f = formatAt(document, i);
            // Any weight from Bold upward counts as bold, so the exact weight the reader sets does
            // not matter.
            QCOMPARE(f.fontWeight() >= QFont::Bold, bold);
            QCOMPARE(f.fontItalic(), italic);
            QCOMPARE(f.fontUnderline(), underline);
            QCOMPARE(f.fontPointSize(), points);
            // Automatic colour must leave the brush unset, so the check is on the property's
            // presence, not on its colour.
            QCOMPARE(f.hasProperty(QTextFormat::ForegroundBrush), colour.isValid());
            if (colour.isValid())
                QCOMPARE(f.foreground().color(), colour);
            const QStringList families = f.fontFamilies().toStringList();
            // value(0) yields an empty string when no family is set, which matches the empty
            // expected rows.
            QCOMPARE(families.value(0), family);
        }
    }

    // Guards paragraph properties: they belong to the paragraph they end, \pard resets them.
    void paragraphs() {
        QTextDocument document;
        // \qc belongs to "Mitte", the paragraph that \par ends. \pard resets alignment to left
        // before \li720 and \sa240. The unterminated last text still forms a third block.
        QVERIFY(readRtf("{\\rtf1\\qc Mitte\\par\\pard\\li720\\sa240 Einzug\\par\\qr Rechts}",
                        document));
        QCOMPARE(document.blockCount(), 3);
        const QTextBlock first = document.firstBlock();
        QCOMPARE(first.text(), QStringLiteral("Mitte"));
        QCOMPARE(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        const QTextBlock second = first.next();
        QCOMPARE(second.text(), QStringLiteral("Einzug"));
        QCOMPARE(second.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        // 720 twips at 15 twips per pixel (1440 per inch at 96 dpi) is 48. Likewise \sa240 below
        // becomes 16.
        QCOMPARE(second.blockFormat().leftMargin(), 48.0);
        QCOMPARE(second.blockFormat().bottomMargin(), 16.0);
        const QTextBlock third = second.next();
        QCOMPARE(third.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        // No \pard comes before \qr, so the third paragraph inherits \li720 and changes only its
        // alignment.
        QCOMPARE(third.blockFormat().leftMargin(), 48.0);  // \qr alone keeps the indent
    }

    // Guards a document as a word processor writes it: tables, generator, picture and all.
    void wordProcessorSample() {
        QTextDocument document;
        QVERIFY(readRtf(kSample, document));
        const QStringList lines = textOf(document).split(QLatin1Char('\n'));
        // The final \par before the closing brace starts an empty fourth block, which is checked
        // below.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("Spielanleitung"));
        QCOMPARE(lines[1],
                 QString::fromUtf8(
                     "Bilde Wörter aus Nachbarfeldern: acht Richtungen, kein Feld doppelt."));
        QCOMPARE(lines[2], QString::fromUtf8("€") + QChar(QChar::LineSeparator) +
                               QStringLiteral("Punkte: 10\tje Wort"));
        QCOMPARE(lines[3], QString());
        // The title's format: \fs40 gives 20 points, \cf2 the third colour table entry, and \b
        // bold.
        const QTextCharFormat title = formatAt(document, 0);
        QCOMPARE(title.fontPointSize(), 20.0);
        QCOMPARE(title.foreground().color(), QColor(255, 128, 0));
        QVERIFY(title.fontWeight() >= QFont::Bold);
    }

    // A refused input leaves the old content; an accepted one replaces it instead of appending.
    void replacesOldContentButKeepsItOnFailure() {
        QTextDocument document;
        document.setPlainText(QStringLiteral("alt"));
        QVERIFY(!readRtf("kein rtf", document));
        QCOMPARE(document.toPlainText(), QStringLiteral("alt"));
        QVERIFY(readRtf("{\\rtf1 neu}", document));
        QCOMPARE(document.toPlainText(), QStringLiteral("neu"));
    }

    // Inputs that once broke readers of this kind, with the text they must give.
    void malformed_data() {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");
        // Unclosed groups still show their text when the input ends.
        QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 a{\\b b{c") << "abc";
        QTest::newRow("truncated hex") << QByteArray("{\\rtf1 a\\'") << "a";
        QTest::newRow("one hex digit") << QByteArray("{\\rtf1 a\\'4}") << "a";
        // Non-hex digits drop only the escape; "zz" is then read as ordinary text.
        QTest::newRow("bad hex digits") << QByteArray("{\\rtf1 a\\'zzb}") << "azzb";
        QTest::newRow("backslash at end") << QByteArray("{\\rtf1 a\\") << "a";
        QTest::newRow("word at end") << QByteArray("{\\rtf1 a\\b") << "a";
        // "\fs" ends the control word, and a '-' with no digits after it is shown as text.
        QTest::newRow("minus without digits") << QByteArray("{\\rtf1 a\\fs-") << "a-";
        QTest::newRow("unicode at end") << QByteArray("{\\rtf1 a\\u") << "a";
        // A code point that overflows becomes U+FFFD, and its '?' substitute is still skipped.
        QTest::newRow("huge unicode") << QByteArray("{\\rtf1 \\u99999999999999999999?x}")
                                      << QString(QChar(QChar::ReplacementCharacter)) + "x";
        QTest::newRow("huge skip count")
            << QByteArray("{\\rtf1\\uc999999999 \\u228 abc}") << QString::fromUtf8("ä");
        QTest::newRow("negative skip count")
            << QByteArray("{\\rtf1\\uc-5 \\u228 abc}") << QString::fromUtf8("äabc");
        // A \bin length beyond the input consumes the rest without waiting or allocating it.
        QTest::newRow("huge binary") << QByteArray("{\\rtf1 a\\bin99999999999 }}}") << "a";
        // A negative \bin length is ignored, and the following text reads normally.
        QTest::newRow("negative binary") << QByteArray("{\\rtf1 a\\bin-4 b}") << "ab";
        // An unknown control word of 100000 letters is dropped as a whole, along with its
        // delimiter space.
        QTest::newRow("very long word")
            << QByteArray("{\\rtf1 \\" + QByteArray(100000, 'x') + " a}") << "a";
        QTest::newRow("very long number")
            << QByteArray("{\\rtf1 \\fs" + QByteArray(100000, '9') + " a}") << "a";
        // Text nested 200000 groups deep is dropped while "a" and "b" on either side survive. At
        // the depth of 100 below, the text is still shown, so the reader's depth limit lies
        // between the two.
        QTest::newRow("deep nesting") << QByteArray("{\\rtf1 a" + QByteArray(200000, '{') + "x" +
                                                    QByteArray(200000, '}') + "b}")
                                      << "ab";
        QTest::newRow("deep but allowed")
            << QByteArray("{\\rtf1" + QByteArray(100, '{') + "x" + QByteArray(100, '}') + "}")
            << "x";
        // At a depth of 500 the escaped brace is not shown. It also does not count as a group end,
        // otherwise the 500 closing braces would end the document before "b".
        QTest::newRow("escaped brace in deep group")
            << QByteArray("{\\rtf1" + QByteArray(500, '{') + "\\}" + QByteArray(500, '}') + "b}")
            << "b";
        // A colour table with no ';' has no entries, so \cf1 has nothing to use but the text still
        // shows.
        QTest::newRow("colour table without entries")
            << QByteArray("{\\rtf1{\\colortbl\\red9}\\cf1 x}") << "x";
        QTest::newRow("font table without names")
            << QByteArray("{\\rtf1{\\fonttbl\\f0}\\f0 x}") << "x";
        // The font table swallows everything up to the end of input, so the accepted document has
        // no text.
        QTest::newRow("font table never closed") << QByteArray("{\\rtf1{\\fonttbl\\f0 Arial") << "";
        // The explicit length 12 keeps the NUL byte in the array. NUL and 0x01 are dropped, while
        // 0x7f is kept.
        QTest::newRow("nul and control bytes")
            << QByteArray("{\\rtf1 a\0b\x01\x7f", 12) + "}" << QString("ab") + QChar(0x7f);
        // A \* that does not open a destination still hides the rest of its group, here the outer
        // one.
        QTest::newRow("star outside group") << QByteArray("{\\rtf1 a\\*b}") << "a";
    }
    void malformed() {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        QCOMPARE(plain(rtf), expected);
    }

    // Thousands of broken documents from a fixed seed: mutations of a real document, token soup
    // and pure random bytes. None may crash or hang, and the text can never be longer than the
    // input (every shown character comes from at least one input byte).
    void randomInputs() {
        // A fixed seed makes every run draw the same inputs, so a failing round number can be
        // reproduced.
        std::mt19937 random(20240611u);
        const QList<QByteArray> tokens = {"{",           "}",
                                          "\\",          "\\b",
                                          "\\b0",        "\\i",
                                          "\\ul",        "\\ulnone",
                                          "\\fs",        "\\fs-99999",
                                          "\\cf",        "\\cf3",
                                          "\\par",       "\\line",
                                          "\\tab",       "\\pard",
                                          "\\plain",     "\\qc",
                                          "\\'",         "\\'e4",
                                          "\\'f",        "\\u",
                                          "\\u-4000",    "\\u228?",
                                          "\\uc",        "\\uc7",
                                          "\\*",         "\\fonttbl",
                                          "\\colortbl",  "\\red255",
                                          ";",           "\\pict",
                                          "\\bin",       "\\bin3 ",
                                          "\\info",      "\\f",
                                          "\\f99",       "\\stylesheet",
                                          "\\{",         "\\}",
                                          "\\\\",        " ",
                                          "Text",        "\xe4",
                                          "\r\n",        "99999999999999999999",
                                          "-",           "\\li-99999",
                                          "\\sa99999999"};
        // Returns a value in [0, n), so n must be positive. The edit loop only runs while the
        // input is not empty.
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

        QElapsedTimer timer;
        timer.start();
        int documents = 0;
        qint64 longest = 0;
        for (int round = 0; round < 20000; ++round) {
            QByteArray input;
            switch (round % 4) {
                case 0: {  // mutations of the sample
                    input = kSample;
                    const int edits = 1 + pick(8);
                    for (int e = 0; e < edits && !input.isEmpty(); ++e) {
                        const int at = pick(static_cast<int>(input.size()));
                        switch (pick(4)) {
                            case 0:
                                input[at] = static_cast<char>(pick(256));
                                break;
                            case 1:
                                // QByteArray::remove clamps a length that runs past the end.
                                input.remove(at, pick(20));
                                break;
                            case 2:
                                input.insert(at, tokens[pick(static_cast<int>(tokens.size()))]);
                                break;
                            default:
                                // Duplicates a random slice of the input inside itself, which can
                                // repeat groups and escapes.
                                input.insert(
                                    at, input.mid(pick(static_cast<int>(input.size())), pick(40)));
                                break;
                        }
                    }
                    break;
                }
                case 1:  // token soup
                    input = "{\\rtf1";
                    for (int t = pick(300); t > 0; --t) {
                        input += tokens[pick(static_cast<int>(tokens.size()))];
                    }
                    break;
                case 2:  // random bytes behind a valid header
                    input = "{\\rtf1 ";
                    for (int b = pick(600); b > 0; --b) input += static_cast<char>(pick(256));
                    break;
                // These inputs usually lack the header, and such refused inputs are skipped below.
                default:  // pure random bytes, sometimes truncated anywhere
                    for (int b = pick(600); b > 0; --b) input += static_cast<char>(pick(256));
                    break;
            }
            QTextDocument document;
            const bool read = readRtf(input, document);
            if (!read)
                continue;
            ++documents;
            const QString text = textOf(document);
            // The bound holds because each shown character consumes at least one input byte.
            QVERIFY2(text.size() <= input.size(),
                     qPrintable(QStringLiteral("round %1: %2 characters from %3 bytes")
                                    .arg(round)
                                    .arg(text.size())
                                    .arg(input.size())));
            // A QTextDocument always keeps at least one block, even with no text.
            QVERIFY(document.blockCount() >= 1);
            longest = std::max<qint64>(longest, text.size());
        }
        // Three of the four generators start from a valid header, which gives 15000 candidate
        // rounds. Mutations of the sample can still break its header, so the bar sits below that.
        QVERIFY(documents > 14000);  // most inputs are RTF; the reader really ran
        qInfo("%d documents read in %lld ms, longest text %lld characters", documents,
              timer.elapsed(), longest);
    }
};

QTEST_GUILESS_MAIN(RtfReaderTest)
#include "test_rtf_reader.moc"
