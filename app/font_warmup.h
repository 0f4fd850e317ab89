#pragma once

#include <thread>

// Loads the system's font configuration (its files and caches) on a thread of its own, while the
// main thread starts the application object, connects to the display and shows the first frame,
// which has no text. Made before the application object; wait() before the first text is laid
// out (loading it twice at the same time would do the work twice). Without the font
// configuration library at build time it does nothing.
class FontWarmUp {
  public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    void wait();

  private:
    std::thread m_thread;
};
