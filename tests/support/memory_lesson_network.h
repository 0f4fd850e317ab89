#pragma once

#include <QString>
#include <QStringList>

#include "lesson/lesson_network.h"
#include "lesson/memory_transport.h"

// Lessons over the in-memory broker, for tests of the screens: lead() and join() work as over a
// real broker, and every screen's tick delivers what is waiting. The teacher's results go to
// resultsFile (empty: none kept).
class MemoryLessonNetwork : public lesson::LessonNetwork {
  public:
    lesson::LessonReadiness readiness() const override { return ready; }
    data::Status lead(const lesson::LessonSettings& settings,
                      std::shared_ptr<const SolverIndex> index, const Clock& clock,
                      std::unique_ptr<lesson::LedLesson>& lesson) override;
    data::Status join(const QString& code, const QString& where, const QString& name,
                      const Clock& clock, std::unique_ptr<lesson::JoinedLesson>& lesson) override;
    QString resultsPath() const override { return resultsFile; }

    MemoryBroker broker;
    lesson::LessonReadiness ready{true, true, false, {}};
    QString code = QStringLiteral("482913");
    QString resultsFile;
    QString lastWhere;  // the computer the last join named
    // The addresses the projector shows besides the computer's name.
    QStringList numericAddresses{QStringLiteral("127.0.0.1:1883")};
};
