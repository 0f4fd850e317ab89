/*
 * Counts wrong passwords in a row and turns the count into a time before which no password is
 * checked. Both values are read from the state file once, at construction, and written back after
 * every failure or success. An empty path keeps them for this run only.
 */
#include "editor/login_throttle.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>

#include "data/safe_file.h"
#include "state/clock.h"

LoginThrottle::LoginThrottle(const Clock& clock, QString stateFile)
    : m_clock(clock), m_stateFile(std::move(stateFile)) {
    load();
}

// Doubles once per failure beyond the free tries, stopping at the longest wait. Five failures give
// 30000 ms and six give 60000 ms. Ten would reach 960000 ms, which is capped to 900000 ms.
qint64 LoginThrottle::waitAfter(int failures) {
    if (failures < kFreeTries)
        return 0;
    qint64 wait = kFirstWaitMsecs;
    for (int extra = failures - kFreeTries; extra > 0 && wait < kLongestWaitMsecs; --extra)
        wait *= 2;
    return std::min(wait, kLongestWaitMsecs);
}

qint64 LoginThrottle::remainingMsecs() const {
    const qint64 now = m_clock.now().toMSecsSinceEpoch();
    // An end already passed gives 0, and an end set too far ahead (the clock was set back) gives
    // the longest wait.
    return std::clamp<qint64>(m_waitUntil - now, 0, kLongestWaitMsecs);
}

qint64 LoginThrottle::recordFailure() {
    ++m_failures;
    const qint64 wait = waitAfter(m_failures);
    // A failure within the free tries leaves any earlier end time as it was.
    if (wait > 0)
        m_waitUntil = m_clock.now().toMSecsSinceEpoch() + wait;
    save();
    return wait;
}

void LoginThrottle::recordSuccess() {
    m_failures = 0;
    m_waitUntil = 0;
    save();
}

void LoginThrottle::load() {
    if (m_stateFile.isEmpty())
        return;
    QByteArray bytes;
    if (!data::readFileSafely(m_stateFile, bytes, nullptr, 4096))
        return;
    // "failures=N" and "until=MSECS", one a line; anything else is ignored.
    for (const QByteArray& line : bytes.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        bool ok = false;
        const QByteArray name = line.left(equals).trimmed();
        const qint64 value = line.mid(equals + 1).trimmed().toLongLong(&ok);
        if (!ok || value < 0)
            continue;
        if (name == "failures")
            m_failures = int(std::min<qint64>(value, 1000));
        else if (name == "until")
            m_waitUntil = value;
    }
}

void LoginThrottle::save() const {
    if (m_stateFile.isEmpty())
        return;
    // Without the file the count still holds for this run.
    if (!data::makePrivateFolder(QFileInfo(m_stateFile).path()))
        return;
    // Written in the same "name=value" lines that load() parses.
    const QByteArray text = "failures=" + QByteArray::number(m_failures) +
                            "\nuntil=" + QByteArray::number(m_waitUntil) + "\n";
    (void)data::writeFileSafely(m_stateFile, text);
}
