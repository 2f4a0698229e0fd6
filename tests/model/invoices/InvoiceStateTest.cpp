// The document states of an invoice: insert defaults, issued, effective status, cancellable,
// awaiting payment, overdue, remindable, display number, amount version and the date values.
#include "InvoiceTestSupport.h"

#include "payments/CorrectionOutcome.h"
#include "payments/InvoicePaymentRules.h"

#include <QDateTime>

using TaxTestSupport::noon;

namespace {

// Builds a moment from local wall-clock time. The rules below compare calendar days, so times
// close to midnight have to mean the same day in whatever time zone the tests run.
Date localTime(int year, int month, int day, int hour, int minute)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime));
}

} // namespace

// Drives one invoice at a time through its stored fields and reads the derived states back. Most
// cases are tables, since status, type and direct debit combine; others change one field after
// another on the same invoice, so there the order of the steps matters.
class InvoiceStateTest : public InvoiceTest
{
};

TEST_F(InvoiceStateTest, NewInvoiceIsAStandardDraftDueInFourteenDays)
{
    // Inserted directly instead of through the `invoice()` helper, so that nothing but the insert
    // defaults is seen.
    auto* document = view().insert<Invoice>();
    EXPECT_FALSE(document->id().isNull());
    EXPECT_EQ(document->statusRaw(), QStringLiteral("draft"));
    EXPECT_EQ(document->documentTypeRaw(), QStringLiteral("standard"));
    EXPECT_EQ(document->invoiceNumber(), QString());
    EXPECT_EQ(document->taxModeRaw(), QStringLiteral("regular"));
    EXPECT_EQ(document->paymentTermDays(), 14);
    EXPECT_EQ(document->amountsVersion(), 1);
    EXPECT_FALSE(document->discountIsPercentage());
    // Counted in local days: in seconds, a clock change within the two weeks would give a
    // different span.
    EXPECT_EQ(document->invoiceDate().localDay().daysTo(document->dueDate().localDay()), 14);
    EXPECT_FALSE(document->isIssued());
    ASSERT_SAVED(view());

    // A record that arrives with its identity (a restore) keeps exactly what it brings.
    const QUuid id = QUuid::createUuid();
    // With an id among the values the defaults are left out: the term is 0 instead of 14, and the
    // type is missing instead of "standard".
    auto* restored = static_cast<Invoice*>(view().insertObject(Invoice::entityDescription(),
        { { QStringLiteral("id"), id }, { QStringLiteral("statusRaw"), QStringLiteral("paid") } }));
    EXPECT_EQ(restored->id(), id);
    EXPECT_EQ(restored->statusRaw(), QStringLiteral("paid"));
    EXPECT_EQ(restored->paymentTermDays(), 0);
    EXPECT_FALSE(restored->documentTypeRaw());
}

TEST_F(InvoiceStateTest, StatesByStatusTypeAndDirectDebit)
{
    struct Case
    {
        const char* status;
        // No value stands for an invoice without any stored type, which differs from an unknown
        // text.
        std::optional<const char*> type;
        bool directDebit;
        bool returned;
        // Expected results, in the order in which the rows list their last four values.
        bool issued, awaiting, remindable, cancellable;
    };
    // An unreadable status behaves like a draft, an unknown type like a standard invoice. Credit
    // notes and cancellations are issued but await no payment and cannot be cancelled. A paid or
    // cancelled status alone does not rule out cancelling; the link to a cancellation does, as
    // checked after the loop.
    const QList<Case> cases {
        { "draft", "standard", false, false, false, false, false, false },
        { "sent", "standard", false, false, true, true, true, true },
        { "overdue", std::nullopt, false, false, true, true, true, true }, // a missing type is a standard invoice
        { "paid", "deposit", false, false, true, false, false, true },
        { "cancelled", "standard", false, false, true, false, false, true },
        { "sent", "finalInvoice", true, false, true, true, false, true }, // an active direct debit: no reminder
        { "sent", "standard", true, true, true, true, true, true }, // the debit came back
        { "sent", "creditNote", false, false, true, false, false, false },
        { "sent", "cancellation", false, false, true, false, false, false },
        { "sent", "unknownType", false, false, true, true, true, true },
        { "unreadable", "standard", false, false, false, false, false, false },
    };
    for (const Case& c : cases) {
        Invoice* document = invoice(c.status, c.type);
        document->setUsesDirectDebit(c.directDebit);
        document->setDirectDebitReturned(c.returned);
        // The type can be missing, so it is tested before it is dereferenced.
        SCOPED_TRACE(std::string(c.status) + "/" + (c.type ? *c.type : "none"));
        EXPECT_EQ(document->isIssued(), c.issued);
        EXPECT_EQ(document->isAwaitingPayment(), c.awaiting);
        EXPECT_EQ(document->isRemindable(), c.remindable);
        EXPECT_EQ(document->isCancellable(), c.cancellable);
    }

    // Already cancelled: no second cancellation.
    Invoice* cancelledOnce = invoice("sent");
    // A random id that belongs to no invoice: the link alone decides, without a lookup.
    cancelledOnce->setCancelledByInvoiceID(QUuid::createUuid());
    EXPECT_FALSE(cancelledOnce->isCancellable());
}

TEST_F(InvoiceStateTest, OverdueFromTheLocalDayAfterTheDueDate)
{
    Invoice* document = invoice("sent");
    // Due at noon on 10 March. At 23:59 that day the moment has passed but the day has not, so the
    // invoice is not overdue until 00:00 on the 11th.
    document->setDueDate(noon(2024, 3, 10));
    struct Case
    {
        Date on;
        bool overdue;
    };
    for (const Case& c : { Case { localTime(2024, 3, 10, 0, 0), false }, Case { localTime(2024, 3, 10, 23, 59), false },
             Case { localTime(2024, 3, 11, 0, 0), true }, Case { localTime(2024, 3, 9, 12, 0), false } }) {
        EXPECT_EQ(document->isOverdue(c.on), c.overdue) << qPrintable(c.on.toLocalDateTime().toString());
    }
    // A due date late in its day does not move the first overdue day.
    document->setDueDate(localTime(2024, 3, 10, 23, 30));
    EXPECT_FALSE(document->isOverdue(localTime(2024, 3, 10, 23, 45)));
    // 45 minutes after the due time is enough once midnight lies between; 15 minutes within the
    // same day are not.
    EXPECT_TRUE(document->isOverdue(localTime(2024, 3, 11, 0, 15)));

    const Date later = noon(2024, 4, 1);
    document->setStatusRaw(QStringLiteral("overdue")); // the stored mark itself is not derived from
    // Unlike in the table of states, "overdue" gives false here: the question is answered for a
    // sent invoice whose due day has passed.
    EXPECT_FALSE(document->isOverdue(later));
    document->setStatusRaw(QStringLiteral("sent"));
    document->setUsesDirectDebit(true);
    // While the direct debit is active the invoice is not overdue, however late the day; a
    // returned debit lifts that.
    EXPECT_FALSE(document->isOverdue(later));
    document->setDirectDebitReturned(true);
    EXPECT_TRUE(document->isOverdue(later));
    document->setDocumentTypeRaw(QStringLiteral("creditNote"));
    EXPECT_FALSE(document->isOverdue(later));
}

TEST_F(InvoiceStateTest, EffectiveStatusOfCancellationsAndCorrections)
{
    Invoice* cancellation = invoice("sent", "cancellation");
    // An issued cancellation shows as cancelled although "sent" is stored; a draft of one stays a
    // draft.
    EXPECT_EQ(InvoicePaymentRules::effectiveStatus(*cancellation), DocumentStatus::cancelled);
    EXPECT_EQ(InvoicePaymentRules::effectiveStatus(*invoice("draft", "cancellation")), DocumentStatus::draft);
    EXPECT_EQ(InvoicePaymentRules::effectiveStatus(*invoice("unreadable")), DocumentStatus::draft);

    // The original is paid by a payment of its whole gross.
    Invoice* original = invoice("paid");
    original->setInvoiceNumber(QStringLiteral("2024-007"));
    // 100 net is 119 gross, which the payment below covers in full.
    line(original, 1, 100);
    payment(original, 119, "bankTransfer", noon(2024, 3, 12));
    Invoice* correction = invoice("sent", "correction");
    // The correction has no payments of its own; its outcome is read from the original through
    // this id.
    correction->setOriginalInvoiceID(original->id());
    EXPECT_EQ(InvoicePaymentRules::effectiveStatus(*correction), DocumentStatus::paid);
    // The date is that of the payment which settled the original.
    EXPECT_EQ(CorrectionOutcome::forCorrection(*correction),
        CorrectionOutcome::paid(QStringLiteral("2024-007"), noon(2024, 3, 12)));
    // A draft correction keeps its own status.
    correction->setStatusRaw(QStringLiteral("draft"));
    EXPECT_EQ(InvoicePaymentRules::effectiveStatus(*correction), DocumentStatus::draft);
    correction->setStatusRaw(QStringLiteral("sent"));

    // Paid by status alone, the ledger not settled: paid without a date.
    original->paymentRows().first()->setAmount(50);
    EXPECT_EQ(CorrectionOutcome::forCorrection(*correction),
        CorrectionOutcome::paid(QStringLiteral("2024-007"), std::nullopt));

    // Cancelled: the cancellation's number, unless it lies in the trash.
    original->setStatusRaw(QStringLiteral("cancelled"));
    Invoice* storno = invoice("sent", "cancellation");
    storno->setInvoiceNumber(QStringLiteral("S-1"));
    // The original points to its cancellation by id, and the number shown is looked up through it.
    original->setCancelledByInvoiceID(storno->id());
    EXPECT_EQ(InvoicePaymentRules::effectiveStatus(*correction), DocumentStatus::cancelled);
    EXPECT_EQ(CorrectionOutcome::forCorrection(*correction),
        CorrectionOutcome::cancelled(QStringLiteral("2024-007"), QStringLiteral("S-1")));
    storno->setTrashedAt(Date::now());
    // The outcome remains cancelled, as the original's own status decides that; just the number is
    // dropped.
    EXPECT_EQ(CorrectionOutcome::forCorrection(*correction),
        CorrectionOutcome::cancelled(QStringLiteral("2024-007"), std::nullopt));

    // An open original, and one deleted for good: the correction's own stored status.
    for (const char* status : { "sent", "overdue" }) {
        original->setStatusRaw(QString::fromLatin1(status));
        EXPECT_EQ(CorrectionOutcome::forCorrection(*correction), CorrectionOutcome::open()) << status;
        // An overdue original does not pass that on: the correction remains sent.
        EXPECT_EQ(InvoicePaymentRules::effectiveStatus(*correction), DocumentStatus::sent);
    }
    // Paid again before the deletion, so that the open outcome below can come from the missing
    // original alone.
    original->setStatusRaw(QStringLiteral("paid"));
    ASSERT_SAVED(view());
    view().deleteObject(original);
    // Checked before the save as well as after it: a deletion still pending already counts.
    EXPECT_EQ(CorrectionOutcome::forCorrection(*correction), CorrectionOutcome::open());
    ASSERT_SAVED(view());
    EXPECT_EQ(InvoicePaymentRules::effectiveStatus(*correction), DocumentStatus::sent);

    // Other types never look at an original.
    Invoice* paidOriginal = invoice("paid");
    for (const char* type : { "standard", "creditNote", "cancellation" }) {
        Invoice* other = invoice("sent", type);
        // Linked to a paid original, which would show as a paid outcome if the type were not
        // checked first.
        other->setOriginalInvoiceID(paidOriginal->id());
        EXPECT_EQ(CorrectionOutcome::forCorrection(*other), CorrectionOutcome::open()) << type;
    }
}

TEST_F(InvoiceStateTest, SettledDepositIsNeitherCancellableNorShowsPayments)
{
    Invoice* deposit = invoice("paid", "deposit");
    line(deposit, 1, 100);
    payment(deposit, 119);
    EXPECT_TRUE(InvoicePaymentRules::hasPaymentEntries(*deposit));
    // The link hides the entries although the payment row is still there.
    deposit->setSettledByFinalInvoiceID(QUuid::createUuid());
    EXPECT_TRUE(deposit->isSettledByFinalInvoice());
    EXPECT_FALSE(deposit->isCancellable());
    EXPECT_FALSE(InvoicePaymentRules::hasPaymentEntries(*deposit));

    // The rule is the deposit's alone.
    Invoice* standard = invoice("paid");
    line(standard, 1, 100);
    payment(standard, 119);
    standard->setSettledByFinalInvoiceID(QUuid::createUuid());
    // The same status, payment and link as the deposit above, with the opposite results; the type
    // makes the difference.
    EXPECT_TRUE(standard->isCancellable());
    EXPECT_TRUE(InvoicePaymentRules::hasPaymentEntries(*standard));

    // A sent invoice without payments, a draft with a payment row, a credit note: no entries.
    Invoice* open = invoice("sent");
    line(open, 1, 100);
    EXPECT_FALSE(InvoicePaymentRules::hasPaymentEntries(*open));
    Invoice* draft = invoice("draft");
    line(draft, 1, 100);
    payment(draft, 10);
    // A row alone is not enough: the draft and the credit note below both have one.
    EXPECT_FALSE(InvoicePaymentRules::hasPaymentEntries(*draft));
    Invoice* credit = invoice("sent", "creditNote");
    payment(credit, 10);
    EXPECT_FALSE(InvoicePaymentRules::hasPaymentEntries(*credit));
    // The legacy paid mark of an older version counts as an entry.
    Invoice* legacy = invoice("paid");
    line(legacy, 1, 100);
    // Paid by date alone, without a single payment row.
    legacy->setPaidDate(noon(2023, 5, 1));
    EXPECT_TRUE(InvoicePaymentRules::hasPaymentEntries(*legacy));
}

TEST_F(InvoiceStateTest, DisplayNumber)
{
    struct Case
    {
        QString number;
        std::optional<QString> custom;
        QString shown;
    };
    const QString follows = LocalizedStrings::text(QStringLiteral("Nr. folgt"));
    EXPECT_EQ(follows, QStringLiteral("Nr. folgt"));
    // A real number wins over the custom one and is shown as stored, blanks included. The custom
    // number is trimmed, and one that is blank after trimming counts as missing.
    const QList<Case> cases {
        { QStringLiteral(" 2024-001 "), QStringLiteral("X"), QStringLiteral(" 2024-001 ") },
        { QString(), QStringLiteral("  RE 17\n"), QStringLiteral("RE 17") },
        { QString(), QStringLiteral(" \n\t"), follows },
        { QString(), std::nullopt, follows },
    };
    for (const Case& c : cases) {
        Invoice* document = invoice();
        document->setInvoiceNumber(c.number);
        document->setCustomInvoiceNumber(c.custom);
        EXPECT_EQ(document->displayNumber(), c.shown);
    }
}

TEST_F(InvoiceStateTest, AmountVersionAndGrossPricing)
{
    struct Case
    {
        const char* status;
        const char* type;
        int stored;
        const char* taxMode;
        int effective;
        bool gross;
    };
    // Gross pricing needs three things: the flag, an effective version of at least 1 and a mode
    // that reads as regular. A draft stored with 0 is lifted to 1, so its flag takes effect; a
    // sent invoice stays at 0, so its flag does not. An unreadable status is lifted like a draft,
    // and version 2 is not lowered.
    const QList<Case> cases {
        { "draft", "standard", 0, "regular", 1, true },
        { "sent", "standard", 0, "regular", 0, false }, // issued documents keep their version
        { "draft", "creditNote", 0, "regular", 0, false }, // so do documents that copy an original
        { "unreadable", "deposit", -1, "regular", 1, true },
        { "draft", "standard", 1, "kleinunternehmer", 1, false },
        { "draft", "standard", 1, "madeUp", 1, true }, // an unreadable mode counts as regular
        { "sent", "standard", 2, "regular", 2, true },
    };
    for (const Case& c : cases) {
        Invoice* document = invoice(c.status, c.type);
        document->setAmountsVersion(c.stored);
        document->setTaxModeRaw(QString::fromLatin1(c.taxMode));
        // Set in every row, so a false result comes from the version or the mode; the flag itself
        // is taken away at the end of the loop.
        document->setPricesIncludeVat(true);
        SCOPED_TRACE(std::string(c.status) + "/" + c.type + "/" + c.taxMode);
        EXPECT_EQ(document->effectiveAmountsVersion(), c.effective);
        EXPECT_EQ(document->usesGrossPricing(), c.gross);
        document->setPricesIncludeVat(false);
        EXPECT_FALSE(document->usesGrossPricing());
    }
}

TEST_F(InvoiceStateTest, ServicePeriodAndMissingServiceDate)
{
    Invoice* document = invoice();
    EXPECT_TRUE(document->lacksServiceDate());
    document->setServicePeriodStart(noon(2024, 3, 20));
    // A start alone is no period, so the service date is still missing.
    EXPECT_FALSE(document->servicePeriod());
    EXPECT_TRUE(document->lacksServiceDate());
    // Earlier than the start. The period is returned in order, from 3 to 20 March, instead of
    // being rejected.
    document->setServicePeriodEnd(noon(2024, 3, 3));
    ASSERT_TRUE(document->servicePeriod());
    EXPECT_EQ(*document->servicePeriod(), std::make_pair(noon(2024, 3, 3), noon(2024, 3, 20)));
    EXPECT_FALSE(document->lacksServiceDate());

    Invoice* delivered = invoice();
    // A delivery date is enough without a period.
    delivered->setDeliveryDate(noon(2024, 3, 1));
    EXPECT_FALSE(delivered->lacksServiceDate());
    for (const char* type : { "creditNote", "cancellation", "deposit" })
        EXPECT_FALSE(invoice("draft", type)->lacksServiceDate()) << type;
    for (const char* type : { "finalInvoice", "correction", "unknownType" })
        EXPECT_TRUE(invoice("draft", type)->lacksServiceDate()) << type;
    // A missing type has the same duty as a standard invoice.
    EXPECT_TRUE(invoice("draft", std::nullopt)->lacksServiceDate());
}

TEST_F(InvoiceStateTest, DatedBeforeAndDueImmediately)
{
    Invoice* document = invoice();
    document->setInvoiceDate(localTime(2024, 3, 10, 23, 0));
    // An earlier hour of the same day is not a later day, so the invoice does not count as dated
    // before it.
    EXPECT_FALSE(document->isDatedBefore(localTime(2024, 3, 10, 1, 0)));
    // 90 minutes later, but past midnight.
    EXPECT_TRUE(document->isDatedBefore(localTime(2024, 3, 11, 0, 30)));
    // Due 15 hours before the invoice's own time, yet on the same day, which is what counts.
    document->setDueDate(localTime(2024, 3, 10, 8, 0));
    EXPECT_TRUE(document->isDueImmediately());
    document->setDueDate(localTime(2024, 3, 11, 0, 0));
    EXPECT_FALSE(document->isDueImmediately());
}

TEST_F(InvoiceStateTest, MovingADraftOfARecurringTemplateKeepsItsDueDate)
{
    // A monthly template that creates the invoice of a period five days ahead with a 15-day term;
    // the scheduler dated the draft five days before that and lengthened its term to 20 days.
    auto* recurring = view().insert<RecurringInvoice>();
    recurring->setServicePeriodModeRaw(QStringLiteral("currentPeriod"));
    recurring->setLeadDays(5);
    recurring->setPaymentTermDays(15);
    // Each call makes a fresh draft, but all of them share the one template: a mode set later also
    // applies to drafts made earlier.
    auto draft = [&] {
        Invoice* document = invoice();
        document->setRecurringInvoice(recurring);
        document->setServicePeriodStart(noon(2024, 3, 20));
        document->setServicePeriodEnd(noon(2024, 4, 19));
        // The period starts on 20 March, and 5 lead days before that is 15 March. The draft is
        // dated the 10th, 5 days earlier still, so the 15-day term became 20 and the due date 10 +
        // 20 = 30 March.
        document->setInvoiceDate(noon(2024, 3, 10));
        document->setPaymentTermDays(20);
        document->setDueDate(noon(2024, 3, 30));
        document->setSkontoPercent(2);
        document->setSkontoDays(10);
        document->setSkonto2Percent(1);
        document->setSkonto2Days(2);
        return document;
    };

    Invoice* document = draft();
    // The 5 days count as an extension because the stored term is exactly 15 + 5.
    EXPECT_EQ(document->recurringTermExtensionDays(), 5);
    document->moveInvoiceDate(noon(2024, 3, 13));
    EXPECT_EQ(document->invoiceDate(), noon(2024, 3, 13));
    // Moved 3 days on: the term drops from 20 to 17, so the due date stays at 30 March. The first
    // discount period shrinks from 10 to 7 days, and the second would be 2 - 3 = -1 without its
    // lower bound.
    EXPECT_EQ(document->paymentTermDays(), 17);
    EXPECT_EQ(document->skontoDays(), 7);
    EXPECT_EQ(document->skonto2Days(), 1); // never below one day
    EXPECT_EQ(document->dueDate().localDay(), QDate(2024, 3, 30));

    // Moved further than the extension: the term loses the extension only.
    Invoice* further = draft();
    further->moveInvoiceDate(noon(2024, 3, 18));
    // Moved 8 days, but no more than the 5 extended days can be taken back: 20 - 5 = 15, and 18
    // March plus 15 days is 2 April.
    EXPECT_EQ(further->paymentTermDays(), 15);
    EXPECT_EQ(further->dueDate().localDay(), QDate(2024, 4, 2));

    // A term changed by hand is no extension; the due date follows the new date.
    Invoice* byHand = draft();
    // 30 is not the 20 the template would have produced, so nothing is taken off when the date
    // moves: 13 March plus 30 days is 12 April.
    byHand->setPaymentTermDays(30);
    EXPECT_EQ(byHand->recurringTermExtensionDays(), 0);
    byHand->moveInvoiceDate(noon(2024, 3, 13));
    EXPECT_EQ(byHand->paymentTermDays(), 30);
    EXPECT_EQ(byHand->dueDate().localDay(), QDate(2024, 4, 12));

    // Other modes anchor elsewhere: the previous period is invoiced from the day after its end.
    recurring->setServicePeriodModeRaw(QStringLiteral("previousPeriod"));
    Invoice* previous = draft();
    // The day after this end is 15 March, again 5 days after the draft's date; the lead days play
    // no part in this mode.
    previous->setServicePeriodEnd(noon(2024, 3, 14));
    EXPECT_EQ(previous->recurringTermExtensionDays(), 5);
    recurring->setServicePeriodModeRaw(QStringLiteral("generationDay"));
    EXPECT_EQ(previous->recurringTermExtensionDays(), 0); // no delivery date to anchor on

    // Issued documents stay; a correction only takes the new date.
    recurring->setServicePeriodModeRaw(QStringLiteral("currentPeriod"));
    // The mode is back at the one that gave 5 days above, so the 0 below is due to the status.
    Invoice* issued = draft();
    issued->setStatusRaw(QStringLiteral("sent"));
    EXPECT_EQ(issued->recurringTermExtensionDays(), 0);
    issued->moveInvoiceDate(noon(2024, 3, 13));
    // Moving the date of an issued invoice is silently ignored.
    EXPECT_EQ(issued->invoiceDate(), noon(2024, 3, 10));
    Invoice* correction = draft();
    correction->setDocumentTypeRaw(QStringLiteral("correction"));
    correction->moveInvoiceDate(noon(2024, 3, 13));
    EXPECT_EQ(correction->invoiceDate(), noon(2024, 3, 13));
    // Although dated 3 days later, the correction keeps its 20 days, and its due date is not
    // worked out again.
    EXPECT_EQ(correction->paymentTermDays(), 20);
    EXPECT_EQ(correction->dueDate(), noon(2024, 3, 30));

    // A deleted template lengthened nothing.
    Invoice* orphan = draft();
    // The draft still has its lengthened term of 20 days, but without the template there is no 15
    // to compare it with.
    view().deleteObject(recurring);
    EXPECT_EQ(orphan->recurringTermExtensionDays(), 0);
}

TEST_F(InvoiceStateTest, SortedLinesAndReminders)
{
    Invoice* document = invoice();
    InvoiceLineItem* a = line(document, 1, 1);
    InvoiceLineItem* b = line(document, 1, 2);
    InvoiceLineItem* c = line(document, 1, 3);
    // Positions that contradict the order of insertion, so an unsorted result would be noticed.
    a->setPosition(3);
    b->setPosition(1);
    c->setPosition(2);
    EXPECT_EQ(document->sortedLineItems(), (QList<InvoiceLineItem*> { b, c, a }));

    auto reminder = [&](const Date& date, int level) {
        auto* r = view().insert<Reminder>();
        r->setReminderDate(date);
        r->setLevel(level);
        r->setInvoice(document);
        return r;
    };
    // Has the lower level but the later date: the date is compared first, and the level decides
    // between the two reminders of 1 April.
    Reminder* late = reminder(noon(2024, 5, 1), 1);
    Reminder* second = reminder(noon(2024, 4, 1), 2);
    Reminder* first = reminder(noon(2024, 4, 1), 1);
    EXPECT_EQ(document->sortedReminders(), (QList<Reminder*> { first, second, late }));
    EXPECT_TRUE(invoice()->sortedLineItems().isEmpty());
}
