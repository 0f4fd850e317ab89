#pragma once

#include <QString>

// The editor password lives in "pelunar.ini" beside the databases, only as a salted hash.
// Returns the stored record for the working folder, or the default record when none is stored.
QString kennwort_laden(const QString& workingFolder);
// True when password matches the record exactly (case, blanks and length count).
bool kennwort_pruefen(const QString& record, const QString& password);
