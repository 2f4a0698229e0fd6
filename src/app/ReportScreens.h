// The dashboard and the reports screen of a window, wired with the screens of the window's other
// sections: an invoice, a template or a report opens over the screen in its own page stack.
#pragma once

#include "app/AppServices.h"
#include "app/logic/AppTab.h"
#include "app/ScreenFactory.h"
#include "reports/ReportPeriod.h"

#include <functional>

class QWidget;

namespace ReportScreens {

// `selectSection` switches the window to another section (the expense list until it opens filtered).
QWidget* dashboard(const AppServices& services, const ScreenFactory& screens, std::function<void(AppTab)> selectSection,
    QWidget* parent);
QWidget* report(const AppServices& services, const ScreenFactory& screens, ReportGranularity granularity, QWidget* parent);

} // namespace ReportScreens
