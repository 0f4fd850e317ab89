#include "app/application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>

#include "app/font_warmup.h"
#include "app/game.h"
#include "game/word_cache.h"
#include "ui/media_names.h"
#include "ui/picture.h"

namespace {
constexpr int kForgetOldDrawingsMs = 5000;
}  // namespace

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
    // Earlier versions kept them in Qt's cache folder for the program ("~/.cache/Pelunar"); that
    // one is cleared once the start is done.
    QTimer::singleShot(kForgetOldDrawingsMs, this, [] {
        Picture::forgetDiskCache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                                 QStringLiteral("/drawings"));
    });
    GameOptions options;
    options.menuAfterFirstFrame = true;
    options.waitForFonts = [&fonts] { fonts.wait(); };
    m_game = std::make_unique<Game>(std::move(options));
    m_game->start();
    const int result = exec();
    m_game.reset();
    return result;
}
