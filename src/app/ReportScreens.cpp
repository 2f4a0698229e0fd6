// The dashboard and the reports screen of a window.
#include "app/ReportScreens.h"
#include "receipts/ReceiptInbox.h"
#include "receipts/views/CounterStoreFullBanner.h"
#include "receipts/views/ReceiptImportSources.h"
#include "receipts/views/ReceiptIntakeHost.h"

#include "app/AppRouteHandler.h"

#include "company/ActiveCompany.h"
#include "export/accountant/views/AccountingExportView.h"
#include "model/PersistenceController.h"
#include "model/RecurringInvoice.h"
#include "reports/views/DashboardView.h"
#include "reports/views/ReportView.h"
#include "store/LocalizedStrings.h"
#include "ui/views/PushedPage.h"

#include <QPointer>
#include <QStackedWidget>

namespace {

using LocalizedStrings::text;

ReportView::Services reportServices(const AppServices& services)
{
    return ReportView::Services { services.persistence.viewContext(), services.activeCompany, services.defaults,
        &FinancialReport::build, &PlannedRecurringInvoice::forecast };
}

void wireReport(ReportView* view, QStackedWidget* pages, const AppServices& services, const ScreenFactory& screens)
{
    ReportView::Navigation navigation;
    navigation.openInvoice = screens.invoiceOpener(pages, pages->widget(0), text(QStringLiteral("Auswertung")));
    QPointer<QStackedWidget> held(pages);
    auto templatePage = std::make_shared<QWidget*>(nullptr);
    navigation.openTemplate = [screens, held, templatePage](RecurringInvoice* recurring) {
        if (!held || !recurring)
            return;
        QWidget* base = held->widget(0);
        auto back = [held, base, templatePage] {
            if (held)
                PushedPage::pop(*held, base, *templatePage);
        };
        *templatePage = PushedPage::push(*held, screens.recurringDetail(*recurring, back), text(QStringLiteral("Auswertung")), back);
    };
    // Marked place: the expense detail opens here once the expense screens exist.
    // The export for the tax adviser opens as a sheet over the report's period.
    navigation.presentExport = [view, shared = services](std::pair<Date, Date> interval, std::function<void()> close) {
        AccountingExportView::presentSheet(
            AccountingExportView::Services { shared.persistence.viewContext(), shared.activeCompany, &Date::now, std::nullopt }, interval,
            std::move(close), view->window());
    };
    view->setNavigation(std::move(navigation));
}

} // namespace

namespace ReportScreens {

QWidget* report(const AppServices& services, const ScreenFactory& screens, ReportGranularity granularity, QWidget* parent)
{
    auto* pages = new QStackedWidget(parent);
    auto* view = new ReportView(reportServices(services), granularity, pages);
    pages->addWidget(view);
    wireReport(view, pages, services, screens);
    return pages;
}

QWidget* dashboard(const AppServices& services, const ScreenFactory& screens, std::function<void(AppTab)> selectSection,
    std::function<void(const ExpenseListFilter&)> openExpenseList, QWidget* parent)
{
    auto* pages = new QStackedWidget(parent);
    auto* view = new DashboardView(
        DashboardView::Services { services.persistence.viewContext(), services.activeCompany, services.defaults }, pages);
    pages->addWidget(view);
    DashboardView::Navigation navigation;
    navigation.openInvoice = screens.invoiceOpener(pages, view, text(QStringLiteral("Dashboard")));
    QPointer<QStackedWidget> held(pages);
    auto reportPage = std::make_shared<QWidget*>(nullptr);
    const AppServices shared = services;
    navigation.openReport = [shared, screens, held, view, reportPage](ReportGranularity granularity) {
        if (!held)
            return;
        auto back = [held, view, reportPage] {
            if (held)
                PushedPage::pop(*held, view, *reportPage);
        };
        *reportPage = PushedPage::push(*held, report(shared, screens, granularity, nullptr), text(QStringLiteral("Dashboard")), back);
    };
    navigation.openExpenseList = std::move(openExpenseList);
    // Marked place: an expense's detail opens over the dashboard once it is wired here; until then it
    // leads to the expense section.
    navigation.openExpense = [selectSection](Expense*) { selectSection(AppTab::expenses); };
    // The review opens in the window's intake; picked files go to the inbox and come back here.
    navigation.startReview = [held](const QList<Expense*>& expenses) { ReceiptIntakeHost::requestReview(held, expenses); };
    // A new expense entered by hand opens over the dashboard and shows its detail once saved.
    auto capturePage = std::make_shared<QWidget*>(nullptr);
    navigation.captureManually = [screens, held, view, capturePage] {
        if (!held)
            return;
        auto back = [held, view, capturePage] {
            if (held)
                PushedPage::pop(*held, view, *capturePage);
        };
        ExpenseCaptureFlow::Inputs inputs;
        inputs.onClose = back;
        *capturePage = PushedPage::push(*held, screens.expenseCapture(std::move(inputs)), text(QStringLiteral("Dashboard")), back);
    };
    navigation.receiveFiles = [held](const QStringList& files) {
        if (held)
            ReceiptInbox::shared().receivePaths(files, ReceiptOrigin::fileImporter, ReceiptIntakeHost::receiverID(held));
    };
    navigation.choosePhotos = [held] {
        if (held)
            ReceiptImportSources::open(ReceiptImportSource::photos, held,
                ReceiptImportTarget { ReceiptImportTarget::Inbox { ReceiptIntakeHost::receiverID(held) } }, ReceiptInbox::shared());
    };
    // The warning that the number server's storage is full, as over the expense list.
    navigation.storageBanner = [](QWidget* parent) { return static_cast<QWidget*>(new CounterStoreFullBanner(parent)); };
    view->setNavigation(std::move(navigation));
    new AppRouteHandler(view, { AppRoute::Kind::captureReceipt }, [view](const AppRoute&) { return view->requestCapture(); });
    return pages;
}

} // namespace ReportScreens
