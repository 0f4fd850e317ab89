#pragma once

#include "ui/screen.h"

class frm_tasten : public Screen {
    Q_OBJECT
public:
    explicit frm_tasten(ScreenContext& context);
    void load() override;
};
