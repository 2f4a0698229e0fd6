// Which company sheet a window shows: one presenter per main window and one for the settings
// window; the menu bar reaches the presenter of the focused window.
#pragma once

#include "company/CompanySheet.h"

#include <QObject>

#include <optional>

class CompanySheetPresenter : public QObject
{
    Q_OBJECT

public:
    explicit CompanySheetPresenter(QObject* parent = nullptr);

    const std::optional<CompanySheet>& sheet() const { return m_sheet; }
    // Replaces any sheet that is shown.
    void present(CompanySheet sheet);
    void dismiss();

Q_SIGNALS:
    void sheetChanged();

private:
    std::optional<CompanySheet> m_sheet;
};
