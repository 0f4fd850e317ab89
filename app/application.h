#pragma once

#include <QApplication>
#include <memory>

class Game;

// The program: a Qt application that runs one Game.
class PelunarApplication : public QApplication {
  public:
    PelunarApplication(int& argc, char** argv);
    ~PelunarApplication() override;
    int run();

  private:
    std::unique_ptr<Game> m_game;
};
