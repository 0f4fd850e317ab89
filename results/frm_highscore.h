#pragma once

#include "ui/screen.h"

class frm_highscore : public Screen {
    Q_OBJECT
public:
    explicit frm_highscore(ScreenContext& context);
    void load() override;
};
