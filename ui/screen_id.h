#pragma once

// The screens of the program. Each exists at most once.
enum class ScreenId {
    frm_anleitung,       // main menu with the instructions
    frm_einstellungen,   // settings
    frm_tasten,          // shortcut key capture
    frm_spielerauswahl,  // companion selection
    frm_main,            // the board
    frm_lade,            // loading screen
    frm_sieger,          // winner ceremony
    frm_highscore,       // highscore list
    frm_login,           // editor login
    frm_db,              // dictionary editor
    frm_klassenspiel,    // the class lesson: lead or join
    frm_lehrer,          // the class lesson: the teacher's setup and projector
    frm_schueler,        // the class lesson: a pupil's join, board and results
};
