#pragma once

// Shortcut keys are compared as Windows-style virtual-key codes: a letter key is the code of its
// upper-case letter (P = 80, L = 76), a digit key the code of its digit ('0'..'9'). Shift, Ctrl
// and Alt do not change the code.
//
// This small table covers the letter and digit keys the board's default shortcuts use; it is
// one function so that the full table of the key capture screen can take its place.
namespace keys {

// The virtual-key code of a Qt key (Qt::Key), or 0 for a key this table does not know. No
// shortcut ever holds 0, so an unknown key never triggers one.
int virtualKeyCode(int qtKey);

}  // namespace keys
