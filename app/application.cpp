#include "app/application.h"

#include "app/game.h"

PelunarApplication::PelunarApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Pelunar"));
    setApplicationDisplayName(QStringLiteral("Pelunar"));
    setQuitOnLastWindowClosed(false);
}

PelunarApplication::~PelunarApplication() = default;

int PelunarApplication::run() {
    m_game = std::make_unique<Game>();
    m_game->start();
    const int result = exec();
    m_game.reset();
    return result;
}
