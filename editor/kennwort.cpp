#include "editor/kennwort.h"

// Placeholder until the password store lands.
QString kennwort_laden(const QString&) { return QString(); }
bool kennwort_pruefen(const QString&, const QString&) { return false; }
