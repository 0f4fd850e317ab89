#include "ui/rtf_reader.h"

#include <QTextDocument>

// Placeholder until the reader lands: shows the raw text.
bool readRtf(const QByteArray& rtf, QTextDocument& document) {
    if (!rtf.startsWith("{\\rtf")) return false;
    document.setPlainText(QString::fromLatin1(rtf));
    return true;
}
