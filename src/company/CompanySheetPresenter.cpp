// The per-window presenter of the company sheets.
#include "company/CompanySheetPresenter.h"

// Holds at most one sheet. present() and dismiss() emit sheetChanged() only on a real change,
// after the new state is stored.
CompanySheetPresenter::CompanySheetPresenter(QObject* parent)
    : QObject(parent)
{ }

void CompanySheetPresenter::present(CompanySheet sheet)
{
    if (m_sheet == sheet)
        return;
    m_sheet = sheet;
    Q_EMIT sheetChanged();
}

void CompanySheetPresenter::dismiss()
{
    if (!m_sheet)
        return;
    m_sheet.reset();
    Q_EMIT sheetChanged();
}
