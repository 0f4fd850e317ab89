#pragma once

#include <QFileInfo>
#include <QString>

// The command-line tool as built into the run folder (env PELUNAR_RUN_DIR, set by ctest), or an
// empty text when it is not there to run.
inline QString adminProgram() {
    const QString path = qEnvironmentVariable("PELUNAR_RUN_DIR") + QStringLiteral("/pelunar-admin");
    return QFileInfo(path).isExecutable() ? path : QString();
}
