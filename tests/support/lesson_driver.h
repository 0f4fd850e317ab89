#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "game/board.h"
#include "support/game_driver.h"
#include "support/memory_lesson_network.h"

class frm_lehrer;
class frm_schueler;
namespace lesson {
class JoinedLesson;
}

// A class lesson over the in-memory broker: the teacher's game and one pupil's game, each a
// whole game driven as a person would, and as many further pupils as a test wants, joined
// without a screen. The lesson is set up in German on board kBoard.
class LessonDriver {
  public:
    static constexpr quint32 kBoard = 48213;

    // words: the teacher's dictionary.
    explicit LessonDriver(const QStringList& words = {});
    ~LessonDriver();

    frm_lehrer* lehrer();
    frm_schueler* schueler();

    // The screens' timers, a little over a second on (the ranking and the class list are
    // published at most once a second).
    void tick();
    // Both clocks this far on (the end of a turn and its grace).
    void advance(qint64 msecs);
    // The turn's time and its grace run out, and the screens see it.
    void endTurn();

    // Teacher: menu, choice, the password, the setup (rounds, kBoard); openLesson() opens it.
    void toSetup();
    void openLesson(int rounds = 1);
    // Pupil: menu, choice, join page; join() types the code, the computer and the name.
    void openJoin();
    void join(const QString& name = QStringLiteral("Anna"));
    // Pupils joined without a screen, one per name.
    void addPupils(const QStringList& names);
    int others() const { return int(m_others.size()); }
    // The pupil added as number i submits a chain.
    void submitFor(int i, const QString& path);
    // Teacher starts the next turn.
    void startTurn();
    // The lesson up to the pupil's board: lesson opened, "Anna" joined, the turn started.
    void toBoard(int rounds = 1);

    // The paths the teacher's computer judged for the pupil on screen, in order.
    QStringList judgedPaths();

    // The board's letters, the word cells spell, and the path of cells first..first+length-1.
    static board::Letters letters();
    static QString wordAt(int firstCell, int length);
    static QString pathAt(int firstCell, int length);
    // What a label of a screen shows, and the lines of a list.
    static QString labelText(GameDriver& d, ScreenId id, const char* name);
    static QStringList listLines(GameDriver& d, ScreenId id, const char* name);

    // A click that comes a second after the last one, as a person's does (the screens ignore
    // clicks right after they appeared).
    static void press(GameDriver& d, ScreenId id, const QString& name);

    QTemporaryDir dir;
    MemoryLessonNetwork net;
    GameDriver teacher;
    GameDriver pupil;

  private:
    std::vector<std::unique_ptr<lesson::JoinedLesson>> m_others;
};
