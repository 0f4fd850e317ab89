#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include "data/status.h"

namespace data {

// How the bytes of a text file were read.
enum class TextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1252 };

// The line ends met in a text; Mixed when more than one kind occurs, None for a single line.
enum class LineEnds { None, LF, CRLF, CR, Mixed };

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
    LineEnds lineEnds = LineEnds::None;
};

// "UTF-8", "UTF-8 (BOM)", "UTF-16 LE (BOM)", "UTF-16 BE (BOM)", "Windows-1252".
QString encodingName(TextEncoding encoding);
// "LF", "CRLF", "CR", "gemischt" (mixed) or "keine" (none), as pelunar-admin shows them.
QString lineEndsName(LineEnds lineEnds);

// Reads the bytes of a word list as a teacher's machine may have saved it: UTF-16 when it starts
// with a UTF-16 byte order mark (LE or BE), UTF-8 with or without its BOM, otherwise
// Windows-1252 (which covers Latin-1 and its umlauts and ß). The BOM is not part of the text.
// Content that is no text - a NUL byte outside UTF-16, broken UTF-16, or more than one control
// character in twenty - is refused as a whole with a German message naming displayName.
Status decodeText(const QByteArray& bytes, const QString& displayName, DecodedText& decoded);

// The kind of line ends in text.
LineEnds detectLineEnds(QStringView text);

// Calls lineFn(QStringView) for every line of text. CRLF, a lone CR and a lone LF each end a
// line; a break at the very end does not begin another, empty line.
template <typename LineFn>
void forEachLine(QStringView text, LineFn&& lineFn) {
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != u'\n' && text[end] != u'\r') ++end;
        lineFn(text.mid(start, end - start));
        if (end < size && text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
}

}  // namespace data
