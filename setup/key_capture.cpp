/*
 * Marks key-down codes in a table and names the highest marked one. Assigning the key and
 * resolving clashes is left to mdl_variable::assignShortcut.
 */
#include "setup/key_capture.h"

#include "state/mdl_variable.h"

QString tastenname_holen(int code) {
    return keyDisplayName(code);
}

KeyCapture::EmptiedLabel KeyCapture::press(int code, mdl_variable& state) {
    if (code >= 0 && code <= vk::kMaxCode)
        tasten_marken[code] ^= code;
    if (!state.assignShortcut(code))
        return EmptiedLabel::None;
    return state.tastenmodus == KeyMode::pruefe ? EmptiedLabel::ClearKey : EmptiedLabel::CheckKey;
}

QString KeyCapture::markedKeyName() const {
    QString name;
    // A later code overwrites the name, so marks at 16 and 81 give the name of 81.
    for (int c = 0; c <= vk::kMaxCode; ++c) {
        if (tasten_marken[c] != 0)
            name = tastenname_holen(tasten_marken[c]);
    }
    return name;
}

int KeyCapture::mark(int code) const {
    return code >= 0 && code <= vk::kMaxCode ? tasten_marken[code] : 0;
}
