/*
 * Maps Qt key values to virtual-key codes, and codes to German display names, through two constant
 * tables searched front to back. virtualKeyCode() walks kKeys first, where the first entry whose
 * Qt key matches and whose pad condition holds wins. It then falls back to arithmetic for letters,
 * digits and function keys. keyDisplayName() goes the other way: letters, digits, keypad digits
 * and F-keys are built from the code, and every other code is looked up in kNames. Several Qt keys
 * share one code, so the name shown is the key's name, not the symbol typed.
 */
#include "setup/virtual_keys.h"

#include <array>

namespace {

// Any matches whatever modifiers are held; Only matches only when the event carries
// Qt::KeypadModifier.
enum class Pad { Any, Only };

struct KeyEntry {
    // A Qt::Key value, or for a few entries a Unicode code point written as a number.
    int qtKey;
    Pad pad;  // Only: the entry applies to the key on the numeric keypad alone
    // Every code in kKeys lies below vk::kMaxCode, so the capture's one mark per code covers each
    // of them.
    int code;
};

// Qt keys that are not letters, digits or function keys, with their virtual-key codes.
// Keypad entries come first so that they win over the main keyboard's key of the same symbol.
constexpr std::array kKeys{
    // Numeric keypad
    KeyEntry{Qt::Key_0, Pad::Only, 96},
    KeyEntry{Qt::Key_1, Pad::Only, 97},
    KeyEntry{Qt::Key_2, Pad::Only, 98},
    KeyEntry{Qt::Key_3, Pad::Only, 99},
    KeyEntry{Qt::Key_4, Pad::Only, 100},
    KeyEntry{Qt::Key_5, Pad::Only, 101},
    KeyEntry{Qt::Key_6, Pad::Only, 102},
    KeyEntry{Qt::Key_7, Pad::Only, 103},
    KeyEntry{Qt::Key_8, Pad::Only, 104},
    KeyEntry{Qt::Key_9, Pad::Only, 105},
    KeyEntry{Qt::Key_Asterisk, Pad::Only, 106},
    KeyEntry{Qt::Key_Plus, Pad::Only, 107},
    KeyEntry{Qt::Key_Minus, Pad::Only, 109},
    KeyEntry{Qt::Key_Comma, Pad::Only, 110},
    KeyEntry{Qt::Key_Period, Pad::Only, 110},
    KeyEntry{Qt::Key_Slash, Pad::Only, 111},
    // Control keys
    KeyEntry{Qt::Key_Backspace, Pad::Any, 8},
    KeyEntry{Qt::Key_Tab, Pad::Any, 9},
    KeyEntry{Qt::Key_Backtab, Pad::Any, 9},
    KeyEntry{Qt::Key_Clear, Pad::Any, 12},
    KeyEntry{Qt::Key_Return, Pad::Any, 13},
    KeyEntry{Qt::Key_Enter, Pad::Any, 13},
    KeyEntry{Qt::Key_Shift, Pad::Any, 16},
    KeyEntry{Qt::Key_Control, Pad::Any, 17},
    KeyEntry{Qt::Key_Alt, Pad::Any, 18},
    KeyEntry{Qt::Key_AltGr, Pad::Any, 18},
    KeyEntry{Qt::Key_Pause, Pad::Any, 19},
    KeyEntry{Qt::Key_CapsLock, Pad::Any, 20},
    KeyEntry{Qt::Key_Escape, Pad::Any, 27},
    KeyEntry{Qt::Key_Space, Pad::Any, 32},
    KeyEntry{Qt::Key_PageUp, Pad::Any, 33},
    KeyEntry{Qt::Key_PageDown, Pad::Any, 34},
    KeyEntry{Qt::Key_End, Pad::Any, 35},
    KeyEntry{Qt::Key_Home, Pad::Any, 36},
    KeyEntry{Qt::Key_Left, Pad::Any, 37},
    KeyEntry{Qt::Key_Up, Pad::Any, 38},
    KeyEntry{Qt::Key_Right, Pad::Any, 39},
    KeyEntry{Qt::Key_Down, Pad::Any, 40},
    KeyEntry{Qt::Key_Print, Pad::Any, 44},
    KeyEntry{Qt::Key_SysReq, Pad::Any, 44},
    KeyEntry{Qt::Key_Insert, Pad::Any, 45},
    KeyEntry{Qt::Key_Delete, Pad::Any, 46},
    KeyEntry{Qt::Key_Meta, Pad::Any, 91},
    KeyEntry{Qt::Key_Super_L, Pad::Any, 91},
    KeyEntry{Qt::Key_Super_R, Pad::Any, 92},
    KeyEntry{Qt::Key_Menu, Pad::Any, 93},
    KeyEntry{Qt::Key_NumLock, Pad::Any, 144},
    KeyEntry{Qt::Key_ScrollLock, Pad::Any, 145},
    // Shifted and AltGr symbols of the digit row (German layout)
    KeyEntry{Qt::Key_Equal, Pad::Any, 48},
    KeyEntry{Qt::Key_BraceRight, Pad::Any, 48},
    KeyEntry{Qt::Key_Exclam, Pad::Any, 49},
    KeyEntry{Qt::Key_QuoteDbl, Pad::Any, 50},
    KeyEntry{Qt::Key_twosuperior, Pad::Any, 50},
    KeyEntry{Qt::Key_section, Pad::Any, 51},
    KeyEntry{Qt::Key_threesuperior, Pad::Any, 51},
    KeyEntry{Qt::Key_Dollar, Pad::Any, 52},
    KeyEntry{Qt::Key_Percent, Pad::Any, 53},
    KeyEntry{Qt::Key_Ampersand, Pad::Any, 54},
    KeyEntry{Qt::Key_Slash, Pad::Any, 55},
    KeyEntry{Qt::Key_BraceLeft, Pad::Any, 55},
    KeyEntry{Qt::Key_ParenLeft, Pad::Any, 56},
    KeyEntry{Qt::Key_BracketLeft, Pad::Any, 56},
    KeyEntry{Qt::Key_ParenRight, Pad::Any, 57},
    KeyEntry{Qt::Key_BracketRight, Pad::Any, 57},
    // AltGr symbols on letter keys
    KeyEntry{Qt::Key_At, Pad::Any, 81},
    KeyEntry{0x20AC /* euro sign */, Pad::Any, 69},
    KeyEntry{Qt::Key_mu, Pad::Any, 77},
    // German punctuation and umlaut keys
    KeyEntry{Qt::Key_Udiaeresis, Pad::Any, 186},
    KeyEntry{0xFC /* u umlaut, small */, Pad::Any, 186},
    KeyEntry{Qt::Key_Plus, Pad::Any, 187},
    KeyEntry{Qt::Key_Asterisk, Pad::Any, 187},
    KeyEntry{Qt::Key_AsciiTilde, Pad::Any, 187},
    KeyEntry{Qt::Key_Comma, Pad::Any, 188},
    KeyEntry{Qt::Key_Semicolon, Pad::Any, 188},
    KeyEntry{Qt::Key_Minus, Pad::Any, 189},
    KeyEntry{Qt::Key_Underscore, Pad::Any, 189},
    KeyEntry{Qt::Key_Period, Pad::Any, 190},
    KeyEntry{Qt::Key_Colon, Pad::Any, 190},
    KeyEntry{Qt::Key_NumberSign, Pad::Any, 191},
    KeyEntry{Qt::Key_Apostrophe, Pad::Any, 191},
    KeyEntry{Qt::Key_Odiaeresis, Pad::Any, 192},
    KeyEntry{0xF6 /* o umlaut, small */, Pad::Any, 192},
    KeyEntry{Qt::Key_ssharp, Pad::Any, 219},
    KeyEntry{Qt::Key_Question, Pad::Any, 219},
    KeyEntry{Qt::Key_Backslash, Pad::Any, 219},
    KeyEntry{Qt::Key_AsciiCircum, Pad::Any, 220},
    KeyEntry{Qt::Key_Dead_Circumflex, Pad::Any, 220},
    KeyEntry{Qt::Key_degree, Pad::Any, 220},
    KeyEntry{Qt::Key_acute, Pad::Any, 221},
    KeyEntry{Qt::Key_Dead_Acute, Pad::Any, 221},
    KeyEntry{Qt::Key_QuoteLeft, Pad::Any, 221},
    KeyEntry{Qt::Key_Dead_Grave, Pad::Any, 221},
    KeyEntry{Qt::Key_Adiaeresis, Pad::Any, 222},
    KeyEntry{0xE4 /* a umlaut, small */, Pad::Any, 222},
    KeyEntry{Qt::Key_Less, Pad::Any, 226},
    KeyEntry{Qt::Key_Greater, Pad::Any, 226},
    KeyEntry{Qt::Key_Bar, Pad::Any, 226},
};

// Each code appears at most once in kNames, so the first match is the only one.
struct NameEntry {
    int code;
    const char* name;  // UTF-8
};

// Keys whose name is not simply their character, in whole words a child can read and find on
// the keyboard: a key whose cap carries an abbreviation is named by it ("Strg-Taste"), and the
// small punctuation keys by their word ("Komma").
constexpr std::array kNames{
    NameEntry{8, "Rücktaste"},
    NameEntry{9, "Tabulator"},
    NameEntry{12, "Ziffernblock 5"},
    NameEntry{13, "Eingabetaste"},
    NameEntry{16, "Umschalttaste"},
    NameEntry{17, "Strg-Taste"},
    NameEntry{18, "Alt-Taste"},
    NameEntry{19, "Pause-Taste"},
    NameEntry{20, "Feststelltaste"},
    NameEntry{27, "Esc-Taste"},
    NameEntry{32, "Leertaste"},
    NameEntry{33, "Bild-auf-Taste"},
    NameEntry{34, "Bild-ab-Taste"},
    NameEntry{35, "Ende-Taste"},
    NameEntry{36, "Pos1-Taste"},
    NameEntry{37, "Pfeil links"},
    NameEntry{38, "Pfeil hoch"},
    NameEntry{39, "Pfeil rechts"},
    NameEntry{40, "Pfeil runter"},
    NameEntry{44, "Druck-Taste"},
    NameEntry{45, "Einfg-Taste"},
    NameEntry{46, "Entf-Taste"},
    NameEntry{91, "Windows-Taste links"},
    NameEntry{92, "Windows-Taste rechts"},
    NameEntry{93, "Menütaste"},
    NameEntry{106, "Ziffernblock Mal"},
    NameEntry{107, "Ziffernblock Plus"},
    NameEntry{109, "Ziffernblock Minus"},
    NameEntry{110, "Ziffernblock Komma"},
    NameEntry{111, "Ziffernblock Geteilt"},
    NameEntry{144, "Num-Taste"},
    NameEntry{145, "Rollen-Taste"},
    NameEntry{186, "Ü"},
    NameEntry{187, "Plus"},
    NameEntry{188, "Komma"},
    NameEntry{189, "Minus"},
    NameEntry{190, "Punkt"},
    NameEntry{191, "Raute"},
    NameEntry{192, "Ö"},
    NameEntry{219, "ß"},
    NameEntry{220, "^-Taste"},
    NameEntry{221, "´-Taste"},
    NameEntry{222, "Ä"},
    NameEntry{226, "<-Taste"},
};

}  // namespace

// Example: Qt::Key_Plus with KeypadModifier matches the keypad entry and gives 107. Without the
// modifier it skips that entry and reaches the main keyboard's entry, 187. Qt::Key_Exclam, typed
// with Shift, gives 49, the code of key 1.
int virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    for (const KeyEntry& entry : kKeys) {
        // A Pad::Any entry matches keypad presses too when no Only entry for that key comes before
        // it, so keypad Enter gives 13 like the main Enter key.
        if (entry.qtKey == qtKey && (entry.pad == Pad::Any || keypad))
            return entry.code;
    }
    // Letters and digits: Qt's key is the character, which is also the virtual-key code.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;
    // A lower-case code point is folded to its upper-case letter's code: 'q' (113) gives 113 − 97
    // + 65 = 81, the same as Q.
    if (qtKey >= 'a' && qtKey <= 'z')
        return qtKey - 'a' + 'A';
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return qtKey;
    // Qt's F1..F24 are consecutive, so F5 gives 112 + 4 = 116 and F24 gives 135.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return vk::kF1 + (qtKey - Qt::Key_F1);
    // A key found nowhere gets code 0, which keyDisplayName() gives no name.
    return vk::kNone;
}

// The ranges are handled by arithmetic before the table is searched, so kNames needs no entries
// for letters, digits, keypad digits or F-keys. For example 100 gives "Ziffernblock 4" and 135
// gives "F24", while 136 reaches the table, finds no entry and gives the empty text.
QString keyDisplayName(int code) {
    // Codes 65..90 and 48..57 are their own characters, matching what virtualKeyCode() returns for
    // letter and digit keys.
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return QString(QChar(code));
    if (code >= 96 && code <= 105)
        return QStringLiteral("Ziffernblock %1").arg(code - 96);
    if (code >= vk::kF1 && code < vk::kF1 + 24)
        return QStringLiteral("F%1").arg(code - vk::kF1 + 1);
    // The names are stored as UTF-8 and decoded here, because several hold umlauts or "´".
    for (const NameEntry& entry : kNames) {
        if (entry.code == code)
            return QString::fromUtf8(entry.name);
    }
    // Code 0 and every code without an entry, such as 47 or 255, get the empty text.
    return QString();
}
