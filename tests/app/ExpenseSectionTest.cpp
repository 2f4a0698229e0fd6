// The sidebar's "Ausgaben" shows the expense list of the active company, a row opens the expense's
// detail over the list, and the dashboard's open expenses open the list on the open ones.
#include "ShellFixture.h"

#include "app/AppState.h"
#include "app/ContentView.h"
#include "app/SidebarView.h"
#include "expenses/ExpenseRowsModel.h"
#include "expenses/views/ExpenseDetailView.h"
#include "expenses/views/ExpenseListView.h"
#include "model/Expense.h"
#include "receipts/CounterStoreMonitor.h"
#include "receipts/views/CounterStoreFullBanner.h"
#include "receipts/ReceiptInbox.h"
#include "store/LocalizedStrings.h"
#include "reports/views/DashboardView.h"
#include "expenses/editor_views/ExpenseCaptureFlow.h"
#include "expenses/views/ExpenseReviewBanner.h"
#include "receipts/views/ExpenseReviewFlow.h"
#include "receipts/views/ReceiptIntakeHost.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using ExpenseSection = AppShellTest;

// Exercises the expense section of the main window on the fixture's store: the list and its
// filter, the storage warning, the review banner, and the intake of picked or dropped files. Tests
// put expenses into view() and save them before opening a window, then steer through the sidebar
// and poll for the screen, sheet or alert that should follow. Received files travel from the file
// dialog or the shared ReceiptInbox to the window's ReceiptIntakeHost, which shows a sheet or a
// batch alert. The tests that receive files redirect TMPDIR for as long as they run, and the
// storage test resets the process-wide CounterStoreMonitor before and after use.
TEST_F(ExpenseSection, SidebarShowsTheListAndARowOpensItsDetail)
{
    CompanyProfile* profile = nullptr;
    {
        const Result<QList<CompanyProfile*>> profiles = view().fetch<CompanyProfile>(CompanyProfile::fetchRequest());
        // Both conditions are needed: first() below requires a successful fetch and a list that
        // isn't empty.
        ASSERT_TRUE(profiles && !profiles.value().isEmpty());
        profile = profiles.value().first();
    }
    Expense* paid = Expense::create(QStringLiteral("manual"), profile, view());
    paid->setSellerName(QStringLiteral("Bezahlt GmbH"));
    // The dates fix the row order checked below, newest first: the paid expense, 3 days old, is
    // row 0 and the open one, 5 days old, is row 1.
    paid->setInvoiceDate(Date::now().addingDays(-3));
    paid->setReviewedAt(Date::now());
    paid->markPaid(Date::now(), std::nullopt);
    Expense* open = Expense::create(QStringLiteral("manual"), profile, view());
    open->setSellerName(QStringLiteral("Offen GmbH"));
    open->setInvoiceDate(Date::now().addingDays(-5));
    open->setReviewedAt(Date::now());
    open->setPaymentStatusRaw(QStringLiteral("open"));
    ASSERT_TRUE(view().saveIfChanged().ok());

    AppWindow* window = openWindow();
    SidebarView& sidebar = contentOf(window)->sidebar();
    sidebar.requestSection(AppTab::expenses);
    ExpenseListView* list = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        list = sidebar.screen() ? qobject_cast<ExpenseListView*>(sidebar.screen()) : nullptr;
        return list != nullptr;
    }));
    EXPECT_EQ(list->filter(), ExpenseListFilter());
    ASSERT_EQ(list->rows().rowCount(), 2);
    EXPECT_EQ(list->rows().expense(0), paid);
    list->openRow(1);
    // Checked without waiting, so openRow has to push the detail synchronously.
    ASSERT_NE(list->pushedScreen(), nullptr);
    auto* detail = qobject_cast<ExpenseDetailView*>(list->pushedScreen());
    ASSERT_NE(detail, nullptr);

    // The dashboard's "Alle anzeigen" of the open expenses opens the list on the open ones.
    sidebar.requestSection(AppTab::dashboard);
    DashboardView* dashboard = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        dashboard = sidebar.screen() ? sidebar.screen()->findChild<DashboardView*>() : nullptr;
        // The dashboard can be there before its link is, so the wait covers both.
        return dashboard && dashboard->showAllLink();
    }));
    // The label's signal is emitted directly, which spares the test from finding the link's
    // position within the text.
    Q_EMIT dashboard->showAllLink()->linkActivated(QStringLiteral("#"));
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        list = sidebar.screen() ? qobject_cast<ExpenseListView*>(sidebar.screen()) : nullptr;
        return list != nullptr;
    }));
    EXPECT_EQ(list->filter().status, ExpenseStatusFilter::open);
    // Of the two expenses the paid one is filtered out, which leaves the open one as row 0.
    ASSERT_EQ(list->rows().rowCount(), 1);
    EXPECT_EQ(list->rows().expense(0), open);

    // The next visit starts from the default filter again.
    sidebar.requestSection(AppTab::dashboard);
    sidebar.requestSection(AppTab::expenses);
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        auto* again = sidebar.screen() ? qobject_cast<ExpenseListView*>(sidebar.screen()) : nullptr;
        // The list must be a new object with a default filter. The previous one, still set to
        // open, would otherwise be a candidate, and its pointer is only compared here, not
        // followed.
        return again && again != list && again->filter() == ExpenseListFilter();
    }));
}

TEST_F(ExpenseSection, TheListWarnsWhileTheNumberServersStorageIsFull)
{
    // The monitor is shared by the whole process, so a full mark left by an earlier test would
    // spoil the first check.
    CounterStoreMonitor::shared().clearStorageFull();
    AppWindow* window = openWindow();
    SidebarView& sidebar = contentOf(window)->sidebar();
    sidebar.requestSection(AppTab::expenses);
    ExpenseListView* list = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        list = sidebar.screen() ? qobject_cast<ExpenseListView*>(sidebar.screen()) : nullptr;
        return list != nullptr;
    }));
    auto* banner = list->findChild<CounterStoreFullBanner*>();
    ASSERT_NE(banner, nullptr);
    // isVisibleTo asks whether the banner would show if the list did, so the result doesn't depend
    // on the state of the window around it.
    EXPECT_FALSE(banner->isVisibleTo(list));
    CounterStoreMonitor::shared().markStorageFull(Date::now());
    // No wait between the mark and the check: the banner has to follow the monitor at once.
    EXPECT_TRUE(banner->isVisibleTo(list));
    CounterStoreMonitor::shared().clearStorageFull();
    EXPECT_FALSE(banner->isVisibleTo(list));
}

} // namespace

namespace {

// Received files wait in the user's temporary folder, which every start of the application clears
// (other test programs start it meanwhile): these tests keep theirs in a folder of their own.
class OwnTemporaryFolder
{
public:
    // Members are initialised in the order of their declaration, so m_folder is created while
    // TMPDIR still has its old value, and only the body points the variable at it. The change
    // holds for the whole process.
    OwnTemporaryFolder()
        : m_previous(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(m_folder.path()));
    }
    // The body runs before the members are destroyed, so TMPDIR has its former value again by the
    // time m_folder removes its directory.
    ~OwnTemporaryFolder() { qputenv("TMPDIR", m_previous); }

private:
    QTemporaryDir m_folder;
    QByteArray m_previous;
};

// A one-page PDF with a line of text, as a scanner's export would be.
QString writeReceiptPDF(const QString& folder, const QString& seller = QStringLiteral("Tankstelle Nord"))
{
    // The seller is both the file's name and its printed text. Two receipts in one folder
    // therefore need different sellers, or the second would overwrite the first.
    const QString path = QDir(folder).filePath(seller + QStringLiteral(".pdf"));
    QPdfWriter writer(path);
    QPainter painter(&writer);
    // The point is in device units from the top left: at the writer's default of 1200 dpi, 200 and
    // 400 are a sixth and a third of an inch.
    painter.drawText(QPointF(200, 400), seller);
    // Ending the painter finishes the document, so the file is complete when its path is returned.
    painter.end();
    return path;
}

TEST_F(ExpenseSection, ThePickedFileComesBackToItsWindowAndTheBannerOpensTheReview)
{
    // Declared first and so destroyed last: the folder created further down, which lies inside
    // this one, is removed before it.
    OwnTemporaryFolder temporary;
    CompanyProfile* profile = CompanyProfile::fetchAll(view()).first();
    // No reviewedAt is set, unlike in the first test, and that is what makes this expense wait for
    // review and the banner appear.
    Expense* waiting = Expense::create(QStringLiteral("pdf"), profile, view());
    waiting->setSellerName(QStringLiteral("Wartet GmbH"));
    ASSERT_TRUE(view().saveIfChanged().ok());

    AppWindow* window = openWindow();
    ContentView* content = contentOf(window);
    SidebarView& sidebar = content->sidebar();
    sidebar.requestSection(AppTab::expenses);
    ExpenseListView* list = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        list = sidebar.screen() ? qobject_cast<ExpenseListView*>(sidebar.screen()) : nullptr;
        return list != nullptr;
    }));

    // The review banner opens the window's review sheet, on the waiting expense.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list->reviewBanner()->reviewButton()->isVisible(); }));
    list->reviewBanner()->reviewButton()->click();
    ReceiptIntakeHost& intake = content->receiptIntake();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return intake.sheet() != nullptr; }));
    auto* review = intake.sheet()->findChild<ExpenseReviewFlow*>();
    ASSERT_NE(review, nullptr);
    ASSERT_NE(review->editor(), nullptr);
    review->editor()->cancel();
    // The review sheet has to be gone, because the later wait accepts whatever sheet the intake
    // shows and would take this one for the capture sheet.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return intake.sheet() == nullptr; }));

    // The capture menu: "Datei wählen …", "Foto wählen …", a divider, "Ohne Datei erfassen". Its file
    // entry picks a file that comes back to this window's capture sheet.
    QMenu* menu = list->captureButton()->menu();
    const QList<QAction*> entries = menu->actions();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("Datei wählen …"));
    EXPECT_EQ(entries[1]->text(), QStringLiteral("Foto wählen …"));
    EXPECT_TRUE(entries[2]->isSeparator());
    EXPECT_EQ(entries[3]->text(), QStringLiteral("Ohne Datei erfassen"));
    // popup returns at once, where exec would block the test until the menu closes.
    menu->popup(list->captureButton()->mapToGlobal(QPoint(0, list->captureButton()->height())));
    TestSupport::deliverQueued();
    // The relative name puts the picture in the test's working directory.
    EXPECT_TRUE(menu->grab().save(QStringLiteral("receipt-capture-menu.png")));
    menu->close();
    QAction* files = menu->findChild<QAction*>(QStringLiteral("files"));
    ASSERT_NE(files, nullptr);
    files->trigger();
    // Found straight after the trigger, so the dialog has to open without blocking. It belongs to
    // the window it was requested from, and window modality keeps other windows usable.
    auto* dialog = window->findChild<QFileDialog*>(QStringLiteral("fileDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    QTemporaryDir folder;
    // The signal stands for the user's choice, and reject then closes the dialog without selecting
    // anything more.
    Q_EMIT dialog->filesSelected({ writeReceiptPDF(folder.path()) });
    dialog->reject();
    // Reading in the PDF comes before the sheet, hence the longer limit.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return intake.sheet() != nullptr; }, 20000));
    auto* capture = intake.sheet()->findChild<ExpenseCaptureFlow*>();
    ASSERT_NE(capture, nullptr);
    ASSERT_NE(capture->editor(), nullptr);
    capture->close();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return intake.sheet() == nullptr; }));
}

TEST_F(ExpenseSection, SeveralFilesForAWindowBecomeNumberedExpensesWithAResult)
{
    AppWindow* window = openWindow();
    OwnTemporaryFolder temporary;
    ReceiptIntakeHost& intake = contentOf(window)->receiptIntake();
    QTemporaryDir folder;
    const QStringList paths { writeReceiptPDF(folder.path(), QStringLiteral("Tankstelle Nord")),
        writeReceiptPDF(folder.path(), QStringLiteral("Bürobedarf Sommer")) };
    // The receiver id ties the files to this window's intake, which is where the result is
    // awaited.
    ReceiptInbox::shared().receivePaths(paths, ReceiptOrigin::drop, intake.state().receiverID());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return intake.alert() != nullptr; }, 20000));
    QMessageBox* result = intake.alert();
    EXPECT_EQ(result->objectName(), QStringLiteral("batchResult"));
    // On failure the alert's informative text is printed as well, as it may tell more about the
    // files.
    EXPECT_EQ(result->text(), LocalizedStrings::plural(QStringLiteral("receipt.batch.created %lld"), 2))
        << qPrintable(result->informativeText());
    ASSERT_EQ(intake.state().batchResult()->created.size(), 2);
    // A copy of the ids, which stays valid whatever happens to the batch result once the alert is
    // dismissed.
    const QList<ObjectID> created = intake.state().batchResult()->created;
    const QString year = QString::number(QDate::currentDate().year());
    // Looks the expense up again on each call. A failed load and a number not yet assigned both
    // give an empty string, so the wait below simply keeps asking.
    const auto number = [this](const ObjectID& id) {
        const Result<ManagedObject*> loaded = view().existingObject(id);
        return loaded.ok() ? ManagedObject::as<Expense>(loaded.value())->internalNumber().value_or(QString()) : QString();
    };
    // Numbers can arrive after the alert. Waiting for the second is enough if they are given in
    // the order of creation, which the two checks below confirm: in the year 2030 they would be
    // ER-2030-0001 and ER-2030-0002.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !number(created[1]).isEmpty(); }));
    EXPECT_EQ(number(created[0]), QStringLiteral("ER-%1-0001").arg(year));
    EXPECT_EQ(number(created[1]), QStringLiteral("ER-%1-0002").arg(year));
    result->findChild<QPushButton*>(QStringLiteral("later"))->click();
    // The intake must be idle before the test returns, since the temporary folders are removed as
    // its locals go out of scope.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !intake.state().isBusy(); }));
}

} // namespace
