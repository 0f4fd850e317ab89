/*
 * Turns the host's results message into rows for one pupil's solutions list, with the note shown
 * beside each word.
 */
#include "lesson/turn_results.h"

#include <QJsonArray>
#include <QSet>

namespace lesson {

QString classmatesNote(int classmates) {
    if (classmates <= 0)
        return QStringLiteral("von keinem Mitschüler gefunden");
    if (classmates == 1)
        return QStringLiteral("von 1 Mitschüler gefunden");
    return QStringLiteral("von %1 Mitschülern gefunden").arg(classmates);
}

std::vector<SolutionRow> solutionRows(const QJsonObject& results, const QStringList& mine) {
    const QSet<QString> own(mine.begin(), mine.end());
    std::vector<SolutionRow> rows;
    for (const QJsonValue& value : results.value(QStringLiteral("words")).toArray()) {
        const QJsonObject entry = value.toObject();
        const QString word = entry.value(QStringLiteral("word")).toString();
        if (word.isEmpty())
            continue;
        SolutionRow row;
        row.word = word;
        row.mine = own.contains(word);
        // A missing or negative count becomes 0. The pupil's own find is taken off: count 3 with
        // mine set gives 2 classmates, "von 2 Mitschülern gefunden".
        const int count = std::max(0, entry.value(QStringLiteral("count")).toInt());
        row.classmates = std::max(0, count - (row.mine ? 1 : 0));
        row.note = classmatesNote(row.classmates);
        // The finder's name is kept whenever count is 1, even when that finder is this pupil.
        if (count == 1)
            row.onlyBy = entry.value(QStringLiteral("by")).toString();
        rows.push_back(row);
    }
    return rows;
}

}  // namespace lesson
