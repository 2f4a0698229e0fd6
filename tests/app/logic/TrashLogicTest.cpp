// The trash without a screen: what its rows say, what its list holds for a company and in which
// order, and what deleting a draft for good releases.
#include "TrashFixture.h"

#include "app/logic/TrashActions.h"
#include "app/logic/TrashListModel.h"
#include "app/logic/TrashRowContent.h"
#include "company/CompanyDirectory.h"
#include "expenses/ExpenseDisplay.h"
#include "model/AdditionalCompany.h"

#include "numbering/issuing/TrashRetention.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"

namespace {

// Checks the trash through its row texts, its list model and its delete actions. Row tests build a
// TrashRowContent straight from a record or from a bare date and need no save, while list tests
// save their records and then read the model through its roles. The helper below flattens a model
// to its titles; headings and the footer are rows too, so one comparison covers grouping, order
// and membership. Deletion tests run TrashActions and then look at the records, the list or the
// draft hook.
QStringList titles(const TrashListModel& model)
{
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown.append(model.index(row).data(TrashListModel::TitleRole).toString());
    return shown;
}

} // namespace

using TrashLogic = TrashFixture;

TEST_F(TrashLogic, RowsShowWhatTheirRecordIs)
{
    Invoice* standard = addInvoice(QStringLiteral("RE-2026-0007"), QStringLiteral("draft"), daysAgo(0));
    // Clears the client name the helper filled in, so the row has to fall back to "Kein Kunde".
    standard->setClientNameSnapshot(QString());
    Invoice* cancellation = addInvoice(QStringLiteral("RE-2026-0008"), QStringLiteral("draft"), daysAgo(0));
    cancellation->setDocumentTypeRaw(QStringLiteral("cancellation"));
    Quote* quote = addQuote(QStringLiteral("AN-3"), daysAgo(0));
    // The stray spaces and the line break must be gone from the row's title.
    Supplier* supplier = addSupplier(QStringLiteral("  Papier Meyer \n"), daysAgo(0));
    Expense* receipt = addExpense(QStringLiteral("Tankstelle"), daysAgo(0));
    receipt->setDocumentKindRaw(QStringLiteral("receipt"));
    Expense* numbered = addExpense(QString(), daysAgo(0));
    // Both numbers are set to show which one wins: the row reads "L-77 · 05.03.2026", with the
    // supplier's number trimmed and A-1 left out.
    numbered->setSupplierInvoiceNumber(QStringLiteral("  L-77 "));
    numbered->setInternalNumber(QStringLiteral("A-1"));

    const TrashRowContent standardRow = TrashRowContent::forInvoice(*standard, Currency::eur);
    EXPECT_EQ(standardRow.subtitle, QStringLiteral("Kein Kunde"));
    EXPECT_TRUE(standardRow.badge.isEmpty());
    EXPECT_EQ(standardRow.amountText, CurrencyStore::format(119));
    EXPECT_EQ(TrashRowContent::forInvoice(*cancellation, Currency::eur).badge, QStringLiteral("Storno"));
    EXPECT_TRUE(TrashRowContent::forQuote(*quote, Currency::eur).badge.isEmpty());
    const TrashRowContent supplierRow = TrashRowContent::forSupplier(*supplier);
    EXPECT_EQ(supplierRow.title, QStringLiteral("Papier Meyer"));
    EXPECT_EQ(supplierRow.subtitle, QStringLiteral("10115 Berlin"));
    // A supplier has no amount at all, which differs from an amount of zero.
    EXPECT_FALSE(supplierRow.amountText);

    const TrashRowContent receiptRow = TrashRowContent::forExpense(*receipt, Currency::eur);
    EXPECT_FALSE(receiptRow.badge.isEmpty()) << "a receipt is marked";
    EXPECT_EQ(receiptRow.subtitle, QStringLiteral("05.03.2026")) << "no number: only the date, no separator";
    EXPECT_EQ(receiptRow.amountText, CurrencyStore::format(59.5));
    // A Swiss company's expense in francs is shown in francs, whichever company is active.
    receipt->setCurrencyCode(QStringLiteral("CHF"));
    EXPECT_EQ(
        TrashRowContent::forExpense(*receipt, Currency::chf).amountText, CurrencyStore::format(59.5, Currency::chf));
    const TrashRowContent numberedRow = TrashRowContent::forExpense(*numbered, Currency::eur);
    EXPECT_TRUE(numberedRow.badge.isEmpty()) << "an ordinary invoice is not marked";
    EXPECT_EQ(numberedRow.subtitle, QStringLiteral("L-77 · 05.03.2026"));
    EXPECT_EQ(numberedRow.title, ExpenseDisplay::displayTitle(*numbered));
    // Ties the shared title to a known text, as the comparison above would also hold if both sides
    // were empty.
    EXPECT_EQ(numberedRow.title, LocalizedStrings::text(QStringLiteral("expense.untitled")));
    // The trash reads an expense as every expense screen does: the linked supplier names it, a credit
    // note counts negative, and an unconverted foreign amount stays in its own currency.
    receipt->setSupplier(supplier);
    // The stored total stays at 59.5; the kind alone turns the shown amount into -59.5.
    receipt->setDocumentKindRaw(QStringLiteral("creditNote"));
    receipt->setCurrencyCode(QStringLiteral("EUR"));
    const TrashRowContent creditRow = TrashRowContent::forExpense(*receipt, Currency::eur);
    EXPECT_EQ(creditRow.title, QStringLiteral("Papier Meyer"));
    EXPECT_EQ(creditRow.amountText, CurrencyStore::format(-59.5));
    // The row is asked for in euro, but 12 dollars have no converted amount, so the digits 12,00
    // must come through unchanged.
    numbered->setCurrencyCode(QStringLiteral("USD"));
    numbered->setGrossTotal(12);
    EXPECT_TRUE(TrashRowContent::forExpense(*numbered, Currency::eur).amountText->contains(QStringLiteral("12,00")))
        << TrashRowContent::forExpense(*numbered, Currency::eur).amountText->toStdString();
}

TEST_F(TrashLogic, RetentionLineCountsTheDaysLeft)
{
    // One moment serves for the trash dates and for the question, so the clock cannot move a case
    // to another day.
    const Date now = Date::now();
    // The days left are 30 minus the days in the trash: 29 days leave 1, in the singular, and 30
    // days leave none, which reads "heute". After 45 days the count would be -15, and it still
    // reads "heute". A missing date counts as trashed just now.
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
    // At 45 days a draft would read "heute"; the status "sent" overrides the age.
    EXPECT_EQ(TrashRowContent::forInvoice(*issued, Currency::eur).retentionText(now),
        QStringLiteral("Aufbewahrungspflichtig – wird nicht endgültig gelöscht"));
}

TEST_F(TrashLogic, OnlyADeletionWithinAWeekWarns)
{
    const Date now = Date::now();
    // The limit lies between 22 and 23 days: 30 - 22 = 8 days left do not warn, 30 - 23 = 7 do.
    // Overdue rows go on warning, and a missing date has the full 30 days left.
    const std::pair<std::optional<Date>, bool> cases[] = {
        { now, false },
        { std::nullopt, false },
        { now.addingDays(-22), false },
        { now.addingDays(-23), true },
        { now.addingDays(-29), true },
        { now.addingDays(-45), true },
    };
    for (const auto& [trashedAt, near] : cases) {
        TrashRowContent row;
        row.trashedAt = trashedAt;
        // Prints the retention line on failure, which tells the cases apart by their days left.
        EXPECT_EQ(row.deletionIsNear(now), near) << qPrintable(row.retentionText(now));
    }
    Invoice* issued = addInvoice(QStringLiteral("RE-1"), QStringLiteral("sent"), now.addingDays(-45));
    // The age alone would warn, but an invoice that is never deleted has no deletion to come.
    EXPECT_FALSE(TrashRowContent::forInvoice(*issued, Currency::eur).deletionIsNear(now));
}

TEST_F(TrashLogic, ListsTheCompanysTrashedRecordsInSectionsNewestFirst)
{
    Expense* trashedExpense = addMixedRecords();
    // The helper reports a failed save without stopping the test, so the test stops here before it
    // compares an incomplete list.
    ASSERT_FALSE(HasFailure());

    // Missing from the titles below are RE-live, which is not in the trash, RE-fremd of the other
    // company, the locked "Festgeschrieben", and the supplier "Mit Ausgabe", which an expense
    // still names.
    TrashListModel model(view(), CompanyScope::main());
    // An expense is named by its linked supplier before its seller, as on every expense screen.
    EXPECT_EQ(titles(model),
        (QStringList { QStringLiteral("Rechnungen"), QStringLiteral("RE-neu"), QStringLiteral("RE-alt"),
            QStringLiteral("Angebote"), QStringLiteral("AN-1"), QStringLiteral("Ausgaben"),
            QStringLiteral("Mit Ausgabe"), QStringLiteral("Büromarkt"), QStringLiteral("Lieferanten"),
            QStringLiteral("Papier Meyer"), TrashListModel::footerText() }));
    EXPECT_EQ(TrashListModel::footerText(),
        QStringLiteral("Alles im Papierkorb wird nach 30 Tagen automatisch endgültig gelöscht."));

    // Once the supplier's last expense is gone for good, the supplier shows.
    const auto supplierShown = [&] {
        const QStringList shown = titles(model);
        // The search starts at the suppliers' heading, because the trashed expense carries the
        // same title further up.
        return shown.indexOf(QStringLiteral("Mit Ausgabe"), shown.indexOf(QStringLiteral("Lieferanten"))) > 0;
    };
    EXPECT_FALSE(supplierShown());
    ASSERT_EQ(TrashActions(view()).deleteExpense(*trashedExpense), TrashActions::Outcome::done);
    // Waits because the list may catch up some time after the deletion has returned.
    ASSERT_TRUE(TestSupport::waitUntil(supplierShown));
    // There was one such title before the deletion too, the expense; now it has to be the
    // supplier, as the wait above has shown.
    EXPECT_EQ(titles(model).count(QStringLiteral("Mit Ausgabe")), 1) << "the expense named after it is gone";
}

// A Swiss studio with an Austrian branch: the branch's credit note reads in euro in the branch's trash
// while the Swiss company is active, and the Swiss draft in francs while the branch is.
TEST_F(TrashLogic, AmountsAreInTheCompanysOwnCurrencyWhicheverCompanyIsActive)
{
    m_profile->setCountry(QStringLiteral("CH"));
    auto* branch = view().insert<AdditionalCompany>();
    branch->setCompanyName(QStringLiteral("Studio Wien GmbH"));
    branch->setCountry(QStringLiteral("AT"));
    ASSERT_TRUE(view().saveIfChanged().ok());
    const CompanyScope austria = CompanyDirectory::scope(*branch);
    Invoice* credit
        = addInvoice(QStringLiteral("GS-2026-0004"), QStringLiteral("draft"), daysAgo(1), austria.companyID());
    credit->setDocumentTypeRaw(QStringLiteral("creditNote"));
    // Stored negative already and shown as -2.450,00 €, so the sign is not turned again as it is
    // for an expense credit note with a positive total.
    credit->setGrossTotal(-2450);
    addInvoice(QStringLiteral("RE-CH-1"), QStringLiteral("draft"), daysAgo(1));
    ASSERT_TRUE(view().saveIfChanged().ok());
    const auto amountOf = [](const TrashListModel& model, const QString& title) {
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.index(row).data(TrashListModel::TitleRole).toString() == title)
                return model.index(row).data(TrashListModel::AmountRole).toString();
        }
        // No amount reads like this, so a missing row fails with a clear message.
        return QStringLiteral("not listed");
    };

    // The active company is set to the other country before each check, so a row that used the
    // active currency would show the wrong one.
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("CH"));
    EXPECT_EQ(amountOf(TrashListModel(view(), austria), QStringLiteral("GS-2026-0004")), QStringLiteral("-2.450,00 €"));
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("AT"));
    EXPECT_EQ(amountOf(TrashListModel(view(), CompanyScope::main()), QStringLiteral("RE-CH-1")),
        CurrencyStore::format(119, Currency::chf));
    // This setting is static and would otherwise carry over into later tests.
    CurrencyStore::setActiveCompanyCountry(std::nullopt);
}

TEST_F(TrashLogic, DeletingADraftReleasesWhatLinksToIt)
{
    Invoice* final = addInvoice(QStringLiteral("RE-9"), QStringLiteral("draft"), daysAgo(1));
    final->setDocumentTypeRaw(QStringLiteral("finalInvoice"));
    Invoice* deposit = addInvoice(QStringLiteral("RE-5"), QStringLiteral("paid"), std::nullopt);
    deposit->setDocumentTypeRaw(QStringLiteral("deposit"));
    // The deposit points to the final invoice by its ID, so deleting that invoice would leave a
    // dangling reference unless the ID is cleared.
    deposit->setSettledByFinalInvoiceID(final->id());
    auto* template_ = view().insert<RecurringInvoice>();
    Invoice* generated = addInvoice(QString(), QStringLiteral("draft"), daysAgo(1));
    generated->setRecurringInvoice(template_);
    ASSERT_TRUE(view().saveIfChanged().ok());
    QList<std::pair<Invoice*, DraftTemplateHook::Reason>> released;
    int finished = 0;
    // The hook runs before the save and returns a second callback for afterwards; the two captured
    // variables record both moments.
    DraftTemplateHook::install([&](Invoice& draft, DraftTemplateHook::Reason reason, ObjectContext&, const Date&) {
        released.append({ &draft, reason });
        EXPECT_EQ(finished, 0) << "released before the save";
        return DraftTemplateHook::AfterSave([&] { ++finished; });
    });

    // This draft has no recurring invoice behind it, so its deletion must not call the hook.
    EXPECT_EQ(TrashActions(view()).deleteInvoice(*final, Date::now()), TrashActions::Outcome::done);
    EXPECT_FALSE(exists(final));
    EXPECT_FALSE(deposit->settledByFinalInvoiceID());
    EXPECT_TRUE(released.isEmpty()) << "not from a template";

    EXPECT_EQ(TrashActions(view()).deleteInvoice(*generated, Date::now()), TrashActions::Outcome::done);
    // Stops the test if the list is empty, since first() below needs an entry.
    ASSERT_EQ(released.size(), 1);
    EXPECT_EQ(released.first().second, DraftTemplateHook::Reason::deleted);
    EXPECT_EQ(finished, 1) << "and finished once it was saved";
}
