#pragma once

#include <QString>
#include <array>

#include "setup/virtual_keys.h"

struct mdl_variable;

// The display name of a key code, the one the settings screen shows ("Q", "Umschalttaste",
// "F1"; keyDisplayName); empty for a code without a name.
QString tastenname_holen(int code);

// The rules of capturing one shortcut key (tastenmodus pruefe: the check key, otherwise the
// clear key). Every key-down marks its key by XOR with its code, so the keyboard's auto-repeat
// toggles the mark of a held key between its code and 0; the shortcut always gets the code of
// the key pressed last, and the other shortcut is switched off (code 0) when it had that code.
// The name handed back is that of the marked key with the highest code.
class KeyCapture {
  public:
    // Which shortcut name label a key-down has to empty because the other shortcut lost its key.
    enum class EmptiedLabel { None, CheckKey, ClearKey };

    // A key-down of code (1..vk::kMaxCode): marks it and assigns it to the shortcut being
    // captured, resolving a clash with the other shortcut.
    EmptiedLabel press(int code, mdl_variable& state);

    // The display name of the marked key with the highest code; empty when no key is marked.
    QString markedKeyName() const;

    // The mark of a code: the code while it is marked, else 0.
    int mark(int code) const;

  private:
    std::array<int, vk::kMaxCode + 1> tasten_marken{};
};
