// The expense editor's derived values without a screen: the keys of its background tasks, the run
// tokens, the e-invoice card's lines and look, recognised values against the form, evidence areas,
// and the duplicate texts and the question before saving.
#include "expenses/ExpenseEditorChecks.h"
#include "expenses/KeyedTask.h"

#include "expenses/ExpenseFormModel.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "model/Supplier.h"
#include "store/LocalizedStrings.h"

#include "ExpenseTestSupport.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Field = ReceiptRecognitionDraft::Field;
using LocalizedStrings::text;

// Noon is the default, so a test can pick another hour and stay on the same day.
Date on(int month, int dayOfMonth, int hour = 12)
{
    return Date::fromDateTime(QDateTime(QDate(2026, month, dayOfMonth), QTime(hour, 0)));
}

// A receipt with a value in every field the card shows.
ReceiptRecognitionDraft recognised()
{
    // The values are chosen so that each can be changed later: the kind is a credit note and the
    // receipt is paid by card, which leaves invoice, unpaid and cash as real changes. The tax
    // treatment stays unset.
    ReceiptRecognitionDraft draft;
    draft.sellerName = QStringLiteral("Café Müller GmbH");
    draft.sellerVATID = QStringLiteral("DE123456789");
    draft.iban = QStringLiteral("DE89370400440532013000");
    draft.number = QStringLiteral("R-2026-17");
    draft.invoiceDate = on(3, 5);
    draft.dueDate = on(3, 19);
    draft.serviceDate = on(3, 4);
    draft.currencyCode = QStringLiteral("EUR");
    draft.gross = Murello::Decimal(119);
    // The line agrees with the gross: 10000 cents net at 0.19 give 1900 cents of tax, together
    // 11900 cents or 119.
    draft.vatLines = { DraftVATLine { .rate = 0.19, .netCents = 10000, .vatCents = 1900 } };
    draft.documentKind = ExpenseDocumentKind::creditNote;
    draft.paymentMethod = ExpensePaymentMethod::card;
    draft.isPaid = true;
    draft.paidDate = on(3, 5);
    return draft;
}

// Calling follow with a key returns a token when a new run has to start, and nothing when the key
// is the same as before. A run holds on to its token and asks isCurrent before using its result,
// so a late answer to an old key can be dropped.
TEST(KeyedTaskTest, RunsOnFirstUseAndOnEveryNewKeyAndTheNewestWins)
{
    KeyedTask task;
    const std::optional<quint64> first = task.follow(std::nullopt);
    ASSERT_TRUE(first) << "a task runs once when the editor appears, also without a key";
    // Having no key is a state of its own: the first call starts a run, and repeating it does not
    // start another.
    EXPECT_FALSE(task.follow(std::nullopt));
    const std::optional<quint64> second = task.follow(QStringLiteral("a"));
    ASSERT_TRUE(second);
    EXPECT_FALSE(task.isCurrent(*first));
    EXPECT_TRUE(task.isCurrent(*second));
    EXPECT_FALSE(task.follow(QStringLiteral("a")));
    // The key differs from "a", so a token is certain to be expected here, and it replaces the
    // second one.
    const quint64 third = *task.follow(QStringLiteral("b"));
    EXPECT_FALSE(task.isCurrent(*second)) << "a changed key cancels the run in progress";
    EXPECT_TRUE(task.isCurrent(third));
}

TEST(ExpenseEditorChecksTest, NumberCheckKeyJoinsItsFourParts)
{
    // Missing parts stay as empty text between the bars, so each value keeps its place. The same
    // "DE1" gives "||DE1|" as a VAT ID but "|DE1||" as a seller name. Without the bars both would
    // be the same key, and moving a value from one field to the other would not start a new check.
    EXPECT_EQ(ExpenseEditorChecks::numberCheckKey(nullptr, QStringLiteral("Sommer"), std::nullopt, QStringLiteral("R-1")),
        QStringLiteral("|Sommer||R-1"));
    EXPECT_NE(ExpenseEditorChecks::numberCheckKey(nullptr, QString(), QStringLiteral("DE1"), QString()),
        ExpenseEditorChecks::numberCheckKey(nullptr, QStringLiteral("DE1"), std::nullopt, QString()));
}

TEST(ExpenseEditorChecksTest, EInvoiceCardLinesAndLook)
{
    // Holds what the cases have in common; the loop copies it before setting the values that vary,
    // so no case sees those of another.
    EInvoiceExpenseDraft draft;
    draft.formatSummary = QStringLiteral("XRechnung 3.0 (CII)");
    draft.buyerName = QStringLiteral("Andere Firma GmbH");
    // Written with spaces on purpose: the first two cases compare it with "de999888777" and
    // "DE999888777" and expect no line about another buyer, so neither spaces nor case may count.
    draft.buyerVATID = QStringLiteral("DE 999 888 777");
    // One row holds the inputs of the card and then what it should show. The order of the lines
    // matters, since the lists are compared as a whole.
    struct Case
    {
        const char* what;
        bool applied;
        bool pendingDraft;
        bool complete;
        bool derived;
        int warnings;
        const char* companyVATID;
        bool offer;
        QStringList lines;
        bool warning;
        bool showsApply;
    };
    const QString other = LocalizedStrings::format(QStringLiteral("expense.eInvoice.otherBuyer %@"), { QStringLiteral("Andere Firma GmbH") });
    const QString passed = text(QStringLiteral("expense.eInvoice.checkPassed"));
    // The apply button and the "not applied" line need a pending draft that has not been applied
    // yet; a draft read from a stored original has neither line. Without a company VAT ID there is
    // nothing to compare the buyer with, so no line about another buyer appears. In the last case
    // the check line still says passed, as there are no warnings, yet the card looks like a
    // warning: that look does not depend on the warning count alone.
    const Case cases[] = {
        { "received, not applied", false, true, true, false, 0, "de999888777", false,
            { text(QStringLiteral("expense.eInvoice.notApplied")), passed }, false, true },
        { "applied", true, true, true, false, 0, "DE999888777", false, { text(QStringLiteral("expense.eInvoice.applied")), passed },
            false, false },
        { "read from a stored original", false, false, true, false, 0, nullptr, false, { passed }, false, false },
        { "one warning", true, true, true, false, 1, nullptr, false,
            { text(QStringLiteral("expense.eInvoice.applied")),
                LocalizedStrings::plural(QStringLiteral("expense.eInvoice.checkWarnings %lld"), 1) },
            true, false },
        { "incomplete and derived, to another buyer, new supplier", false, true, false, true, 0, "DE111222333", true,
            { text(QStringLiteral("expense.eInvoice.notApplied")), text(QStringLiteral("expense.eInvoice.incomplete")),
                text(QStringLiteral("expense.eInvoice.derivedVAT")), passed, other,
                LocalizedStrings::format(QStringLiteral("expense.eInvoice.newSupplier %@"), { QStringLiteral("Sommer AG") }) },
            true, true },
    };
    for (const Case& c : cases) {
        EInvoiceExpenseDraft shown = draft;
        shown.isCompleteInvoice = c.complete;
        shown.vatLinesAreDerived = c.derived;
        shown.warningCount = c.warnings;
        ExpenseEditorChecks::EInvoiceCardInputs inputs;
        // The card inputs hold a pointer to the draft, so the copy has to live until the card has
        // been built.
        inputs.draft = &shown;
        inputs.applied = c.applied;
        inputs.pendingCarriesDraft = c.pendingDraft;
        // A null company VAT ID becomes an absent value, not an empty text.
        inputs.companyVATID = c.companyVATID ? std::optional<QString>(QString::fromUtf8(c.companyVATID)) : std::nullopt;
        if (c.offer)
            inputs.offeredSupplier = sellerNamed(QStringLiteral("Sommer AG"));
        const ExpenseEditorChecks::EInvoiceCardContent card = ExpenseEditorChecks::eInvoiceCard(inputs);
        EXPECT_EQ(card.lines, c.lines) << c.what;
        EXPECT_EQ(card.isWarning, c.warning) << c.what;
        // The symbol follows the warning look and has no input of its own.
        EXPECT_EQ(card.symbol, c.warning ? QStringLiteral("exclamationmark.triangle") : QStringLiteral("checkmark.seal")) << c.what;
        EXPECT_EQ(card.showsApply, c.showsApply) << c.what;
        // No case sets a reading, so the details stay hidden whatever the draft says.
        EXPECT_FALSE(card.showsDetails) << "details only with a read e-invoice";
        EXPECT_EQ(card.title, LocalizedStrings::format(QStringLiteral("expense.eInvoice.title %@"), { draft.formatSummary }));
    }
}

// With a reading present, the card counts the warnings among its checks instead of using the
// draft's own number. The draft here is left at its defaults, the reading has two warnings, and
// the last line has to say two.
TEST(ExpenseEditorChecksTest, ReadWarningsCountOverTheDraftsAndShowTheDetails)
{
    EInvoiceExpenseDraft draft;
    EInvoiceReading reading;
    CheckResult warning;
    warning.severity = CheckResult::Severity::warning;
    reading.checks = { warning, warning };
    ExpenseEditorChecks::EInvoiceCardInputs inputs;
    inputs.draft = &draft;
    inputs.reading = &reading;
    const ExpenseEditorChecks::EInvoiceCardContent card = ExpenseEditorChecks::eInvoiceCard(inputs);
    EXPECT_TRUE(card.showsDetails);
    EXPECT_TRUE(card.isWarning);
    EXPECT_EQ(card.lines.last(), LocalizedStrings::plural(QStringLiteral("expense.eInvoice.checkWarnings %lld"), 2));
}

// Starts each test with a form that has just taken over the recognised receipt, so any difference
// found later comes from what the test itself changes.
class ExpenseEditorChecksStoreTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // The defaults go in first and the recognised values on top of them; the other way round,
        // the defaults could replace what was recognised.
        form.loadCompanyDefaults(nullptr);
        form.applyRecognition(recognised(), nullptr, identity);
    }
    // Compares the form with a freshly built draft, so a test only has to edit the form. The
    // identity is the same one that was used when the draft was applied.
    bool changed(Field field) { return ExpenseEditorChecks::isRecognitionFieldChanged(field, recognised(), form, identity); }

    ReceiptRecognition::OwnIdentity identity;
    ExpenseFormModel form;
};

TEST_F(ExpenseEditorChecksStoreTest, AppliedValuesAreUnchangedAndEachFieldNoticesItsOwnChange)
{
    // The baseline for the table below: right after applying, no field may count as changed. This
    // includes the tax treatment, which the draft leaves unset.
    for (const Field field : ReceiptRecognitionDraft::allFields())
        EXPECT_FALSE(changed(field)) << qPrintable(ReceiptRecognitionDraft::rawValue(field));

    // Pairs a field with one edit that should be noticed for this field.
    struct Case
    {
        Field field;
        std::function<void(ExpenseFormModel&)> change;
    };
    // Some edits work through a switch instead of a value: the service date changes by setting the
    // mode to none, the due date by turning it off. The gross moves by a single cent, from 119 to
    // 119.01.
    const QList<Case> cases {
        { Field::seller, [](ExpenseFormModel& f) { f.setSellerName(QStringLiteral("Bäckerei Schmidt")); } },
        { Field::number, [](ExpenseFormModel& f) { f.setSupplierInvoiceNumber(QStringLiteral("R-2026-18")); } },
        { Field::invoiceDate, [](ExpenseFormModel& f) { f.setInvoiceDate(on(3, 6)); } },
        { Field::serviceDate, [](ExpenseFormModel& f) { f.setServiceMode(ExpenseServiceMode::none); } },
        { Field::dueDate, [](ExpenseFormModel& f) { f.setHasDueDate(false); } },
        { Field::amounts, [](ExpenseFormModel& f) { f.setGross(119.01, f.vatLines().first().id); } },
        { Field::currency, [](ExpenseFormModel& f) { f.setCurrencyCode(QStringLiteral("CHF")); } },
        { Field::vatID, [](ExpenseFormModel& f) { f.setSellerVATID(QStringLiteral("DE987654321")); } },
        { Field::iban, [](ExpenseFormModel& f) { f.setSupplierIBAN(QStringLiteral("DE02120300000000202051")); } },
        { Field::paymentMethod, [](ExpenseFormModel& f) { f.setPaymentMethod(ExpensePaymentMethod::cash); } },
        { Field::paid, [](ExpenseFormModel& f) { f.setIsPaid(false); } },
        { Field::documentKind, [](ExpenseFormModel& f) { f.setDocumentKind(ExpenseDocumentKind::invoice); } },
        { Field::taxTreatment, [](ExpenseFormModel& f) { f.setTaxTreatment(ExpenseTaxTreatment::reverseCharge); } },
    };
    // A field added to the draft without a case of its own makes this fail before the loop runs.
    ASSERT_EQ(cases.size(), ReceiptRecognitionDraft::allFields().size());
    for (const Case& c : cases) {
        // Every case gets its own form, as edits would otherwise pile up and a later case would
        // also report the fields of earlier ones.
        ExpenseFormModel edited;
        edited.loadCompanyDefaults(nullptr);
        edited.applyRecognition(recognised(), nullptr, identity);
        c.change(edited);
        // Checks all fields after each edit, not just the edited one, so a comparison that looks
        // at the wrong form value shows up as well.
        for (const Field field : ReceiptRecognitionDraft::allFields()) {
            // Reverse charge zeroes the rates, and so the amounts.
            const bool expected = field == c.field || (c.field == Field::taxTreatment && field == Field::amounts);
            EXPECT_EQ(ExpenseEditorChecks::isRecognitionFieldChanged(field, recognised(), edited, identity), expected)
                << "changing " << qPrintable(ReceiptRecognitionDraft::rawValue(c.field)) << ", checking "
                << qPrintable(ReceiptRecognitionDraft::rawValue(field));
        }
    }
}

TEST_F(ExpenseEditorChecksStoreTest, TheEdgesOfTheChangeTests)
{
    // Case, diacritics and punctuation of a seller name do not count; a linked supplier hides the name.
    form.setSellerName(QStringLiteral("CAFE MULLER"));
    EXPECT_FALSE(changed(Field::seller));
    form.setSellerName(QStringLiteral("Ganz anders"));
    EXPECT_TRUE(changed(Field::seller));
    auto* supplier = view().insert<Supplier>();
    supplier->setName(QStringLiteral("Lieferant"));
    form.setSupplier(supplier);
    // The form still holds the name that counted as changed two steps earlier; linking the
    // supplier is what turns the answer around.
    EXPECT_FALSE(changed(Field::seller));

    // Less than half a cent is the same amount; one cent is not.
    form.setGross(119.004, form.vatLines().first().id);
    EXPECT_FALSE(changed(Field::amounts));
    // The table covers one cent more than recognised, this line one cent less. The 119.004 above
    // is 0.4 cents off and stays below the limit.
    form.setGross(118.99, form.vatLines().first().id);
    EXPECT_TRUE(changed(Field::amounts));

    // Another hour of the same day is the same date.
    form.setInvoiceDate(on(3, 5, 20));
    EXPECT_FALSE(changed(Field::invoiceDate));

    // Values not recognised: dates and kind count as changed, texts compare with the empty text.
    ReceiptRecognitionDraft bare;
    ExpenseFormModel empty;
    empty.loadCompanyDefaults(nullptr);
    EXPECT_TRUE(ExpenseEditorChecks::isRecognitionFieldChanged(Field::invoiceDate, bare, empty, identity));
    EXPECT_TRUE(ExpenseEditorChecks::isRecognitionFieldChanged(Field::documentKind, bare, empty, identity));
    EXPECT_FALSE(ExpenseEditorChecks::isRecognitionFieldChanged(Field::number, bare, empty, identity));
    EXPECT_FALSE(ExpenseEditorChecks::isRecognitionFieldChanged(Field::iban, bare, empty, identity));
    // A currency counts as changed here because the defaults have already put a code into the
    // form, and that differs from the empty text of the bare draft.
    EXPECT_TRUE(ExpenseEditorChecks::isRecognitionFieldChanged(Field::currency, bare, empty, identity));

    // A recognised period against a service date.
    ReceiptRecognitionDraft period = recognised();
    // The draft still carries its single service date of 4 March, the same as the form. The period
    // takes precedence, so the form counts as changed until it is switched to a period with the
    // same two days.
    period.servicePeriodStart = on(2, 1);
    period.servicePeriodEnd = on(2, 28);
    EXPECT_TRUE(ExpenseEditorChecks::isRecognitionFieldChanged(Field::serviceDate, period, form, identity));
    form.setServiceMode(ExpenseServiceMode::period);
    // Set to nine o'clock while the draft says noon: the ends of a period are compared by day as
    // well.
    form.setServicePeriodStart(on(2, 1, 9));
    form.setServicePeriodEnd(on(2, 28));
    EXPECT_FALSE(ExpenseEditorChecks::isRecognitionFieldChanged(Field::serviceDate, period, form, identity));
}

TEST(ExpenseEditorChecksTest, EvidenceAreasKeepPageBoxAndOrder)
{
    ReceiptRecognitionDraft draft;
    // A box is given as x, y, width and height. The second one starts at 0.3 with width -0.1, so
    // it covers 0.2 to 0.3 and should come out as x 0.2 with width 0.1. Page 1 is listed before
    // page 0 to show that the areas are not sorted by page.
    draft.evidence[Field::number] = { { 1, { 0.5, 0.2, 0.1, 0.02 } }, { 0, { 0.3, 0.4, -0.1, 0.05 } } };
    const auto areas = ExpenseEditorChecks::evidenceAreas(draft, Field::number);
    ASSERT_EQ(areas.size(), 2);
    EXPECT_EQ(areas.at(0), std::make_pair(1, QRectF(0.5, 0.2, 0.1, 0.02)));
    EXPECT_EQ(areas.at(1).first, 0);
    // Compared with a tolerance, since 0.3 minus 0.1 is not exactly 0.2 in floating point.
    EXPECT_NEAR(areas.at(1).second.x(), 0.2, 1e-9) << "a box of negative width is read from its smaller corner";
    EXPECT_NEAR(areas.at(1).second.width(), 0.1, 1e-9);
    EXPECT_TRUE(ExpenseEditorChecks::evidenceAreas(draft, Field::seller).isEmpty());
}

TEST_F(ExpenseEditorChecksStoreTest, DuplicateTextsAndTheQuestionBeforeSaving)
{
    auto* company = view().insert<CompanyProfile>();
    Expense* earlier = Expense::create(QStringLiteral("pdf"), company, view());
    earlier->setSellerName(QStringLiteral("Bürobedarf Sommer GmbH"));
    earlier->setInvoiceDate(on(3, 5));
    earlier->setInternalNumber(QStringLiteral("A-2026-0007"));
    // The reference joins seller, invoice date and internal number with a middle dot, and is the
    // first part of each message below.
    const QString reference = LocalizedStrings::format(QStringLiteral("expense.duplicate.reference %@"),
        { QStringLiteral("Bürobedarf Sommer GmbH · 05.03.2026 · A-2026-0007") });
    EXPECT_EQ(ExpenseEditorChecks::duplicateMessage(*earlier, 0), reference);
    // The message grows in a fixed order: the reference, then the note about the trash, then the
    // number of further duplicates. With zero further ones and no trash date, as above, only the
    // reference remains.
    earlier->setTrashedAt(Date::now());
    EXPECT_EQ(ExpenseEditorChecks::duplicateMessage(*earlier, 2),
        reference + QLatin1Char(' ') + text(QStringLiteral("expense.duplicate.inTrash")) + QLatin1Char(' ')
            + LocalizedStrings::plural(QStringLiteral("expense.duplicate.more %lld"), 2));

    const QString file = text(QStringLiteral("expense.duplicate.file.question"));
    const QString number = text(QStringLiteral("expense.duplicate.number.question"));
    // The first flag stands for a duplicate file, the second for a duplicate number. When both
    // apply, the two questions become one text with the file first; when neither does, there is no
    // text at all, so nothing is asked.
    EXPECT_EQ(ExpenseEditorChecks::saveQuestion(true, true, nullptr), file + QLatin1Char(' ') + number);
    EXPECT_EQ(ExpenseEditorChecks::saveQuestion(false, true, nullptr), number);
    EXPECT_EQ(ExpenseEditorChecks::saveQuestion(false, false, nullptr), std::nullopt);
    // A reviewed expense is asked about its file, not about its number.
    earlier->setReviewedAt(Date::now());
    EXPECT_EQ(ExpenseEditorChecks::saveQuestion(false, true, earlier), std::nullopt);
    EXPECT_EQ(ExpenseEditorChecks::saveQuestion(true, true, earlier), file);
    // Removing the review date brings the number question back, so the answer depends on the
    // expense as it is at the time of the call.
    earlier->setReviewedAt(std::nullopt);
    EXPECT_EQ(ExpenseEditorChecks::saveQuestion(false, true, earlier), number);
}

TEST_F(ExpenseEditorChecksStoreTest, RecognitionKeyOnlyForAStoredReceiptUnderReview)
{
    auto* company = view().insert<CompanyProfile>();
    Expense* expense = Expense::create(QStringLiteral("pdf"), company, view());
    // Must succeed before going on, because the next statement dereferences the stored document.
    ASSERT_TRUE(ExpenseDocument::storeOriginal(*expense, QByteArray("%PDF-1.4 x"), QStringLiteral("b.pdf"),
        QStringLiteral("com.adobe.pdf")).ok());
    const std::optional<ExpenseOriginalSource> stored = ExpenseOriginalSource::stored(*expense->originalDocument());
    // The one combination that yields a key: recognition switched on, no pending file, a stored
    // original, and an expense not yet reviewed. The checks that follow each take away one of
    // these conditions or change the source kind.
    EXPECT_TRUE(ExpenseEditorChecks::recognitionSourceKey(true, std::nullopt, stored, expense));
    EXPECT_FALSE(ExpenseEditorChecks::recognitionSourceKey(false, std::nullopt, stored, expense)) << "switched off";
    EXPECT_FALSE(ExpenseEditorChecks::recognitionSourceKey(true, std::nullopt, stored, nullptr)) << "a new expense";
    const PendingOriginal pending = PendingOriginal::inMemory(QByteArray("%PDF-1.4 y"), QStringLiteral("n.pdf"),
        QStringLiteral("com.adobe.pdf"), ExpenseSourceKind::pdf);
    EXPECT_FALSE(ExpenseEditorChecks::recognitionSourceKey(true, pending, ExpenseOriginalSource::pending(pending), expense))
        << "a pending file brings its own recognition";
    // Neither a manual entry nor an e-invoice PDF is sent to recognition, and a kind the model
    // does not know is treated the same way.
    for (const char* kind : { "manual", "eInvoicePDF", "unknown" }) {
        expense->setSourceKindRaw(QString::fromUtf8(kind));
        EXPECT_FALSE(ExpenseEditorChecks::recognitionSourceKey(true, std::nullopt, stored, expense)) << kind;
    }
    // The loop leaves the kind at "unknown", which rules out a key by itself. Moving to a scan
    // makes the review date the reason for the missing key.
    expense->setSourceKindRaw(QStringLiteral("scan"));
    expense->setReviewedAt(Date::now());
    EXPECT_FALSE(ExpenseEditorChecks::recognitionSourceKey(true, std::nullopt, stored, expense)) << "reviewed";
}

} // namespace
