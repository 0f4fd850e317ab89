#pragma once

#include <QObject>

class Clock;
class QWidget;

// Keeps a screen from acting on clicks meant for the screen it replaced. A quick double- or
// triple-click on a label-button that opens another screen goes on clicking after the first
// click: the later presses land on whatever control of the new screen lies under the pointer
// ("Spiel beenden" of the highscore list sits where "Zur Highscoreliste" of the ceremony is).
//
// The rule, for every control of the screen alike: a mouse press counts only when it comes at
// least the system's double-click interval after the screen appeared; a release or double-click
// counts only when it belongs to such a press. Presses that come too early are swallowed whole,
// together with their release, so a click that began before the screen was shown never acts.
// The time comes from the clock's steady reading, which tests set.
class ClickGuard : public QObject {
  public:
    ClickGuard(const Clock& clock, QObject* parent = nullptr);

    // The screen appeared just now. Watches root and every widget inside it (again, so that
    // this filter runs before the screen's own filters).
    void appeared(QWidget* root);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Whether a press now would start a click.
    bool settled() const;

    const Clock& m_clock;
    qint64 m_appearedAt = 0;
    bool m_pressTaken = false;  // a press since the screen appeared was let through
    bool m_swallowing = false;  // the buttons now held were pressed too early
};
