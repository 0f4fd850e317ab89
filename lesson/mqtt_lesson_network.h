#pragma once

#include "lesson/lesson_network.h"

namespace lesson {

// Lessons over a real broker: the school's, when the configuration names one, else the
// lesson's own mosquitto on the teacher's computer.
class MqttLessonNetwork : public LessonNetwork {
  public:
    // configFile: holds the school's broker entry; resultsFile: where the teacher's computer
    // keeps the lessons' results; tokenFile: the pupil's token (empty: the default place).
    MqttLessonNetwork(QString configFile, QString resultsFile, QString tokenFile = {});

    // The lesson's own broker listens on 127.0.0.1 only (the pupils join at "127.0.0.1:port") and
    // keeps its marker in runtimeFolder (empty: the user's runtime folder). For tests.
    void setOwnBroker(bool loopbackOnly, QString runtimeFolder) {
        m_loopbackOnly = loopbackOnly;
        m_runtimeFolder = std::move(runtimeFolder);
    }

    LessonReadiness readiness() const override;
    data::Status lead(const LessonSettings& settings, std::shared_ptr<const SolverIndex> index,
                      const Clock& clock, std::unique_ptr<LedLesson>& lesson) override;
    data::Status join(const QString& code, const QString& where, const QString& name,
                      const Clock& clock, std::unique_ptr<JoinedLesson>& lesson) override;
    QString resultsPath() const override { return m_resultsFile; }

  private:
    QString m_configFile;
    QString m_resultsFile;
    QString m_tokenFile;
    bool m_loopbackOnly = false;
    QString m_runtimeFolder;
};

}  // namespace lesson
