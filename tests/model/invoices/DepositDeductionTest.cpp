// Deposits deducted on a final invoice: the stored JSON form, the record built from a deposit
// invoice, the figures after deductions, the deduction note, and the labour-cost amounts.
#include "InvoiceTestSupport.h"

#include "einvoice/amounts/InvoiceAmountRules.h"
#include "format/DateFormatting.h"
#include "payments/InvoicePaymentRules.h"
#include "tax/CurrencyStore.h"
#include "tax/VATRate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

using TaxTestSupport::noon;

namespace {

// Builds a record with a fresh random ID and a fixed date. The totals are taken as given and not
// checked against the lines, so the caller has to keep them consistent, as in 500 net + 95 VAT =
// 595 gross.
DepositDeduction deduction(const QString& number, double net, QList<DepositDeduction::VatLine> lines, double gross)
{
    DepositDeduction record;
    record.id = QUuid::createUuid();
    record.number = number;
    // The quarter second shows whether storing keeps fractions. 0.25 is exact in binary, so the
    // round trip can be compared for equality.
    record.date = noon(2024, 3, 1).addingSeconds(0.25);
    record.netTotal = net;
    record.vatBreakdown = std::move(lines);
    record.grossTotal = gross;
    return record;
}

} // namespace

class DepositDeductionTest : public InvoiceTest
{
protected:
    // The active country is static state that outlives a test, and the note test sets it to CH.
    // Resetting it here, not at the end of that test, also covers a test left early by a failed
    // ASSERT.
    void TearDown() override
    {
        CurrencyStore::setActiveCompanyCountry(std::nullopt);
        InvoiceTest::TearDown();
    }
};

TEST_F(DepositDeductionTest, StoredFormIsCompactJsonWithUpperCaseIdsAndReferenceSeconds)
{
    const DepositDeduction record = deduction(QStringLiteral("AR-1"), 100, { { 0.19, 100, 19 } }, 119);
    const QByteArray json = DepositDeduction::encodeList({ record });
    // Neither the number nor any other value of the record contains a space, so one found here
    // could only come from formatting.
    EXPECT_FALSE(json.contains(' '));
    EXPECT_FALSE(json.contains('\n'));
    const QString id = record.id.toString(QUuid::WithoutBraces).toUpper();
    // Compared as text because the order of the keys and the case of the ID are part of the stored
    // form; a parsed QJsonObject would no longer show the order. toString gives lower case, hence
    // the toUpper above.
    EXPECT_TRUE(json.startsWith(("[{\"id\":\"" + id + "\",\"number\":\"AR-1\",\"date\":").toUtf8()))
        << json.constData();
    EXPECT_TRUE(json.contains("\"vatBreakdown\":[{\"rate\":0.19,\"net\":100,\"vat\":19}]")) << json.constData();

    const QJsonObject object = QJsonDocument::fromJson(json).array().first().toObject();
    // From 2001-01-01 to noon on 2024-03-01 are 8460.5 days, which times 86400 gives 730987200.
    // The tolerance of one day in the next check leaves room for a time zone offset and the
    // quarter second.
    EXPECT_EQ(object.value(QStringLiteral("date")).toDouble(), record.date.secondsSinceReference());
    // 2024-03-01 lies about 731 million seconds after 2001-01-01.
    EXPECT_NEAR(object.value(QStringLiteral("date")).toDouble(), 730987200, 86400);

    // Read back: every field, the date to the fraction of a second.
    const std::optional<QList<DepositDeduction>> back = DepositDeduction::decodeList(json);
    // Fatal, since the next line dereferences the optional.
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, QList<DepositDeduction> { record });
}

TEST_F(DepositDeductionTest, ReadingIsAllOrNothing)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString good = QStringLiteral(
        R"({"id":"%1","number":"A","date":1.5,"netTotal":1,"vatBreakdown":[{"rate":0,"net":1,"vat":0}],"grossTotal":1})")
                             .arg(id);
    // Keys in any order, the id in lower case: readable.
    const QString reordered
        = QStringLiteral(R"({"grossTotal":1,"vatBreakdown":[],"netTotal":1,"date":2,"number":"B","id":"%1"})")
              .arg(id.toLower());
    // Both records in one list, so the reader has to cope with either form side by side.
    const std::optional<QList<DepositDeduction>> both
        = DepositDeduction::decodeList(QStringLiteral("[%1,%2]").arg(good, reordered).toUtf8());
    ASSERT_TRUE(both);
    EXPECT_EQ(both->size(), 2);
    // Compared as a QUuid, for which the case of the text is irrelevant: writing gives upper case,
    // but reading takes both.
    EXPECT_EQ(both->at(1).id, QUuid::fromString(id));

    // Each record has a single defect: a missing key, a number or date of the wrong JSON type, a
    // VAT line without its vat, or an ID that is no UUID. So each failure points to one rule.
    const QList<QString> broken {
        QStringLiteral(R"({"id":"%1","number":"A","date":1,"netTotal":1,"vatBreakdown":[]})").arg(id), // no gross
        QStringLiteral(R"({"id":"%1","number":7,"date":1,"netTotal":1,"vatBreakdown":[],"grossTotal":1})").arg(id),
        QStringLiteral(R"({"id":"%1","number":"A","date":"x","netTotal":1,"vatBreakdown":[],"grossTotal":1})").arg(id),
        QStringLiteral(
            R"({"id":"%1","number":"A","date":1,"netTotal":1,"vatBreakdown":[{"rate":0,"net":1}],"grossTotal":1})")
            .arg(id),
        QStringLiteral(R"({"id":"no-uuid","number":"A","date":1,"netTotal":1,"vatBreakdown":[],"grossTotal":1})"),
    };
    for (const QString& record : broken) {
        // The good record comes first, so a reader that merely skipped the broken one would return
        // a list of one and fail here.
        EXPECT_FALSE(DepositDeduction::decodeList(QStringLiteral("[%1,%2]").arg(good, record).toUtf8()))
            << qPrintable(record);
    }
    // Cut off in the middle, so not JSON at all; the next line is valid JSON but an object where
    // an array is needed.
    EXPECT_FALSE(DepositDeduction::decodeList("[{"));
    EXPECT_FALSE(DepositDeduction::decodeList("{}"));
    // An empty array is a readable list with no entries, which differs from the missing result of
    // unreadable bytes.
    EXPECT_EQ(DepositDeduction::decodeList("[]"), QList<DepositDeduction>());

    // On the invoice: unreadable stored bytes read as no deductions and stay as they are.
    Invoice* final = invoice("sent", "finalInvoice");
    line(final, 1, 1000);
    final->setGrossTotal(1190);
    // The first record in these bytes is readable with a gross of 1. If it were counted on its
    // own, the gross after deductions would be 1189 and not 1190.
    const QByteArray corrupt = QStringLiteral("[%1,%2]").arg(good, broken.first()).toUtf8();
    final->setDepositDeductionsJSON(corrupt);
    ASSERT_SAVED(view());
    EXPECT_TRUE(final->depositDeductions().isEmpty());
    EXPECT_EQ(final->grossAfterDeductions(), 1190);
    EXPECT_FALSE(InvoiceAmountRules::depositDeductionsNote(*final, DocumentLanguage::german, false));
    // Copied before the controller closes, because the ID is all that the second half of the test
    // needs from this object.
    const QUuid finalID = final->id();
    // Closing and opening again makes the next fetch read from the store and not from the object
    // in memory, which proves that reading the list did not overwrite the bytes.
    closeController();
    openController();
    Invoice* reread = Invoice::fetch(finalID, view());
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->depositDeductionsJSON(), corrupt);
}

TEST_F(DepositDeductionTest, InvoiceAccessorsStoreAndClear)
{
    Invoice* final = invoice("sent", "finalInvoice");
    // Taken before the deductions are set, to show below that neither setting nor saving them
    // moves the change date of the invoice.
    const QDateTime before = final->updatedAt().toLocalDateTime();
    const QList<DepositDeduction> records { deduction(QStringLiteral("A-1"), 500, { { 0.19, 500, 95 } }, 595),
        deduction(QStringLiteral("A-2"), 100, { { 0.19, 100, 19 } }, 119) };
    final->setDepositDeductions(records);
    ASSERT_SAVED(view());
    EXPECT_EQ(final->depositDeductions(), records);
    EXPECT_EQ(final->updatedAt().toLocalDateTime(), before);
    // An empty list clears the stored value altogether instead of writing an empty JSON array, and
    // reading that missing value gives an empty list again.
    final->setDepositDeductions({});
    EXPECT_FALSE(final->depositDeductionsJSON());
    EXPECT_TRUE(final->depositDeductions().isEmpty());
}

TEST_F(DepositDeductionTest, GrossAndNetAfterDeductionsByDocumentType)
{
    // A document type, or none, and whether its deductions lower the amounts.
    struct Case
    {
        std::optional<const char*> type;
        bool subtracts;
    };
    // The last two entries cover a missing and an unrecognised type: both leave the amounts whole.
    const QList<Case> cases { { "finalInvoice", true }, { "cancellation", true }, { "correction", true },
        { "standard", false }, { "deposit", false }, { "creditNote", false }, { std::nullopt, false },
        { "unknown", false } };
    for (const Case& c : cases) {
        Invoice* document = invoice("sent", c.type);
        document->setNetTotal(1000);
        document->setGrossTotal(1190);
        document->setDepositDeductions({ deduction(QStringLiteral("A-1"), 500, { { 0.19, 500, 95 } }, 595) });
        SCOPED_TRACE(c.type ? *c.type : "missing");
        // The sum of the deductions is the same for each type; the type only decides whether it is
        // subtracted. Where it is, 1190 - 595 leaves 595 gross and 1000 - 500 leaves 500 net,
        // otherwise 1190 and 1000 stay.
        EXPECT_EQ(document->depositDeductionsGross(), 595);
        EXPECT_EQ(document->grossAfterDeductions(), c.subtracts ? 595 : 1190);
        EXPECT_EQ(InvoicePaymentRules::netAfterDeductions(*document, CompanyCountry::germany), c.subtracts ? 500 : 1000);
    }
}

TEST_F(DepositDeductionTest, NetRevenueOfFlatRateAndMarginSchemeInvoices)
{
    // A farmer keeps 7.8 % of 100 in 2025; with half the net deducted, half of it.
    Invoice* farm = invoice("sent", "finalInvoice");
    farm->setFlatRateSchemeRaw(QStringLiteral("de.24"));
    // Puts the invoice in 2025, the year for which the 7.8 % holds.
    farm->setInvoiceDate(noon(2025, 3, 1));
    line(farm, 1, 100);
    farm->setNetTotal(100);
    // 100 net plus 7.8 makes 107.8. The tolerance is for rounding in floating point.
    EXPECT_NEAR(InvoicePaymentRules::netAfterDeductions(*farm, CompanyCountry::germany), 107.8, 1e-9);
    farm->setDepositDeductions({ deduction(QStringLiteral("A-1"), 50, { { 0.19, 50, 9.5 } }, 59.5) });
    // Half the net is left, so the flat-rate share is halved as well: 50 + 3.9 = 53.9, not 50 +
    // 7.8.
    EXPECT_NEAR(InvoicePaymentRules::netAfterDeductions(*farm, CompanyCountry::germany), 53.9, 1e-9);
    // With Austria as the country the German scheme adds nothing, which leaves the bare 100 - 50.
    EXPECT_EQ(InvoicePaymentRules::netAfterDeductions(*farm, CompanyCountry::austria), 50);

    // A margin of 119.00 contains 19.00 VAT at the German standard rate.
    Invoice* used = invoice("sent");
    used->setTaxModeRaw(QStringLiteral("marginSecondHand"));
    InvoiceLineItem* car = line(used, 1, 1119, 0);
    // The margin is the sale less the purchase, 1119 - 1000 = 119. The VAT is inside it, 119 * 19
    // / 119 = 19, so 1119 - 19 = 1100 is left as net revenue.
    car->setPurchasePriceValue(1000);
    used->setNetTotal(1119);
    EXPECT_NEAR(InvoicePaymentRules::netAfterDeductions(*used, CompanyCountry::germany), 1100, 1e-9);
    EXPECT_EQ(InvoicePaymentRules::netAfterDeductions(*used, std::nullopt), 1119); // no country: rate 0
}

TEST_F(DepositDeductionTest, RecordOfADepositInvoiceHoldsWhatWasReceived)
{
    Invoice* deposit = invoice("sent", "deposit");
    // The leading space is deliberate: the record has to take over the number exactly as stored,
    // untrimmed.
    deposit->setInvoiceNumber(QStringLiteral(" AR-7"));
    deposit->setInvoiceDate(noon(2024, 2, 1));
    // Two rates, so that the received amount has to be split: 119 gross at 19 % and 107 at 7 %,
    // together 226.
    line(deposit, 1, 100, 0.19);
    line(deposit, 1, 100, 0.07);

    // Made before any payment. The record already has a line for each rate, but with zero amounts,
    // since it counts money received and not money invoiced.
    DepositDeduction nothing = InvoicePaymentRules::depositDeduction(*deposit);
    // The record carries the ID of the deposit invoice itself, not a new one.
    EXPECT_EQ(nothing.id, deposit->id());
    EXPECT_EQ(nothing.number, QStringLiteral(" AR-7"));
    EXPECT_EQ(nothing.date, noon(2024, 2, 1));
    ASSERT_EQ(nothing.vatBreakdown.size(), 2);
    for (const DepositDeduction::VatLine& vat : nothing.vatBreakdown) {
        EXPECT_EQ(vat.net, 0);
        EXPECT_EQ(vat.vat, 0);
    }
    EXPECT_EQ(nothing.netTotal, 0);
    EXPECT_EQ(nothing.grossTotal, 0);

    // Exactly the full 226, so each rate gets back its whole net and VAT: 100 and 19, 100 and 7.
    payment(deposit, 226);
    const DepositDeduction received = InvoicePaymentRules::depositDeduction(*deposit);
    // A sorted copy, because the test makes no demand on the order in which the rates are listed.
    QList<DepositDeduction::VatLine> sorted = received.vatBreakdown;
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.rate > b.rate; });
    EXPECT_EQ(sorted, (QList<DepositDeduction::VatLine> { { 0.19, 100, 19 }, { 0.07, 100, 7 } }));
    EXPECT_EQ(received.netTotal, 200);
    EXPECT_EQ(received.grossTotal, 226);
}

TEST_F(DepositDeductionTest, NoteListsTheDeductionsInTheCompanysCurrency)
{
    Invoice* final = invoice("sent", "finalInvoice");
    line(final, 1, 1000);
    // The second line, all zeros, must not appear in the note: the expected text below has a VAT
    // part for 19 % only.
    final->setDepositDeductions({ deduction(QStringLiteral("A-1"), 500, { { 0.19, 500, 95 }, { 0, 0, 0 } }, 595) });
    // A payment booked on the final invoice does not lower the remaining amount.
    payment(final, 100);

    const DocumentLanguage german = DocumentLanguage::german;
    // The expected wording comes from the same string table as the note, so the test checks the
    // parts, their order and the numbers, and a changed translation does not break it.
    auto text = [&](const char* key) { return DocumentLanguage::localizedString(QString::fromLatin1(key), german); };
    auto format = [&](const char* key, const QVariantList& values) {
        return DocumentLanguage::localizedFormat(QString::fromLatin1(key), german, values);
    };
    const QString date = DateFormatting::numericDate(noon(2024, 3, 1), QStringLiteral("de"));
    // A title, one line for each deduction, then the remaining amount: 1190 - 595 = 595,00. Had
    // the payment of 100 counted, it would be 495,00.
    const QString expected = text("pdf.deductionsTitle") + QLatin1Char('\n')
        + format("pdf.deductionFrom", { QStringLiteral("A-1"), date }) + QStringLiteral(": ")
        + format("pdf.deductionDetail", { QStringLiteral("500,00 EUR") }) + QStringLiteral(", ")
        + format("pdf.deductionVatPart", { QStringLiteral("19"), QStringLiteral("95,00 EUR") }) + QStringLiteral(", ")
        + format("pdf.deductionGross", { QStringLiteral("595,00 EUR") }) + QLatin1Char('\n')
        + text("pdf.remainingAmount") + QStringLiteral(": 595,00 EUR");
    EXPECT_EQ(InvoiceAmountRules::depositDeductionsNote(*final, german, false), expected);

    // A breakdown of one 0 % line still lists it.
    final->setDepositDeductions({ deduction(QStringLiteral("A-2"), 100, { { 0, 100, 0 } }, 100) });
    // A zero VAT amount alone is no reason to drop a line. This one has a net of 100, unlike the
    // all-zero line above.
    EXPECT_TRUE(InvoiceAmountRules::depositDeductionsNote(*final, german, false)
                    ->contains(format("pdf.deductionVatPart", { QStringLiteral("0"), QStringLiteral("0,00 EUR") })));

    // A Swiss company without document language: the de_CH number form and its own currency.
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("CH"));
    const std::optional<QString> swiss = InvoiceAmountRules::depositDeductionsNote(*final, std::nullopt, true);
    ASSERT_TRUE(swiss);
    // 1190 gross less the deduction of 100 just set. The grouping mark is the typographic
    // apostrophe, not the plain ASCII one.
    EXPECT_TRUE(swiss->endsWith(QStringLiteral(": 1’090.00 CHF"))) << qPrintable(*swiss);
    EXPECT_FALSE(swiss->contains(QStringLiteral("EUR")));
    // Without deductions there is no note at all, not one with just a title and a remaining
    // amount.
    EXPECT_FALSE(InvoiceAmountRules::depositDeductionsNote(*invoice("sent", "finalInvoice"), german, false));
}

TEST_F(DepositDeductionTest, LabourCostNote)
{
    auto note = [](const Invoice* document, std::optional<CompanyCountry> country) {
        return InvoicePaymentRules::laborCostNote(*document, DocumentLanguage::german, country);
    };
    // Only the amount varies between the checks; the sentence around it comes from the string
    // table.
    auto expected = [](const char* amount) {
        return DocumentLanguage::localizedFormat(
            QStringLiteral("pdf.laborCostIncluded"), DocumentLanguage::german, { QString::fromUtf8(amount) });
    };
    Invoice* document = invoice("sent");
    InvoiceLineItem* labour = line(document, 1, 100);
    line(document, 1, 50); // material
    // A discount of 10 % on the whole document, which also lowers the labour share.
    document->setDiscountValue(10);
    document->setDiscountIsPercentage(true);
    EXPECT_FALSE(note(document, CompanyCountry::germany)); // no labour line yet
    labour->setIsLaborCost(true);
    EXPECT_TRUE(document->hasLaborCostLines());
    // The labour line alone counts: 100 less 10 % is 90, and with 19 % VAT 107,10. The 50 of
    // material stays out.
    EXPECT_EQ(note(document, CompanyCountry::germany), expected("107,10 EUR"));
    // The same document gives no note for Austria or without a country.
    EXPECT_FALSE(note(document, CompanyCountry::austria));
    EXPECT_FALSE(note(document, std::nullopt));

    document->setTaxModeRaw(QStringLiteral("kleinunternehmer"));
    // No VAT is added in this tax mode, so the discounted net of 90 is the whole amount.
    EXPECT_EQ(note(document, CompanyCountry::germany), expected("90,00 EUR"));
    // Back to the regular mode, since the following checks use the same document.
    document->setTaxModeRaw(QStringLiteral("regular"));

    // A full line discount leaves 0,00; a text row marked as labour does not count.
    labour->setDiscountValue(100);
    // A labour line worth nothing still gives a note, with 0,00. What suppresses the note is
    // having no labour line, as in the first check.
    EXPECT_EQ(note(document, CompanyCountry::germany), expected("0,00 EUR"));
    Invoice* textOnly = invoice("sent");
    line(textOnly, 1, 100, 0.19, "text")->setIsLaborCost(true);
    EXPECT_FALSE(textOnly->hasLaborCostLines());

    // Settled in cash: no note.
    labour->setDiscountValue(0);
    // The full gross: 150 less 10 % is 135, plus 19 % VAT makes 160.65.
    payment(document, 160.65, "cash");
    EXPECT_TRUE(InvoicePaymentRules::isPaidInCash(*document));
    EXPECT_FALSE(note(document, CompanyCountry::germany));
}

TEST_F(DepositDeductionTest, RatesThatDifferInTheLastDigitStayApart)
{
    Invoice* document = invoice();
    const double rate = 0.19;
    // The next larger double after 0.19, the smallest difference two rates can have. Comparing
    // with a tolerance or rounding before grouping would merge them.
    const double neighbour = std::nextafter(rate, 1.0);
    line(document, 1, 100, rate)->setIsLaborCost(true);
    line(document, 1, 50, neighbour)->setIsLaborCost(true);
    // Comes after the line with the neighbouring rate but has to join the first group: 100 + 2 *
    // 25 = 150.
    line(document, 2, 25, rate)->setIsLaborCost(true);
    const QList<DocumentTotals::RateAmount> byRate = document->laborCostNetByRate();
    ASSERT_EQ(byRate.size(), 2);
    // Exact comparison is intended: the rate has to come back unchanged, and the larger neighbour
    // follows it.
    EXPECT_EQ(byRate.at(0).rate, rate);
    EXPECT_EQ(byRate.at(0).amount, 150);
    EXPECT_EQ(byRate.at(1).rate, neighbour);
    // The totals of the document have to keep the two rates apart in the same way as the labour
    // amounts.
    EXPECT_EQ(document->documentTotals().buckets.size(), 2);
    EXPECT_FALSE(document->documentTotals().taxExempt);
}
