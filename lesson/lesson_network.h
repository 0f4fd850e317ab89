#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "data/status.h"
#include "lesson/lesson_client.h"
#include "lesson/lesson_host.h"
#include "lesson/lesson_readiness.h"

class Clock;
class SolverIndex;

namespace lesson {

// A lesson this computer leads, as the teacher's screens use it.
class LedLesson {
  public:
    virtual ~LedLesson() = default;
    virtual LessonHost& host() = 0;
    // The results file; null when none is kept.
    virtual LessonStore* store() = 0;
    // What a pupil types as the computer to join ("raum12:40231"); empty when the pupils' games
    // know the school's broker and need no computer named.
    virtual QString joinAddress() const = 0;
    // The computer's numeric addresses with the port, for when its name is not known in the
    // school's network; empty with the school's broker.
    virtual QStringList numericAddresses() const = 0;
    // Hands over what arrived (a connection that does not deliver on a thread of its own).
    virtual void poll() {}
};

// A lesson this computer joined as a pupil.
class JoinedLesson {
  public:
    virtual ~JoinedLesson() = default;
    virtual LessonClient& client() = 0;
    virtual void poll() {}
};

// How the screens lead and join lessons: over a message broker in the game, in memory in tests.
class LessonNetwork {
  public:
    virtual ~LessonNetwork() = default;
    // What this computer can do, and what is missing.
    virtual LessonReadiness readiness() const = 0;
    // Starts a lesson (with a new code) and hands it over in lesson.
    virtual data::Status lead(const LessonSettings& settings,
                              std::shared_ptr<const SolverIndex> index, const Clock& clock,
                              std::unique_ptr<LedLesson>& lesson) = 0;
    // Joins the lesson code on the computer where ("name:port"; ignored with the school's
    // broker) as name; the German reason when it cannot.
    virtual data::Status join(const QString& code, const QString& where, const QString& name,
                              const Clock& clock, std::unique_ptr<JoinedLesson>& lesson) = 0;
    // The file the lessons led here are written to, from which the last one can be reopened
    // (after a crash too); empty when none is kept.
    virtual QString resultsPath() const { return {}; }
};

}  // namespace lesson
