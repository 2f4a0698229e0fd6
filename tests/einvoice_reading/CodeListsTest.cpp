// The German names of EN 16931 codes and the kind of a received document.
#include "einvoice_reading/CodeLists.h"
#include "einvoice_reading/EInvoiceDocument.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Two kinds of fallback are pinned here. paymentMeansName, unitName and vatCategoryName still
// return a text for an unlisted code, with the code in it, so 99 gives "Zahlungsart 99". The other
// four lists return nullopt, and the caller has to handle that. Lookups are exact: "s" is not
// taken for "S", nor "reg" for "REG".
TEST(CodeListsTest, ListedCodesAndTheFallbackOfEachList)
{
    EXPECT_EQ(CodeLists::paymentMeansName(u"31"_qs), u"Überweisung"_qs);
    EXPECT_EQ(CodeLists::paymentMeansName(u"58"_qs), u"SEPA-Überweisung"_qs);
    EXPECT_EQ(CodeLists::paymentMeansName(u"99"_qs), u"Zahlungsart 99"_qs);
    EXPECT_EQ(CodeLists::unitName(u"H87"_qs), u"Stk."_qs);
    EXPECT_EQ(CodeLists::unitName(u"MTK"_qs), u"m²"_qs);
    EXPECT_EQ(CodeLists::unitName(u"DAY"_qs), u"Tag"_qs);
    EXPECT_EQ(CodeLists::unitName(u"ANN"_qs), u"Jahr"_qs);
    // An unlisted unit comes back bare, without a prefix such as the "Kategorie " of the VAT list.
    EXPECT_EQ(CodeLists::unitName(u"XYZ"_qs), u"XYZ"_qs);
    EXPECT_EQ(CodeLists::unitName(u"kgm"_qs), u"kgm"_qs);
    // An absent and an empty code both give empty text. QString compares a null and an empty
    // string as equal, so either result passes.
    EXPECT_EQ(CodeLists::unitName(std::nullopt), QString());
    EXPECT_EQ(CodeLists::unitName(u""_qs), QString());
    EXPECT_EQ(CodeLists::vatCategoryName(u"AE"_qs), u"Umkehrung der Steuerschuld (§ 13b)"_qs);
    EXPECT_EQ(CodeLists::vatCategoryName(u"B"_qs), u"Kategorie B"_qs);
    EXPECT_EQ(CodeLists::vatCategoryName(u"s"_qs), u"Kategorie s"_qs);
    EXPECT_EQ(CodeLists::identifierSchemeName(u"0204"_qs), u"Leitweg-ID"_qs);
    EXPECT_EQ(CodeLists::identifierSchemeName(u"0177"_qs), std::nullopt);
    EXPECT_EQ(CodeLists::identifierSchemeName(std::nullopt), std::nullopt);
    EXPECT_EQ(CodeLists::documentTypeName(u"877"_qs), u"Schlussrechnung (Bauleistung)"_qs);
    EXPECT_EQ(CodeLists::documentTypeName(u"999"_qs), std::nullopt);
    // The leading blank counts as part of the code, so callers must trim before they look it up.
    EXPECT_EQ(CodeLists::documentTypeName(u" 380"_qs), std::nullopt);
    EXPECT_EQ(CodeLists::noteSubjectName(u"REG"_qs), u"Regulatorische Information"_qs);
    EXPECT_EQ(CodeLists::noteSubjectName(u"reg"_qs), std::nullopt);
    EXPECT_EQ(CodeLists::exemptionReasonName(u"VATEX-EU-79-C"_qs), u"Steuerbefreit (Art. 79c MwStSystRL)"_qs);
    EXPECT_EQ(CodeLists::exemptionReasonName(u"vatex-eu-ic"_qs), std::nullopt);
}

TEST(CodeListsTest, CountryNamesAreGermanFromTheLocaleData)
{
    // Both columns are optional because an empty code yields no name at all, whereas an unknown
    // one yields itself.
    const struct
    {
        std::optional<QString> code;
        std::optional<QString> name;
    } cases[] = {
        { u"DE"_qs, u"Deutschland"_qs },
        { u"AT"_qs, u"Österreich"_qs },
        { u"CH"_qs, u"Schweiz"_qs },
        { u"NL"_qs, u"Niederlande"_qs },
        { u"FR"_qs, u"Frankreich"_qs },
        // Unknown or no region codes come back as written.
        { u"QQ"_qs, u"QQ"_qs },
        { u"de"_qs, u"de"_qs },
        { u"DE_x@y"_qs, u"DE_x@y"_qs },
        { u""_qs, std::nullopt },
        { std::nullopt, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodeLists::countryName(c.code), c.name) << qPrintable(c.code.value_or(u"<absent>"_qs));
}

TEST(CodeListsTest, DocumentKindFromTypeCodeOrSyntax)
{
    // A type code with a known name wins over the syntax: 384 in credit note syntax is still
    // "Rechnungskorrektur". Only for an unknown or absent code does the syntax decide, and an
    // unknown code outside that syntax is shown with its number.
    const struct
    {
        std::optional<QString> typeCode;
        bool creditNoteSyntax;
        QString kind;
    } cases[] = {
        { u"380"_qs, false, u"Rechnung"_qs },
        { u"381"_qs, false, u"Gutschrift"_qs },
        { u"384"_qs, true, u"Rechnungskorrektur"_qs },
        { u"999"_qs, true, u"Gutschrift"_qs },
        { u"999"_qs, false, u"Belegart 999"_qs },
        { std::nullopt, false, u"Rechnung"_qs },
        { std::nullopt, true, u"Gutschrift"_qs },
    };
    for (const auto& c : cases) {
        // A new document for each row keeps values of the previous row out of the result.
        EInvoiceDocument document;
        document.typeCode = c.typeCode;
        document.isCreditNoteSyntax = c.creditNoteSyntax;
        EXPECT_EQ(document.documentKindText(), c.kind) << qPrintable(c.typeCode.value_or(u"<absent>"_qs));
    }
}

} // namespace
