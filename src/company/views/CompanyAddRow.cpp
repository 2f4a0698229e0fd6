// The add-company row.
#include "company/views/CompanyAddRow.h"

#include "company/CompanySheetPresenter.h"
#include "ui/views/DesignTokens.h"

// Builds the settings row and turns its click into a request for the add sheet.
CompanyAddRow::CompanyAddRow(CompanySheetPresenter* sheets, QWidget* parent)
    : SettingsActionRow(QStringLiteral("plus"), DesignTokens::blue(), QStringLiteral("company.add.row"),
          QStringLiteral("company.add.subtitle"), parent)
    , m_sheets(sheets)
{
    setObjectName(QStringLiteral("companyAddRow"));
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The QPointer becomes null when the presenter is destroyed, so a later click is ignored.
        if (m_sheets)
            m_sheets->present(CompanySheet::add);
    });
}
