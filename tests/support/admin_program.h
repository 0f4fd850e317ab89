#pragma once

#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The command-line tool as built into the run folder (env PELUNAR_RUN_DIR, set by ctest), or an
// empty text when it is not there to run.
inline QString adminProgram() {
    const QString path = qEnvironmentVariable("PELUNAR_RUN_DIR") + QStringLiteral("/pelunar-admin");
    return QFileInfo(path).isExecutable() ? path : QString();
}

// The English words in text, of those a message or usage line in English is hardly without.
// pelunar-admin speaks German: for its messages the list is empty. Words joined to a hyphen
// (the options --no-blocklist, the command data-folder) do not count.
inline QStringList englishWordsIn(const QString& text) {
    static const QRegularExpression english(
        QStringLiteral("(?<![-\\w])(usage|the|and|of|cannot|could|not|no|unknown|given|takes|"
                       "exactly|words?|read|written|removed|added|from|exists|created|folder|"
                       "missing|left|would|when|into)(?![-\\w])"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (auto it = english.globalMatch(text); it.hasNext();) found << it.next().captured(1);
    return found;
}
