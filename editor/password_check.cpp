#include "editor/password_check.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include "editor/kennwort.h"

void BackgroundPasswordChecks::run(const QString& record, const QString& password,
                                   QObject* receiver, std::function<void(bool accepted)> done) {
    // The watcher belongs to the receiver: destroying the receiver destroys the watcher, and
    // the result of a check still running then is dropped.
    auto* watcher = new QFutureWatcher<bool>(receiver);
    QObject::connect(watcher, &QFutureWatcherBase::finished, receiver,
                     [watcher, done = std::move(done)] {
                         const bool accepted = watcher->result();
                         watcher->deleteLater();
                         done(accepted);
                     });
    watcher->setFuture(QtConcurrent::run(checkPassword, record, password));
}

void ImmediatePasswordChecks::run(const QString& record, const QString& password, QObject*,
                                  std::function<void(bool accepted)> done) {
    done(checkPassword(record, password));
}
