#pragma once

#include <QString>
#include <Qt>

// Key codes of the game's shortcut keys are the classic PC virtual-key codes: a letter key has
// the code of its upper-case letter (P = 80, L = 76), a digit key the code of its digit, and
// every other key a code of its own (Shift 16, Ctrl 17, Alt 18, Enter 13, Escape 27, Space 32,
// F1 = 112, the arrows 37..40, the keypad 96..111, ...). Code 0 belongs to no key.
//
// One table maps Qt's keys to these codes; the key capture and the board's shortcut handler
// both go through virtualKeyCode(), so a captured key is recognised on the board.
namespace vk {

inline constexpr int kNone = 0;
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kShift = 16;
inline constexpr int kControl = 17;
inline constexpr int kAlt = 18;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kF1 = 112;
inline constexpr int kL = 76;
inline constexpr int kP = 80;

// Highest code a key can have; the capture keeps one mark per code 0..kMaxCode.
inline constexpr int kMaxCode = 256;

}  // namespace vk

// The virtual-key code of a Qt key event's key. Keys of the numeric keypad (KeypadModifier)
// have codes of their own (96..111). Symbols typed with Shift or AltGr map to the key that
// produces them on a German keyboard ("!" is the key 1, "?" the key ß), so a key keeps its code
// whatever modifier is held. Returns vk::kNone for keys without a code.
int virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The name of a key code as the settings screen shows it: the character of a letter or digit
// key ("Q", "7", "Ü"), "F1".."F24", and whole German words for every other key ("Leertaste",
// "Umschalttaste", "Pfeil links", "Ziffernblock 4"). Empty for a code without a name (0, the
// switched-off shortcut, among them).
QString keyDisplayName(int code);
