// The sheet a window shows while no company exists: the onboarding wizard of the first company. The
// user cannot dismiss it; the window closes it once a company is there. It covers the window's
// content inside the window instead of blocking the whole window, so that the window's close button,
// its menus and the quit shortcut keep working during the first start.
#pragma once

#include "app/AppServices.h"
#include "ui/views/SheetDialog.h"

#include <QPointer>
#include <QSize>

#include <functional>

class OnboardingView;

class OnboardingSheet : public SheetDialog
{
    Q_OBJECT

public:
    // `onCompanyCreated` runs once the wizard saved the first company.
    OnboardingSheet(QWidget* window, const AppServices& services, std::function<void()> onCompanyCreated);
    ~OnboardingSheet() override;

    OnboardingView* wizard() const { return m_wizard; }

Q_SIGNALS:
    // The restore shown in place of the wizard was closed.
    void restoreClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Lays the sheet over the window's content.
    void cover();
    void setContentEnabled(bool enabled);

    QPointer<QWidget> m_content;
    QSize m_windowMinimum;
    OnboardingView* m_wizard;
};
