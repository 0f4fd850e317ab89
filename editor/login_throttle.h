#pragma once

#include <QString>
#include <QtGlobal>

class Clock;

// Wrong passwords in a row make the editor login wait before it checks the next one, so that
// passwords cannot be tried one after another: the first kFreeTries wrong ones cost nothing, the
// next wait kFirstWaitMsecs, and every further wrong one doubles the wait, up to
// kLongestWaitMsecs. A right password ends the count.
//
// The count and the end of the wait hold for the whole run (the throttle belongs to the game,
// not to the login screen, which is made anew for every attempt), and are kept in a small file of
// the user's own settings folder so that they hold across runs too. The time is the clock's time
// of day; a wait that seems longer than the longest (the clock was set back) counts as the
// longest.
class LoginThrottle {
  public:
    static constexpr int kFreeTries = 5;
    static constexpr qint64 kFirstWaitMsecs = 30'000;
    static constexpr qint64 kLongestWaitMsecs = 15 * 60'000;

    // stateFile: where the count is kept between runs; empty: for this run only.
    explicit LoginThrottle(const Clock& clock, QString stateFile = {});

    // Milliseconds until a password may be checked again; 0: now.
    qint64 remainingMsecs() const;
    // Wrong passwords since the last right one.
    int failures() const { return m_failures; }

    // A checked password was wrong; returns the wait it starts (0: none).
    qint64 recordFailure();
    // A checked password was right.
    void recordSuccess();

    // The wait after the given number of wrong passwords in a row.
    static qint64 waitAfter(int failures);

  private:
    void load();
    void save() const;

    const Clock& m_clock;
    QString m_stateFile;
    int m_failures = 0;
    qint64 m_waitUntil = 0;  // milliseconds since the epoch
};

// Name of the throttle's file in the user's settings folder.
inline constexpr const char* kLoginThrottleFile = "login-wait";
