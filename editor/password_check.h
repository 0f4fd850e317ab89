#pragma once

#include <QString>
#include <functional>

class QObject;

// Runs checkPassword() for the login and hands the result back on the receiver's thread. The
// check takes a noticeable time (hundreds of thousands of hash rounds), so the program runs it
// off the GUI thread; tests use the immediate runner to get the result inside run().
class PasswordCheckRunner {
  public:
    virtual ~PasswordCheckRunner() = default;
    // Checks password against record and calls done(accepted) on receiver's thread. done is
    // never called once receiver has been destroyed.
    virtual void run(const QString& record, const QString& password, QObject* receiver,
                     std::function<void(bool accepted)> done) = 0;
};

// Derives the key on a thread of Qt's global thread pool; done comes through the receiver's
// event loop.
class BackgroundPasswordChecks : public PasswordCheckRunner {
  public:
    void run(const QString& record, const QString& password, QObject* receiver,
             std::function<void(bool accepted)> done) override;
};

// Checks on the calling thread and calls done before run() returns.
class ImmediatePasswordChecks : public PasswordCheckRunner {
  public:
    void run(const QString& record, const QString& password, QObject* receiver,
             std::function<void(bool accepted)> done) override;
};
