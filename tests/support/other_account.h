#pragma once

#include <sys/types.h>

#include <QString>
#include <functional>

// Runs work in a child process that has taken on the account uid with gid as its only group
// (the parent must be root), and returns what work returned there: by the tests' convention an
// empty text when all was as expected, else what was not. A child that cannot take on the
// account, dies or runs longer than a minute gives a text that says so.
QString runAsAccount(uid_t uid, gid_t gid, const std::function<QString()>& work);

// An account with no rights on root's files; its id needs no entry in /etc/passwd.
inline constexpr uid_t kNobodyId = 65534;
