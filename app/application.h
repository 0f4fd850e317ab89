#pragma once

#include <QApplication>
#include <memory>

class FontWarmUp;
class Game;
class QTranslator;

// The program: a Qt application that runs one Game. Qt's own dialogs and context menus (the
// print and file dialogs, a text box's menu) speak German like the game: Qt's German
// translations are loaded from Qt's translations folder, whatever the desktop's language.
class PelunarApplication : public QApplication {
  public:
    PelunarApplication(int& argc, char** argv);
    ~PelunarApplication() override;
    // Runs the game until it ends. The fonts loaded beside the start are waited for once the
    // main menu's first frame is out.
    int run(FontWarmUp& fonts);

    // Whether Qt's German translations were found and are in use.
    bool qtTranslated() const;

  private:
    std::unique_ptr<QTranslator> m_qtTranslator;
    std::unique_ptr<Game> m_game;
};
