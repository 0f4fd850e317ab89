#pragma once

#include "ui/screen.h"

class frm_sieger : public Screen {
    Q_OBJECT
public:
    explicit frm_sieger(ScreenContext& context);
    void load() override;
};
