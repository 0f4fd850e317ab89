#pragma once

#include <QDateTime>
#include <QElapsedTimer>

// The date and time of day, and a steady time for measuring short spans, behind an interface so
// that tests can fix them.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Milliseconds on a clock that only moves forward (not the time of day, which the user or
    // the network may set back). Only differences between two readings mean anything.
    virtual qint64 steadyMsecs() const = 0;
};

class SystemClock : public Clock {
  public:
    SystemClock() { m_started.start(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 steadyMsecs() const override { return m_started.elapsed(); }

  private:
    QElapsedTimer m_started;
};
