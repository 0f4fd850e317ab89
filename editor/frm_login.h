#pragma once

#include "ui/screen.h"

class frm_login : public Screen {
    Q_OBJECT
public:
    explicit frm_login(ScreenContext& context);
    void load() override;
};
