#pragma once

#include "ui/screen.h"

class frm_spielerauswahl : public Screen {
    Q_OBJECT
public:
    explicit frm_spielerauswahl(ScreenContext& context);
    void load() override;
};
