#pragma once

#include <QString>
#include <QStringList>

class RandomSource;

// The messages shown after a word check, and how long one stays up.
namespace feedback {

// Kinds of message; the numbers are the ones rueckmeldung takes.
enum Art { kRight = 1, kWrong = 2, kRepeated = 3 };

// The pool of messages of one kind (1 right: ten, 2 wrong: ten, 3 already submitted: five).
// Any other kind gives an empty list.
const QStringList& pool(int art);

}  // namespace feedback

// One message of kind art, every message of its pool with equal chance. Empty for an unknown kind.
QString rueckmeldung(int art, RandomSource& random);

// The display period of a feedback message, counted in whole seconds by a 1000 ms timer. Each
// start counts from 0 again, so a new message always gets its full five ticks; the fifth tick
// after the last start clears the message and stops the count.
class FeedbackPeriod {
  public:
    static constexpr int kSeconds = 5;

    void start() {
        m_seconds = 0;
        m_running = true;
    }
    // One timer tick. True when the message is to be cleared now (the period is then over).
    bool tick();

    bool running() const { return m_running; }
    // Seconds the current message has been shown (the hidden Label1).
    int seconds() const { return m_seconds; }

  private:
    int m_seconds = 0;
    bool m_running = false;
};
