// The trash: its rows, what it lists for the window's company, restore with the notice of a number
// given again, delete for good with the releases and the kept issued invoices, emptying, and the
// rollback with the alert when a save fails.
#include "ShellFixture.h"

#include "app/EmptyStateView.h"
#include "app/TrashActions.h"
#include "app/TrashListModel.h"
#include "app/TrashRowContent.h"
#include "expenses/ExpenseDisplay.h"
#include "app/TrashView.h"

#include "model/Entities.h"
#include "numbering/issuing/DraftTemplateHook.h"
#include "numbering/issuing/TrashRetention.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "store/SaveFailure.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>

namespace {

Date daysAgo(int days)
{
    return Date::now().addingDays(-days);
}

// A pending deletion of a locked expense: every save of the context fails until it is undone.
void breakSaves(ObjectContext& context)
{
    auto* expense = context.insert<Expense>();
    expense->setLockedAt(Date::now());
    ASSERT_TRUE(context.saveIfChanged().ok());
    context.deleteObject(expense);
}

} // namespace

class Trash : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        m_profile = addMainProfile(QStringLiteral("Muster GmbH"));
        m_company->refresh(view());
        setSaveFailureAlertPresenter([this](const QString& title, const QString& message) { m_alerts.append({ title, message }); });
    }
    void TearDown() override
    {
        setSaveFailureAlertPresenter({});
        DraftTemplateHook::install({});
        ShellTest::TearDown();
    }

    Invoice* addInvoice(const QString& number, const QString& status, std::optional<Date> trashedAt,
        const std::optional<QUuid>& company = std::nullopt)
    {
        auto* invoice = view().insert<Invoice>();
        invoice->setInvoiceNumber(number);
        invoice->setStatusRaw(status);
        invoice->setTrashedAt(trashedAt);
        invoice->setCompanyID(company);
        invoice->setClientNameSnapshot(QStringLiteral("Kunde AG"));
        invoice->setGrossTotal(119);
        return invoice;
    }
    Quote* addQuote(const QString& number, std::optional<Date> trashedAt, const std::optional<QUuid>& company = std::nullopt)
    {
        auto* quote = view().insert<Quote>();
        quote->setQuoteNumber(number);
        quote->setTrashedAt(trashedAt);
        quote->setCompanyID(company);
        return quote;
    }
    Expense* addExpense(const QString& seller, std::optional<Date> trashedAt)
    {
        auto* expense = view().insert<Expense>();
        expense->setSellerName(seller);
        expense->setDocumentKindRaw(QStringLiteral("invoice"));
        expense->setCurrencyCode(QStringLiteral("EUR"));
        expense->setInvoiceDate(Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(12, 0))));
        expense->setGrossTotal(59.5);
        expense->setTrashedAt(trashedAt);
        return expense;
    }
    Supplier* addSupplier(const QString& name, std::optional<Date> trashedAt)
    {
        auto* supplier = view().insert<Supplier>();
        supplier->setName(name);
        supplier->setPostalCode(QStringLiteral("10115"));
        supplier->setCity(QStringLiteral("Berlin"));
        supplier->setTrashedAt(trashedAt);
        return supplier;
    }
    bool exists(const ManagedObject* object) { return object->isValid() && !object->isDeleted(); }
    QStringList titles(const TrashListModel& model)
    {
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown.append(model.index(row).data(TrashListModel::TitleRole).toString());
        return shown;
    }
    TrashView* showTrash()
    {
        auto* trash = new TrashView(view(), *m_company);
        trash->resize(760, 640);
        trash->show();
        return trash;
    }
    static void render(QWidget* widget, const QString& name)
    {
        TestSupport::spin(30);
        const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".png"));
        ASSERT_TRUE(widget->grab().save(file));
    }

    CompanyProfile* m_profile = nullptr;
    QList<std::pair<QString, QString>> m_alerts;
};

TEST_F(Trash, RowsShowWhatTheirRecordIs)
{
    Invoice* standard = addInvoice(QStringLiteral("RE-2026-0007"), QStringLiteral("draft"), daysAgo(0));
    standard->setClientNameSnapshot(QString());
    Invoice* cancellation = addInvoice(QStringLiteral("RE-2026-0008"), QStringLiteral("draft"), daysAgo(0));
    cancellation->setDocumentTypeRaw(QStringLiteral("cancellation"));
    Quote* quote = addQuote(QStringLiteral("AN-3"), daysAgo(0));
    Supplier* supplier = addSupplier(QStringLiteral("  Papier Meyer \n"), daysAgo(0));
    Expense* receipt = addExpense(QStringLiteral("Tankstelle"), daysAgo(0));
    receipt->setDocumentKindRaw(QStringLiteral("receipt"));
    Expense* numbered = addExpense(QString(), daysAgo(0));
    numbered->setSupplierInvoiceNumber(QStringLiteral("  L-77 "));
    numbered->setInternalNumber(QStringLiteral("A-1"));

    const TrashRowContent standardRow = TrashRowContent::forInvoice(*standard);
    EXPECT_EQ(standardRow.subtitle, QStringLiteral("Kein Kunde"));
    EXPECT_TRUE(standardRow.badge.isEmpty());
    EXPECT_EQ(standardRow.amountText, CurrencyStore::format(119));
    EXPECT_EQ(TrashRowContent::forInvoice(*cancellation).badge, QStringLiteral("Storno"));
    EXPECT_TRUE(TrashRowContent::forQuote(*quote).badge.isEmpty());
    const TrashRowContent supplierRow = TrashRowContent::forSupplier(*supplier);
    EXPECT_EQ(supplierRow.title, QStringLiteral("Papier Meyer"));
    EXPECT_EQ(supplierRow.subtitle, QStringLiteral("10115 Berlin"));
    EXPECT_FALSE(supplierRow.amountText);

    const TrashRowContent receiptRow = TrashRowContent::forExpense(*receipt);
    EXPECT_FALSE(receiptRow.badge.isEmpty()) << "a receipt is marked";
    EXPECT_EQ(receiptRow.subtitle, QStringLiteral("05.03.2026")) << "no number: only the date, no separator";
    EXPECT_EQ(receiptRow.amountText, CurrencyStore::format(59.5));
    // A Swiss company's expense in francs is shown in francs.
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("CH"));
    receipt->setCurrencyCode(QStringLiteral("CHF"));
    EXPECT_EQ(TrashRowContent::forExpense(*receipt).amountText, CurrencyStore::format(59.5, Currency::chf));
    CurrencyStore::setActiveCompanyCountry(std::nullopt);
    const TrashRowContent numberedRow = TrashRowContent::forExpense(*numbered);
    EXPECT_TRUE(numberedRow.badge.isEmpty()) << "an ordinary invoice is not marked";
    EXPECT_EQ(numberedRow.subtitle, QStringLiteral("L-77 · 05.03.2026"));
    EXPECT_EQ(numberedRow.title, ExpenseDisplay::displayTitle(*numbered));
    EXPECT_EQ(numberedRow.title, LocalizedStrings::text(QStringLiteral("expense.untitled")));
    // The trash reads an expense as every expense screen does: the linked supplier names it, a credit
    // note counts negative, and an unconverted foreign amount stays in its own currency.
    receipt->setSupplier(supplier);
    receipt->setDocumentKindRaw(QStringLiteral("creditNote"));
    receipt->setCurrencyCode(QStringLiteral("EUR"));
    const TrashRowContent creditRow = TrashRowContent::forExpense(*receipt);
    EXPECT_EQ(creditRow.title, QStringLiteral("Papier Meyer"));
    EXPECT_EQ(creditRow.amountText, CurrencyStore::format(-59.5));
    numbered->setCurrencyCode(QStringLiteral("USD"));
    numbered->setGrossTotal(12);
    EXPECT_TRUE(TrashRowContent::forExpense(*numbered).amountText->contains(QStringLiteral("12,00")))
        << TrashRowContent::forExpense(*numbered).amountText->toStdString();
}

TEST_F(Trash, RetentionLineCountsTheDaysLeft)
{
    const Date now = Date::now();
    const std::pair<std::optional<Date>, QString> cases[] = {
        { now, QStringLiteral("Wird in 30 Tagen endgültig gelöscht") },
        { std::nullopt, QStringLiteral("Wird in 30 Tagen endgültig gelöscht") },
        { now.addingDays(-29), QStringLiteral("Wird in 1 Tag endgültig gelöscht") },
        { now.addingDays(-30), QStringLiteral("Wird heute endgültig gelöscht") },
        { now.addingDays(-45), QStringLiteral("Wird heute endgültig gelöscht") },
    };
    for (const auto& [trashedAt, text] : cases) {
        TrashRowContent row;
        row.trashedAt = trashedAt;
        EXPECT_EQ(row.retentionText(now), text);
    }
    // An issued invoice is kept whatever its age.
    Invoice* issued = addInvoice(QStringLiteral("RE-1"), QStringLiteral("sent"), now.addingDays(-45));
    EXPECT_EQ(TrashRowContent::forInvoice(*issued).retentionText(now),
        QStringLiteral("Aufbewahrungspflichtig – wird nicht endgültig gelöscht"));
}

TEST_F(Trash, ListsTheCompanysTrashedRecordsInSectionsNewestFirst)
{
    AdditionalCompany* other = addAdditionalCompany(QStringLiteral("Tochter KG"));
    addInvoice(QStringLiteral("RE-alt"), QStringLiteral("draft"), daysAgo(5));
    addInvoice(QStringLiteral("RE-neu"), QStringLiteral("draft"), daysAgo(1));
    addInvoice(QStringLiteral("RE-live"), QStringLiteral("draft"), std::nullopt);
    addInvoice(QStringLiteral("RE-fremd"), QStringLiteral("draft"), daysAgo(1), other->id());
    addQuote(QStringLiteral("AN-1"), daysAgo(2));
    Expense* locked = addExpense(QStringLiteral("Festgeschrieben"), daysAgo(2));
    locked->setLockedAt(daysAgo(3));
    addExpense(QStringLiteral("Büromarkt"), daysAgo(3));
    Supplier* withExpense = addSupplier(QStringLiteral("Mit Ausgabe"), daysAgo(1));
    Expense* trashedExpense = addExpense(QStringLiteral("Tinte"), daysAgo(1));
    trashedExpense->setSupplier(withExpense);
    addSupplier(QStringLiteral("Papier Meyer"), daysAgo(4));
    ASSERT_TRUE(view().saveIfChanged().ok());

    TrashListModel model(view(), CompanyScope::main());
    // An expense is named by its linked supplier before its seller, as on every expense screen.
    EXPECT_EQ(titles(model),
        (QStringList { QStringLiteral("Rechnungen"), QStringLiteral("RE-neu"), QStringLiteral("RE-alt"), QStringLiteral("Angebote"),
            QStringLiteral("AN-1"), QStringLiteral("Ausgaben"), QStringLiteral("Mit Ausgabe"), QStringLiteral("Büromarkt"),
            QStringLiteral("Lieferanten"), QStringLiteral("Papier Meyer"), TrashListModel::footerText() }));
    EXPECT_EQ(TrashListModel::footerText(), QStringLiteral("Alles im Papierkorb wird nach 30 Tagen automatisch endgültig gelöscht."));

    // Once the supplier's last expense is gone for good, the supplier shows.
    const auto supplierShown = [&] {
        const QStringList shown = titles(model);
        return shown.indexOf(QStringLiteral("Mit Ausgabe"), shown.indexOf(QStringLiteral("Lieferanten"))) > 0;
    };
    EXPECT_FALSE(supplierShown());
    ASSERT_EQ(TrashActions(view()).deleteExpense(*trashedExpense), TrashActions::Outcome::done);
    ASSERT_TRUE(TestSupport::waitUntil(supplierShown));
    EXPECT_EQ(titles(model).count(QStringLiteral("Mit Ausgabe")), 1) << "the expense named after it is gone";

    Invoice* cancellation = addInvoice(QStringLiteral("RE-2026-0004"), QStringLiteral("sent"), daysAgo(12));
    cancellation->setDocumentTypeRaw(QStringLiteral("cancellation"));
    ASSERT_TRUE(view().saveIfChanged().ok());
    TrashView* trash = showTrash();
    render(trash, QStringLiteral("trash-list"));
    delete trash;
}

TEST_F(Trash, EmptyTrashShowsOnlyThePlaceholder)
{
    TrashView* trash = showTrash();
    EXPECT_TRUE(trash->model().isEmpty());
    EXPECT_TRUE(trash->emptyView().isVisible());
    EXPECT_FALSE(trash->list().isVisible());
    EXPECT_FALSE(trash->emptyTrashButton().isVisible());
    EXPECT_TRUE(trash->emptyView().messageLabel()->text().contains(QStringLiteral("30 Tagen")));
    render(trash, QStringLiteral("trash-empty"));

    // A record moved to the trash elsewhere shows up by itself.
    addSupplier(QStringLiteral("Papier Meyer"), daysAgo(0));
    ASSERT_TRUE(view().saveIfChanged().ok());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return trash->list().isVisible(); }));
    EXPECT_TRUE(trash->emptyTrashButton().isVisible());
    delete trash;
}

TEST_F(Trash, RestoreTakesTheRecordBackAndReportsANumberGivenAgain)
{
    Invoice* trashed = addInvoice(QStringLiteral("RE-2026-0003"), QStringLiteral("draft"), daysAgo(2));
    addInvoice(QStringLiteral("RE-2026-0003"), QStringLiteral("sent"), std::nullopt);
    Quote* quote = addQuote(QStringLiteral("AN-9"), daysAgo(1));
    ASSERT_TRUE(view().saveIfChanged().ok());
    TrashView* trash = showTrash();
    ASSERT_EQ(trash->model().rowOf(trashed), 1);

    trash->restore(trash->model().rowOf(trashed));
    EXPECT_FALSE(trashed->trashedAt());
    EXPECT_EQ(trashed->invoiceNumber(), QStringLiteral("RE-2026-0003")) << "a restored invoice keeps its number";
    ASSERT_NE(trash->dialog(), nullptr);
    EXPECT_TRUE(trash->dialog()->text().contains(QStringLiteral("RE-2026-0003")));
    trash->dialog()->accept();

    // A unique number restores without a word.
    trash->restore(trash->model().rowOf(quote));
    EXPECT_FALSE(quote->trashedAt());
    TestSupport::spin(10);
    EXPECT_EQ(trash->dialog(), nullptr);
    EXPECT_TRUE(trash->model().isEmpty());
    EXPECT_FALSE(view().hasChanges());
    delete trash;
}

TEST_F(Trash, IssuedInvoicesAreNeverDeletedForGood)
{
    Invoice* issued = addInvoice(QStringLiteral("RE-1"), QStringLiteral("cancelled"), daysAgo(40));
    Invoice* draft = addInvoice(QString(), QStringLiteral("draft"), daysAgo(1));
    ASSERT_TRUE(view().saveIfChanged().ok());

    EXPECT_EQ(TrashActions(view()).deleteInvoice(*issued, Date::now()), TrashActions::Outcome::refused);
    EXPECT_TRUE(exists(issued));
    TrashView* trash = showTrash();
    trash->confirmDelete(trash->model().rowOf(issued));
    ASSERT_NE(trash->dialog(), nullptr);
    EXPECT_EQ(trash->dialog()->objectName(), QStringLiteral("trashNotice")) << "no confirmation, a notice";
    trash->dialog()->accept();

    // Emptying takes it back out of the trash and deletes the draft.
    EXPECT_EQ(TrashActions(view()).emptyTrash(CompanyScope::main(), Date::now()), TrashActions::Outcome::done);
    EXPECT_TRUE(exists(issued));
    EXPECT_FALSE(issued->trashedAt());
    EXPECT_FALSE(exists(draft));
    delete trash;
}

TEST_F(Trash, DeletingADraftReleasesWhatLinksToIt)
{
    Invoice* final = addInvoice(QStringLiteral("RE-9"), QStringLiteral("draft"), daysAgo(1));
    final->setDocumentTypeRaw(QStringLiteral("finalInvoice"));
    Invoice* deposit = addInvoice(QStringLiteral("RE-5"), QStringLiteral("paid"), std::nullopt);
    deposit->setDocumentTypeRaw(QStringLiteral("deposit"));
    deposit->setSettledByFinalInvoiceID(final->id());
    auto* template_ = view().insert<RecurringInvoice>();
    Invoice* generated = addInvoice(QString(), QStringLiteral("draft"), daysAgo(1));
    generated->setRecurringInvoice(template_);
    ASSERT_TRUE(view().saveIfChanged().ok());
    QList<std::pair<Invoice*, DraftTemplateHook::Reason>> released;
    int finished = 0;
    DraftTemplateHook::install([&](Invoice& draft, DraftTemplateHook::Reason reason, ObjectContext&, const Date&) {
        released.append({ &draft, reason });
        EXPECT_EQ(finished, 0) << "released before the save";
        return DraftTemplateHook::AfterSave([&] { ++finished; });
    });

    EXPECT_EQ(TrashActions(view()).deleteInvoice(*final, Date::now()), TrashActions::Outcome::done);
    EXPECT_FALSE(exists(final));
    EXPECT_FALSE(deposit->settledByFinalInvoiceID());
    EXPECT_TRUE(released.isEmpty()) << "not from a template";

    EXPECT_EQ(TrashActions(view()).deleteInvoice(*generated, Date::now()), TrashActions::Outcome::done);
    ASSERT_EQ(released.size(), 1);
    EXPECT_EQ(released.first().second, DraftTemplateHook::Reason::deleted);
    EXPECT_EQ(finished, 1) << "and finished once it was saved";
}

TEST_F(Trash, AFailedSaveBringsEverythingBackAndSaysSo)
{
    Invoice* final = addInvoice(QStringLiteral("RE-9"), QStringLiteral("draft"), daysAgo(1));
    final->setDocumentTypeRaw(QStringLiteral("finalInvoice"));
    Invoice* deposit = addInvoice(QStringLiteral("RE-5"), QStringLiteral("paid"), std::nullopt);
    deposit->setSettledByFinalInvoiceID(final->id());
    ASSERT_TRUE(view().saveIfChanged().ok());
    TrashView* trash = showTrash();
    const int row = trash->model().rowOf(final);
    breakSaves(view());
    {
        trash->confirmDelete(row);
        ASSERT_NE(trash->dialog(), nullptr);
        EXPECT_EQ(trash->dialog()->informativeText(), QStringLiteral("Die Rechnung \"RE-9\" wird unwiderruflich gelöscht."));
        render(trash->dialog(), QStringLiteral("trash-delete-confirmation"));
        for (QAbstractButton* button : trash->dialog()->buttons()) {
            if (trash->dialog()->buttonRole(button) == QMessageBox::DestructiveRole)
                button->click();
        }
    }
    EXPECT_TRUE(exists(final));
    EXPECT_EQ(deposit->settledByFinalInvoiceID(), final->id()) << "the released link came back";
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_alerts.size() == 1; }));
    EXPECT_EQ(m_alerts.first().first, QStringLiteral("Speichern fehlgeschlagen"));
    EXPECT_TRUE(m_alerts.first().second.endsWith(LocalizedStrings::text(QStringLiteral("saveFailure.reverted"))));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return trash->model().rowOf(final) == row; }));

    // A restore that cannot be saved goes back into the trash.
    EXPECT_EQ(TrashActions(view()).restore(*final, Date::now()), TrashActions::Outcome::failed);
    EXPECT_TRUE(final->trashedAt());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return m_alerts.size() == 2; }));
    view().rollback();
    EXPECT_FALSE(view().hasChanges());
    delete trash;
}

TEST_F(Trash, EmptyingOneCompanyDeletesNothingOfAnother)
{
    AdditionalCompany* other = addAdditionalCompany(QStringLiteral("Tochter KG"));
    Quote* mine = addQuote(QStringLiteral("AN-1"), daysAgo(1));
    Quote* theirs = addQuote(QStringLiteral("AN-2"), daysAgo(1), other->id());
    Quote* theirsConfirmed = addQuote(QStringLiteral("AN-3"), daysAgo(1), other->id());
    theirsConfirmed->setOrderConfirmationNumber(QStringLiteral("AB-1"));
    Supplier* supplier = addSupplier(QStringLiteral("Papier Meyer"), daysAgo(1));
    Expense* locked = addExpense(QStringLiteral("Tinte"), daysAgo(1));
    locked->setLockedAt(daysAgo(2));
    locked->setSupplier(supplier);
    ASSERT_TRUE(view().saveIfChanged().ok());

    TrashView* trash = showTrash();
    trash->confirmEmptyTrash();
    ASSERT_NE(trash->dialog(), nullptr);
    EXPECT_EQ(trash->dialog()->text(), QStringLiteral("Papierkorb leeren?"));
    // Cancelling changes nothing.
    trash->dialog()->reject();
    TestSupport::spin(10);
    EXPECT_TRUE(exists(mine));
    trash->confirmEmptyTrash();
    for (QAbstractButton* button : trash->dialog()->buttons()) {
        if (trash->dialog()->buttonRole(button) == QMessageBox::DestructiveRole)
            button->click();
    }
    EXPECT_FALSE(exists(mine));
    EXPECT_TRUE(exists(theirs));
    EXPECT_TRUE(theirs->trashedAt());
    EXPECT_FALSE(theirsConfirmed->trashedAt()) << "a quote with order documents is taken out, whatever its company";
    EXPECT_FALSE(locked->trashedAt());
    EXPECT_TRUE(exists(supplier)) << "its expense still refers to it";
    EXPECT_FALSE(supplier->trashedAt());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return trash->emptyView().isVisible(); }));
    delete trash;
}
