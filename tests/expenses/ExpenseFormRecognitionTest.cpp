// Recognised receipts and received e-invoices copied into the expense form: which values overwrite a
// field and which only fill it when one was read.
#include "expenses/ExpenseFormModel.h"

#include "model/Expense.h"
#include "model/Supplier.h"
#include "store/LocalizedStrings.h"

#include "ExpenseTestSupport.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Noon in local time keeps the moment twelve hours away from either midnight, so reading the
// calendar day back through localDay gives the day that was passed in: day(3, 1) is shown as
// 2026-03-01. The pair has to be a real day of 2026, because QDate turns something like 2, 30 into
// an invalid date.
Date day(int month, int dayOfMonth)
{
    return Date::fromDateTime(QDateTime(QDate(2026, month, dayOfMonth), QTime(12, 0)));
}

// The quotes keep three results apart that would otherwise look alike in a failure: a missing
// value prints none, an empty text prints two quotes with nothing between them, and a text that
// reads none would be quoted.
QString shown(const std::optional<QString>& text)
{
    return text ? QStringLiteral("'%1'").arg(*text) : QStringLiteral("none");
}

// Drops the time of day, so the table compares calendar days and does not notice a value that was
// set at another hour.
QString shown(const Date& date)
{
    return date.localDay().toString(Qt::ISODate);
}

// Flattens the lines into one text, so a single comparison covers amounts, source and flags. A
// flag is printed only when it is set (for an amount, when it is missing), so an expected text
// without flags also requires that none is set. No lines at all give an empty text.
QString shownLines(const QList<ExpenseVATLineInput>& lines)
{
    QStringList parts;
    for (const ExpenseVATLineInput& l : lines) {
        // Each arg call fills the lowest marker still open, so the order of the calls is the order
        // of the columns. The last three markers touch because each flag brings its own leading
        // space. A line of 10.00 at 7 % entered by its net reads 0.07/10.00/0.70/10.70/net.
        parts.append(
            QStringLiteral("%1/%2/%3/%4/%5%6%7%8")
                .arg(l.rate)
                .arg(l.net, 0, 'f', 2)
                .arg(l.vat, 0, 'f', 2)
                .arg(l.gross, 0, 'f', 2)
                .arg(l.source == ExpenseVATLineInput::Source::gross ? QStringLiteral("gross") : QStringLiteral("net"))
                .arg(l.vatOverridden ? QStringLiteral(" typed") : QString())
                .arg(l.hasAmount ? QString() : QStringLiteral(" empty"))
                .arg(l.rateUnread ? QStringLiteral(" asked") : QString()));
    }
    return parts.join(u';');
}

// A form with typed values in every field either draft can reach.
void typeEverything(ExpenseFormModel& form)
{
    // The defaults come before the typing, so the typed values are laid over them. The form also
    // needs to hold a VAT line by the time the gross is typed below, since first() must not be
    // called on an empty list.
    form.loadCompanyDefaults(nullptr);
    form.setDocumentKind(ExpenseDocumentKind::creditNote);
    form.setEInvoiceTypeCode(QStringLiteral("999"));
    form.setSellerVATID(QStringLiteral("DE111111111"));
    form.setEInvoiceSeller(sellerNamed(QStringLiteral("Früher")));
    form.setSellerName(QStringLiteral("Getippt"));
    form.setSupplierInvoiceNumber(QStringLiteral("T-1"));
    form.setPrecedingInvoiceNumber(QStringLiteral("T-0"));
    form.setInvoiceDate(day(3, 1));
    // An empty e-invoice sets this mode back to none but leaves the typed date in place, which is
    // why the table checks the mode and the dates in separate rows.
    form.setServiceMode(ExpenseServiceMode::date);
    form.setServiceDate(day(2, 20));
    form.setCurrencyCode(QStringLiteral("USD"));
    // Expected to stay 80 in all four scenarios, even where a draft changes the currency to EUR.
    // Applying a draft does not clear the amount; the saving tests show that it is left out when
    // an expense in the base currency is written.
    form.setGrossInBaseCurrency(80.0);
    // Typed as something other than the standard treatment because the table expects standard
    // after all four drafts, the empty ones included. This is one typed value that an empty
    // receipt does not preserve.
    form.setTaxTreatment(ExpenseTaxTreatment::foreignVAT);
    // The line is addressed by its id. With the usual rate of 19 %, a gross of 59.50 splits into
    // 59.50 / 1.19 = 50.00 net and 9.50 VAT, which is the text held in typedLines.
    form.setGross(59.5, form.vatLines().first().id);
    form.setPaymentMethod(ExpensePaymentMethod::card);
    form.setSupplierIBAN(QStringLiteral("AT61 1904 3002 3457 3201"));
    form.setSupplierBIC(QStringLiteral("BKAUATWW"));
    form.setPaymentReference(QStringLiteral("Kd 7"));
    // Switched off again by an empty e-invoice, after which the due date is expected to read
    // 2026-03-01, the typed invoice date, and no longer the 31st typed in the next step.
    form.setHasDueDate(true);
    form.setDueDate(day(3, 31));
    form.setIsPaid(false);
    form.setNotes(QStringLiteral("Notiz"));
    form.setCategoryKey(QStringLiteral("office"));
}

// Carries a gross of 119 but no VAT lines, so the form is expected to end with one line at rate 0
// that asks for the rate. It hands over no preceding invoice number either, which is why the typed
// T-0 survives this draft.
ReceiptRecognitionDraft fullReceipt()
{
    ReceiptRecognitionDraft d;
    d.sellerName = QStringLiteral("Bürobedarf Nord");
    d.sellerVATID = QStringLiteral("DE222222222");
    // Lower case and without spaces, while the form is expected to show DE89 3704 0044 0532 0130
    // 00. The BIC below is treated differently: the form keeps it in lower case, and the saving
    // tests show it being upper-cased when it is written.
    d.iban = QStringLiteral("de89370400440532013000");
    d.bic = QStringLiteral("cobadeffxxx");
    d.number = QStringLiteral("B-55");
    d.invoiceDate = day(4, 2);
    d.dueDate = day(4, 30);
    // A period without a single service date switches the mode to period, and the service date
    // typed earlier stays in the form unchanged.
    d.servicePeriodStart = day(3, 1);
    d.servicePeriodEnd = day(3, 31);
    d.currencyCode = QStringLiteral("EUR");
    d.gross = 119;
    d.documentKind = ExpenseDocumentKind::creditNote;
    d.paymentMethod = ExpensePaymentMethod::bankTransfer;
    // No payment date goes with this flag, so the form is expected to take the draft's invoice
    // date, 2026-04-02, as the paid date.
    d.isPaid = true;
    d.paymentReference = QStringLiteral("RE B-55");
    return d;
}

EInvoiceExpenseDraft fullEInvoice()
{
    EInvoiceExpenseDraft d;
    d.documentKind = ExpenseDocumentKind::invoice;
    d.typeCode = QStringLiteral("380");
    d.number = QStringLiteral("X-9");
    d.precedingInvoiceNumber = QStringLiteral("X-8");
    d.invoiceDate = day(4, 3);
    d.serviceDate = day(3, 15);
    d.dueDate = day(5, 3);
    d.currencyCode = QStringLiteral("EUR");
    // Amounts are in cents. 19 % of 100.00 would be 19.00, so the stated 19.01 cannot be computed
    // from the net and the line is expected to be marked as typed, with a gross of 119.01. The
    // second line fits its rate exactly, 10.00 and 0.70, and gets no mark.
    d.vatLines = { DraftVATLine { .rate = 0.19, .netCents = 10000, .vatCents = 1901 },
        DraftVATLine { .rate = 0.07, .netCents = 1000, .vatCents = 70, .category = QStringLiteral("S") } };
    d.taxCategories = { QStringLiteral("S") };
    d.paymentMethod = ExpensePaymentMethod::directDebit;
    // Reaches the form as paid, with the e-invoice's own date 2026-04-03 as the paid date, just as
    // the receipt's paid flag does.
    d.isPrepaid = true;
    d.iban = QStringLiteral("DE02120300000000202051");
    d.bic = QStringLiteral("BYLADEM1001");
    d.paymentReference = QStringLiteral("Mandat 4");
    d.seller = sellerNamed(QStringLiteral("E-Lieferant GmbH"));
    d.seller.vatID = QStringLiteral("DE333333333");
    d.sellerTaxCountryCode = QStringLiteral("DE");
    return d;
}

// One field of the form, a way to read it as text and the text expected in each scenario. The rows
// are initialised by position, so moving a member would shift the columns of the whole table, and
// since four of them are strings the compiler would not object.
struct Row
{
    const char* field;
    // The form arrives as const, so the generic lambdas in the table bind their auto& to a const
    // form and cannot change what a later row reads.
    std::function<QString(const ExpenseFormModel&)> read;
    // After an empty receipt draft, an empty e-invoice draft, a full receipt draft, a full e-invoice draft.
    QString emptyReceipt;
    QString emptyEInvoice;
    QString fullReceipt;
    QString fullEInvoice;
};

// Four equally typed forms get one draft each, and the rows then read all four. The first two
// columns show the difference between the methods: an empty receipt leaves the typed number T-1
// alone, while an empty e-invoice clears it. Invoice date, currency, VAT lines, notes and category
// survive even the empty e-invoice.
TEST(ExpenseFormRecognition, ReadIfRecognisedAgainstAlwaysForBothDrafts)
{
    const QString typedLines = QStringLiteral("0.19/50.00/9.50/59.50/gross");
    const std::vector<Row> rows {
        { "documentKind", [](auto& f) { return f.documentKind().rawValue(); }, "creditNote", "invoice", "creditNote",
            "invoice" },
        { "eInvoiceTypeCode", [](auto& f) { return shown(f.eInvoiceTypeCode()); }, "'999'", "none", "'999'", "'380'" },
        { "sellerVATID", [](auto& f) { return shown(f.sellerVATID()); }, "'DE111111111'", "none", "'DE222222222'",
            "'DE333333333'" },
        { "eInvoiceSeller",
            [](auto& f) { return f.eInvoiceSeller() ? f.eInvoiceSeller()->name : QStringLiteral("none"); }, "Früher",
            "none", "Bürobedarf Nord", "E-Lieferant GmbH" },
        { "createsSupplierOnSave", [](auto& f) { return QString::number(f.createsSupplierOnSave()); }, "0", "0", "1",
            "1" },
        { "sellerName", [](auto& f) { return f.sellerName(); }, "Getippt", "", "Bürobedarf Nord", "E-Lieferant GmbH" },
        { "supplierInvoiceNumber", [](auto& f) { return f.supplierInvoiceNumber(); }, "T-1", "", "B-55", "X-9" },
        { "precedingInvoiceNumber", [](auto& f) { return f.precedingInvoiceNumber(); }, "T-0", "", "T-0", "X-8" },
        { "invoiceDate", [](auto& f) { return shown(f.invoiceDate()); }, "2026-03-01", "2026-03-01", "2026-04-02",
            "2026-04-03" },
        { "serviceMode", [](auto& f) { return f.serviceMode().rawValue(); }, "date", "none", "period", "date" },
        { "serviceDates",
            [](auto& f) {
                // The single date comes first and is followed by the one space in this text, which
                // the code further down relies on to cut it off. The expected columns are blank
                // here because the period dates were not typed, so their values have to be read
                // from a form.
                return shown(f.serviceDate()) + u' ' + shown(f.servicePeriodStart()) + u'-'
                    + shown(f.servicePeriodEnd());
            },
            "", "", "", "" },
        { "currencyCode", [](auto& f) { return f.currencyCode(); }, "USD", "USD", "EUR", "EUR" },
        { "grossInBaseCurrency", [](auto& f) { return QString::number(f.grossInBaseCurrency().value_or(-1)); }, "80",
            "80", "80", "80" },
        { "taxTreatment", [](auto& f) { return f.taxTreatment().rawValue(); }, "standard", "standard", "standard",
            "standard" },
        { "vatLines", [](auto& f) { return shownLines(f.vatLines()); }, typedLines, typedLines,
            "0/119.00/0.00/119.00/gross asked", "0.19/100.00/19.01/119.01/net typed;0.07/10.00/0.70/10.70/net" },
        { "paymentMethod",
            [](auto& f) { return f.paymentMethod() ? f.paymentMethod()->rawValue() : QStringLiteral("none"); }, "card",
            "none", "bankTransfer", "directDebit" },
        { "supplierIBAN", [](auto& f) { return f.supplierIBAN(); }, "AT61 1904 3002 3457 3201", "",
            "DE89 3704 0044 0532 0130 00", "DE02 1203 0000 0000 2020 51" },
        { "supplierBIC", [](auto& f) { return f.supplierBIC(); }, "BKAUATWW", "", "cobadeffxxx", "BYLADEM1001" },
        { "paymentReference", [](auto& f) { return f.paymentReference(); }, "Kd 7", "", "RE B-55", "Mandat 4" },
        { "hasDueDate", [](auto& f) { return QString::number(f.hasDueDate()); }, "1", "0", "1", "1" },
        { "dueDate", [](auto& f) { return shown(f.dueDate()); }, "2026-03-31", "2026-03-01", "2026-04-30",
            "2026-05-03" },
        { "isPaid", [](auto& f) { return QString::number(f.isPaid()); }, "0", "0", "1", "1" },
        { "paidDate", [](auto& f) { return f.isPaid() ? shown(f.paidDate()) : QString(); }, "", "", "2026-04-02",
            "2026-04-03" },
        { "paymentTouched", [](auto& f) { return QString::number(f.paymentTouched()); }, "1", "1", "1", "1" },
        { "notes and category", [](auto& f) { return f.notes() + u' ' + f.categoryKey().value_or(QString()); },
            "Notiz office", "Notiz office", "Notiz office", "Notiz office" },
    };
    const ReceiptRecognition::OwnIdentity identity;
    // The index is the scenario number printed with a failure, and it has to follow the column
    // order of Row.
    std::array<ExpenseFormModel, 4> forms;
    for (ExpenseFormModel& form : forms)
        typeEverything(form);
    // Has to be read before the drafts are applied, since it records what the forms held after
    // typing. One form can speak for all four because they were filled by the same calls.
    const QString typedServiceDates = shown(forms[0].serviceDate()) + u' ' + shown(forms[0].servicePeriodStart()) + u'-'
        + shown(forms[0].servicePeriodEnd());
    forms[0].applyRecognition(ReceiptRecognitionDraft(), nullptr, identity);
    forms[1].applyEInvoice(EInvoiceExpenseDraft(), nullptr, QStringLiteral("DE"));
    forms[2].applyRecognition(fullReceipt(), nullptr, identity);
    forms[3].applyEInvoice(fullEInvoice(), nullptr, QStringLiteral("DE"));
    for (const Row& row : rows) {
        std::array<QString, 4> expected { row.emptyReceipt, row.emptyEInvoice, row.fullReceipt, row.fullEInvoice };
        // Wrapping both sides compares the characters; comparing the two char pointers directly
        // would compare addresses.
        if (QLatin1String(row.field) == QLatin1String("serviceDates")) {
            // The dates stay wherever no new ones were read; an empty e-invoice only switches the mode off.
            const QString periodOnly = shown(forms[0].serviceDate()) + QStringLiteral(" 2026-03-01-2026-03-31");
            // Both empty drafts keep the typed dates. The full receipt replaces the period and
            // keeps the single date; the full e-invoice does the reverse. Cutting at the first
            // space keeps the start and end, so the new date 2026-03-15 is followed by the period
            // that was there before.
            expected = { typedServiceDates, typedServiceDates, periodOnly,
                QStringLiteral("2026-03-15 ") + typedServiceDates.section(u' ', 1) };
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(row.read(forms[i]), expected[i]) << row.field << " in scenario " << i;
    }
    // Neither way of applying a draft may leave the form in its loading state, whether or not the
    // draft had values.
    for (const ExpenseFormModel& form : forms)
        EXPECT_FALSE(form.isLoading());
}

// A receipt in USD names a second amount of 93.40. In EUR, the base currency here, it fills the
// base amount; in CHF it says nothing about the base currency and is ignored.
TEST(ExpenseFormRecognition, ForeignCurrencyAmountOnlyInTheBaseCurrency)
{
    for (const auto& [other, expected] : { std::pair { QStringLiteral("EUR"), std::optional<double>(93.4) },
             std::pair { QStringLiteral("CHF"), std::optional<double>() } }) {
        ExpenseFormModel form;
        form.loadCompanyDefaults(nullptr);
        ReceiptRecognitionDraft draft;
        draft.currencyCode = QStringLiteral("USD");
        draft.otherCurrencyCode = other;
        draft.otherCurrencyAmount = Murello::Decimal::parse(QStringLiteral("93.40"));
        form.applyRecognition(draft, nullptr, {});
        EXPECT_EQ(form.currencyCode(), QStringLiteral("USD"));
        // Compared as optionals, so the CHF case requires that there is no value at all; a 0 would
        // fail.
        EXPECT_EQ(form.grossInBaseCurrency(), expected) << other.toStdString();
    }
}

// Reverse charge does not flatten a rate that was read: the line of 100.00 plus 19.00 keeps 19 %.
// Without a line the same hint gives rate 0, as a later test shows. The source is gross because
// the draft marks its VAT as derived from the total.
TEST(ExpenseFormRecognition, RecognisedLinesKeepTheirRatesForOwnReceiptsAndReverseCharge)
{
    ExpenseFormModel form;
    form.loadCompanyDefaults(nullptr);
    ReceiptRecognitionDraft draft;
    draft.documentKind = ExpenseDocumentKind::receipt;
    draft.taxHint = ReceiptTaxHint::reverseCharge;
    draft.vatLines = { DraftVATLine { .rate = 0.19, .netCents = 10000, .vatCents = 1900, .isDerivedFromGross = true } };
    form.applyRecognition(draft, nullptr, {});
    EXPECT_EQ(form.taxTreatment(), ExpenseTaxTreatment::reverseCharge);
    EXPECT_DOUBLE_EQ(form.vatLines().first().rate, 0.19);
    EXPECT_EQ(form.vatLines().first().source, ExpenseVATLineInput::Source::gross);
    // A receipt is paid on its date by the defaults, derived once at the end.
    EXPECT_TRUE(form.isPaid());
    // Paid by default is not the same as paid by statement. The draft says nothing about payment,
    // so the form does not count it as touched; a draft that sets isPaid itself does mark it.
    EXPECT_FALSE(form.paymentTouched());
}

// The hint explains the missing tax, so the total becomes a line at rate 0 with no VAT, and the
// form has no reason to ask for a rate.
TEST(ExpenseFormRecognition, AGrossOnlySmallBusinessReceiptBearsNoInputVAT)
{
    ExpenseFormModel form;
    form.loadCompanyDefaults(nullptr);
    ReceiptRecognitionDraft draft;
    draft.gross = Murello::Decimal::parse(QStringLiteral("11.90"));
    draft.taxHint = ReceiptTaxHint::smallBusiness;
    form.applyRecognition(draft, nullptr, {});
    // Stops the test here if there is no line, because the checks below call first().
    ASSERT_EQ(form.vatLines().size(), 1);
    EXPECT_DOUBLE_EQ(form.vatLines().first().rate, 0);
    EXPECT_DOUBLE_EQ(form.vatLines().first().gross, 11.90);
    EXPECT_DOUBLE_EQ(form.vatLines().first().vat, 0);
}

// A receipt's total with no rate read books no rate, neither the company's usual one nor 0 %: the form asks for the rate
// printed on the paper, as the recognition card does, claims no input tax until then and saves only once it is
// chosen; a rate read keeps its line, marked as computed where its VAT came from the gross.
TEST(ExpenseFormRecognition, ATotalWithoutARateReadAsksForTheRateInsteadOfBookingOne)
{
    using Kind = Murello::ReceiptAmountDoubt::Kind;
    // The question pointer decides which checks apply to a row. A null pointer means that the form
    // must not ask and must not refuse the rate field; a key means that it must do both and show
    // the text stored under that key.
    struct Case
    {
        const char* name;
        QList<DraftVATLine> lines;
        QList<Kind> doubts;
        std::optional<ReceiptTaxHint> hint;
        // The line as the form holds it, and the question it asks (none: it asks none).
        const char* shown;
        const char* question;
    };
    // 11.90 / 1.19 = 10.00 net, leaving 1.90 VAT, so the stored cents agree with a split of the
    // total.
    const DraftVATLine computed { .rate = 0.19, .netCents = 1000, .vatCents = 190, .isDerivedFromGross = true };
    // 1112 and 78 cents add up to 11.90, and 7 % of 11.12 is 0.7784, rounded to 0.78. The printed
    // VAT therefore matches the computed one and the line is not marked as typed.
    const DraftVATLine printed { .rate = 0.07, .netCents = 1112, .vatCents = 78 };
    const Case cases[] = {
        { "no rate read", {}, { Kind::noRateRead }, std::nullopt, "0/11.90/0.00/11.90/gross asked", "expense.recognition.doubt.noRate" },
        { "rates printed, amounts not read", {}, { Kind::taxAmountsNotRead }, std::nullopt, "0/11.90/0.00/11.90/gross asked",
            "expense.recognition.doubt.taxAmounts" },
        { "a small business says it charges none", {}, {}, ReceiptTaxHint::smallBusiness, "0/11.90/0.00/11.90/gross", nullptr },
        { "reverse charge carries none", {}, {}, ReceiptTaxHint::reverseCharge, "0/11.90/0.00/11.90/gross", nullptr },
        { "a rate read, its VAT computed from the gross", { computed }, { Kind::taxComputed }, std::nullopt,
            "0.19/10.00/1.90/11.90/gross", nullptr },
        { "a rate read with its amounts", { printed }, {}, std::nullopt, "0.07/11.12/0.78/11.90/net", nullptr },
    };
    for (const Case& c : cases) {
        ReceiptRecognitionDraft draft;
        draft.sellerName = QStringLiteral("Kiosk am Markt");
        draft.gross = Murello::Decimal::parse(QStringLiteral("11.90"));
        draft.vatLines = c.lines;
        draft.taxHint = c.hint;
        // The doubts select the wording of the question. They are not what makes the form ask: the
        // full receipt in the first test has none and its line is still asked about, and the
        // taxComputed doubt asks nothing.
        for (const Kind kind : c.doubts)
            draft.amountDoubts.append({ kind, std::nullopt });
        ExpenseFormModel form;
        form.loadCompanyDefaults(nullptr);
        form.applyRecognition(draft, nullptr, {});
        EXPECT_EQ(shownLines(form.vatLines()), QString::fromUtf8(c.shown)) << c.name;
        EXPECT_EQ(form.asksForRate(), c.question != nullptr) << c.name;
        // The total is kept in every row, so an open question about the rate does not lose the
        // amount that was read.
        EXPECT_DOUBLE_EQ(form.linesGrossTotal(), 11.90) << c.name;
        // With no line read, the form builds its line from the total, so it counts as derived from
        // the gross. With a line read, the draft's own mark decides: true for the computed one,
        // false for the printed one.
        EXPECT_EQ(form.vatLines().first().stored().isDerivedFromGross, c.lines.isEmpty() || c.lines.first().isDerivedFromGross)
            << c.name;
        // The check looks for the rate field alone, so refusals of other fields do not affect the
        // row.
        const QStringList refused = form.refusals().fields();
        EXPECT_EQ(refused.contains(QStringLiteral("Steuersatz")), c.question != nullptr) << c.name << " " << qPrintable(refused.join(u','));
        if (!c.question)
            continue;
        EXPECT_EQ(form.rateQuestion(), LocalizedStrings::text(QString::fromUtf8(c.question))) << c.name;
        EXPECT_DOUBLE_EQ(form.linesInputTax(), 0) << c.name;
        // While the question is open the line exists for display and for the total, but it is left
        // out of what would be stored.
        EXPECT_TRUE(form.storedVATLines().isEmpty()) << c.name << ": no line books a rate";
        // The rate the user picks from the paper answers the question.
        form.setRate(0.07, form.vatLines().first().id);
        // 11.90 / 1.07 = 11.12 net, leaving 0.78 VAT. The amounts equal those of the printed line,
        // but the source stays gross because picking a rate splits the total again and does not
        // turn the net into the entered value.
        EXPECT_EQ(shownLines(form.vatLines()), QStringLiteral("0.07/11.12/0.78/11.90/gross")) << c.name;
        EXPECT_FALSE(form.asksForRate()) << c.name;
        EXPECT_FALSE(form.refusals().fields().contains(QStringLiteral("Steuersatz"))) << c.name;
    }
}

// A VAT ID leads to the offer unless the document is a receipt, and a seller with nothing but a
// name is not offered on a credit note. A second form then repeats each case with the user's
// decision already made.
TEST(ExpenseFormRecognition, NewSupplierIsOfferedByKindAndIdentifiers)
{
    struct Case
    {
        const char* name;
        std::optional<ExpenseDocumentKind> kind;
        bool withVATID;
        bool offered;
    };
    // The first case leaves the kind unread instead of setting invoice, so it also covers a draft
    // that says nothing about the kind.
    for (const Case c : { Case { "invoice with VAT ID", std::nullopt, true, true },
             Case { "receipt with VAT ID", ExpenseDocumentKind::receipt, true, false },
             Case { "credit note without identifiers", ExpenseDocumentKind::creditNote, false, false } }) {
        ReceiptRecognitionDraft draft;
        draft.sellerName = QStringLiteral("Laden");
        draft.documentKind = c.kind;
        if (c.withVATID)
            draft.sellerVATID = QStringLiteral("DE123456789");
        ExpenseFormModel form;
        form.applyRecognition(draft, nullptr, {});
        EXPECT_EQ(form.createsSupplierOnSave(), c.offered) << c.name;
        // The seller is taken into the form even when no new supplier is offered, so the name and
        // identifiers that were read are not lost.
        ASSERT_TRUE(form.eInvoiceSeller()) << c.name;
        // The user's own decision is never overridden.
        ExpenseFormModel decided;
        // The opposite of the expected offer is chosen, so applying the draft would visibly flip
        // the value if it ignored the choice. The next call marks it as a decision; the value
        // alone does not say who set it.
        decided.setCreatesSupplierOnSave(!c.offered);
        decided.setSupplierCreationChosen(true);
        decided.applyRecognition(draft, nullptr, {});
        EXPECT_EQ(decided.createsSupplierOnSave(), !c.offered) << c.name;
    }
}

// Gives the tests that need stored objects a suite of their own on the shared store fixture and
// adds nothing to it.
class RecognitionWithStore : public StoreTest
{
};

// The review date is the one difference between the two expenses. The same drafts are applied to
// both, and the offer must fail to appear for the reviewed one on all three routes: receipt,
// e-invoice and direct adoption.
TEST_F(RecognitionWithStore, AReviewedExpenseIsNeverOfferedANewSupplier)
{
    Expense* reviewed = Expense::create(QStringLiteral("pdf"), nullptr, view());
    reviewed->setReviewedAt(Date::now());
    Expense* waiting = Expense::create(QStringLiteral("pdf"), nullptr, view());
    ASSERT_SAVED(view());
    ReceiptRecognitionDraft receipt;
    receipt.sellerName = QStringLiteral("Laden");
    receipt.iban = QStringLiteral("DE89370400440532013000");
    EInvoiceExpenseDraft eInvoice;
    eInvoice.seller = sellerNamed(QStringLiteral("Lieferant"));
    for (const auto& [expense, offered] : { std::pair { reviewed, false }, std::pair { waiting, true } }) {
        ExpenseFormModel viaReceipt;
        viaReceipt.load(*expense);
        viaReceipt.applyRecognition(receipt, nullptr, {});
        EXPECT_EQ(viaReceipt.createsSupplierOnSave(), offered);
        ExpenseFormModel viaEInvoice;
        viaEInvoice.load(*expense);
        viaEInvoice.applyEInvoice(eInvoice, nullptr, QStringLiteral("DE"));
        EXPECT_EQ(viaEInvoice.createsSupplierOnSave(), offered);
        // Clearing the seller is necessary, because adopting does not replace a seller that is
        // already there and the call below would then prove nothing.
        viaEInvoice.setEInvoiceSeller(std::nullopt);
        viaEInvoice.adoptSellerDraft(sellerNamed(QStringLiteral("Aus dem Original")), true);
        EXPECT_EQ(viaEInvoice.createsSupplierOnSave(), offered);
    }
}

// Applies the same supplier twice. The first time links it and brings in its category and its
// payment term of 10 days; the second time must leave alone what the user has changed since.
TEST_F(RecognitionWithStore, TheMatchedSupplierIsLinkedOnceWithItsDefaults)
{
    auto* supplier = view().insert<Supplier>();
    supplier->setName(QStringLiteral("  Bürobedarf Nord"));
    supplier->setDefaultCategoryKey(QStringLiteral("office"));
    supplier->setDefaultPaymentTermDays(10);
    ReceiptRecognitionDraft draft;
    draft.sellerName = QStringLiteral("Bürobedarf Nord");
    draft.gross = 119;

    ExpenseFormModel form;
    form.loadCompanyDefaults(nullptr);
    form.applyRecognition(draft, supplier, {});
    EXPECT_EQ(form.supplier(), supplier);
    // A linked supplier supplies the name, so the free-text seller name stays empty although the
    // draft carries one.
    EXPECT_EQ(form.sellerName(), QString());
    EXPECT_EQ(form.categoryKey(), QStringLiteral("office"));
    EXPECT_EQ(form.dueDate(), form.invoiceDate().addingDays(10));

    // Already linked: no defaults again, but the payment defaults follow the new invoice date.
    form.setCategoryKey(std::nullopt);
    // A new invoice date moves the due date from the earlier value to 2026-04-11, ten days later,
    // without the supplier being linked again.
    draft.invoiceDate = day(4, 1);
    form.applyRecognition(draft, supplier, {});
    EXPECT_FALSE(form.categoryKey().has_value());
    EXPECT_EQ(form.dueDate(), day(4, 1).addingDays(10));
    // A supplier already linked is never unlinked.
    form.applyRecognition(draft, nullptr, {});
    EXPECT_EQ(form.supplier(), supplier);
}

// The draft has neither a payment date nor an invoice date, so the paid date falls back to the
// date already in the form.
TEST(ExpenseFormRecognition, PaidWithoutDateIsPaidOnTheInvoiceDate)
{
    ReceiptRecognitionDraft draft;
    draft.isPaid = true;
    ExpenseFormModel form;
    form.setInvoiceDate(day(2, 14));
    form.applyRecognition(draft, nullptr, {});
    EXPECT_TRUE(form.isPaid());
    EXPECT_EQ(form.paidDate(), day(2, 14));
    EXPECT_TRUE(form.paymentTouched());
}

} // namespace

// A receipt stored in a batch takes its values through the form: a total without a rate read is stored as the
// expense's amount with no VAT line and no input tax, and the form opened on it later asks for the rate again until
// someone has reviewed it.
TEST_F(RecognitionWithStore, ATotalWithoutARateIsStoredWithoutALineAndAskedForAgain)
{
    ReceiptRecognitionDraft draft;
    draft.sellerName = QStringLiteral("Kiosk am Markt");
    draft.gross = Murello::Decimal::parse(QStringLiteral("11.90"));
    draft.amountDoubts = { { Murello::ReceiptAmountDoubt::Kind::noRateRead, std::nullopt } };
    ExpenseFormModel batch;
    batch.loadCompanyDefaults(nullptr);
    batch.applyRecognition(draft, nullptr, {});
    Expense* imported = Expense::create(QStringLiteral("image"), nullptr, view());
    // Writes straight onto an expense that exists already, without going through the form's save,
    // so the expense has no review date afterwards. The second half of the test depends on that.
    ASSERT_TRUE(batch.writeFields(*imported).ok());
    ASSERT_SAVED(view());
    EXPECT_TRUE(imported->vatLines().isEmpty());
    // With no VAT line to add up, the amount is held by the expense itself: the net equals the
    // gross of 11.90 and the VAT is 0.
    EXPECT_DOUBLE_EQ(imported->grossTotal(), 11.90);
    EXPECT_DOUBLE_EQ(imported->netTotal(), 11.90);
    EXPECT_DOUBLE_EQ(imported->vatTotal(), 0);

    ExpenseFormModel review;
    review.loadCompanyDefaults(nullptr);
    // Defaults first, then the stored expense. The absence of a line together with a total and no
    // review date is what brings the question back.
    review.load(*imported);
    EXPECT_TRUE(review.asksForRate());
    EXPECT_EQ(shownLines(review.vatLines()), QStringLiteral("0/11.90/0.00/11.90/gross asked"));

    // Once reviewed, an amount without a line is the user's, at the usual rate as before.
    imported->setReviewedAt(Date::now());
    ExpenseFormModel reviewed;
    reviewed.loadCompanyDefaults(nullptr);
    reviewed.load(*imported);
    EXPECT_FALSE(reviewed.asksForRate());
    EXPECT_DOUBLE_EQ(reviewed.vatLines().first().rate, 0.19);
}
