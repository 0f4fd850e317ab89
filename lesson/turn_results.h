#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

// What the screens show of a closed turn, read from the host's results message: every word of
// the board with how many pupils found it, and for one pupil which were their own.
namespace lesson {

struct SolutionRow {
    QString word;
    bool mine = false;   // the pupil found it
    int classmates = 0;  // other pupils who found it
    QString note;        // "von 3 Mitschülern gefunden", "von keinem Mitschüler gefunden", ...
    QString onlyBy;      // when exactly one pupil found it: that pupil's name
};

// The note beside a word on a pupil's solutions list.
QString classmatesNote(int classmates);

// The turn's words as one pupil sees them: in the host's order, the pupil's own words marked
// (mine: the words the host accepted from this pupil in the turn). Entries that are not
// objects with a word are skipped.
std::vector<SolutionRow> solutionRows(const QJsonObject& results, const QStringList& mine);

}  // namespace lesson
