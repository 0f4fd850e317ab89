#include "app/font_warmup.h"

#ifdef PELUNAR_FONT_WARMUP
#include <fontconfig/fontconfig.h>
#endif

FontWarmUp::FontWarmUp() {
#ifdef PELUNAR_FONT_WARMUP
    // The library keeps what it loaded for the whole process; a second initialisation finds it.
    m_thread = std::thread([] { FcInit(); });
#endif
}

FontWarmUp::~FontWarmUp() {
    wait();
}

void FontWarmUp::wait() {
    if (m_thread.joinable())
        m_thread.join();
}
