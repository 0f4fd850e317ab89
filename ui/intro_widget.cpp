#include "ui/intro_widget.h"

// Placeholder until the animation lands.
IntroWidget::IntroWidget(QWidget* parent) : QWidget(parent) {}
void IntroWidget::start() { m_playing = true; }
void IntroWidget::stop() { m_playing = false; }
