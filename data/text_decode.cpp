/*
 * Turns the raw bytes of a word list into a QString: a UTF-16 or UTF-8 byte order mark decides the
 * encoding when present, otherwise strict UTF-8 is tried and Windows-1252, which maps every byte,
 * takes over when that fails. decodeText then refuses the whole text if it holds a NUL or too many
 * control characters, and records which line ends it uses through detectLineEnds. encodingName and
 * lineEndsName give the display names for the two values decodeText fills in.
 */
#include "data/text_decode.h"

#include <QStringDecoder>

namespace data {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F. The five bytes it leaves undefined keep
// their C1 control code, so that they count as non-text below.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Each byte becomes exactly one UTF-16 unit, so the string is sized to the byte count first and
// written through data(). A byte outside 0x80-0x9F keeps its value as the code point (0xE4 becomes
// U+00E4), and a byte in that range is looked up at b - 0x80 in kCp1252High (0x80 reads entry 0).
QString fromWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(char16_t(b));
    }
    return text;
}

// Stateless keeps the call independent of any earlier input, and ConvertInitialBom keeps a leading
// U+FEFF in the text instead of dropping it, because callers have already cut off the real mark.
// The text is written even when decoding fails, and true means the decoder reported no error.
bool decodeStrict(QStringConverter::Encoding encoding, QByteArrayView bytes, QString& text) {
    QStringDecoder decoder(
        encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    text = decoder.decode(bytes);
    return !decoder.hasError();
}

// Control characters other than tab, line and page breaks; NUL among them.
bool isNonText(QChar c) {
    const char16_t u = c.unicode();
    if (u == u'\t' || u == u'\n' || u == u'\r' || u == u'\f')
        return false;
    // The Windows-1252 fallback leaves its five undefined bytes in 0x80-0x9F, so they count here.
    // U+FFFD, the replacement character, counts too.
    return u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0xFFFD;
}

// Every refusal gives this same message, so the caller cannot tell which test failed.
Status notText(const QString& displayName) {
    return Status::failure(
        QStringLiteral("„%1“ ist keine Textdatei mit Wörtern; es wurde nichts übernommen.")
            .arg(displayName));
}

}  // namespace

QString encodingName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return QStringLiteral("UTF-8");
        case TextEncoding::Utf8Bom:
            return QStringLiteral("UTF-8 (BOM)");
        case TextEncoding::Utf16LE:
            return QStringLiteral("UTF-16 LE (BOM)");
        case TextEncoding::Utf16BE:
            return QStringLiteral("UTF-16 BE (BOM)");
        case TextEncoding::Windows1252:
            return QStringLiteral("Windows-1252");
    }
    // Reached only for a value outside the enumerators, which gives an empty name.
    return QString();
}

QString lineEndsName(LineEnds lineEnds) {
    switch (lineEnds) {
        case LineEnds::None:
            return QStringLiteral("keine");
        case LineEnds::LF:
            return QStringLiteral("LF");
        case LineEnds::CRLF:
            return QStringLiteral("CRLF");
        case LineEnds::CR:
            return QStringLiteral("CR");
        case LineEnds::Mixed:
            return QStringLiteral("gemischt");
    }
    return QString();
}

// A CR directly followed by LF counts as one CRLF, and the index skips the LF so it is not also
// counted as a lone LF. For example "a\r\nb\n" sets crlf and lf, and "a\r" sets only cr.
LineEnds detectLineEnds(QStringView text) {
    bool lf = false, crlf = false, cr = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n') {
                crlf = true;
                ++i;
            } else {
                cr = true;
            }
        } else if (text[i] == u'\n') {
            lf = true;
        }
    }
    const int kinds = int(lf) + int(crlf) + int(cr);
    // Two or more kinds give Mixed, so "a\r\nb\n" is Mixed and not CRLF.
    if (kinds > 1)
        return LineEnds::Mixed;
    if (lf)
        return LineEnds::LF;
    if (crlf)
        return LineEnds::CRLF;
    if (cr)
        return LineEnds::CR;
    return LineEnds::None;
}

Status decodeText(const QByteArray& bytes, const QString& displayName, DecodedText& decoded) {
    // Reset first so that nothing from an earlier call survives in the fields this call does not
    // set.
    decoded = DecodedText{};
    const QByteArrayView view(bytes);
    if (view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF")) {
        const bool little = view.startsWith("\xFF\xFE");
        // A UTF-16 text is made of two-byte units, so an odd byte count is refused before any
        // decoding. Both marks are checked before the UTF-8 mark.
        if (view.size() % 2 != 0 ||
            !decodeStrict(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                          view.sliced(2), decoded.text)) {
            return notText(displayName);
        }
        decoded.encoding = little ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
    } else if (view.startsWith("\xEF\xBB\xBF")) {
        if (!decodeStrict(QStringConverter::Utf8, view.sliced(3), decoded.text))
            return notText(displayName);
        decoded.encoding = TextEncoding::Utf8Bom;
    } else {
        // Only the branch without a mark tests for NUL bytes, since UTF-16 has zero bytes in plain
        // ASCII.
        if (view.contains('\0'))
            return notText(displayName);
        // Pure ASCII passes as UTF-8. One invalid sequence anywhere sends the whole text to
        // Windows-1252.
        if (decodeStrict(QStringConverter::Utf8, view, decoded.text)) {
            decoded.encoding = TextEncoding::Utf8;
        } else {
            decoded.text = fromWindows1252(view);
            decoded.encoding = TextEncoding::Windows1252;
        }
    }
    qsizetype nonText = 0;
    for (QChar c : std::as_const(decoded.text)) {
        // A U+0000 that comes out of UTF-16 or UTF-8 with a mark refuses the text at once.
        if (c.unicode() == 0)
            return notText(displayName);
        if (isNonText(c))
            ++nonText;
    }
    // More than one non-text character in twenty refuses the text. With 100 characters, 5 pass
    // (5*20 = 100 is not more than 100) but 6 fail (120).
    if (nonText * 20 > decoded.text.size())
        return notText(displayName);
    decoded.lineEnds = detectLineEnds(decoded.text);
    return Status::success();
}

}  // namespace data
