#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

#include "state/clock.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"
#include "ui/print_dialogs.h"
#include "ui/sound.h"

// Message boxes answered by the test: answers are taken from the queue in order; with an empty
// queue a box gets its default button. Every request is recorded.
class FakeMessageBoxes : public MessageBoxes {
  public:
    MsgAnswer ask(QWidget* parent, const MsgRequest& request) override;

    void answerNext(MsgAnswer answer) { m_answers.append(answer); }
    const QList<MsgRequest>& asked() const { return m_asked; }
    const MsgRequest& last() const { return m_asked.last(); }
    void clear() {
        m_asked.clear();
        m_answers.clear();
    }
    // Called with each request before it is answered (for example to look at the screen).
    std::function<void(const MsgRequest&)> onAsk;

  private:
    QList<MsgRequest> m_asked;
    QList<MsgAnswer> m_answers;
};

// Records what would have been played.
class FakeSound : public SoundPlayer {
  public:
    void play(const QString& path) override { played.append(path); }
    void stop() override { ++stops; }
    QStringList played;
    int stops = 0;
};

// The date and time stand at `at`. The steady time moves a second with every reading, so the
// test's clicks come long after each screen appeared, as a pupil's do; a test that sets `steady`
// holds it there and moves it itself.
class FixedClock : public Clock {
  public:
    explicit FixedClock(QDateTime at) : at(std::move(at)) {}
    QDateTime now() const override { return at; }
    qint64 steadyMsecs() const override { return steady ? *steady : (m_stepping += 1000); }
    QDateTime at;
    std::optional<qint64> steady;

  private:
    mutable qint64 m_stepping = 0;
};

// File dialogs answered by the test with the file it set (empty: the dialog is cancelled).
// Every caption asked with is recorded; saveFile records the proposed name too.
class FakeFileDialogs : public FileDialogs {
  public:
    QString openFile(QWidget*, const QString& caption, const QString&) override {
        asked.append(caption);
        return openAnswer;
    }
    QString saveFile(QWidget*, const QString& caption, const QString& suggested,
                     const QString&) override {
        asked.append(caption);
        suggestedNames.append(suggested);
        return saveAnswer;
    }
    QString openAnswer;
    QString saveAnswer;
    QStringList asked;
    QStringList suggestedNames;
};

// Print dialogs answered by the test: with a file name set, the user chose to print into that
// PDF file, or, with viaPrinter, a printer that turns what is painted on it into that file (A4,
// 300 dpi); without one the dialog is cancelled. content answers which of the contents offered
// is printed. Every document name asked for, and the contents offered, are recorded.
class FakePrintDialogs : public PrintDialogs {
  public:
    PrintTarget choosePrinter(QWidget* parent, const QString& documentName,
                              const QStringList& contents) override;
    QString pdfFile;
    bool viaPrinter = false;
    int content = 0;
    QStringList asked;
    QList<QStringList> offered;
};
