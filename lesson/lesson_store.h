#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "data/status.h"

// The results of class lessons in one SQLite file, written as they happen: every verdict is its
// own committed transaction, so a host that is killed mid-lesson loses no accepted word. The
// file can be reopened after a restart, its last lesson read back, recounted and exported.
namespace lesson {

struct LessonInfo {
    qint64 id = 0;
    QString code;
    QString language;  // "deutsch", "english"
    int seconds = 0;   // time per turn
    int rounds = 0;
    bool eachWordOnce = false;
    QString started;  // ISO date and time
};

struct StoredPupil {
    int number = 0;  // 1.. in order of joining
    QString name;
    bool removed = false;
};

struct StoredBoard {
    int round = 0;
    quint32 number = 0;
    QString letters;  // 90 letters, row 1 first
};

// One judged word. outcome: 1 right, 2 wrong, 3 repeated (as the board's feedback kinds),
// 4 late (after the turn and its grace).
struct StoredVerdict {
    int round = 0;
    int pupil = 0;
    qint64 seq = 0;
    QString path;
    QString word;
    int outcome = 0;
    int award = 0;
};

// Everything stored of one lesson.
struct LessonRecord {
    LessonInfo info;
    std::vector<StoredPupil> pupils;
    std::vector<StoredBoard> boards;
    std::vector<StoredVerdict> verdicts;

    // Points per pupil number from the verdicts alone (removed pupils included).
    std::map<int, long long> recount() const;
    // Points per pupil number in one round.
    std::map<int, long long> recount(int round) const;
    // The results as CSV (UTF-8, ";"-separated, a header row): one row per pupil and round with
    // points and the words the pupil found, and the board number. Texts that a spreadsheet could
    // take for a formula are written with a leading apostrophe.
    QByteArray csv() const;
};

class LessonStore {
  public:
    LessonStore();
    ~LessonStore();
    LessonStore(const LessonStore&) = delete;
    LessonStore& operator=(const LessonStore&) = delete;

    // Opens (or creates) the results file at path.
    data::Status open(const QString& path);
    bool isOpen() const;
    const QString& path() const { return m_path; }

    // A new lesson; its id is set in info.
    data::Status beginLesson(LessonInfo& info);
    data::Status addPupil(qint64 lesson, const StoredPupil& pupil);
    data::Status renamePupil(qint64 lesson, int number, const QString& name);
    data::Status removePupil(qint64 lesson, int number);
    data::Status addBoard(qint64 lesson, const StoredBoard& board);
    // One transaction, committed before this returns.
    data::Status addVerdict(qint64 lesson, const StoredVerdict& verdict);

    // The id of the newest lesson in the file, if any.
    std::optional<qint64> lastLesson() const;
    std::optional<LessonRecord> read(qint64 lesson, data::Status& status) const;

  private:
    struct Db;
    std::unique_ptr<Db> m_db;
    QString m_path;
};

}  // namespace lesson
