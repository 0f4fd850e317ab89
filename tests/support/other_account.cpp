/*
 * Runs a callback in a forked child under another account and carries its text result back to the
 * parent over a pipe. The child takes on the account, calls work, writes the result and exits
 * without running the parent's cleanup. The parent reads the pipe to its end, then waits for the
 * child and accepts the text only after a clean exit with status 0.
 */
#include "support/other_account.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

QString runAsAccount(uid_t uid, gid_t gid, const std::function<QString()>& work) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    if (child < 0)
        return QStringLiteral("no child process");
    if (child == 0) {
        ::close(pipeEnds[0]);
        // A child that hangs (a loop the fault under test makes endless) dies and fails.
        ::alarm(60);
        QString result;
        const gid_t groups[] = {gid};
        // Groups and gid must change first, because once the uid is no longer root the process may
        // no longer change them.
        if (::setgroups(1, groups) != 0 || ::setresgid(gid, gid, gid) != 0 ||
            ::setresuid(uid, uid, uid) != 0) {
            result = QStringLiteral("cannot become %1:%2").arg(uid).arg(gid);
        } else {
            result = work();
        }
        const QByteArray bytes = result.toUtf8();
        const bool written =
            ::write(pipeEnds[1], bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
        // No destructors, no atexit handlers: they belong to the parent.
        ::_exit(written ? 0 : 3);
    }
    ::close(pipeEnds[1]);
    QByteArray said;
    char buffer[4096];
    // The parent closed its write end above, so the read ends once the child exits; reading before
    // waitpid keeps a result larger than the pipe's buffer from blocking both processes.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A short write exits with 3, and a child killed by its alarm does not count as exited, so
    // both end here.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("the child process failed (status %1)").arg(status);
    return QString::fromUtf8(said);
}
