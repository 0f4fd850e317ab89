#pragma once

#include "ui/screen.h"

class frm_db : public Screen {
    Q_OBJECT
public:
    explicit frm_db(ScreenContext& context);
    void load() override;
};
