// The sheet a window shows while no company exists: the user cannot dismiss it; the window closes
// it once a company is there. It covers the window's content inside the window instead of blocking
// the whole window, so that the window's close button, its menus and the quit shortcut keep working
// during the first start.
#pragma once

#include "app/SheetDialog.h"

#include <QPointer>

class OnboardingSheet : public SheetDialog
{
    Q_OBJECT

public:
    explicit OnboardingSheet(QWidget* window);
    ~OnboardingSheet() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Lays the sheet over the window's content.
    void cover();
    void setContentEnabled(bool enabled);

    QPointer<QWidget> m_content;
};
