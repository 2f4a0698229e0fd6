// The dashboard and the reports screen of a window, wired with the screens of the window's other
// sections: an invoice, a template or a report opens over the screen in its own page stack.
#pragma once

#include "app/AppServices.h"
#include "app/logic/AppTab.h"
#include "app/ScreenFactory.h"
#include "expenses/ExpenseListFilter.h"
#include "reports/ReportPeriod.h"

#include <functional>

class QWidget;

namespace ReportScreens {

// `selectSection` switches the window to another section; `openExpenseList` to the expense list with
// the given filter.
QWidget* dashboard(const AppServices& services, const ScreenFactory& screens, std::function<void(AppTab)> selectSection,
    std::function<void(const ExpenseListFilter&)> openExpenseList, QWidget* parent);
QWidget* report(const AppServices& services, const ScreenFactory& screens, ReportGranularity granularity, QWidget* parent);

} // namespace ReportScreens
