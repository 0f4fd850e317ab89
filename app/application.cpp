#include "app/application.h"

#include <QIcon>

#include "app/game.h"
#include "ui/media_names.h"

PelunarApplication::PelunarApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QLatin1String(media::kApplicationName));
    setDesktopFileName(QLatin1String(media::kApplicationId));
    setQuitOnLastWindowClosed(false);
}

PelunarApplication::~PelunarApplication() = default;

int PelunarApplication::run() {
    m_game = std::make_unique<Game>();
    setWindowIcon(QIcon(m_game->context().programFile(QLatin1String(media::kIcon))));
    m_game->start();
    const int result = exec();
    m_game.reset();
    return result;
}
