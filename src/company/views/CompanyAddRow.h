// The row that starts adding a company: it asks the window's company sheets for the wizard.
#pragma once

#include "company/views/SettingsActionRow.h"

#include <QPointer>

#include "company/CompanySheetPresenter.h"

class CompanyAddRow : public SettingsActionRow
{
    Q_OBJECT

public:
    // Without a presenter a click does nothing.
    explicit CompanyAddRow(CompanySheetPresenter* sheets, QWidget* parent = nullptr);

private:
    QPointer<CompanySheetPresenter> m_sheets;
};
