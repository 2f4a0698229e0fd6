// The recurring list, its cards and the detail screen, offscreen: contents, menus, the early
// generation, switching on with past periods, rollbacks of failed saves, and PNGs of each screen.
#include "LayoutCheck.h"
#include "RecurringTestSupport.h"

#include "recurring/RecurringListModel.h"
#include "recurring/views/EarlyRecurringGeneration.h"
#include "recurring/views/RecurringInvoiceDetailView.h"
#include "recurring/views/RecurringInvoiceListView.h"
#include "recurring/views/RecurringRowCardDelegate.h"

#include "numbering/authority/PreparedRecurrenceClaims.h"

#include "model/ExpenseDocument.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "tax/CurrencyStore.h"
#include "ui/views/CardContainer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

// Screens pass the layout check at every window size; alerts are pictured as they stand.
void savePng(QWidget& widget, const QString& name)
{
    // The path is relative, so the pictures land below the directory the tests are started in.
    QDir().mkpath(QStringLiteral("recurring-screens"));
    if (widget.isWindow() && !qobject_cast<QMessageBox*>(&widget)) {
        EXPECT_THAT(LayoutCheck::checkAtWindowSizes(&widget, QStringLiteral("recurring-screens"), name + QStringLiteral(".png")),
            testing::IsEmpty());
        // The layout check has been given the file name, so a window that went through it needs no
        // second picture here.
        return;
    }
    LayoutCheck::settle(widget.window());
    widget.grab().save(QStringLiteral("recurring-screens/%1.png").arg(name));
}

// Finds a button by its exact visible German text, so a changed label makes the lookup return
// null. A button of the box that isn't a QPushButton also comes back as null.
QPushButton* button(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* candidate : box->buttons()) {
        if (candidate->text() == text)
            return qobject_cast<QPushButton*>(candidate);
    }
    return nullptr;
}

// Collects object names instead of visible texts, so the expectations hold when a label is
// reworded. Separators are left out; the order of the menu is kept and is part of what the tests
// compare.
QStringList actionNames(QMenu* menu)
{
    QStringList names;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            names.append(action->objectName());
    }
    return names;
}

} // namespace

// Adds to the recurring fixture a presenter that records save failures in m_alerts instead of
// showing them, and a company filled with one template for each state the list tells apart.
class RecurringViewsTest : public RecurringTest
{
protected:
    void SetUp() override
    {
        RecurringTest::SetUp();
        // Title and message are joined by a bar, so a test can check the title alone by comparing
        // the start of the entry up to the bar.
        setSaveFailureAlertPresenter([this](const QString& title, const QString& message) {
            m_alerts.append(title + QLatin1Char('|') + message);
        });
    }
    void TearDown() override
    {
        // Alerts are queued: they reach this fixture's presenter, never the next test's.
        QApplication::processEvents();
        // The presenter holds a pointer to this fixture, so it has to be taken out before the
        // fixture is destroyed.
        setSaveFailureAlertPresenter({});
        RecurringTest::TearDown();
    }

    // A company with templates of every kind, generated invoices on some.
    void fillCompany()
    {
        RecurringInvoice* hosting = addTemplate({ .interval = QStringLiteral("monthly"), .start = at(2025, 1, 1),
            .next = at(2025, 6, 1), .name = QStringLiteral("Webhosting Premium"), .price = 49.9 });
        RecurringInvoice* cleaning = addTemplate({ .interval = QStringLiteral("weekly"), .start = at(2025, 5, 5),
            .next = at(2025, 5, 26), .name = QStringLiteral("Büroreinigung"), .price = 180 });
        // The lead time moves the invoice day away from the period's start: 1 July less 14 days is
        // 17 June, the date the list has to show and sort by.
        addTemplate({ .interval = QStringLiteral("quarterly"), .mode = QStringLiteral("currentPeriod"),
            .start = at(2025, 1, 1), .next = at(2025, 7, 1), .leadDays = 14, .name = QStringLiteral("Wartungsvertrag Heizung"),
            .price = 420 });
        RecurringInvoice* licence = addTemplate({ .interval = QStringLiteral("yearly"), .start = at(2024, 9, 1),
            .next = at(2025, 9, 1), .name = QStringLiteral("Softwarelizenz"), .price = 1200 });
        licence->setIsActive(false);
        RecurringInvoice* orphan = addTemplate({ .start = at(2025, 2, 15), .next = at(2025, 6, 15),
            .name = QStringLiteral("Miete Lagerfläche"), .price = 650 });
        // addTemplate gives every template the client, so it's removed afterwards. This change,
        // like the switched-off licence above, reaches the store with the save at the end.
        orphan->setClient(nullptr);
        // Five invoices, January to May, give the hosting template its count. The gross total
        // matches its price: 49.90 plus 19 % is 59.38 after rounding.
        for (int month = 1; month <= 5; ++month) {
            auto* invoice = view().insert<Invoice>();
            invoice->setRecurringInvoice(hosting);
            invoice->setInvoiceDate(at(2025, month, 1));
            invoice->setDeliveryDate(at(2025, month, 1));
            invoice->setGrossTotal(59.38);
        }
        // The weekly rhythm from 5 May gives 12, 19 and 26 May, so an invoice on the 19th fits the
        // template's next date, the 26th.
        auto* weekly = view().insert<Invoice>();
        weekly->setRecurringInvoice(cleaning);
        weekly->setInvoiceDate(at(2025, 5, 19));
        ASSERT_SAVED(view());
    }

    QStringList m_alerts;
};

TEST_F(RecurringViewsTest, ListShowsTheCompanysTemplatesInListOrderWithTheirFigures)
{
    fillCompany();
    // The fixed clock, 20 May 2025 at 10:00, lies before every next date of the active templates,
    // so none is overdue and the expected order doesn't change with the day the test runs.
    RecurringInvoiceListView list(view(), CompanyScope::main(), [] { return at(2025, 5, 20, 10); });
    // In the application the list opens the editor; the pictures show its buttons as they are there.
    list.setEditorHandler([](RecurringInvoice*) {});
    list.resize(920, 560);
    list.show();
    QApplication::processEvents();
    const RecurringListModel& model = list.model();
    ASSERT_EQ(model.rowCount(), 5);
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.append(model.index(row).data(RecurringListModel::NameRole).toString());
    // Upcoming first by the day of the next invoice (the heating contract 14 days ahead of 1 July),
    // then the switched-off and the client-less one by name.
    EXPECT_EQ(names, (QStringList { QStringLiteral("Büroreinigung"), QStringLiteral("Webhosting Premium"),
                         QStringLiteral("Wartungsvertrag Heizung"), QStringLiteral("Miete Lagerfläche"),
                         QStringLiteral("Softwarelizenz") }));
    const QModelIndex heating = model.index(2);
    EXPECT_EQ(heating.data(RecurringListModel::NextTextRole).toString(), QStringLiteral("Nächste: 17.06.2025"));
    const QModelIndex hosting = model.index(1);
    EXPECT_EQ(hosting.data(RecurringListModel::CountTextRole).toString(), QStringLiteral("5 erstellt"));
    // Only the digits are compared, which leaves the currency sign and its spacing to the
    // formatter.
    EXPECT_TRUE(hosting.data(RecurringListModel::GrossTextRole).toString().contains(QStringLiteral("59,38")));
    EXPECT_EQ(model.index(3).data(RecurringListModel::ClientTextRole).toString(), QStringLiteral("Kein Kunde"));
    savePng(list, QStringLiteral("list-regular"));
    // Beside the sidebar of the smallest window; the window sizes of the layout check are all wider,
    // so the compact cards are taken at this width.
    list.resize(480, 640);
    // The new size has to be laid out before the delegate is asked whether it draws compact cards.
    LayoutCheck::settle(&list);
    EXPECT_TRUE(list.delegate()->isCompact());
    EXPECT_THAT(LayoutCheck::problems(&list), testing::IsEmpty());
    EXPECT_TRUE(list.grab().save(QStringLiteral("recurring-screens/list-compact.png")));

    // Trashing an invoice lowers the count at once.
    RecurringInvoice* template0 = model.templateAt(1);
    // Trashing sets a date on the invoice and leaves it linked to its template, so the count has
    // to skip trashed invoices and not just follow the relation.
    template0->generatedInvoices().first()->setTrashedAt(at(2025, 5, 20));
    // Announces the change to the model without saving, which is what lets the test see the new
    // count at once.
    view().processPendingChanges();
    // The row is looked up again through the visible items, since a change may re-sort the list.
    // Of the five invoices, four remain.
    EXPECT_EQ(model.index(int(model.visibleItems().indexOf(template0))).data(RecurringListModel::CountRole).toInt(), 4);
}

TEST_F(RecurringViewsTest, EmptyListOffersANewTemplateAndOtherCompaniesStayOut)
{
    auto* other = view().insert<AdditionalCompany>();
    other->setCompanyName(QStringLiteral("Zweitfirma"));
    ASSERT_SAVED(view());
    RecurringInvoice* foreign = addTemplate({ .start = at(2025, 1, 1) });
    // addTemplate creates templates of the main company; setting the company id hands this one to
    // the second company. The store then does hold a template, so an empty list proves the filter
    // and not just an empty store.
    foreign->setCompanyID(other->id());
    ASSERT_SAVED(view());
    RecurringInvoiceListView list(view(), CompanyScope::main());
    // In the application the list opens the editor; the pictures show its buttons as they are there.
    list.setEditorHandler([](RecurringInvoice*) {});
    list.resize(800, 500);
    list.show();
    QApplication::processEvents();
    EXPECT_EQ(list.model().rowCount(), 0);
    EXPECT_TRUE(list.emptyState()->isVisible());
    savePng(list, QStringLiteral("list-empty"));
}

TEST_F(RecurringViewsTest, MenuFollowsTheTemplateState)
{
    fillCompany();
    RecurringInvoiceListView list(view(), CompanyScope::main(), [] { return at(2025, 5, 20, 10); });
    const RecurringListModel& model = list.model();
    // Rows are found by name, so these checks don't depend on the sort order. An unknown name
    // gives -1.
    auto rowNamed = [&](const QString& name) {
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.index(row).data(RecurringListModel::NameRole).toString() == name)
                return row;
        }
        return -1;
    };
    // The caller owns the returned menu, hence the unique_ptr.
    std::unique_ptr<QMenu> active(list.contextMenu(rowNamed(QStringLiteral("Webhosting Premium"))));
    EXPECT_EQ(actionNames(active.get()), (QStringList { QStringLiteral("deactivate"), QStringLiteral("generateEarly"),
                                             QStringLiteral("delete") }));
    std::unique_ptr<QMenu> inactive(list.contextMenu(rowNamed(QStringLiteral("Softwarelizenz"))));
    // A switched-off template offers neither deactivation nor early generation; it has to be
    // switched on first.
    EXPECT_EQ(actionNames(inactive.get()), (QStringList { QStringLiteral("activate"), QStringLiteral("delete") }));
    std::unique_ptr<QMenu> orphan(list.contextMenu(rowNamed(QStringLiteral("Miete Lagerfläche"))));
    // Without a client there is nobody to invoice, so early generation is missing although the
    // template is active.
    EXPECT_EQ(actionNames(orphan.get()), (QStringList { QStringLiteral("deactivate"), QStringLiteral("delete") }));
}

TEST_F(RecurringViewsTest, SwitchingOnWithPastPeriodsAsksHowManyInvoicesFollow)
{
    // From the next date, 10 March, up to the clock's 20 May the monthly periods of 10 March, 10
    // April and 10 May have passed: the three invoices the question has to name. The start in
    // January doesn't count, because the next date decides.
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 10), .next = at(2025, 3, 10),
        .name = QStringLiteral("Miete") });
    recurring->setIsActive(false);
    ASSERT_SAVED(view());
    RecurringInvoiceListView list(view(), CompanyScope::main(), [] { return at(2025, 5, 20, 10); });
    list.requestActive(0, true);
    QMessageBox* alert = list.openAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("3 Rechnungen"))) << qPrintable(alert->informativeText());
    EXPECT_FALSE(recurring->isActive()) << "nothing changes before the answer";
    button(alert, QStringLiteral("Trotzdem aktivieren"))->click();
    EXPECT_TRUE(recurring->isActive());
    // No pending changes means the confirmed switch was also saved, not just set on the object.
    EXPECT_FALSE(view().hasChanges());
}

TEST_F(RecurringViewsTest, FailedSavesRollBackAndSayStoringFailed)
{
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 1), .next = at(2025, 6, 1) });
    RecurringInvoiceListView list(view(), CompanyScope::main(), [] { return at(2025, 5, 20, 10); });
    // Alerts need a window on screen.
    list.show();
    bool refuse = true;
    // Makes a save fail on demand: the hook adds a document one byte larger than the permitted
    // size, and the save is refused. Each attempt adds its own document, which the rollback has to
    // remove along with the user's change.
    view().addWillSaveHook([&refuse](ObjectContext& context) {
        if (!refuse)
            return;
        auto* document = context.insert<ExpenseDocument>();
        document->setFileData(QByteArray(int(ExpenseDocument::maximumByteSize) + 1, 'x'));
    });
    list.requestActive(0, false);
    // Without the rollback the template would stay switched off in memory while the store still
    // has it active.
    EXPECT_TRUE(recurring->isActive());
    list.requestDelete(0);
    button(list.openAlert(), QStringLiteral("Löschen"))->click();
    // Saves work again from here, so whatever runs later in this test isn't refused by the hook.
    refuse = false;
    // The alerts are queued, so they arrive in m_alerts once the events are processed. Two are
    // expected: one for the refused deactivation and one for the refused deletion.
    QApplication::processEvents();
    EXPECT_FALSE(recurring->isDeleted());
    EXPECT_EQ(list.model().rowCount(), 1);
    ASSERT_EQ(m_alerts.size(), 2);
    EXPECT_TRUE(m_alerts.first().startsWith(QStringLiteral("Speichern fehlgeschlagen|")));
}

TEST_F(RecurringViewsTest, DeletingKeepsTheGeneratedInvoices)
{
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 1) });
    auto* invoice = view().insert<Invoice>();
    invoice->setRecurringInvoice(recurring);
    ASSERT_SAVED(view());
    RecurringInvoiceListView list(view(), CompanyScope::main());
    list.requestDelete(0);
    button(list.openAlert(), QStringLiteral("Löschen"))->click();
    EXPECT_EQ(list.model().rowCount(), 0);
    EXPECT_FALSE(invoice->isDeleted());
    // The deletion clears the link from the invoice to its template; the invoice itself is a
    // document of its own and stays.
    EXPECT_EQ(invoice->recurringInvoice(), nullptr);
}

TEST_F(RecurringViewsTest, DetailShowsScheduleLinesAndInvoices)
{
    // The lead of 40 days is longer than a monthly period and is meant to be cut. Uncut, 1 July
    // would give 22 May; the screen has to show 27 days and 4 June.
    RecurringInvoice* recurring = addTemplate({ .mode = QStringLiteral("currentPeriod"), .start = at(2025, 1, 1),
        .next = at(2025, 7, 1), .leadDays = 40, .autoSend = true, .name = QStringLiteral("Wartungsvertrag Heizung") });
    recurring->setContractReference(QStringLiteral("WV-2025-014"));
    recurring->setHeaderNote(QStringLiteral("Vielen Dank für Ihr Vertrauen. Hiermit berechnen wir die Wartung für den kommenden Monat."));
    recurring->setFooterNote(QString());
    recurring->setSkontoPercent(2);
    recurring->setSkontoDays(7);
    RecurringLineItemTemplate service;
    service.id = QUuid::createUuid();
    service.position = 1;
    service.name = QStringLiteral("Wartungspauschale Gasheizung");
    service.itemDescription = QStringLiteral("Inspektion, Reinigung und Abgasmessung");
    service.unit = QStringLiteral("Stück");
    service.quantity = 1;
    service.unitPrice = 129;
    service.vatRate = 0.19;
    service.discountValue = 7.5;
    // Copied from the first line, so the VAT rate carries over. The id and the position must be
    // replaced, or two lines would share them.
    RecurringLineItemTemplate hours = service;
    hours.id = QUuid::createUuid();
    hours.position = 2;
    hours.name = QStringLiteral("Bereitschaft");
    hours.itemDescription = std::nullopt;
    hours.unit = QStringLiteral("Std.");
    hours.quantity = 2.5;
    hours.unitPrice = 68;
    hours.discountValue = 5;
    // Turns the discount of 5 from a percentage into an amount of money. The first line leaves the
    // flag at its default and appears as 7,5 %, so both forms are covered.
    hours.discountIsPercentage = false;
    // Starts from an empty line and not from a copy, so the text line carries no price or
    // discount.
    RecurringLineItemTemplate note;
    note.id = QUuid::createUuid();
    note.position = 3;
    note.name = QStringLiteral("Ersatzteile werden gesondert berechnet.");
    note.itemType = QStringLiteral("text");
    recurring->setLineItemTemplates({ service, hours, note });
    for (int month = 4; month <= 6; ++month) {
        auto* invoice = view().insert<Invoice>();
        invoice->setRecurringInvoice(recurring);
        invoice->setInvoiceDate(at(2025, month, 1));
        invoice->setGrossTotal(335.53);
        // April becomes paid with the number RE-2025-034, May sent with RE-2025-035. June keeps
        // its default status and has no number, so the card also has to cope with an invoice that
        // was never numbered.
        if (month < 6) {
            invoice->setStatusRaw(month == 4 ? QStringLiteral("paid") : QStringLiteral("sent"));
            invoice->setInvoiceNumber(QStringLiteral("RE-2025-0%1").arg(month + 30));
        }
    }
    ASSERT_SAVED(view());

    RecurringInvoiceDetailView detail(view(), *recurring, [] { return at(2025, 5, 20, 10); });
    detail.setEditHandler([](RecurringInvoice*) {});
    detail.resize(1100, 900);
    detail.show();
    QApplication::processEvents();
    const QStringList texts = detail.shownTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("04.06.2025"))) << "27 days before 1 July";
    EXPECT_TRUE(texts.contains(QStringLiteral("27 Tage vor Periodenbeginn")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Rabatt −7,5 %")));
    // The amount goes through the same formatter the application uses, so the expectation follows
    // its currency format.
    EXPECT_TRUE(texts.contains(QStringLiteral("Rabatt −") + CurrencyStore::format(5)));
    EXPECT_TRUE(texts.contains(QStringLiteral("WV-2025-014")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Automatisch als versendet markiert")));
    EXPECT_NE(detail.card(QStringLiteral("Kopftext")), nullptr);
    EXPECT_EQ(detail.card(QStringLiteral("Fußtext")), nullptr) << "an empty text leaves its card out";
    // The unnumbered June invoice counts too, which makes three.
    EXPECT_NE(detail.card(QStringLiteral("Erstellte Rechnungen (3)")), nullptr);
    EXPECT_NE(detail.earlyEntry(), nullptr);
    savePng(detail, QStringLiteral("detail"));

    // The newest invoice goes to the trash: the card follows at once.
    recurring->generatedInvoices().last()->setTrashedAt(at(2025, 5, 20));
    // Passes the change on without a save; the events after it let the screen rebuild its cards
    // before the title is looked up.
    view().processPendingChanges();
    QApplication::processEvents();
    EXPECT_NE(detail.card(QStringLiteral("Erstellte Rechnungen (2)")), nullptr);
}

TEST_F(RecurringViewsTest, DetailOfATemplateWithoutClientOrInvoices)
{
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 1), .next = at(2025, 6, 1) });
    recurring->setClient(nullptr);
    // The template comes with a client and one line, so both are taken away again to reach the
    // empty state of each card.
    recurring->setLineItemTemplates({});
    ASSERT_SAVED(view());
    RecurringInvoiceDetailView detail(view(), *recurring, [] { return at(2025, 5, 20, 10); });
    detail.setEditHandler([](RecurringInvoice*) {});
    detail.resize(1000, 700);
    detail.show();
    QApplication::processEvents();
    EXPECT_NE(detail.card(QStringLiteral("Erstellte Rechnungen (0)")), nullptr);
    EXPECT_TRUE(detail.shownTexts().contains(QStringLiteral("Noch keine Rechnungen erstellt")));
    EXPECT_TRUE(detail.shownTexts().contains(QStringLiteral("Noch keine Positionen hinzugefügt")))
        << "a template without lines says so in its lines card";
    EXPECT_EQ(detail.earlyEntry(), nullptr) << "no client: nothing to bring forward";
    savePng(detail, QStringLiteral("detail-no-client"));
}

TEST_F(RecurringViewsTest, EarlyGenerationAsksThenCreatesOnce)
{
    RecurringInvoice* recurring = addTemplate({ .mode = QStringLiteral("currentPeriod"), .start = at(2025, 2, 1),
        .next = at(2025, 8, 1), .end = at(2025, 8, 20), .leadDays = 10 });
    RecurringInvoiceDetailView detail(view(), *recurring, [] { return at(2025, 7, 1, 10); });
    // The fixture's scheduler brings the Berlin calendar and the recording archive, so the run
    // doesn't need the application's own archiving.
    detail.early().setSchedulerFactory([this](ObjectContext&) { return scheduler(); });
    QList<Invoice*> created;
    detail.setInvoiceHandler([&](Invoice* invoice) { created.append(invoice); });
    detail.resize(1000, 800);
    detail.show();
    QApplication::processEvents();
    ASSERT_NE(detail.earlyEntry(), nullptr);
    QTest::mouseClick(detail.earlyEntry(), Qt::LeftButton);
    QMessageBox* confirm = detail.early().openDialog();
    ASSERT_NE(confirm, nullptr);
    // Ten days before 1 August; 1 September lies after the end date: the last one.
    EXPECT_TRUE(confirm->text().contains(QStringLiteral("22.07.2025"))) << qPrintable(confirm->text());
    EXPECT_TRUE(confirm->informativeText().startsWith(QStringLiteral("Danach endet die Vorlage")))
        << qPrintable(confirm->informativeText());
    savePng(*confirm, QStringLiteral("early-confirmation"));
    QPushButton* go = button(confirm, QStringLiteral("Jetzt erstellen"));
    ASSERT_NE(go, nullptr);
    go->click();
    // Called straight after the click, before any events are processed, so the first generation is
    // still under way and this call has to be ignored.
    detail.early().generate(*recurring);
    // The work finishes through the event loop; this keeps the loop running until it's done or the
    // wait times out.
    QTRY_VERIFY(!detail.early().isWorking());
    ASSERT_EQ(created.size(), 1) << "a second confirmation while one works starts nothing";
    EXPECT_EQ(recurring->generatedInvoices().size(), 1);
    // The next date moves on one month to 1 September even though the template ends on 20 August.
    // The end date stops later generation; it doesn't hold the date back.
    EXPECT_EQ(dayOf(recurring->nextGenerationDate()), QDate(2025, 9, 1));
}

namespace {

// Counts the claims asked of it; answers "held elsewhere" when told to.
class CountingClaims : public RecurrenceClaiming
{
public:
    // Returned by claim as it stands: true means another holder has the date, false that the
    // caller may generate. The error alternative of the result is not used here.
    bool heldElsewhere = false;
    int claims = 0;
    QList<QDate> confirmed;

    std::variant<bool, NumberAuthorityError> claim(const QUuid&, const QDateTime&) override
    {
        ++claims;
        return heldElsewhere;
    }
    std::optional<NumberAuthorityError> release(const QUuid&, const QDateTime&) override { return std::nullopt; }
    std::optional<NumberAuthorityError> confirm(const QUuid&, const QDateTime& date) override
    {
        // The moment is turned into its Berlin day, so the recorded dates compare with plain dates
        // whatever zone they arrive in.
        confirmed.append(date.toTimeZone(QTimeZone("Europe/Berlin")).date());
        return std::nullopt;
    }
};

} // namespace

// With a claim service, the early generation asks its one claim ahead and generates only once the
// answer is there: the window's thread never waits for the service. A date held elsewhere creates
// nothing and says so.
TEST_F(RecurringViewsTest, EarlyGenerationGeneratesOnlyOnceItsClaimAskedAheadHasAnswered)
{
    struct Case
    {
        bool heldElsewhere;
        int created;
        QList<QDate> confirmed;
    };
    // A free date gives one invoice and one confirmation for 1 August. A date held elsewhere gives
    // neither, and confirming it would be wrong because another holder generates it.
    const Case cases[] = {
        { false, 1, { QDate(2025, 8, 1) } },
        { true, 0, {} },
    };
    // The application's preparer is process-wide: never left to the next test.
    struct PreparerReset
    {
        // A destructor does this because a failed ASSERT leaves the test early. The preparer also
        // refers to locals of the loop below, so it must not be called once they are gone.
        ~PreparerReset() { RecurringInvoiceScheduler::setClaimsPreparer({}); }
    } reset;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heldElsewhere ? "held elsewhere" : "free");
        // Each case needs its own template: the free case moves its next date on to September, so
        // a second run on it would plan a different date.
        RecurringInvoice* recurring = addTemplate({ .mode = QStringLiteral("currentPeriod"), .start = at(2025, 2, 1),
            .next = at(2025, 8, 1), .end = at(2025, 8, 20), .leadDays = 10 });
        auto service = std::make_shared<CountingClaims>();
        service->heldElsewhere = c.heldElsewhere;
        std::function<void(std::shared_ptr<RecurrenceClaiming>)> answer;
        RecurringInvoiceScheduler::PlannedClaims asked;
        // Stores the request and the callback instead of answering. That holds the generation in
        // its waiting state for as long as the checks below need.
        RecurringInvoiceScheduler::setClaimsPreparer(
            [&](const RecurringInvoiceScheduler::PlannedClaims& planned,
                std::function<void(std::shared_ptr<RecurrenceClaiming>)> done) {
                asked = planned;
                answer = std::move(done);
            });
        RecurringInvoiceDetailView detail(view(), *recurring, [] { return at(2025, 7, 1, 10); });
        detail.early().setSchedulerFactory([this, service](ObjectContext&) { return scheduler(service); });
        QList<Invoice*> created;
        detail.setInvoiceHandler([&](Invoice* invoice) { created.append(invoice); });
        // Starts without the confirmation dialog, which the previous test covers.
        detail.early().generate(*recurring);
        // The callback is empty until the preparer has been called, so a filled one shows that the
        // request has gone out.
        QTRY_VERIFY(bool(answer));
        EXPECT_TRUE(detail.early().isWorking());
        EXPECT_EQ(service->claims, 0) << "nothing asked on the window's thread";
        EXPECT_TRUE(recurring->generatedInvoices().isEmpty()) << "nothing generated before the answer";
        // One date is brought forward, so one claim is planned, for the template's next date, 1
        // August. Asking for more would reserve periods that nobody generates.
        ASSERT_EQ(asked.claims.size(), 1);
        EXPECT_EQ(dayOf(asked.claims.first().second), QDate(2025, 8, 1));

        QList<PreparedRecurrenceClaims::Occurrence> occurrences { { asked.claims.first().first,
            asked.claims.first().second.toDateTime() } };
        // The test plays the part of the application's preparer: the service is asked here, and
        // the prepared answers go to the waiting generation. The callback forwards a confirmation
        // to the service, which is how 1 August gets into its confirmed list.
        answer(PreparedRecurrenceClaims::prepare(*service, {}, occurrences,
            [service](const QUuid& id, const QDateTime& date) { service->confirm(id, date); }));
        QTRY_VERIFY(!detail.early().isWorking());
        // Still one after the run: the scheduler was built with the service itself but used the
        // prepared answer, or the count would be two.
        EXPECT_EQ(service->claims, 1);
        EXPECT_EQ(int(created.size()), c.created);
        EXPECT_EQ(int(recurring->generatedInvoices().size()), c.created);
        EXPECT_EQ(service->confirmed, c.confirmed);
        if (c.heldElsewhere) {
            // Checked with ASSERT because the next lines use the dialog, and a null pointer would
            // end the whole test process.
            ASSERT_NE(detail.early().openDialog(), nullptr);
            EXPECT_EQ(detail.early().openDialog()->text(), LocalizedStrings::text("recurring.early.elsewhere.title"));
            detail.early().openDialog()->close();
        }
    }
}
