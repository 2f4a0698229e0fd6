// The sheet a window shows while no company exists: the user cannot dismiss it; the window closes
// it once a company is there.
#pragma once

#include "app/SheetDialog.h"

class OnboardingSheet : public SheetDialog
{
    Q_OBJECT

public:
    explicit OnboardingSheet(QWidget* window);
    ~OnboardingSheet() override;
};
