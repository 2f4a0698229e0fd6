// The companies card of the settings.
#include "company/views/CompanySettingsCard.h"

#include "company/ActiveCompany.h"
#include "company/CompanySheetPresenter.h"
#include "company/views/CompanyAddRow.h"
#include "company/views/CompanyRowLabel.h"
#include "company/views/CompanySwitchPrompt.h"
#include "company/views/SettingsActionRow.h"
#include "ui/views/DesignTokens.h"

// Shows the companies as rows and keeps them current by replacing them: companiesChanged and
// scopeChanged both run rebuild(), which reads the whole list from ActiveCompany again. A click on
// a company goes to the card's CompanySwitchPrompt, and the manage row goes to the sheet
// presenter. The card holds references to the context and to ActiveCompany, so both must outlive
// it.
CompanySettingsCard::CompanySettingsCard(
    ObjectContext& viewContext, ActiveCompany& activeCompany, CompanySheetPresenter* sheets, QWidget* parent)
    : SettingsCard(parent)
    , m_context(viewContext)
    , m_activeCompany(activeCompany)
    , m_sheets(sheets)
    , m_prompt(new CompanySwitchPrompt(this, viewContext, activeCompany))
{
    setObjectName(QStringLiteral("companySettingsCard"));
    connect(&activeCompany, &ActiveCompany::companiesChanged, this, &CompanySettingsCard::rebuild);
    connect(&activeCompany, &ActiveCompany::scopeChanged, this, &CompanySettingsCard::rebuild);
    rebuild();
}

bool CompanySettingsCard::isWanted(const ActiveCompany& activeCompany)
{
    // One company alone gives false; one company plus one archived gives true.
    return activeCompany.companies().size() > 1 || !activeCompany.archivedCompanies().isEmpty();
}

void CompanySettingsCard::rebuild()
{
    clear();
    // The list holds plain pointers to the rows of the previous build, so it is emptied together
    // with the card.
    m_companyRows.clear();
    for (const CompanyEntry& entry : m_activeCompany.companies()) {
        auto* row = new CompanyRowLabel(entry, entry.scope == m_activeCompany.scope(), false);
        // The scope is captured by value because the loop's entry is gone by the time of the
        // click.
        connect(row, &QAbstractButton::clicked, this, [this, scope = entry.scope] { m_prompt->requestSwitch(scope); });
        m_companyRows.append(row);
        SettingsCard::addRow(row);
        addDivider(60);
    }
    m_manageRow = new SettingsActionRow(QStringLiteral("slider.horizontal.3"), DesignTokens::gray(),
        QStringLiteral("company.manage.title"), QStringLiteral("company.manage.subtitle"));
    m_manageRow->setObjectName(QStringLiteral("companyManageRow"));
    connect(m_manageRow, &QAbstractButton::clicked, this, [this] {
        // The presenter is tested at the click, since it may be null from the start or destroyed
        // while the card lives.
        if (m_sheets)
            m_sheets->present(CompanySheet::manage);
    });
    SettingsCard::addRow(m_manageRow);
    addDivider(60);
    m_addRow = new CompanyAddRow(m_sheets);
    SettingsCard::addRow(m_addRow);
}
