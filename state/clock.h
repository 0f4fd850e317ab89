#pragma once

#include <QDateTime>

// The date and time of day, behind an interface so that tests can fix them.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock : public Clock {
  public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
