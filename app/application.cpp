#include "app/application.h"

#include <QIcon>
#include <QStandardPaths>

#include "app/game.h"
#include "ui/media_names.h"
#include "ui/picture.h"

PelunarApplication::PelunarApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Pelunar"));
    setDesktopFileName(QLatin1String(media::kApplicationId));
    setQuitOnLastWindowClosed(false);
}

PelunarApplication::~PelunarApplication() = default;

int PelunarApplication::run() {
    // Drawings of the pictures are kept for the next start in the user's own cache folder.
    Picture::setDiskCache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                          QStringLiteral("/drawings"));
    m_game = std::make_unique<Game>();
    setWindowIcon(QIcon(m_game->context().programFile(QLatin1String(media::kIcon))));
    m_game->start();
    const int result = exec();
    m_game.reset();
    return result;
}
