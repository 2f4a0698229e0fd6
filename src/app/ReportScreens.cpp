// The dashboard and the reports screen of a window.
#include "app/ReportScreens.h"
#include "receipts/ReceiptInbox.h"
#include "receipts/views/ReceiptIntakeHost.h"

#include "app/AppRouteHandler.h"

#include "company/ActiveCompany.h"
#include "format/DateFormatting.h"
#include "model/PersistenceController.h"
#include "model/RecurringInvoice.h"
#include "reports/views/DashboardView.h"
#include "reports/views/ReportView.h"
#include "store/LocalizedStrings.h"
#include "ui/views/PushedPage.h"
#include "ui/views/SheetDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

ReportView::Services reportServices(const AppServices& services)
{
    return ReportView::Services { services.persistence.viewContext(), services.activeCompany, services.defaults,
        &FinancialReport::build, &PlannedRecurringInvoice::forecast };
}

// Marked place: the export for the tax adviser opens here over the period; until it exists the
// sheet names the period and closes.
void presentExportSheet(QWidget* anchor, std::pair<Date, Date> interval, std::function<void()> close)
{
    auto* sheet = new SheetDialog(anchor->window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setObjectName(QStringLiteral("accountingExportSheet"));
    sheet->setMinimumSize(560, 640);
    auto* column = new QVBoxLayout(sheet);
    const NumericDateStyle style = DateFormatting::numericDateStyle(DateFormatting::currentLocaleIdentifier());
    auto* label = new QLabel(text(QStringLiteral("report.export.title")) + QStringLiteral("\n") + style.format(interval.first)
            + QStringLiteral(" \u2013 ") + style.format(interval.second.addingSeconds(-1)),
        sheet);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, sheet);
    QObject::connect(buttons, &QDialogButtonBox::rejected, sheet, &QDialog::reject);
    column->addWidget(buttons);
    QObject::connect(sheet, &QDialog::finished, sheet, [close](int) {
        if (close)
            close();
    });
    sheet->present();
}

void wireReport(ReportView* view, QStackedWidget* pages, const ScreenFactory& screens)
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
    navigation.presentExport = [view](std::pair<Date, Date> interval, std::function<void()> close) {
        presentExportSheet(view, interval, std::move(close));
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
    wireReport(view, pages, screens);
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
    view->setNavigation(std::move(navigation));
    new AppRouteHandler(view, { AppRoute::Kind::captureReceipt }, [view](const AppRoute&) { return view->requestCapture(); });
    return pages;
}

} // namespace ReportScreens
