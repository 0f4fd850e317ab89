#pragma once

#include <QString>

// Wave playback. play() returns at once and never blocks; a missing or unplayable file, or a
// machine without an audio device, gives silence and no message.
class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    // Closes whatever was playing and starts the file (a path).
    virtual void play(const QString& path) = 0;
    virtual void stop() = 0;
};
