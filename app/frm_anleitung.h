#pragma once

#include "ui/screen.h"

class IntroWidget;
class LabelButton;
class QLabel;
class QTextBrowser;
class QTimer;

// The main menu: the first window of the program, never destroyed while it runs, only hidden
// and shown again. Its load step sets the program-wide defaults (shortcut keys P and L, the
// editor password, no finished game waiting) and starts the intro, which plays once per run:
// the animation with a burning fuse along the bottom edge, ended by the fuse (tick 848 of
// Timer1), by a click anywhere on it ("SKIP INTRO" included) or by Escape, Space or Return. The
// right half shows the instructions; a file far larger than instructions are (over 2 MB) is not
// read and the view says it cannot be read.
class frm_anleitung : public Screen {
    Q_OBJECT
  public:
    explicit frm_anleitung(ScreenContext& context);
    void load() override;
    void leave() override;
    void afterFirstFrame() override;

    // Reload between turns: destroys the board and builds the next one, or opens the ceremony.
    void neuladen();

    // One 100 ms step of the intro's fuse (Timer1).
    void tick_Timer1();
    // Ends the intro: hides the animation, the skip box, the track and the fuse, stops Timer1.
    void endIntro();

    // The menu entries and the skip box.
    void txt_start_Click();     // "Spiel starten"
    void cmd_high_Click();      // "Highscore"
    void cmd_db_Click();        // "Creator-Mode"
    void cmd_klasse_Click();    // "Klassenspiel"
    void txt_ende_Click();      // "Spiel beenden"
    void cmd_vollbild_Click();  // full screen on or off
    void RichTextBox1_Click();  // "SKIP INTRO", or a click anywhere on the intro
    // A key pressed on the menu: Escape, Space and Return end a running intro. True when the
    // key ended it.
    bool introKey(int qtKey);

    int lunte_ticks() const { return m_lunteTicks; }
    int lunte_breite() const { return m_lunteBreite; }
    // Current width of the fuse in twips.
    double lunteWidth() const { return m_lunteWidth; }
    bool introEnded() const { return m_introEnded; }

    // The number of Timer1 ticks after which the intro ends by itself.
    static constexpr int kIntroTicks = 848;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Shows another screen and hides the menu, unless that screen closed itself at once.
    void openFromMenu(ScreenId id);
    // The intro with its fuse, its track and the skip box (without its text): all the first
    // frame shows. The menu entries and the instructions view: made with it, or right after
    // the first frame when the context says so (ScreenContext::menuAfterFirstFrame).
    void buildIntro();
    void buildMenu();
    // What load() gives the menu entries, the skip box and the instructions, once they are made.
    void loadMenu();
    void loadInstructions();
    // The intro's parts in front of the menu entries they cover.
    void raiseIntro();

    LabelButton* txt_start = nullptr;
    LabelButton* cmd_high = nullptr;
    LabelButton* cmd_db = nullptr;
    LabelButton* cmd_klasse = nullptr;
    LabelButton* txt_ende = nullptr;
    LabelButton* cmd_vollbild = nullptr;  // full screen on and off, as F11
    QTextBrowser* rtbAnleitung = nullptr;
    IntroWidget* swf1 = nullptr;
    QLabel* RichTextBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* pct_lunte = nullptr;
    QTimer* Timer1 = nullptr;

    int m_lunteTicks = 0;
    int m_lunteBreite = 0;      // twips, the fuse's width when the screen loaded
    double m_lunteWidth = 0.0;  // twips
    bool m_introEnded = false;
};
