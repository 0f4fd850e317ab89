/*
 * Decides whether this computer can lead a lesson. A readable school broker entry settles it at
 * once; otherwise leading depends on the mosquitto program being found.
 */
#include "lesson/lesson_readiness.h"

#include "lesson/broker_address.h"
#include "lesson/local_broker.h"

namespace lesson {

LessonReadiness lessonReadiness(const QString& mosquittoProgram, const QString& configFile) {
    LessonReadiness r;
    SchoolBroker school;
    QString problem;
    if (readSchoolBroker(configFile, school, problem)) {
        r.canLead = true;
        r.schoolBroker = true;
        return r;
    }
    r.canLead = !mosquittoProgram.isEmpty();
    QStringList parts;
    if (!problem.isEmpty())
        parts << QStringLiteral("Der Eintrag für den Server der Schule ist nicht brauchbar: %1")
                     .arg(problem);
    if (!r.canLead)
        parts << LocalBroker::missingMessage();
    // Either reason, both separated by a blank line, or empty when neither applies.
    r.explanation = parts.join(QStringLiteral("\n\n"));
    return r;
}

}  // namespace lesson
