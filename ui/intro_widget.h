#pragma once

#include <QWidget>

// The intro animation of the main menu. start() plays it, stop() halts it; hiding is the
// widget's own hide(). Its frames advance on its own timer while it plays.
class IntroWidget : public QWidget {
    Q_OBJECT
public:
    explicit IntroWidget(QWidget* parent = nullptr);
    void start();
    void stop();
    bool isPlaying() const { return m_playing; }

private:
    bool m_playing = false;
};
