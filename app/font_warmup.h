#pragma once

#include <thread>

// Loads the system's font configuration (its files and caches) on a thread of its own, while the
// main thread starts the application object and connects to the display: the first window
// draws text and would otherwise wait for it. Made before the application object; wait() before
// the first font is used (loading it twice at the same time would do the work twice). Without
// the font configuration library at build time it does nothing.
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
