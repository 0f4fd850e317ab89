/*
 * Turns ranking rows, word tallies, solution rows and remaining times into the German text lines
 * the lesson's screens show, each function standing alone with no widgets or shared state.
 * recordRanking is the one that computes anything: it recounts a stored lesson and passes its rows
 * through rankRows, after which rankingLines can format them.
 */
#include "lesson/lesson_text.h"

#include <algorithm>

namespace lesson {

QStringList rankingLines(const std::vector<RankRow>& rows, int limit) {
    QStringList lines;
    for (const RankRow& row : rows) {
        // A limit of 0 or below means every row; with limit 3 and five rows, three lines come out.
        if (limit > 0 && lines.size() >= limit)
            break;
        lines << QStringLiteral("%1. %2 – %3").arg(row.rank).arg(row.name, pointsText(row.points));
    }
    return lines;
}

QString pointsText(long long points) {
    return QStringLiteral("%1 %2").arg(points).arg(points == 1 ? QStringLiteral("Punkt")
                                                               : QStringLiteral("Punkte"));
}

std::vector<RankRow> recordRanking(const LessonRecord& record) {
    const auto points = record.recount();
    std::vector<RankRow> rows;
    for (const StoredPupil& p : record.pupils) {
        if (p.removed)
            continue;
        const auto it = points.find(p.number);
        // The rank starts at 0 and is set by rankRows; a pupil missing from the recount gets 0
        // points.
        rows.push_back({0, p.number, p.name, it == points.end() ? 0 : it->second});
    }
    rankRows(rows);
    return rows;
}

QString playingLine(int playing) {
    if (playing == 1)
        return QStringLiteral("1 Schülerin oder Schüler spielt mit.");
    return QStringLiteral("%1 Schülerinnen und Schüler spielen mit.").arg(playing);
}

QStringList tallyLines(const std::vector<WordTally>& words) {
    // The class's finds first: the most found at the top, words nobody found at the end.
    std::vector<const WordTally*> order;
    order.reserve(words.size());
    for (const WordTally& w : words) order.push_back(&w);
    // Ties in count fall back to the word's alphabetical order, so lines with equal counts come
    // out alphabetically whatever the input order.
    std::stable_sort(order.begin(), order.end(), [](const WordTally* a, const WordTally* b) {
        if (a->count != b->count)
            return a->count > b->count;
        return a->word < b->word;
    });
    QStringList lines;
    for (const WordTally* p : order) {
        const WordTally& w = *p;
        lines << (w.count == 0 ? QStringLiteral("%1 – von niemandem gefunden").arg(w.word)
                               : QStringLiteral("%1 – von %2 gefunden").arg(w.word).arg(w.count));
    }
    return lines;
}

QStringList onlyOneLines(const std::vector<WordTally>& words) {
    QStringList lines;
    for (const WordTally& w : words) {
        // A count of 1 with an empty finders list is skipped rather than printed without a name.
        if (w.count == 1 && !w.finders.isEmpty())
            lines << QStringLiteral("%1 – nur %2").arg(w.word, w.finders.first());
    }
    return lines;
}

QString countdownText(long long ms) {
    // Rounds up to whole seconds: 65001 ms gives 66 seconds and "1:06"; 1 ms shows "0:01"; 0 or a
    // negative value shows "0:00".
    const long long seconds = ms <= 0 ? 0 : (ms + 999) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QStringList solutionLines(const std::vector<SolutionRow>& rows) {
    QStringList lines;
    for (const SolutionRow& row : rows) {
        // The pupil's own words get the check mark and the others two spaces, so the words line up
        // in one column.
        lines << QStringLiteral("%1 %2 – %3")
                     .arg(row.mine ? QStringLiteral("✔") : QStringLiteral("  "), row.word,
                          row.note);
    }
    return lines;
}

}  // namespace lesson
