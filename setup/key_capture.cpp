#include "setup/key_capture.h"

#include "state/mdl_variable.h"

QString tastenname_holen(int code) {
    return keyDisplayName(code);
}

KeyCapture::EmptiedLabel KeyCapture::press(int code, mdl_variable& state) {
    if (code >= 0 && code <= vk::kMaxCode)
        tasten_marken[code] ^= code;
    if (state.tastenmodus == QLatin1String("pruefe")) {
        state.taste_pruefen = code;
        if (code == state.taste_loeschen) {
            state.taste_loeschen = vk::kNone;
            return EmptiedLabel::ClearKey;
        }
    } else {
        state.taste_loeschen = code;
        if (code == state.taste_pruefen) {
            state.taste_pruefen = vk::kNone;
            return EmptiedLabel::CheckKey;
        }
    }
    return EmptiedLabel::None;
}

QString KeyCapture::markedKeyName() const {
    QString name;
    for (int c = 0; c <= vk::kMaxCode; ++c) {
        if (tasten_marken[c] != 0)
            name = tastenname_holen(tasten_marken[c]);
    }
    return name;
}

int KeyCapture::mark(int code) const {
    return code >= 0 && code <= vk::kMaxCode ? tasten_marken[code] : 0;
}
