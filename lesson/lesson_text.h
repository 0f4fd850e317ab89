#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "lesson/lesson_host.h"
#include "lesson/turn_results.h"

// The lines the lesson's screens show, made without widgets.
namespace lesson {

// "1. Anna – 50 Punkte", at most limit rows (0: all); shared ranks show the same number.
QStringList rankingLines(const std::vector<RankRow>& rows, int limit = 0);
// "1 Punkt", "20 Punkte".
QString pointsText(long long points);
// The ranking of a stored lesson, recounted from its verdicts, as the host ranks: by points,
// equal points in joining order sharing a rank; removed pupils left out.
std::vector<RankRow> recordRanking(const LessonRecord& record);
// "12 Schülerinnen und Schüler spielen mit."
QString playingLine(int playing);
// Every word of the turn: "HAUS – von 3 gefunden" (nobody: "von niemandem gefunden"), the most
// found first, then by the alphabet.
QStringList tallyLines(const std::vector<WordTally>& words);
// The words exactly one pupil found: "HAUS – nur Anna".
QStringList onlyOneLines(const std::vector<WordTally>& words);
// The turn's remaining time as "1:05" (rounded up to whole seconds, never below 0:00).
QString countdownText(long long ms);
// A pupil's solutions list: own words marked "✔ HAUS – von 2 Mitschülern gefunden", the others
// "   HAUS – …".
QStringList solutionLines(const std::vector<SolutionRow>& rows);

}  // namespace lesson
