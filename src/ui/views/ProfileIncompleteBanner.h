// The banner that tells the user the company has neither a tax number nor a VAT identification
// number, and offers to open the company profile.
#pragma once

#include "ui/views/FormBanner.h"

class QPushButton;

class ProfileIncompleteBanner : public FormBanner
{
    Q_OBJECT

public:
    explicit ProfileIncompleteBanner(QWidget* parent = nullptr);

    QPushButton* openProfileButton() const { return m_button; }

Q_SIGNALS:
    void openProfileRequested();

private:
    QPushButton* m_button;
};
