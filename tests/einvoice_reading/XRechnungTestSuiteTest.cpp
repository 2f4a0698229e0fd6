// The business cases of the public XRechnung test suite, read as a received file is read: each is
// taken, recognised as XRechnung (the extension cases as the extension), its totals read as the file
// states them, and checked without a warning, for every case is valid by the official rules. A case
// that does break a rule of its own stands in the table below with the warning it earns.
#include "einvoice_reading/CalculationChecker.h"
#include "einvoice_reading/EInvoiceParser.h"

#include "ReferenceXPath.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <string>
#include <vector>

namespace {

const QString suiteDir = QStringLiteral(READING_FIXTURES_DIR "/xrechnung-testsuite");

// Paths below the suite folder ("standard/01.01a-INVOICE_ubl.xml"), every case of both folders.
std::vector<std::string> suiteFiles()
{
    std::vector<std::string> files;
    for (const QString& folder : { QStringLiteral("standard"), QStringLiteral("extension") }) {
        const QFileInfoList entries
            = QDir(suiteDir + u'/' + folder).entryInfoList({ QStringLiteral("*.xml") }, QDir::Files, QDir::Name);
        for (const QFileInfo& entry : entries)
            files.push_back((folder + u'/' + entry.fileName()).toStdString());
    }
    return files;
}

// Cases whose data contradicts itself beyond any rounding: each warning it earns, as the check words it
// (rule, title, detail). A case stands here only with the rule of the standard it breaks.
const QString lineOf143Times30 = u"Positionsbeträge weichen von Menge × Preis ab: Position 1: erwartet "
                                  u"4.312,50\u00A0€, angegeben 4.743,75\u00A0€"_qs;
const std::map<std::string, QStringList> expectedWarnings = {
    // In both syntaxes line 1 states 4743.75, that is 33 × 143.75, for a quantity of 30; the totals sum
    // the stated amounts, so BR-CO-10 holds. EN 16931-1 reckons the line net amount BT-131 as BT-129 ×
    // BT-146 / BT-149 plus line charges less line allowances (PEPPOL-EN16931-R120 enforces it): 431.25 EUR
    // off is no rounding. The XRechnung rules leave this sum unchecked, so the suite's validator passes it.
    { "standard/01.14a-INVOICE_ubl.xml", { lineOf143Times30 } },
    { "standard/01.14a-INVOICE_uncefact.xml", { lineOf143Times30 } },
};

std::optional<Decimal> stated(const ReferenceXPath& xpath, const QString& path)
{
    const QString written = xpath.string(path).trimmed();
    return written.isEmpty() ? std::nullopt : Decimal::parse(written);
}

// BT-106 to BT-115 as the file states them, beside the reading's fields.
void expectTotalsAsStated(const EInvoiceDocument& document, const ReferenceXPath& xpath, bool ubl)
{
    const QString sums = ubl ? QStringLiteral("/*/cac:LegalMonetaryTotal[1]/")
                             : QStringLiteral("/*/rsm:SupplyChainTradeTransaction/ram:ApplicableHeaderTradeSettlement[1]"
                                              "/ram:SpecifiedTradeSettlementHeaderMonetarySummation[1]/");
    const auto& totals = document.totals;
    const std::tuple<const char*, const char*, const char*, const std::optional<Decimal>&> fields[] = {
        { "BT-106", "cbc:LineExtensionAmount", "ram:LineTotalAmount", totals.lineTotal },
        { "BT-107", "cbc:AllowanceTotalAmount", "ram:AllowanceTotalAmount", totals.allowanceTotal },
        { "BT-108", "cbc:ChargeTotalAmount", "ram:ChargeTotalAmount", totals.chargeTotal },
        { "BT-109", "cbc:TaxExclusiveAmount", "ram:TaxBasisTotalAmount", totals.netTotal },
        { "BT-112", "cbc:TaxInclusiveAmount", "ram:GrandTotalAmount", totals.grossTotal },
        { "BT-113", "cbc:PrepaidAmount", "ram:TotalPrepaidAmount", totals.prepaid },
        { "BT-114", "cbc:PayableRoundingAmount", "ram:RoundingAmount", totals.roundingAmount },
        { "BT-115", "cbc:PayableAmount", "ram:DuePayableAmount", totals.due },
    };
    for (const auto& [term, ublElement, ciiElement, read] : fields) {
        const std::optional<Decimal> expected
            = stated(xpath, sums + QLatin1String(ubl ? ublElement : ciiElement) + QStringLiteral("[1]"));
        EXPECT_EQ(read, expected) << term;
    }
    // BT-110: the VAT total in the invoice's currency (one without a currency counts as that one).
    const QString currency = document.currencyCode.value_or(QString());
    const QString vatTotal = ubl
        ? QStringLiteral("(/*/cac:TaxTotal/cbc:TaxAmount[not(@currencyID) or @currencyID='%1'])[1]").arg(currency)
        : QStringLiteral("(%1ram:TaxTotalAmount[not(@currencyID) or @currencyID='%2'])[1]").arg(sums, currency);
    EXPECT_EQ(totals.vatTotal, stated(xpath, vatTotal)) << "BT-110";
    EXPECT_TRUE(totals.due.has_value()) << "BT-115";
}

class XRechnungTestSuite : public ::testing::TestWithParam<std::string>
{
};

TEST_P(XRechnungTestSuite, ReadsRecognisedWithItsTotalsAndWithoutAFalseWarning)
{
    const QString name = QString::fromStdString(GetParam());
    QFile file(suiteDir + u'/' + name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
    const QByteArray bytes = file.readAll();

    // The path a dropped or opened file takes: bytes and name to the reader, the reading to the checks.
    const EInvoiceParser::Result result = EInvoiceParser::parse(bytes, QFileInfo(name).fileName());
    ASSERT_TRUE(std::holds_alternative<EInvoiceDocument>(result))
        << qPrintable(std::get<EInvoiceParseError>(result).errorDescription());
    const EInvoiceDocument& document = std::get<EInvoiceDocument>(result);

    EXPECT_EQ(document.profile.kind(), EInvoiceProfile::Kind::xrechnung) << qPrintable(document.profile.displayName());
    const bool extensionCase = name.startsWith(u"extension/");
    EXPECT_EQ(document.customizationID.value_or(QString()).contains(u"kosit:extension:xrechnung"), extensionCase)
        << qPrintable(document.customizationID.value_or(QString()));

    const ReferenceXPath xpath(bytes);
    ASSERT_TRUE(xpath.isValid());
    expectTotalsAsStated(document, xpath, name.endsWith(u"_ubl.xml"));

    QStringList warnings;
    int sumRules = 0;
    for (const CheckResult& check : CalculationChecker::check(document)) {
        sumRules += check.rule && check.rule->startsWith(u"BR-CO-1") ? 1 : 0;
        if (check.severity != CheckResult::Severity::warning)
            continue;
        warnings << (check.rule ? *check.rule + u' ' : QString()) + check.title + u": " + check.detail.value_or(QString());
    }
    const auto expected = expectedWarnings.find(GetParam());
    EXPECT_EQ(warnings, expected == expectedWarnings.end() ? QStringList() : expected->second);
    // The sum rules ran: BT-106, BT-109, BT-110, BT-112 and BT-115 are stated in every case.
    EXPECT_GE(sumRules, 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, XRechnungTestSuite, ::testing::ValuesIn(suiteFiles()), [](const auto& info) {
    std::string name = info.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
});

// The folders hold the suite: a lost folder would leave the cases above silently unrun.
TEST(XRechnungTestSuiteFiles, BothFoldersHoldTheirCases)
{
    const std::vector<std::string> files = suiteFiles();
    const auto extensionCases = std::count_if(
        files.cbegin(), files.cend(), [](const std::string& file) { return file.starts_with("extension/"); });
    EXPECT_GE(files.size() - extensionCases, 1u);
    EXPECT_GE(extensionCases, 6);
}

} // namespace
