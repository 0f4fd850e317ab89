#pragma once

#include <QByteArray>

class QTextDocument;

// Reads the rich text that word processors write into a text document: groups, skipped
// destinations, paragraphs, bold, italic, underline, font size, the colour table, \'hh and \uN
// escapes. Never crashes or hangs on malformed input; returns false if the data is not RTF.
bool readRtf(const QByteArray& rtf, QTextDocument& document);
