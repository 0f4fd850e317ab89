#include "game/key_codes.h"

#include <Qt>

namespace keys {

int virtualKeyCode(int qtKey) {
    // Qt numbers letter and digit keys by their ASCII codes, which are also their virtual-key
    // codes.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return qtKey;
    return 0;
}

}  // namespace keys
