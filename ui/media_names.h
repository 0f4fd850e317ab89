#pragma once

// The program's own media files, rendered by pelunar-media from the sources in media/.
namespace media {

// Background pictures, one per screen (1023 x 766).
inline constexpr const char* kBackgroundMenu = "hintergrund_menu.jpg";  // frm_anleitung
inline constexpr const char* kBackgroundSettings =
    "hintergrund_einstellungen.jpg";                                      // frm_einstellungen
inline constexpr const char* kBackgroundKeys = "hintergrund_tasten.jpg";  // frm_tasten
inline constexpr const char* kBackgroundCompanions =
    "hintergrund_auswahl.jpg";                                                // frm_spielerauswahl
inline constexpr const char* kBackgroundBoard = "hintergrund_brett.jpg";      // frm_main
inline constexpr const char* kBackgroundLoading = "hintergrund_lade.jpg";     // frm_lade
inline constexpr const char* kBackgroundCeremony = "hintergrund_sieger.jpg";  // frm_sieger
inline constexpr const char* kBackgroundHighscore = "hintergrund_highscore.jpg";  // frm_highscore
inline constexpr const char* kBackgroundLogin = "hintergrund_login.jpg";          // frm_login
inline constexpr const char* kBackgroundEditor = "hintergrund_db.jpg";            // frm_db
// The class lesson's screens (frm_klassenspiel, frm_lehrer, frm_schueler).
inline constexpr const char* kBackgroundLesson = "hintergrund_klasse.jpg";

// Companion pictures are "0.jpg" .. "4.jpg" (portrait, 185 x 305, the board's picture box).
// Sounds.
inline constexpr const char* kSoundLoading = "kung.wav";
inline constexpr const char* kSoundFanfare = "champ.wav";
inline constexpr const char* kInstructions = "anleitung.rtf";
// Application icon.
inline constexpr const char* kIcon = "pelunar.png";
// The application id: desktops match the windows to the installed desktop entry
// "<id>.desktop" by it, and the installed icons carry it as their name.
inline constexpr const char* kApplicationId = "de.pelunar.Pelunar";
// The application's name. On X11 it is also the class of every window of the game, by which a
// desktop matches the windows to the entry's StartupWMClass.
inline constexpr const char* kApplicationName = "Pelunar";

}  // namespace media
