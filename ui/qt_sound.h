#pragma once

#include <memory>

#include "ui/sound.h"

class QSoundEffect;

// Plays wave files through Qt Multimedia. The audio back end is only touched on the first play.
class QtSoundPlayer : public SoundPlayer {
  public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    void play(const QString& path) override;
    void stop() override;

  private:
    std::unique_ptr<QSoundEffect> m_effect;
};
