#pragma once

#include <QString>

namespace lesson {

// Whether this computer can lead or join a class lesson, and, when it cannot lead one, what is
// missing and how to fix it (German, for the menu). Joining needs nothing installed: the pupil
// connects to the teacher's broker or the school's. Leading needs either the school's broker
// (a usable [Klassenspiel] entry in the configuration) or the mosquitto program for a broker of
// the lesson's own. A broken school entry is explained even when mosquitto could stand in.
struct LessonReadiness {
    bool canLead = false;
    bool canJoin = true;
    bool schoolBroker = false;  // the school's broker is used instead of one of our own
    QString explanation;        // empty when there is nothing to say
};

// mosquittoProgram: the program found (empty: not installed); configFile: the configuration
// holding the school's broker entry (it may not exist).
LessonReadiness lessonReadiness(const QString& mosquittoProgram, const QString& configFile);

}  // namespace lesson
