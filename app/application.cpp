#include "app/application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/font_warmup.h"
#include "app/game.h"
#include "game/word_cache.h"
#include "ui/media_names.h"
#include "ui/picture.h"

PelunarApplication::PelunarApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QLatin1String(media::kApplicationName));
    setDesktopFileName(QLatin1String(media::kApplicationId));
    setQuitOnLastWindowClosed(false);
    // "qt_de" takes in the German catalogues of every Qt module it names (base, multimedia...).
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QLocale(QLocale::German), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        installTranslator(translator.get())) {
        m_qtTranslator = std::move(translator);
    }
}

PelunarApplication::~PelunarApplication() {
    m_game.reset();
    if (m_qtTranslator)
        removeTranslator(m_qtTranslator.get());
}

bool PelunarApplication::qtTranslated() const {
    return m_qtTranslator != nullptr;
}

int PelunarApplication::run(FontWarmUp& fonts) {
    // Drawings of the pictures are kept for the next start in the user's own cache folder.
    Picture::setDiskCache(WordCache::defaultCacheFolder() + QStringLiteral("/drawings"));
    GameOptions options;
    options.menuAfterFirstFrame = true;
    options.waitForFonts = [&fonts] { fonts.wait(); };
    m_game = std::make_unique<Game>(std::move(options));
    m_game->start();
    const int result = exec();
    m_game.reset();
    return result;
}
