#pragma once

#include <QString>

namespace lesson {

// The token that makes this computer the same pupil again after a lost connection or a restart,
// kept in a file of the user's own (path: empty for "klassenspiel-token" in the user's
// configuration folder). A missing or unreadable file gets a new token, written readable by the
// user alone; a link in its place is neither followed nor replaced. Empty, with a German reason,
// when no token can be kept.
QString loadOrCreateToken(const QString& path, QString& error);
QString defaultTokenPath();

}  // namespace lesson
