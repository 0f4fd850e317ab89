#pragma once

#include <array>

#include "state/mdl_variable.h"
#include "ui/screen.h"

class LabelButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The settings screen: players and names, round time, rounds, language, the two shortcut keys,
// and how a class plays: an optional board number (the same number deals the same boards on
// every computer) and the rule that each word scores only once. Created afresh on every visit,
// filled by its load sequence (the key labels name the shortcut keys in force), and closed when
// the player starts a game or goes back to the menu.
//
// It offers the choices with which it was last left, by "Spiel starten" or "Zurück zur
// Anleitung", in this run or an earlier one (mdl_variable::rememberedSetup, kept in the
// preferences): players and their names in the order they were typed, round time, rounds,
// language, board number and "Jedes Wort nur einmal". The shortcut keys are the run's.
//
// Its change handlers drive each other: setting a list's selection or the rounds text from code
// runs that control's handler to completion at that point (Qt emits the change signals
// synchronously), which the load sequence and the "Freeplay!" rules depend on.
class frm_einstellungen : public Screen {
    Q_OBJECT
  public:
    explicit frm_einstellungen(ScreenContext& context);
    void load() override;

    // Shows the captured key's name (tastenname) in the label of the shortcut being assigned
    // (tastenmodus pruefe: lbl_aktkey, otherwise lbl_aktloeschkey).
    void workaround();
    // Empties the other shortcut's name label after a clash (checkKey: lbl_aktkey).
    void clearShortcutLabel(bool checkKey);

    // Handlers. A list's handler runs when its selection changes.
    void combo_spielerzahl_Click(int item);
    void combo_spielzeit_Click(int item);
    void txt_rundezahl_Change();     // while typing: only the "Freeplay!" rule
    void txt_rundezahl_LostFocus();  // the box was left (or Return): the whole text is judged
    void op_deutsch_Click();
    void op_english_Click();
    void lbl_tasten_Click();       // capture the check key
    void lbl_loeschtaste_Click();  // capture the clear key
    void cmd_start_Click();        // "Spiel starten"
    void cmd_anleitung_Click();    // "Zurück zur Anleitung"
    void cmd_ende_Click();         // "Spiel beenden"

  protected:
    // The window's close button: with choices changed since the screen was filled (names typed,
    // rounds changed), asks before they are lost ("Nein" by default); else ends the program as
    // "Spiel beenden" does.
    void closeEvent(QCloseEvent* event) override;

  private:
    // Fills the controls with the remembered setup and the shortcut keys in force.
    void einstellungen_anzeigen();
    // What the controls show now.
    GameSetup shownSetup() const;
    // Remembers the controls' choices for the next visit and the next start.
    void keepSetup(const GameSetup& setup);
    void captureKey(KeyMode mode);

    QComboBox* combo_spielzeit = nullptr;
    QComboBox* combo_spielerzahl = nullptr;
    QLineEdit* txt_rundezahl = nullptr;
    std::array<QLineEdit*, limits::kMaxPlayers> txt_spieler{};
    std::array<QLabel*, limits::kMaxPlayers> lbl_spieler{};  // "Spieler 1" .. beside each box
    QRadioButton* op_deutsch = nullptr;
    QRadioButton* op_english = nullptr;
    QLineEdit* txt_brettnr = nullptr;  // digits only; empty: a new random board each turn
    QCheckBox* chk_einmal = nullptr;   // "Jedes Wort nur einmal"
    // "Große Buchstaben / hoher Kontrast" for the board, remembered in the preferences.
    QCheckBox* chk_grossschrift = nullptr;
    QLabel* lbl_aktkey = nullptr;
    QLabel* lbl_aktloeschkey = nullptr;
    LabelButton* lbl_tasten = nullptr;
    LabelButton* lbl_loeschtaste = nullptr;
    LabelButton* cmd_start = nullptr;
    LabelButton* cmd_ende = nullptr;
    LabelButton* cmd_anleitung = nullptr;
};
