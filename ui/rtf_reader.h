#pragma once

#include <QByteArray>

class QTextDocument;

// Reads the rich text that word processors write into a text document: groups, skipped
// destinations, paragraphs, bold, italic, underline, font size, the colour table, \'hh and \uN
// escapes. Never crashes or hangs on malformed input; returns false if the data is not RTF.
//
// What the reader understands:
//  - groups with their own character state; nesting deeper than a fixed cap is read but its
//    content is dropped, so hostile input cannot grow the state stack;
//  - the font table (\f picks a family from it), the colour table (\cf, \cb, \highlight);
//    {\*\...} destinations, \stylesheet, \info, \pict and other non-text destinations are skipped;
//  - \b \i \ul \strike (a parameter of 0 switches off), \ulnone, \fs (half-points), \plain,
//    \pard, \ql \qc \qr \qj, \li \ri \fi \sb \sa (twips);
//  - \par \line \tab and the typographic symbols (\emdash, \bullet, quotes ...);
//  - \'hh in Windows-1252, \uN with the \ucN skip count (negative N counts from 65536),
//    and the escapes \{ \} \\ \~.
// The document ends at the brace that closes the outermost group; anything after it is ignored.
// On success the document is replaced; on false it is left as it was.
bool readRtf(const QByteArray& rtf, QTextDocument& document);
