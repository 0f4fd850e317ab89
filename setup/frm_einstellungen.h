#pragma once

#include "ui/screen.h"

class frm_einstellungen : public Screen {
    Q_OBJECT
public:
    explicit frm_einstellungen(ScreenContext& context);
    void load() override;

    // Shows the captured key's name (tastenname) in the label of the shortcut being assigned.
    void workaround();
    // Empties the other shortcut's name label after a clash.
    void clearShortcutLabel(bool checkKey);
};
