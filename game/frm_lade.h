#pragma once

#include "ui/screen.h"

class frm_lade : public Screen {
    Q_OBJECT
public:
    explicit frm_lade(ScreenContext& context);
    void load() override;
};
