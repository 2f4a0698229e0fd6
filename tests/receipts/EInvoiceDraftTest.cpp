// The expense draft of received e-invoices: every EN 16931 example read against an xmllint readout of
// the same file, calendar days that stay put in every time zone, and the rules for rates, exempt
// lines, credit notes, prepayment, IBANs and payment methods.
#include "receipts/EInvoiceExpenseDraft.h"
#include "receipts/EInvoiceReading.h"

#include "ReceiptTestFiles.h"
#include "StoreTestSupport.h"

#include "model/CompanyProfile.h"

#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using Doc = EInvoiceDocument;

// Wrapping the expression in the XPath function string() yields the text of the first matching
// node, and an empty text when nothing matches. An absent element and an empty one therefore look
// the same here, and the callers treat an empty text as "not stated".
QString xpath(const QString& file, const QString& expression)
{
    return QString::fromUtf8(ReceiptTestFiles::run(QStringLiteral("xmllint"),
                                 { QStringLiteral("--xpath"), QStringLiteral("string(%1)").arg(expression), file }))
        .trimmed();
}

// The count travels through string() like every other value and arrives as text. Text that is no
// number, such as an empty output, becomes 0, which is why the caller insists on a count above 0
// before it trusts the comparison.
int xpathCount(const QString& file, const QString& expression)
{
    return xpath(file, QStringLiteral("count(%1)").arg(expression).mid(0)).toInt();
}

// Matching by local name leaves namespaces out of the expressions, so they need no prefixes and
// one helper serves both CII and UBL. For example, el("ID") gives *[local-name()='ID'].
QString el(const QString& name)
{
    return QStringLiteral("*[local-name()='%1']").arg(name);
}

// "20240331" (CII format 102) or "2024-03-31".
std::optional<QDate> day(const QString& text)
{
    // An absent date has to become nullopt, so that it equals a draft field that was left unset.
    if (text.isEmpty())
        return std::nullopt;
    // A hyphen is enough to tell the two forms apart, since the CII form consists of digits only.
    const QDate date = text.contains(QLatin1Char('-')) ? QDate::fromString(text, QStringLiteral("yyyy-MM-dd"))
                                                       : QDate::fromString(text, QStringLiteral("yyyyMMdd"));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// Reads the day in the machine's local zone. It suits drafts made without a zone argument; the
// time zone test below passes a zone explicitly and has its own conversion for that reason.
std::optional<QDate> dayOf(const std::optional<Date>& date)
{
    return date ? std::optional<QDate>(date->toDateTime().toLocalTime().date()) : std::nullopt;
}

// A missing amount or rate counts as 0, so a tax entry that states no rate is expected to give a
// draft line with rate 0.
double numeric(const QString& text)
{
    return text.isEmpty() ? 0 : text.toDouble();
}

// States the expected mapping a second time instead of calling paymentMethodOf, as otherwise the
// draft would be compared with itself. A code outside these lists gives nullopt, and the caller
// then skips the comparison rather than expecting an unset method.
std::optional<ExpensePaymentMethod> methodOfCode(const QString& code)
{
    if (code == QLatin1String("10"))
        return ExpensePaymentMethod::cash;
    if (QStringList { "30", "31", "42", "57", "58" }.contains(code))
        return ExpensePaymentMethod::bankTransfer;
    if (QStringList { "48", "54", "55" }.contains(code))
        return ExpensePaymentMethod::card;
    if (QStringList { "49", "59" }.contains(code))
        return ExpensePaymentMethod::directDebit;
    return std::nullopt;
}

// Takes the figures as text so that they reach Decimal exactly as written, including amounts with
// more than two decimals such as "100.004". Without a taxType the entry's tax type stays unset,
// which the cases below expect to be handled as VAT.
Doc::VATBreakdownEntry entry(const char* rate, const char* basis, const char* tax, const char* category = "S",
    std::optional<QString> taxType = std::nullopt)
{
    Doc::VATBreakdownEntry e;
    e.rate = Decimal::parse(QString::fromLatin1(rate));
    e.basisAmount = Decimal::parse(QString::fromLatin1(basis));
    e.taxAmount = Decimal::parse(QString::fromLatin1(tax));
    e.categoryCode = QString::fromLatin1(category);
    e.taxTypeCode = std::move(taxType);
    return e;
}

// Takes the document by value, so a test can pass the same one several times and change it between
// calls without affecting drafts made earlier.
EInvoiceExpenseDraft draftOf(Doc document)
{
    return EInvoiceExpenseDraft::make(EInvoiceReading::make(std::move(document)));
}

} // namespace

// Reads each example twice, once through EInvoiceReading and EInvoiceExpenseDraft and once through
// plain XPath queries, and compares the results field by field. The expected values come from the
// files themselves, so a new example needs no figures typed in here, only the number of files
// adjusted.
TEST(EInvoiceDraft, ExamplesAgreeWithAnXmllintReadout)
{
    // An empty answer to --version does not prove that the tool is missing, because it may print
    // its version elsewhere than on standard output. The test is skipped only if "which" finds
    // nothing either.
    if (ReceiptTestFiles::run(QStringLiteral("xmllint"), { QStringLiteral("--version") }).isEmpty()
        && ReceiptTestFiles::run(QStringLiteral("which"), { QStringLiteral("xmllint") }).isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    const QStringList files = ReceiptTestFiles::exampleInvoices();
    // Without a fixed number, an empty or shortened list would let the loop below pass while
    // checking little or nothing.
    ASSERT_EQ(files.size(), 12);
    for (const QString& file : files) {
        SCOPED_TRACE(QFileInfo(file).fileName().toStdString());
        const std::optional<EInvoiceReading> reading
            = EInvoiceReading::read(ReceiptTestFiles::readFile(file), QFileInfo(file).fileName());
        // Has to stop the test, since the reading is dereferenced on the next line.
        ASSERT_TRUE(reading);
        const EInvoiceExpenseDraft draft = EInvoiceExpenseDraft::make(*reading);
        const bool cii = reading->document.syntax == Doc::Syntax::cii;
        // Only the UBL syntax has a root element of this name; in CII a credit note shows in the
        // type code alone, which the expectation on documentKind covers.
        const bool creditNote = xpath(file, QStringLiteral("local-name(/*)")) == QLatin1String("CreditNote");

        QString number, typeCode, issue, currency, means, iban, periodStart, periodEnd, due, taxes;
        if (cii) {
            // These two are path prefixes, not values. They are extended below and only then
            // evaluated by xpath.
            const QString doc = QStringLiteral("/*/") + el(QStringLiteral("ExchangedDocument"));
            const QString settlement = QStringLiteral("//") + el(QStringLiteral("ApplicableHeaderTradeSettlement"));
            number = xpath(file, doc + "/" + el("ID"));
            typeCode = xpath(file, doc + "/" + el("TypeCode"));
            issue = xpath(file, doc + "/" + el("IssueDateTime") + "/*");
            currency = xpath(file, settlement + "/" + el("InvoiceCurrencyCode"));
            // The parentheses make [1] apply to the whole result. Without them it would pick the
            // first TypeCode within each payment means, and so could still match several nodes.
            means = xpath(file, "(" + settlement + "/" + el("SpecifiedTradeSettlementPaymentMeans") + "/" + el("TypeCode") + ")[1]");
            iban = xpath(file, "(" + settlement + "//" + el("PayeePartyCreditorFinancialAccount") + "/" + el("IBANID") + ")[1]");
            periodStart = xpath(file, settlement + "/" + el("BillingSpecifiedPeriod") + "/" + el("StartDateTime") + "/*");
            periodEnd = xpath(file, settlement + "/" + el("BillingSpecifiedPeriod") + "/" + el("EndDateTime") + "/*");
            due = xpath(file, "(" + settlement + "/" + el("SpecifiedTradePaymentTerms") + "/" + el("DueDateDateTime") + "/*)[1]");
            // Stays an unevaluated path, because the line checks further down first count its
            // matches and then address them one at a time.
            taxes = settlement + "/" + el("ApplicableTradeTax");
        } else {
            number = xpath(file, "/*/" + el("ID"));
            // In UBL the name of the type code element depends on the root element, so the root
            // has to be known before this query is built.
            typeCode = xpath(file, "/*/" + el(creditNote ? "CreditNoteTypeCode" : "InvoiceTypeCode"));
            issue = xpath(file, "/*/" + el("IssueDate"));
            currency = xpath(file, "/*/" + el("DocumentCurrencyCode"));
            means = xpath(file, "(/*/" + el("PaymentMeans") + "/" + el("PaymentMeansCode") + ")[1]");
            iban = xpath(file, "(/*/" + el("PaymentMeans") + "/" + el("PayeeFinancialAccount") + "/" + el("ID") + ")[1]");
            periodStart = xpath(file, "/*/" + el("InvoicePeriod") + "/" + el("StartDate"));
            periodEnd = xpath(file, "/*/" + el("InvoicePeriod") + "/" + el("EndDate"));
            due = xpath(file, "/*/" + el("DueDate"));
            taxes = "/*/" + el("TaxTotal") + "/" + el("TaxSubtotal");
        }
        // Compared as an optional: a file without a number must leave the field unset, not set to
        // an empty text. The fields that go through value_or below do not make this distinction.
        EXPECT_EQ(draft.number, number.isEmpty() ? std::nullopt : std::optional<QString>(number));
        EXPECT_EQ(draft.typeCode.value_or(QString()), typeCode);
        // Either sign is enough: the root element, or a type code from the draft's own list. The
        // list is taken from the class, so this checks how it is applied, not what it contains.
        EXPECT_EQ(draft.documentKind == ExpenseDocumentKind::creditNote,
            creditNote || EInvoiceExpenseDraft::creditNoteTypeCodes().contains(typeCode));
        EXPECT_EQ(dayOf(draft.invoiceDate), day(issue));
        EXPECT_EQ(draft.currencyCode.value_or(QString()), currency);
        // The draft holds IBANs without blanks and in capitals, so the file's spelling is brought
        // to the same form before comparing.
        EXPECT_EQ(draft.iban.value_or(QString()), QString(iban).remove(QLatin1Char(' ')).toUpper());
        // A service period is expected only if the file gives both ends. With one end missing, the
        // draft must not have a period start. With both present, the single service date stays
        // unset, so that an expense does not carry two statements about the time of service.
        if (!periodStart.isEmpty() && !periodEnd.isEmpty()) {
            EXPECT_EQ(dayOf(draft.servicePeriodStart), day(periodStart));
            EXPECT_EQ(dayOf(draft.servicePeriodEnd), day(periodEnd));
            EXPECT_FALSE(draft.serviceDate);
        } else {
            EXPECT_FALSE(draft.servicePeriodStart);
        }
        // Checked only if the file names a due date; when it does not, the draft's value is left
        // open here.
        if (!due.isEmpty()) {
            EXPECT_EQ(dayOf(draft.dueDate), day(due));
        }
        if (const std::optional<ExpensePaymentMethod> method = methodOfCode(means)) {
            EXPECT_EQ(draft.paymentMethod, method) << "means " << qPrintable(means);
        }

        const int count = xpathCount(file, taxes);
        // Zero matches would mean that the path fits nothing in this file, and the equality below
        // could then hold for two empty lists. The equality in turn keeps the access by index
        // within bounds.
        ASSERT_GT(count, 0);
        ASSERT_EQ(draft.vatLines.size(), count);
        // Becomes -1 for a credit note whose first tax basis is negative, and then holds for all
        // lines of the file. A first basis of -100 is expected as 10000 cents, and a second one of
        // 20 in the same file would be expected as -2000. The sign is not decided line by line,
        // since that would lose the difference between opposite entries.
        double sign = 1;
        for (int i = 1; i <= count; ++i) {
            // XPath counts positions from 1 and the list from 0, hence i here and i - 1 for the
            // draft line. The comparison also requires the draft to keep the entries in document
            // order.
            const QString item = QStringLiteral("(%1)[%2]").arg(taxes).arg(i);
            const double basis = numeric(xpath(file, item + "/" + el(cii ? "BasisAmount" : "TaxableAmount")));
            const double tax = numeric(xpath(file, item + "/" + el(cii ? "CalculatedAmount" : "TaxAmount")));
            // CII states rate and category directly in the tax entry, while UBL nests both in
            // TaxCategory.
            const double rate = numeric(xpath(file,
                cii ? item + "/" + el("RateApplicablePercent") : item + "/" + el("TaxCategory") + "/" + el("Percent")));
            const QString category = xpath(file,
                cii ? item + "/" + el("CategoryCode") : item + "/" + el("TaxCategory") + "/" + el("ID"));
            const DraftVATLine& line = draft.vatLines.at(i - 1);
            if (i == 1 && draft.documentKind == ExpenseDocumentKind::creditNote && basis < 0)
                sign = -1;
            EXPECT_EQ(line.netCents, qRound64(sign * basis * 100)) << "line " << i;
            EXPECT_EQ(line.vatCents, qRound64(sign * tax * 100)) << "line " << i;
            // The file gives a percentage and the draft a fraction, so 19 in the file corresponds
            // to 0.19.
            EXPECT_DOUBLE_EQ(line.rate, rate / 100) << "line " << i;
            EXPECT_EQ(line.category.value_or(QString()), category) << "line " << i;
        }
    }
}

// Makes a new draft of the same reading for each zone and reads the dates back in that zone. The
// chosen days lie where a shift by a few hours would show most: the end of a month, both sides of
// a new year and a leap day.
TEST(EInvoiceDraft, DaysStayPutInEveryTimeZone)
{
    Doc document;
    document.issueDate = QDate(2024, 3, 31);
    document.dueDate = QDate(2024, 1, 1);
    document.billingPeriod = Doc::Period { QDate(2023, 12, 31), QDate(2024, 2, 29) };
    const EInvoiceReading reading = EInvoiceReading::make(document);
    // Fixed offsets in whole hours from -11 to +12, without any daylight saving rules. Named zones
    // follow in the second loop.
    for (int hours = -11; hours <= 12; ++hours) {
        for (const QTimeZone& zone : { QTimeZone(hours * 3600) }) {
            SCOPED_TRACE(hours);
            const EInvoiceExpenseDraft draft = EInvoiceExpenseDraft::make(reading, zone);
            // Converts to the zone the draft was made for; dayOf would use the machine's zone and
            // make the result depend on where the test runs.
            const auto inZone = [&zone](const std::optional<Date>& date) {
                return date ? std::optional<QDate>(date->toDateTime().toTimeZone(zone).date()) : std::nullopt;
            };
            EXPECT_EQ(inZone(draft.invoiceDate), QDate(2024, 3, 31));
            EXPECT_EQ(inZone(draft.dueDate), QDate(2024, 1, 1));
            EXPECT_EQ(inZone(draft.servicePeriodStart), QDate(2023, 12, 31));
            EXPECT_EQ(inZone(draft.servicePeriodEnd), QDate(2024, 2, 29));
            // Noon is as far as possible from both ends of the day, so small differences in offset
            // cannot move the date to a neighbouring day.
            EXPECT_EQ(draft.invoiceDate->toDateTime().toTimeZone(zone).time(), QTime(12, 0));
        }
    }
    // Named zones bring their real clock changes with them. On 31 March 2024 Berlin puts its
    // clocks forward, so that day has only 23 hours there.
    for (const char* name : { "Pacific/Pago_Pago", "America/Los_Angeles", "Europe/Berlin", "Asia/Tokyo", "Pacific/Auckland" }) {
        const QTimeZone zone(name);
        // Named zones need time zone data on the machine. Stopping here separates missing data
        // from a wrong day.
        ASSERT_TRUE(zone.isValid()) << name;
        const EInvoiceExpenseDraft draft = EInvoiceExpenseDraft::make(reading, zone);
        EXPECT_EQ(draft.invoiceDate->toDateTime().toTimeZone(zone).date(), QDate(2024, 3, 31)) << name;
    }
}

// Runs vatLinesOf on a table of tax entries and totals. Where a case has entries the lines come
// from them; where it has none they are derived from the totals, and the second result says which
// of the two happened.
TEST(EInvoiceDraft, VATLineRules)
{
    struct Case
    {
        const char* name;
        QList<Doc::VATBreakdownEntry> breakdown;
        std::optional<Decimal> net, vat, gross;
        QList<DraftVATLine> expected;
        // True if the lines had to be worked out from the totals. It is false for a document with
        // neither entries nor totals, because no line is made there.
        bool derived;
    };
    const auto d = [](const char* text) { return Decimal::parse(QString::fromLatin1(text)); };
    // An entry of another tax type keeps its tax but gives up its net amount, here 10.00 with 0.50
    // tax. If the net total exceeds the remaining lines, the difference becomes an exempt line:
    // 110 - 100 leaves 1000 cents in category E, while a net total of 100 leaves nothing. From
    // totals alone the rate is VAT divided by net, so 12.5 on 100 gives 0.125. A net of zero gives
    // rate 0 instead of a division by zero, and a gross total on its own is taken as net without
    // VAT.
    const std::vector<Case> cases {
        { "rounded to cents", { entry("19", "100.004", "19.0049") }, std::nullopt, std::nullopt, std::nullopt,
            { DraftVATLine { .rate = 0.19, .netCents = 10000, .vatCents = 1900, .category = QStringLiteral("S") } }, false },
        { "VAT in lower case", { entry("7", "10", "0.70", "s", QStringLiteral("vat")) }, std::nullopt, std::nullopt,
            std::nullopt, { DraftVATLine { .rate = 0.07, .netCents = 1000, .vatCents = 70, .category = QStringLiteral("S") } }, false },
        { "another tax and its exempt base", { entry("19", "100", "19"), entry("0", "10", "0.50", "S", QStringLiteral(" AAA ")) },
            d("110"), std::nullopt, std::nullopt,
            { DraftVATLine { .rate = 0.19, .netCents = 10000, .vatCents = 1900, .category = QStringLiteral("S") },
                DraftVATLine { .rate = 0, .netCents = 0, .vatCents = 50, .category = QStringLiteral("S"), .taxType = QStringLiteral("AAA") },
                DraftVATLine { .rate = 0, .netCents = 1000, .vatCents = 0, .category = QStringLiteral("E") } },
            false },
        { "another tax, net total already covered", { entry("19", "100", "19"), entry("0", "10", "0.50", "S", QStringLiteral("AAA")) },
            d("100"), std::nullopt, std::nullopt,
            { DraftVATLine { .rate = 0.19, .netCents = 10000, .vatCents = 1900, .category = QStringLiteral("S") },
                DraftVATLine { .rate = 0, .netCents = 0, .vatCents = 50, .category = QStringLiteral("S"), .taxType = QStringLiteral("AAA") } },
            false },
        { "rate inferred 7 %", {}, d("100"), d("7"), std::nullopt, { DraftVATLine { .rate = 0.07, .netCents = 10000, .vatCents = 700 } }, true },
        { "rate inferred 8.1 %", {}, d("100"), d("8.1"), std::nullopt, { DraftVATLine { .rate = 0.081, .netCents = 10000, .vatCents = 810 } }, true },
        { "rate computed 12.5 %", {}, d("100"), d("12.5"), std::nullopt, { DraftVATLine { .rate = 0.125, .netCents = 10000, .vatCents = 1250 } }, true },
        { "net of zero", {}, d("0"), d("0"), std::nullopt, { DraftVATLine { .rate = 0, .netCents = 0, .vatCents = 0 } }, true },
        { "gross only", {}, std::nullopt, std::nullopt, d("119"), { DraftVATLine { .rate = 0, .netCents = 11900, .vatCents = 0 } }, true },
        { "nothing", {}, std::nullopt, std::nullopt, std::nullopt, {}, false },
    };
    for (const Case& c : cases) {
        // A new document for each case keeps totals of the previous case from filling fields that
        // this one leaves unset.
        Doc document;
        document.vatBreakdown = c.breakdown;
        document.totals.netTotal = c.net;
        document.totals.vatTotal = c.vat;
        document.totals.grossTotal = c.gross;
        const auto [lines, derived] = EInvoiceExpenseDraft::vatLinesOf(document);
        EXPECT_EQ(lines, c.expected) << c.name;
        EXPECT_EQ(derived, c.derived) << c.name;
    }
}

TEST(EInvoiceDraft, KindsPrepaymentAccountsAndMethods)
{
    // The CreditNote root outweighs the type code: 380 gives an ordinary invoice in the cases
    // below. The negative amounts turn positive, from -100 and -19 to 10000 and 1900 cents,
    // because the kind of document already says that money comes back.
    Doc creditNote;
    creditNote.isCreditNoteSyntax = true;
    creditNote.syntax = Doc::Syntax::ubl;
    creditNote.typeCode = QStringLiteral("380");
    creditNote.vatBreakdown = { entry("19", "-100", "-19") };
    const EInvoiceExpenseDraft credited = draftOf(creditNote);
    EXPECT_EQ(credited.documentKind, ExpenseDocumentKind::creditNote);
    const DraftVATLine positive { .rate = 0.19, .netCents = 10000, .vatCents = 1900, .category = QStringLiteral("S") };
    EXPECT_EQ(credited.vatLines, QList<DraftVATLine> { positive });
    EXPECT_EQ(credited.formatSummary, QStringLiteral("UBL CreditNote"));

    struct KindCase
    {
        std::optional<QString> typeCode;
        ExpenseDocumentKind expected;
    };
    // Blanks around the code are ignored, but a line feed is not, so "381\n" does not match 381
    // and stays an invoice. A document without a code is an invoice too.
    for (const KindCase& c : { KindCase { QStringLiteral(" 381 "), ExpenseDocumentKind::creditNote },
             KindCase { QStringLiteral("380"), ExpenseDocumentKind::invoice },
             KindCase { QStringLiteral("381\n"), ExpenseDocumentKind::invoice },
             KindCase { std::nullopt, ExpenseDocumentKind::invoice } }) {
        Doc document;
        document.typeCode = c.typeCode;
        EXPECT_EQ(draftOf(document).documentKind, c.expected) << qPrintable(c.typeCode.value_or(QStringLiteral("none")));
    }

    // Only the exact spelling MINIMUM marks the document as not being a complete invoice; the
    // comparison respects case.
    Doc minimum;
    minimum.profile = EInvoiceProfile::facturX(QStringLiteral("MINIMUM"));
    EXPECT_FALSE(draftOf(minimum).isCompleteInvoice);
    minimum.profile = EInvoiceProfile::facturX(QStringLiteral("minimum"));
    EXPECT_TRUE(draftOf(minimum).isCompleteInvoice);
    // The summary joins the profile and the syntax with a middle dot. Without a profile the syntax
    // stands alone, and a document that sets none counts as CII.
    Doc xrechnung;
    xrechnung.profile = EInvoiceProfile::xrechnung(QStringLiteral("3.0"));
    EXPECT_EQ(draftOf(xrechnung).formatSummary, QStringLiteral("XRechnung 3.0 \u00B7 CII"));
    EXPECT_EQ(draftOf(Doc()).formatSummary, QStringLiteral("CII"));

    struct PrepaidCase
    {
        std::optional<Decimal> due, prepaid;
        bool expected;
    };
    // Prepaid requires both facts: an amount due of zero and a stated prepaid amount. A missing
    // amount due is not read as zero, and a remaining 10 after 109 prepaid still has to be paid.
    for (const PrepaidCase& c : { PrepaidCase { Decimal(0), Decimal(119), true },
             PrepaidCase { std::nullopt, Decimal(119), false }, PrepaidCase { Decimal(0), std::nullopt, false },
             PrepaidCase { Decimal(10), Decimal(109), false } }) {
        Doc document;
        document.totals.due = c.due;
        document.totals.prepaid = c.prepaid;
        EXPECT_EQ(draftOf(document).isPrepaid, c.expected);
    }

    Doc paid;
    paid.payment = Doc::PaymentInstructions();
    // Left without an IBAN and placed first in the list, so the draft must go on to the transfer
    // that has one instead of stopping at the first entry.
    Doc::PaymentInstructions::CreditTransfer none;
    Doc::PaymentInstructions::CreditTransfer grouped;
    grouped.iban = QStringLiteral("de89 3704 0044 0532 0130 00");
    grouped.bic = QStringLiteral(" cobadeffxxx ");
    paid.payment->creditTransfers = { none, grouped };
    paid.payment->meansTypeCode = QStringLiteral("58");
    paid.payment->remittanceInfo = QStringLiteral("  RE-4711 ");
    paid.seller.name = QStringLiteral("  Muster GmbH ");
    // VAT IDs from Greece begin with EL, whereas the ISO country code is GR; the draft is expected
    // to translate the prefix.
    paid.seller.vatID = QStringLiteral("EL123456789");
    paid.seller.electronicAddress = Doc::IdentifierValue { QStringLiteral("rechnung@muster.de"), QStringLiteral("EM") };
    paid.seller.address.line2 = QStringLiteral("Hof");
    paid.seller.address.line3 = QStringLiteral("3. Stock");
    // With several preceding invoices the draft takes the number of the first, without its
    // surrounding blanks.
    paid.precedingInvoices = { Doc::PrecedingInvoice { QUuid(), QStringLiteral(" R-1 "), std::nullopt },
        Doc::PrecedingInvoice { QUuid(), QStringLiteral("R-2"), std::nullopt } };
    const EInvoiceExpenseDraft draft = draftOf(paid);
    EXPECT_EQ(draft.iban, QStringLiteral("DE89370400440532013000"));
    EXPECT_EQ(draft.bic, QStringLiteral("COBADEFFXXX"));
    EXPECT_EQ(draft.seller.iban, draft.iban);
    EXPECT_EQ(draft.paymentMethod, ExpensePaymentMethod::bankTransfer);
    EXPECT_EQ(draft.paymentReference, QStringLiteral("RE-4711"));
    EXPECT_EQ(draft.precedingInvoiceNumber, QStringLiteral("R-1"));
    EXPECT_EQ(draft.seller.name, QStringLiteral("Muster GmbH"));
    EXPECT_EQ(draft.seller.email, QStringLiteral("rechnung@muster.de"));
    EXPECT_EQ(draft.seller.addressLine2, QStringLiteral("Hof, 3. Stock"));
    EXPECT_EQ(draft.sellerTaxCountryCode, QStringLiteral("GR"));

    // Only the account changes here, so the missing IBAN can come from nothing but its length. A
    // malformed number is dropped rather than passed on to the draft.
    paid.payment->creditTransfers.last().iban = QStringLiteral("DE123");
    EXPECT_FALSE(draftOf(paid).iban) << "an IBAN of five characters is none";

    // Built up step by step to show what decides when the code is not known: nothing at first,
    // then the presence of a credit transfer, even one without data, and finally a direct debit,
    // which takes precedence over the transfer.
    Doc::PaymentInstructions unlisted;
    unlisted.meansTypeCode = QStringLiteral("ZZZ");
    EXPECT_FALSE(EInvoiceExpenseDraft::paymentMethodOf(unlisted));
    unlisted.creditTransfers = { none };
    EXPECT_EQ(EInvoiceExpenseDraft::paymentMethodOf(unlisted), ExpensePaymentMethod::bankTransfer);
    unlisted.directDebit = Doc::PaymentInstructions::DirectDebit { QStringLiteral("M-1"), std::nullopt, std::nullopt };
    EXPECT_EQ(EInvoiceExpenseDraft::paymentMethodOf(unlisted), ExpensePaymentMethod::directDebit);
    EXPECT_EQ(EInvoiceExpenseDraft::paymentMethodOf(Doc::PaymentInstructions { QStringLiteral(" 10 "), {}, {}, {}, {}, {} }),
        ExpensePaymentMethod::cash);
    EXPECT_FALSE(EInvoiceExpenseDraft::paymentMethodOf(std::nullopt));
}

namespace {

class EInvoiceDraftStoreTest : public StoreTest
{
protected:
    // Inserts the profile without saving it, so a test that needs stored companies has to save the
    // view itself.
    CompanyProfile* company(const QString& name, std::optional<QString> vatID)
    {
        auto* profile = view().insert<CompanyProfile>();
        profile->setCompanyName(name);
        profile->setVatID(std::move(vatID));
        profile->setCountry(QStringLiteral("DE"));
        return profile;
    }
};

} // namespace

TEST_F(EInvoiceDraftStoreTest, TheCompanyTheInvoiceIsAddressedTo)
{
    CompanyProfile* first = company(QStringLiteral("Malerei Weiß GmbH"), QStringLiteral("DE123456789"));
    CompanyProfile* second = company(QStringLiteral("Weiß Immobilien"), QStringLiteral("DE987654321"));
    ASSERT_SAVED(view());
    EInvoiceExpenseDraft draft;
    // Blanks and lower case in the buyer's VAT ID must not matter. The name below points to the
    // first company and the ID to the second, so the result shows which of the two is asked first.
    draft.buyerVATID = QStringLiteral("de 987 654 321");
    draft.buyerName = QStringLiteral("Malerei Weiß");
    EXPECT_EQ(draft.buyerCompany({ first, second }), second) << "the VAT ID decides before the name";
    draft.buyerVATID = QStringLiteral("DE000000000");
    EXPECT_EQ(draft.buyerCompany({ first, second }), first) << "no company has the VAT ID: the name decides";
    // The name still fits the first company alone, yet the answer is none: an ambiguous VAT ID
    // does not fall back to the name, unlike an ID that no company has.
    second->setVatID(QStringLiteral("DE123456789"));
    draft.buyerVATID = QStringLiteral("DE123456789");
    EXPECT_EQ(draft.buyerCompany({ first, second }), nullptr) << "two companies with the buyer's VAT ID";
    draft.buyerVATID.reset();
    draft.buyerName.reset();
    EXPECT_EQ(draft.buyerCompany({ first, second }), nullptr);
}
