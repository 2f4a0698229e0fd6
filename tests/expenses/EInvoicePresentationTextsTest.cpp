// The German texts of received e-invoices: the code tables and their fall-backs, schemes, units,
// numbers, amounts, IBANs and check texts; the codes with texts of their own exist in the UN/CEFACT
// code lists the EN 16931 schemas ship.
#include "expenses/EInvoicePresentationTexts.h"

#include "expenses/ExpenseAmountFormatter.h"
#include "store/LocalizedStrings.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace PresentationTexts {

// Compares what EInvoicePresentation returns for codes, values and check results with entries of
// LocalizedStrings or with literal German texts. One test reads the enumerations out of the schema
// files through codeList() and holds the known codes against them; the others pass single inputs,
// including absent, blank and unknown ones. Where both sides of a comparison come from the same
// string table, a missing entry would go unnoticed, so some checks also look for the code or
// number inside the text, or make sure that the lookup did not hand back its key.
QString text(const char* key)
{
    return LocalizedStrings::text(QString::fromLatin1(key));
}

// Dereferences the parse result directly, so the literal must be a number Decimal::parse accepts;
// there is no fall-back for other text.
Decimal dec(const char* value)
{
    return *Decimal::parse(QString::fromLatin1(value));
}

// Reads the schema as plain text and collects the enumeration values by pattern, without an XML
// parser. A file that cannot be opened records a failure but still returns an empty set, so
// callers check the size before they rely on it.
QSet<QString> codeList(const char* file)
{
    QFile xsd(QStringLiteral(EN16931_SCHEMA_DIR "/cii/CII/uncefact/codelist/standard/") + QString::fromLatin1(file));
    EXPECT_TRUE(xsd.open(QIODevice::ReadOnly)) << file;
    QSet<QString> codes;
    // Needs at least one character between the quotes, so an empty enumeration value is not
    // collected.
    const QRegularExpression value(QStringLiteral("enumeration value=\"([^\"]+)\""));
    for (const QRegularExpressionMatch& match : value.globalMatch(QString::fromUtf8(xsd.readAll())))
        codes.insert(match.captured(1));
    return codes;
}

TEST(EInvoicePresentationTexts, EveryCodeWithATextIsInTheCodeLists)
{
    const QSet<QString> means = codeList("UNECE_PaymentMeansCode_D16A.xsd");
    const QSet<QString> categories = codeList("UNECE_DutyorTaxorFeeCategoryCode_D16A.xsd");
    // Stops early if the file or the pattern yields too little; otherwise the loops below would
    // report each code as unknown and hide the real cause.
    ASSERT_GT(means.size(), 50);
    ASSERT_GT(categories.size(), 10);
    for (const QString& code : EInvoicePresentation::knownPaymentMeans()) {
        EXPECT_TRUE(means.contains(code)) << qPrintable(code);
        const QString label = EInvoicePresentation::paymentMeansLabel(code);
        // A label that still begins with the key's prefix means that the string table has no entry
        // for it.
        EXPECT_FALSE(label.startsWith(QStringLiteral("einvoice."))) << qPrintable(code);
    }
    for (const QString& code : EInvoicePresentation::knownVATCategories()) {
        EXPECT_TRUE(categories.contains(code)) << qPrintable(code);
        EXPECT_FALSE(EInvoicePresentation::vatCategoryName(code).startsWith(QStringLiteral("einvoice."))) << qPrintable(code);
    }
    // Type codes and note subjects are tested for a text but not against a schema list. The label
    // is dereferenced, so a code named as known must have one.
    for (const QString& code : EInvoicePresentation::knownTypeCodes())
        EXPECT_FALSE(EInvoicePresentation::knownTypeCodeLabel(code)->startsWith(QStringLiteral("einvoice.")));
    for (const QString& code : EInvoicePresentation::knownNoteSubjects())
        EXPECT_FALSE(EInvoicePresentation::noteSubjectLabel(code)->startsWith(QStringLiteral("einvoice.")));
}

TEST(EInvoicePresentationTexts, CodesAndTheirFallBacks)
{
    // The flag decides the fall-back for an unknown code: with false, 999 is named inside the
    // general text; with true, it reads like code 381.
    EXPECT_EQ(EInvoicePresentation::typeCodeLabel(QStringLiteral("999"), false),
        LocalizedStrings::format(QStringLiteral("einvoice.type.other"), { QStringLiteral("999") }));
    // The comparison above uses the same format on both sides and would pass even if the text had
    // no place for the code; this one proves that 999 appears.
    EXPECT_TRUE(EInvoicePresentation::typeCodeLabel(QStringLiteral("999"), false).contains(QStringLiteral("999")));
    EXPECT_EQ(EInvoicePresentation::typeCodeLabel(QStringLiteral("999"), true), text("einvoice.type.381"));
    // Blanks around a code are ignored, so " 384 " finds the text of 384.
    EXPECT_EQ(EInvoicePresentation::typeCodeLabel(QStringLiteral(" 384 "), false), text("einvoice.type.384"));
    // An absent code and an empty one both read as 380, not as the general text for unknown codes.
    EXPECT_EQ(EInvoicePresentation::typeCodeLabel(std::nullopt, false), text("einvoice.type.380"));
    EXPECT_EQ(EInvoicePresentation::typeCodeLabel(QString(), false), text("einvoice.type.380"));

    // VAT categories are matched without regard to case: "ae" finds AE, while the unknown X is
    // named in the general text.
    EXPECT_EQ(EInvoicePresentation::vatCategoryName(QStringLiteral("ae")), text("einvoice.vatCategory.AE"));
    EXPECT_EQ(EInvoicePresentation::vatCategoryName(QStringLiteral("X")),
        LocalizedStrings::format(QStringLiteral("einvoice.vatCategory.other"), { QStringLiteral("X") }));
    EXPECT_EQ(EInvoicePresentation::paymentMeansLabel(QStringLiteral("58")), text("einvoice.paymentMeans.58"));
    EXPECT_TRUE(EInvoicePresentation::paymentMeansLabel(QStringLiteral("ZZZ")).contains(QStringLiteral("ZZZ")));

    // Pairs an exemption code with its label; an empty expected value means that the code has no
    // label at all.
    struct Exemption
    {
        const char* code;
        std::optional<QString> expected;
    };
    // Article codes are cut down to their number: VATEX-EU-132 gives 132, and VATEX-EU-79-C gives
    // 79c, with the letter joined on in lower case. AE and IC borrow the names of the VAT
    // categories AE and K. Unlike categories, these codes are case-sensitive, so "vatex-eu-132"
    // finds nothing.
    for (const Exemption& c : { Exemption { "VATEX-EU-132", LocalizedStrings::format(QStringLiteral("einvoice.exemption.article"), { QStringLiteral("132") }) },
             Exemption { "VATEX-EU-79-C", LocalizedStrings::format(QStringLiteral("einvoice.exemption.article"), { QStringLiteral("79c") }) },
             Exemption { "VATEX-EU-AE", text("einvoice.vatCategory.AE") },
             Exemption { "VATEX-EU-IC", text("einvoice.vatCategory.K") },
             Exemption { "VATEX-FR-FRANCHISE", text("einvoice.exemption.frFranchise") },
             Exemption { "vatex-eu-132", std::nullopt }, Exemption { "VATEX-EU-999", std::nullopt } })
        EXPECT_EQ(EInvoicePresentation::exemptionLabel(QString::fromLatin1(c.code)), c.expected) << c.code;
    EXPECT_TRUE(EInvoicePresentation::exemptionLabel(QStringLiteral("VATEX-EU-132"))->contains(QStringLiteral("132")));

    EXPECT_EQ(EInvoicePresentation::noteSubjectLabel(QStringLiteral("REG")), text("einvoice.noteSubject.REG"));
    // Note subjects are case-sensitive too: REG has a label, "reg" has none.
    EXPECT_FALSE(EInvoicePresentation::noteSubjectLabel(QStringLiteral("reg")));

    // Some scheme names are put together from a translated name and a country in brackets: 9930
    // gives the VAT ID name with DE, 0192 the organisation number with NO. An unknown or absent
    // scheme gives no name rather than the bare code.
    EXPECT_EQ(EInvoicePresentation::schemeName(QStringLiteral("9930")), text("einvoice.scheme.vatID") + QStringLiteral(" (DE)"));
    EXPECT_EQ(EInvoicePresentation::schemeName(QStringLiteral("0204")), QStringLiteral("Leitweg-ID"));
    EXPECT_EQ(EInvoicePresentation::schemeName(QStringLiteral("0192")),
        text("einvoice.scheme.organisationNumber") + QStringLiteral(" (NO)"));
    EXPECT_EQ(EInvoicePresentation::schemeName(QStringLiteral("VA")), text("einvoice.scheme.vatID"));
    EXPECT_FALSE(EInvoicePresentation::schemeName(QStringLiteral("9999")));
    EXPECT_FALSE(EInvoicePresentation::schemeName(std::nullopt));

    EXPECT_EQ(EInvoicePresentation::unitName(QStringLiteral("KGM")), QStringLiteral("kg"));
    EXPECT_EQ(EInvoicePresentation::unitName(QStringLiteral("H87")), text("einvoice.unit.piece"));
    // An unknown unit is shown as its code, while an empty or absent one gives an empty string,
    // not the dash used for missing numbers.
    EXPECT_EQ(EInvoicePresentation::unitName(QStringLiteral("BX")), QStringLiteral("BX"));
    EXPECT_EQ(EInvoicePresentation::unitName(QString()), QString());
    EXPECT_EQ(EInvoicePresentation::unitName(std::nullopt), QString());
}

TEST(EInvoicePresentationTexts, NumbersAmountsDaysAndIBANs)
{
    // The en dash that stands for a missing date, percentage, number or amount.
    const QString dash = QStringLiteral("\u2013");
    EXPECT_EQ(EInvoicePresentation::dateText(QDate(2024, 3, 31)), QStringLiteral("31.03.2024"));
    EXPECT_EQ(EInvoicePresentation::dateText(std::nullopt), dash);
    // Trailing zeros go: 19.00 reads as 19, while 7.5 keeps its decimal and takes a comma.
    EXPECT_EQ(EInvoicePresentation::percentText(dec("19.00")),
        LocalizedStrings::format(QStringLiteral("einvoice.percent"), { QStringLiteral("19") }));
    EXPECT_TRUE(EInvoicePresentation::percentText(dec("7.5")).startsWith(QStringLiteral("7,5")));
    EXPECT_EQ(EInvoicePresentation::percentText(std::nullopt), dash);
    // Plain numbers are rounded to four decimals: 1.23456 becomes 1,2346 because the fifth digit,
    // 6, rounds up. Whole numbers get no decimals.
    EXPECT_EQ(EInvoicePresentation::decimalText(dec("1.23456")), QStringLiteral("1,2346"));
    EXPECT_EQ(EInvoicePresentation::decimalText(dec("2")), QStringLiteral("2"));
    EXPECT_EQ(EInvoicePresentation::decimalText(std::nullopt), dash);
    EXPECT_EQ(EInvoicePresentation::amountText(dec("12.5"), QStringLiteral("EUR")),
        ExpenseAmountFormatter::format(QStringLiteral("EUR"), 12.5));
    // An amount finer than the currency's two decimals keeps its digits; rounding 0.123456 to 0,12
    // would misstate a unit price.
    const QString fine = EInvoicePresentation::amountText(dec("0.123456"), QStringLiteral("EUR"));
    EXPECT_TRUE(fine.contains(QStringLiteral("0,123456"))) << qPrintable(fine);
    EXPECT_EQ(EInvoicePresentation::amountText(std::nullopt, QStringLiteral("EUR")), dash);
    // White space, the tab included, is dropped before the letters are raised and the groups of
    // four are built. The 22 characters give five full groups and a last one of two.
    EXPECT_EQ(EInvoicePresentation::formattedIBAN(QStringLiteral(" de89 370400 4405320130\t00 ")),
        QStringLiteral("DE89 3704 0044 0532 0130 00"));
    // With 21 characters the last group holds a single digit and is not padded.
    EXPECT_EQ(EInvoicePresentation::formattedIBAN(QStringLiteral("ch9300762011623852957")),
        QStringLiteral("CH93 0076 2011 6238 5295 7"));
}

TEST(EInvoicePresentationTexts, CheckTitlesAndDetails)
{
    // The detail is built from both sources: it starts with the 100 of the topic and ends with the
    // text for expected 19 and actual 18.
    CheckResult vat;
    vat.severity = CheckResult::Severity::warning;
    vat.topic = CheckResult::VATAmount { 2, dec("100"), dec("19") };
    vat.expected = dec("19");
    vat.actual = dec("18");
    const QString title = EInvoicePresentation::checkTitle(vat);
    EXPECT_TRUE(title.startsWith(text("einvoice.check.vatAmount") + QLatin1Char(' ')));
    EXPECT_TRUE(title.contains(QStringLiteral("2")));
    const std::optional<QString> detail = EInvoicePresentation::checkDetail(vat, QStringLiteral("EUR"));
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->startsWith(ExpenseAmountFormatter::format(QStringLiteral("EUR"), 100)));
    EXPECT_TRUE(detail->endsWith(*EInvoicePresentation::expectedActualText(vat, QStringLiteral("EUR"))));
    // Changing the severity alone removes the detail, although the expected and actual amounts are
    // still set.
    vat.severity = CheckResult::Severity::passed;
    EXPECT_FALSE(EInvoicePresentation::checkDetail(vat, QStringLiteral("EUR")));

    CheckResult lines;
    lines.severity = CheckResult::Severity::info;
    // Two mismatches give one line break: one line per mismatch, with none trailing after the
    // last.
    lines.topic = CheckResult::LineAmounts { { CheckResult::LineMismatch { QStringLiteral("1"), dec("10"), dec("11") },
        CheckResult::LineMismatch { QStringLiteral("2"), dec("5"), dec("4") } } };
    EXPECT_EQ(EInvoicePresentation::checkTitle(lines), text("einvoice.check.lineAmounts.warning"));
    EXPECT_EQ(EInvoicePresentation::checkDetail(lines, std::nullopt)->count(QLatin1Char('\n')), 1);

    // The severity stays as constructed, and the title is then the passed one, even though two
    // fields are listed. The fields are joined in the order given.
    CheckResult core;
    core.topic = CheckResult::CoreData { { CheckResult::CoreField::number, CheckResult::CoreField::buyerName } };
    EXPECT_EQ(EInvoicePresentation::checkTitle(core), text("einvoice.check.coreData.passed"));
    EXPECT_EQ(EInvoicePresentation::checkDetail(core, std::nullopt),
        text("einvoice.field.number") + QStringLiteral(", ") + text("einvoice.field.buyerName"));

    CheckResult spec;
    spec.topic = CheckResult::UnknownSpecification { QStringLiteral("urn:x") };
    EXPECT_EQ(EInvoicePresentation::checkDetail(spec, std::nullopt), QStringLiteral("CustomizationID: urn:x"));
    CheckResult tax;
    tax.topic = CheckResult::SellerTaxIdentifier {};
    EXPECT_EQ(EInvoicePresentation::checkDetail(tax, std::nullopt), text("einvoice.check.sellerTaxIdentifier.detail"));
    CheckResult net;
    net.severity = CheckResult::Severity::warning;
    net.topic = CheckResult::NetTotal {};
    EXPECT_EQ(EInvoicePresentation::checkDetail(net, std::nullopt), std::nullopt) << "no amounts, no text";
    // The lookup hands back the key itself when it has no text, so a result that differs from the
    // key proves an entry exists.
    for (const char* key : { "einvoice.check.vatTotal", "einvoice.check.paymentTerms", "einvoice.total.vatBreakdown" })
        EXPECT_NE(text(key), QString::fromLatin1(key));
}

} // namespace PresentationTexts
