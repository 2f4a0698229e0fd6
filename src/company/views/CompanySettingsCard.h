// The companies card of the settings: the companies that are not archived (a click switches to one,
// asking first while input is unsaved), then rows to manage the companies and to add one.
#pragma once

#include "company/views/SettingsCard.h"

#include <QPointer>

class ActiveCompany;
class CompanyRowLabel;
#include "company/CompanySheetPresenter.h"
class CompanySwitchPrompt;
class ObjectContext;
class SettingsActionRow;

class CompanySettingsCard : public SettingsCard
{
    Q_OBJECT

public:
    CompanySettingsCard(ObjectContext& viewContext, ActiveCompany& activeCompany, CompanySheetPresenter* sheets,
        QWidget* parent = nullptr);

    // The settings show the card only while more than one company is not archived or any is archived.
    static bool isWanted(const ActiveCompany& activeCompany);

    QList<CompanyRowLabel*> companyRows() const { return m_companyRows; }
    SettingsActionRow* manageRow() const { return m_manageRow; }
    SettingsActionRow* companyAddRow() const { return m_addRow; }
    CompanySwitchPrompt* switchPrompt() const { return m_prompt; }

private:
    void rebuild();

    ObjectContext& m_context;
    ActiveCompany& m_activeCompany;
    QPointer<CompanySheetPresenter> m_sheets;
    CompanySwitchPrompt* m_prompt;
    QList<CompanyRowLabel*> m_companyRows;
    SettingsActionRow* m_manageRow = nullptr;
    SettingsActionRow* m_addRow = nullptr;
};
