#pragma once

#include "ui/screen.h"

class frm_anleitung : public Screen {
    Q_OBJECT
public:
    explicit frm_anleitung(ScreenContext& context);
    void load() override;

    // Reload between turns: destroys the board and builds the next one, or opens the ceremony.
    void neuladen();
};
