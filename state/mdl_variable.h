#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// One player's row of the player table: name, points as decimal text, companion picture file.
struct spieler_zeile {
    QString name;    // field 1
    QString punkte;  // field 2, for example "120"
    QString bild;    // field 3, "0.jpg" .. "4.jpg"
};

// The game state shared by all screens. One object lives for the whole run; the application
// object owns it and hands it to every screen by reference. Everything starts as zero, false or
// empty and is never saved. Counts and points are 32-bit: a 356,000-word dictionary and boards
// with tens of thousands of solutions must fit.
struct mdl_variable {
    // Game setup, written by the settings screen.
    QString sprache;        // "deutsch" or "english"; also the dictionary file's base name
    int spieleranzahl = 0;  // 1..4
    int rundenzahl = 0;     // 1..10
    int zeitwahl = 0;       // 0..5 timed, 6 = "Freeplay!"
    int minuten = 0;        // clock start, minutes
    int sekunden = 0;       // clock start, seconds

    // Players and progress. Rows 1..4; row 0 is never used.
    std::array<spieler_zeile, 5> spieler;
    int aktueller_spieler = 0;   // 1..spieleranzahl
    int aktuelle_runde = 0;      // from 1; rundenzahl + 1 once the last round is over
    bool spiel_beendet = false;  // a finished game's results still wait for the highscore list

    // The current turn; emptied between turns.
    QString aktuelles_wort;                    // selection path: "45 46 57 "
    QStringList gepruefte_woerter{QString()};  // submitted paths; entry 0 stays empty
    QStringList loesungen{QString()};          // solution paths; entry 0 stays empty
    std::int32_t loesungen_anzahl = 0;
    int punktestufe = 0;
    // Letters of the current board by column 0..9 and row 0..9 (row 0 unused): brett[c][r].
    std::array<std::array<QString, 10>, 10> brett;
    double balkenschritt = 0.0;  // twips taken off the time bar every tenth of a second
    int freeplay_klicks = 0;

    // Shortcut keys (virtual-key codes) and the editor password.
    int taste_pruefen = 0;   // 80 (P) once the main menu has loaded
    int taste_loeschen = 0;  // 76 (L) once the main menu has loaded
    QString tastenmodus;     // "pruefe" or "loesche"
    QString tastenname;      // display name of the key captured last
    QString kennwort;        // set from the settings file when the main menu loads

    // Empties the per-turn lists as the reload between turns does: one empty entry each in
    // loesungen and gepruefte_woerter, no current word, no solutions, award tier 0.
    void zugdaten_leeren();
};
