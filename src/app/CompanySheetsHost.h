// Shows the company sheet a window's presenter asks for: the wizard of a further company, the
// company management, and the profile of a newly added company; closing a sheet clears the presenter.
// A completed wizard makes the new company active (after asking, while input is unsaved anywhere)
// and then shows its profile.
#pragma once

#include "ui/views/SheetDialog.h"
#include "company/CompanySheet.h"
#include "company/scope/CompanyScope.h"
#include "company/views/CompanyManagementView.h"
#include "company/views/CompanyProfileView.h"
#include "company/views/CompanySwitchPrompt.h"
#include "company/views/OnboardingView.h"

#include <QObject>
#include <QPointer>

#include <optional>

class WindowRoot;

class CompanySheetsHost : public QObject
{
    Q_OBJECT

public:
    explicit CompanySheetsHost(WindowRoot* root);
    ~CompanySheetsHost() override;

    // The sheet shown now, if any.
    SheetDialog* sheet() const { return m_sheet; }
    CompanyProfileView* profileView() const { return m_profileView; }
    OnboardingView* wizard() const { return m_wizard; }
    CompanyManagementView* management() const { return m_management; }
    // The question before switching to a company just added, while it is open.
    CompanySwitchPrompt* switchPrompt() const { return m_switchPrompt; }

private:
    void presenterChanged();
    SheetDialog* makeSheet(const QString& name, QSize minimum);
    void showProfileSheet();
    void showAddSheet();
    void showManageSheet();
    void companyCreated(const CompanyScope& scope);

    WindowRoot* m_root;
    QPointer<SheetDialog> m_sheet;
    std::optional<CompanySheet> m_shownSheet;
    QPointer<CompanyProfileView> m_profileView;
    QPointer<OnboardingView> m_wizard;
    QPointer<CompanyManagementView> m_management;
    QPointer<CompanySwitchPrompt> m_switchPrompt;
};
