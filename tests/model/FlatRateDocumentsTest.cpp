// The agricultural flat-rate scheme on company profiles, invoices, quotes and recurring templates.
#include "TaxValuesTestSupport.h"

#include "einvoice/amounts/InvoiceAmountRules.h"
#include "tax/AgriculturalFlatRates.h"

#include <QLocale>

using TaxTestSupport::noon;

// Checks when the stored scheme id de.24 takes effect and what follows from it: which line rates
// count, whether an invoice may be issued, how much VAT is kept and which notes a quote carries.
// The invoice tests mostly start from the fixture's helper and then change one property after
// another, so later expectations depend on the state left by earlier steps. A company answers from
// its own country, while the documents are given the country by the caller.
class FlatRateDocumentsTest : public TaxValuesTest
{
protected:
    // Positions follow the order of the list, starting at 0. Delivery date, tax mode, document
    // type and unit prices stay unset, so a test that needs one of them sets it on the result.
    Invoice *flatRateInvoice(QList<std::pair<double, std::optional<QString>>> lines)
    {
        auto *invoice = view().insert<Invoice>();
        invoice->setFlatRateSchemeRaw(QStringLiteral("de.24"));
        invoice->setInvoiceDate(noon(2025, 3, 1));
        int position = 0;
        for (const auto &[rate, category] : lines) {
            auto *line = view().insert<InvoiceLineItem>();
            line->setItemType(QStringLiteral("standard"));
            line->setVatRate(rate);
            line->setVatCategoryRaw(category);
            line->setPosition(position++);
            invoice->addToLineItems(line);
        }
        return invoice;
    }
};

TEST_F(FlatRateDocumentsTest, SchemeOfCompaniesAndDocuments)
{
    auto *company = view().insert<CompanyProfile>();
    company->setCountry(QStringLiteral("DE"));
    company->setFlatRateSchemeRaw(QStringLiteral("de.24"));
    EXPECT_EQ(company->flatRateScheme(), FlatRateScheme::germanAgriculture);
    company->setCountry(QStringLiteral("Deutschland")); // none of the six: counts as Germany
    EXPECT_TRUE(company->flatRateScheme());
    company->setCountry(QStringLiteral("AT"));
    EXPECT_FALSE(company->flatRateScheme());
    company->setCountry(QStringLiteral("DE"));
    // The raw id has to match as a whole; a known prefix is not enough.
    company->setFlatRateSchemeRaw(QStringLiteral("de.24x"));
    EXPECT_FALSE(company->flatRateScheme());

    Invoice *invoice = flatRateInvoice({});
    EXPECT_TRUE(invoice->appliesAgriculturalFlatRate(CompanyCountry::germany));
    // The id stored on the invoice does not suffice: the same document is outside the scheme once
    // the country is not Germany.
    EXPECT_FALSE(invoice->appliesAgriculturalFlatRate(CompanyCountry::austria));
    invoice->setTaxModeRaw(QStringLiteral("kleinunternehmer"));
    EXPECT_FALSE(invoice->appliesAgriculturalFlatRate(CompanyCountry::germany));
    // An unknown tax mode does not switch the scheme off, unlike the recognised one before it.
    invoice->setTaxModeRaw(QStringLiteral("unreadable"));
    EXPECT_TRUE(invoice->appliesAgriculturalFlatRate(CompanyCountry::germany));

    auto *recurring = view().insert<RecurringInvoice>();
    recurring->setFlatRateSchemeRaw(QStringLiteral("de.24"));
    EXPECT_TRUE(recurring->appliesAgriculturalFlatRate(CompanyCountry::germany));
    recurring->setTaxModeRaw(QStringLiteral("reverseCharge"));
    EXPECT_FALSE(recurring->appliesAgriculturalFlatRate(CompanyCountry::germany));
}

TEST_F(FlatRateDocumentsTest, IssueCheckOnTheServiceDate)
{
    // An empty result means the invoice may be issued. The 7 % line would be refused, but its
    // category E keeps it out of the collected rates, leaving 7.8 % and 19 %.
    Invoice *valid =
        flatRateInvoice({{0.078, std::nullopt}, {0.19, QStringLiteral("S")}, {0.07, QStringLiteral("E")}});
    EXPECT_EQ(valid->flatRateLineRates(), QList<double>({0.078, 0.19}));
    EXPECT_FALSE(valid->flatRateIssueCheck(CompanyCountry::germany));

    Invoice *wrong = flatRateInvoice({{0.078, std::nullopt}, {0.07, std::nullopt}});
    // The default locale is process-wide, so it is kept here and put back after the two message
    // checks.
    const QLocale previous;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    const std::optional<QString> rejection = wrong->flatRateIssueCheck(CompanyCountry::germany);
    ASSERT_TRUE(rejection);
    // Both the date and the permitted rates in the message follow the default locale. With no
    // delivery date set, the date is the invoice date.
    EXPECT_EQ(*rejection, LocalizedStrings::format(QStringLiteral("flatRate.de24.issueRejected %@ %@"),
                                                   {QStringLiteral("01.03.2025"), QStringLiteral("7,8 %, 5,5 %, 19 %")}));
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    EXPECT_TRUE(wrong->flatRateIssueCheck(CompanyCountry::germany)->contains(QStringLiteral("03/01/2025")));
    QLocale::setDefault(previous);
    // The service date decides: in 2024 the line at 7.8 % was no flat rate yet.
    Invoice *early = flatRateInvoice({{0.078, std::nullopt}});
    EXPECT_FALSE(early->flatRateIssueCheck(CompanyCountry::germany));
    // The delivery date takes precedence over the invoice date, which is still in March 2025.
    early->setDeliveryDate(noon(2024, 11, 30));
    EXPECT_TRUE(early->flatRateIssueCheck(CompanyCountry::germany));

    // Unlike E, category Z does not take a line out of the check, and 0 % is not a permitted rate.
    Invoice *zeroRated = flatRateInvoice({{0, QStringLiteral("Z")}});
    EXPECT_TRUE(zeroRated->flatRateIssueCheck(CompanyCountry::germany));
    // The same line passes on a credit note, so the document type alone lifts the rejection.
    zeroRated->setDocumentTypeRaw(QStringLiteral("creditNote"));
    EXPECT_FALSE(zeroRated->flatRateIssueCheck(CompanyCountry::germany));
    EXPECT_FALSE(wrong->flatRateIssueCheck(CompanyCountry::austria));
}

TEST_F(FlatRateDocumentsTest, LineRatesFollowThePositions)
{
    Invoice *invoice = flatRateInvoice({{0.078, std::nullopt}, {0.055, std::nullopt}});
    auto *first = view().insert<InvoiceLineItem>();
    first->setItemType(QStringLiteral("standard"));
    first->setVatRate(0.19);
    // Added last but sorted first, since the helper's lines hold positions 0 and 1.
    first->setPosition(-1);
    invoice->addToLineItems(first);
    auto *text = view().insert<InvoiceLineItem>();
    // A text line contributes no rate, even though it carries one.
    text->setItemType(QStringLiteral("text"));
    text->setVatRate(0.07);
    invoice->addToLineItems(text);
    EXPECT_EQ(invoice->flatRateLineRates(), QList<double>({0.19, 0.078, 0.055}));
}

TEST_F(FlatRateDocumentsTest, VATKeptByAFlatRateInvoice)
{
    // Each case: the lines' rate, category and net price; what the invoice keeps.
    struct Case
    {
        QList<std::tuple<double, std::optional<QString>, double>> lines;
        double discountPercent;
        // An amount of money, not a rate: 100 net at 19 % keeps 100 × 7.8 % = 7.8, and 110 less 10
        // % is 99, of which 5.5 % is 5.445.
        double kept;
    };
    const QList<Case> cases{
        {{{0.19, std::nullopt, 100}}, 0, 7.8},           // the beverages part above the general rate is not kept
        {{{0.055, std::nullopt, 110}}, 10, 5.445},       // the forestry cap, on the net after the document discount
        {{{0.05, std::nullopt, 100}, {0, QStringLiteral("E"), 50}}, 0, 5}, // below the cap; exempt lines keep nothing
    };
    for (const Case &c : cases) {
        Invoice *invoice = flatRateInvoice({});
        invoice->setDiscountValue(c.discountPercent);
        invoice->setDiscountIsPercentage(true);
        int position = 0;
        for (const auto &[rate, category, price] : c.lines) {
            // Item type and quantity are left at their defaults; the expected amounts rely on such
            // a line counting once at its unit price.
            auto *line = view().insert<InvoiceLineItem>();
            line->setVatRate(rate);
            line->setVatCategoryRaw(category);
            line->setUnitPrice(price);
            line->setPosition(position++);
            invoice->addToLineItems(line);
        }
        EXPECT_NEAR(InvoiceAmountRules::flatRateRetainedVAT(*invoice, CompanyCountry::germany), c.kept, 1e-9) << c.kept;
    }

    Invoice *invoice = flatRateInvoice({{0.19, std::nullopt}});
    invoice->sortedLineItems().first()->setUnitPrice(100);
    // The rates of the service date: 8.4 % in December 2024.
    invoice->setDeliveryDate(noon(2024, 12, 10));
    // The 19 % line is again capped, now at 100 × 8.4 %, although the invoice date alone would
    // give 7.8.
    EXPECT_NEAR(InvoiceAmountRules::flatRateRetainedVAT(*invoice, CompanyCountry::germany), 8.4, 1e-9);
    EXPECT_EQ(InvoiceAmountRules::flatRateRetainedVAT(*invoice, CompanyCountry::austria), 0);
    // Without a scheme nothing is kept, even for Germany and with the line unchanged.
    invoice->setFlatRateSchemeRaw(std::nullopt);
    EXPECT_EQ(InvoiceAmountRules::flatRateRetainedVAT(*invoice, CompanyCountry::germany), 0);
}

TEST_F(FlatRateDocumentsTest, NotesOfAQuote)
{
    auto *quote = view().insert<Quote>();
    quote->setFlatRateSchemeRaw(QStringLiteral("de.24"));
    // Naming std::tuple lets the literals decay to pointers, so entries with strings of different
    // lengths share one type, as the braced list requires.
    for (auto [rate, type, category] : {std::tuple{0.055, "standard", ""}, std::tuple{0.19, "text", ""},
                                        std::tuple{0.07, "standard", "E"}}) {
        auto *line = view().insert<QuoteLineItem>();
        line->setVatRate(rate);
        line->setItemType(QString::fromLatin1(type));
        // Tests the first character, so an empty string leaves the category unset instead of
        // storing an empty one.
        if (*category)
            line->setVatCategoryRaw(QString::fromLatin1(category));
        quote->addToLineItems(line);
    }
    // Only the 5.5 % line reaches the notes; the text line and the exempt line drop out. Comparing
    // with lineNotes keeps the wording itself out of this test.
    EXPECT_EQ(quote->flatRateNotes(CompanyCountry::germany, DocumentLanguage::german),
              AgriculturalFlatRates::lineNotes({0.055}, DocumentLanguage::german));
    EXPECT_FALSE(quote->flatRateNotes(CompanyCountry::switzerland, DocumentLanguage::german));
}
