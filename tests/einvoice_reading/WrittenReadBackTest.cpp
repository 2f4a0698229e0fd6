// The project's own CII, XRechnung and UBL writers write the realistic invoices of the writer tests;
// the reader gives back the totals they were written with.
#include "EInvoiceJSON.h"
#include "WrittenCases.h"

#include "einvoice/cii/ZUGFeRDGenerator.h"
#include "einvoice/parties/EInvoiceSellerValues.h"
#include "einvoice/ubl/PeppolBISGenerator.h"

namespace {

// Builds an invoice and its seller for each case, writes the same invoice in turn as comfort CII,
// XRechnung CII and UBL, and reads each file back through EInvoiceJSON. checkTotals then compares
// the reading with the sums from expectedTotals, in whole cents, so no comparison depends on how
// many decimals were written. The flag handed to expectedTotals is worked out separately for CII
// and for UBL, because the two follow different rules for credit notes and cancellations. A failed
// read or check is recorded without ending the test, so the remaining syntaxes still run.
class WrittenReadBack : public WrittenInvoices
{
};

// An amount of a written file in cents; written amounts have at most two fraction digits.
qint64 centsOf(const std::optional<Decimal>& value)
{
    // An amount the file leaves out counts as 0, so an omitted allowance or prepaid total matches
    // an expected 0.
    if (!value)
        return 0;
    const Decimal scaled = *value * Decimal(100);
    // Catches a third fraction digit: 12.345 becomes 1234.5, rounds to 1234 and no longer equals
    // itself unrounded.
    EXPECT_EQ(scaled.rounded(0, Decimal::Rounding::halfEven), scaled) << qPrintable(value->toString());
    return scaled.rounded(0, Decimal::Rounding::halfEven).toString().toLongLong();
}

EInvoiceDocument read(const QByteArray& xml)
{
    auto reading = EInvoiceJSON::read(xml);
    if (auto* error = std::get_if<QString>(&reading)) {
        ADD_FAILURE() << qPrintable(*error);
        return {};
    }
    return std::get<EInvoiceDocument>(reading);
}

void checkTotals(
    const EInvoiceDocument& document, const ExpectedTotals& expected, const Invoice& invoice, const char* syntax)
{
    SCOPED_TRACE(syntax);
    EXPECT_EQ(document.number, invoice.invoiceNumber());
    // Leaves only checkTotals, not the calling test; gtest's ASSERT macros need a function
    // returning void for this.
    ASSERT_FALSE(document.lines.isEmpty());
    const auto& totals = document.totals;
    EXPECT_EQ(centsOf(totals.lineTotal), expected.lineTotal);
    EXPECT_EQ(centsOf(totals.allowanceTotal), expected.allowanceTotal);
    EXPECT_EQ(centsOf(totals.netTotal), expected.taxBasis);
    EXPECT_EQ(centsOf(totals.vatTotal), expected.tax);
    EXPECT_EQ(totals.vatTotalCurrency, document.currencyCode);
    EXPECT_EQ(centsOf(totals.grossTotal), expected.grand);
    EXPECT_EQ(centsOf(totals.prepaid), expected.prepaid);
    // With 11900 cents grand total and 5000 prepaid, 6900 must be due.
    EXPECT_EQ(centsOf(totals.due), expected.grand - expected.prepaid);
    qint64 lines = 0;
    for (const auto& line : document.lines)
        lines += centsOf(line.lineTotal);
    EXPECT_EQ(lines, expected.lineTotal);
    qint64 tax = 0;
    qint64 basis = 0;
    // Without rows both sums below would stay 0 and agree with an invoice whose expected amounts
    // are 0.
    ASSERT_FALSE(document.vatBreakdown.isEmpty());
    for (const auto& row : document.vatBreakdown) {
        tax += centsOf(row.taxAmount);
        basis += centsOf(row.basisAmount);
    }
    EXPECT_EQ(tax, expected.tax);
    EXPECT_EQ(basis, expected.taxBasis);
}

TEST_P(WrittenReadBack, ReadsTheTotalsTheWritersWrote)
{
    auto [invoice, seller] = GetParam().build(*this);
    ASSERT_SAVED(view());
    const EInvoiceSellerValues values = EInvoiceSellerValues::fromCompany(*seller);
    const bool ciiNegated = invoice->documentType() == DocumentType::creditNote;
    // May be empty; comparing an empty optional with a type gives false, so such an invoice is
    // expected in UBL invoice syntax.
    const std::optional<DocumentType> type = invoice->storedDocumentType();
    // A cancellation is expected as a UBL credit note only when isDomesticGerman is false. The
    // result serves twice below, for the expected totals and for the syntax the reader reports.
    const bool ublCreditNote = type == DocumentType::creditNote
        || (type == DocumentType::cancellation && !PeppolBISGenerator::isDomesticGerman(*invoice, values));

    const EInvoiceDocument cii = read(ZUGFeRDGenerator(ZUGFeRDProfile::comfort).generate(*invoice, *seller));
    checkTotals(cii, expectedTotals(*invoice, ciiNegated), *invoice, "CII");
    EXPECT_EQ(cii.profile, EInvoiceProfile::en16931());
    EXPECT_EQ(cii.currencyCode, values.currencyCode());

    const EInvoiceDocument xrechnung = read(ZUGFeRDGenerator(ZUGFeRDProfile::xrechnung).generate(*invoice, *seller));
    checkTotals(xrechnung, expectedTotals(*invoice, ciiNegated), *invoice, "XRechnung");
    EXPECT_EQ(xrechnung.profile.kind(), EInvoiceProfile::Kind::xrechnung);

    const EInvoiceDocument ubl = read(PeppolBISGenerator().generate(*invoice, *seller));
    checkTotals(ubl, expectedTotals(*invoice, ublCreditNote), *invoice, "UBL");
    EXPECT_EQ(ubl.isCreditNoteSyntax, ublCreditNote);
    EXPECT_EQ(ubl.profile, EInvoiceProfile::peppolBIS());
    // The UBL reading is held against the CII reading of the same invoice, so both readers' paths
    // must agree on names and line count.
    EXPECT_EQ(ubl.seller.name, cii.seller.name);
    EXPECT_EQ(ubl.buyer.name, cii.buyer.name);
    EXPECT_EQ(ubl.lines.size(), cii.lines.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrittenReadBack, ::testing::ValuesIn(writtenCases()), [](const ::testing::TestParamInfo<WrittenCase>& info) {
        // gtest accepts only letters, digits and underscores in parameter names, so the hyphens
        // are replaced in a copy.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace
