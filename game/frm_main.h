#pragma once

#include "ui/screen.h"

class frm_main : public Screen {
    Q_OBJECT
public:
    explicit frm_main(ScreenContext& context);
    void load() override;
};
