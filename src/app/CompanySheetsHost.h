// Shows the company sheet a window's presenter asks for: the profile of a newly added company as a
// sheet with its own cancel button; closing the sheet clears the presenter.
#pragma once

#include "app/SheetDialog.h"
#include "company/views/CompanyProfileView.h"

#include <QObject>
#include <QPointer>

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

private:
    void presenterChanged();
    void showProfileSheet();

    WindowRoot* m_root;
    QPointer<SheetDialog> m_sheet;
    QPointer<CompanyProfileView> m_profileView;
};
