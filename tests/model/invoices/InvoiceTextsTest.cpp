// The texts and values an invoice gives its editors, the PDF and the e-invoices: warnings,
// exemption note, references, client address, remittance text, payment means and direct debit.
#include "InvoiceTestSupport.h"

#include "einvoice/amounts/InvoiceAmountRules.h"
#include "payments/InvoicePaymentRules.h"
#include "tax/CurrencyStore.h"
#include "tax/VATExemptionReason.h"

using TaxTestSupport::noon;

// Checks the texts and payment values an invoice derives from its stored fields. The tests fill an
// invoice through setters, often with raw text, then compare the derived result with a localized
// text, a fixed value or no value at all. Several reuse one invoice and change it step by step, so
// the order of statements matters: later checks rely on fields set earlier. Unreadable raw values
// are tested next to valid ones because the accessors fall back instead of failing.
class InvoiceTextsTest : public InvoiceTest
{
};

TEST_F(InvoiceTextsTest, ZeroQuantityWarningNamesThePositionNumbers)
{
    // Text and page break rows take no position number. The priced rows are therefore numbered 1
    // and 2, and the two zero rows 3 and 4, although their stored positions are 5 and 6.
    Invoice* document = invoice();
    line(document, 2, 10);
    line(document, 0, 0, 0.19, "text");
    line(document, 1, 10);
    line(document, 0, 0, 0.19, "pageBreak");
    line(document, 0, 10);
    line(document, 0, 5);
    // One sentence per affected row, in row order, joined by a line break with none at the end.
    EXPECT_EQ(document->zeroQuantityWarning(),
        LocalizedStrings::format(QStringLiteral("invoice.zeroQuantity %lld"), { 3 }) + QLatin1Char('\n')
            + LocalizedStrings::format(QStringLiteral("invoice.zeroQuantity %lld"), { 4 }));
    // Pins the German wording, since the comparison above would also hold for a key without a
    // translation.
    EXPECT_EQ(LocalizedStrings::format(QStringLiteral("invoice.zeroQuantity %lld"), { 3 }),
        QStringLiteral("Position 3 hat die Menge 0."));

    for (const char* type : { "cancellation", "correction" }) {
        // The rows stay as they are, so the document type alone decides whether the warning
        // appears.
        document->setDocumentTypeRaw(QString::fromLatin1(type));
        EXPECT_FALSE(document->zeroQuantityWarning()) << type;
    }
    // The unreadable type "madeUp" warns as an ordinary invoice does.
    for (const char* type : { "creditNote", "deposit", "finalInvoice", "madeUp" }) {
        document->setDocumentTypeRaw(QString::fromLatin1(type));
        EXPECT_TRUE(document->zeroQuantityWarning()) << type;
    }
    Invoice* clean = invoice();
    line(clean, 1, 10);
    // A text row has quantity 0 by nature and must not trigger the warning on its own.
    line(clean, 0, 0, 0.19, "text");
    EXPECT_FALSE(clean->zeroQuantityWarning());
}

TEST_F(InvoiceTextsTest, StaleTotalsWarningComparesWholeCents)
{
    Invoice* document = invoice();
    // With a rate of 0 the gross equals the net, so the line adds up to exactly 100.01.
    InvoiceLineItem* item = line(document, 1, 100.01, 0);
    document->setGrossTotal(100);
    // As doubles, 100.01 - 100 is slightly more than 0.01, so comparing the raw difference with
    // one cent would warn here. In whole cents it is 10001 against 10000, which is tolerated;
    // 10002 is not.
    EXPECT_FALSE(InvoiceAmountRules::staleLineItemsWarning(*document)); // one cent apart
    item->setUnitPrice(100.02);
    const std::optional<QString> warning = InvoiceAmountRules::staleLineItemsWarning(*document);
    ASSERT_TRUE(warning);
    // The stored total comes first, the sum of the lines second.
    EXPECT_EQ(*warning,
        LocalizedStrings::format(QStringLiteral("document.staleTotals %@ %@"),
            { CurrencyStore::format(100), CurrencyStore::format(100.02) }));
    EXPECT_TRUE(warning->contains(QStringLiteral("100,02"))) << qPrintable(*warning);

    // Issued documents are never checked; an unreadable status is checked like a draft.
    for (const char* status : { "sent", "paid", "overdue", "cancelled" }) {
        // The totals still differ by two cents, so only the status silences the warning.
        document->setStatusRaw(QString::fromLatin1(status));
        EXPECT_FALSE(InvoiceAmountRules::staleLineItemsWarning(*document)) << status;
    }
    document->setStatusRaw(QStringLiteral("?"));
    EXPECT_TRUE(InvoiceAmountRules::staleLineItemsWarning(*document));

    // Totals that are not numbers give no warning.
    document->setGrossTotal(std::nan(""));
    // The status is still unreadable and therefore checked, which leaves the total as the reason
    // for the silence.
    EXPECT_FALSE(InvoiceAmountRules::staleLineItemsWarning(*document));
}

TEST_F(InvoiceTextsTest, StaleWarningWhenAnotherContextChangedTheDraft)
{
    Invoice* document = invoice();
    // Lines and stored total agree at 100, so the warning expected at the end cannot come from a
    // difference in totals.
    line(document, 1, 100, 0);
    document->setGrossTotal(100);
    // The background context can fetch the invoice only once it is in the store.
    ASSERT_SAVED(view());
    EXPECT_FALSE(InvoiceAmountRules::staleLineItemsWarning(*document));

    auto background = controller().container().newBackgroundContext();
    // Blocks until the block has run, so the store already holds the extra line when the last
    // check reads it. A failing ASSERT inside leaves only the lambda, not the test.
    background->performAndWait([&] {
        // Looks the invoice up by id because an object belongs to its own context; `document` must
        // not be used in this one.
        Invoice* other = Invoice::fetch(document->id(), *background);
        ASSERT_NE(other, nullptr);
        auto* added = background->insert<InvoiceLineItem>();
        // The link is set from the line's side, and no field of the invoice is written.
        added->setInvoice(other);
        ASSERT_TRUE(background->saveIfChanged().ok());
    });
    // The line set in the store differs from the lines held here, although `updatedAt` is the same.
    EXPECT_EQ(InvoiceAmountRules::staleLineItemsWarning(*document), LocalizedStrings::text(QStringLiteral("document.staleLineItems")));
}

TEST_F(InvoiceTextsTest, ExemptionNoteOnlyForExemptLinesUnderRegularTaxation)
{
    Invoice* document = invoice();
    InvoiceLineItem* item = line(document, 1, 100, 0);
    // The first preset stands for them all; the test needs a reason with a legal text, not a
    // particular one.
    const VATExemptionReason reason = VATExemptionReason::allCases().first();
    document->setVatExemption(VATExemption::preset(reason));
    // A rate of 0 does not make a line exempt. The category has to say so, and until then the note
    // stays away even though a reason is stored.
    EXPECT_FALSE(document->hasTaxExemptLines());
    EXPECT_FALSE(document->exemptionNoteText(DocumentLanguage::german));

    item->setVatCategoryRaw(QStringLiteral("Z")); // zero-rated is not exempt
    EXPECT_FALSE(document->hasTaxExemptLines());
    item->setVatCategoryRaw(QStringLiteral("E"));
    EXPECT_TRUE(document->hasTaxExemptLines());
    for (DocumentLanguage language : DocumentLanguage::allCases()) {
        // For a preset the legal text is looked up per language, so the note follows the language
        // of the document and not that of the app.
        EXPECT_EQ(
            document->exemptionNoteText(language), DocumentLanguage::localizedString(reason.legalText(), language));
    }
    EXPECT_EQ(document->exemptionNoteText(DocumentLanguage::english),
        DocumentLanguage::localizedString(reason.legalText(), DocumentLanguage::english));

    // A free text is printed as stored in every language.
    document->setVatExemptionRaw(QStringLiteral("Steuerfrei nach eigenem Vermerk"));
    for (DocumentLanguage language : DocumentLanguage::allCases())
        EXPECT_EQ(document->exemptionNoteText(language), QStringLiteral("Steuerfrei nach eigenem Vermerk"));
    // The line is still exempt here, so the note disappears because no reason is left.
    document->setVatExemption(std::nullopt);
    EXPECT_FALSE(document->vatExemptionRaw());
    EXPECT_FALSE(document->exemptionNoteText(DocumentLanguage::german));

    // Other tax modes have no exempt lines; an unreadable one counts as regular; text rows never count.
    document->setTaxModeRaw(QStringLiteral("kleinunternehmer"));
    EXPECT_FALSE(document->hasTaxExemptLines());
    document->setTaxModeRaw(QStringLiteral("unknown"));
    EXPECT_TRUE(document->hasTaxExemptLines());
    // The unreadable tax mode still counts as regular, so the false result comes from the row
    // being a text.
    item->setItemType(QStringLiteral("text"));
    EXPECT_FALSE(document->hasTaxExemptLines());
}

TEST_F(InvoiceTextsTest, ReferencesAreTrimmed)
{
    Invoice* document = invoice();
    document->setPurchaseOrderReference(QStringLiteral("  PO-17 \n"));
    // A reference of blanks only counts as missing, so the editors and exports get no value
    // instead of an empty text.
    document->setContractReference(QStringLiteral(" \t"));
    document->setQuoteReference(QStringLiteral(" AN-2024-3 "));
    document->setOrderConfirmationReference(QStringLiteral("  \n "));
    EXPECT_EQ(document->purchaseOrderReferenceText(), QStringLiteral("PO-17"));
    EXPECT_FALSE(document->contractReferenceText());
    EXPECT_FALSE(document->orderConfirmationReferenceText());
    // The order confirmation holds only blanks, so the quote reference steps in.
    EXPECT_EQ(document->salesOrderReference(), QStringLiteral("AN-2024-3"));
    document->setOrderConfirmationReference(QStringLiteral(" AB-9"));
    // Both references are filled now, and the order confirmation goes before the quote.
    EXPECT_EQ(document->salesOrderReference(), QStringLiteral("AB-9"));
    document->setOrderConfirmationReference(std::nullopt);
    document->setQuoteReference(std::nullopt);
    EXPECT_FALSE(document->salesOrderReference());
}

TEST_F(InvoiceTextsTest, ClientAddressLines)
{
    auto* buyer = view().insert<Client>();
    buyer->setCountry(QStringLiteral("DE"));
    Invoice* document = invoice();
    document->setClient(buyer);
    document->setClientAddressSnapshot(QStringLiteral("Muster GmbH\n\nMusterstraße 1\n10115 Berlin\nDeutschland"));
    // Five stored lines become three: the empty one and the closing country line are dropped.
    EXPECT_EQ(document->clientAddressLines(),
        (QStringList {
            QStringLiteral("Muster GmbH"), QStringLiteral("Musterstraße 1"), QStringLiteral("10115 Berlin") }));
    // Found in the line "10115 Berlin", which is the last one left once the country is gone.
    EXPECT_EQ(document->clientPostalCodeAndTown(),
        (AddressParsing::PostalCodeAndTown { QStringLiteral("10115"), QStringLiteral("Berlin") }));

    // Two lines stay two lines, even when the second names a country; a line of blanks is kept.
    document->setClientAddressSnapshot(QStringLiteral("Muster GmbH\nDeutschland"));
    EXPECT_EQ(document->clientAddressLines().size(), 2);
    // Only truly empty lines are dropped; the two blanks come back untrimmed.
    document->setClientAddressSnapshot(QStringLiteral("Muster GmbH\n  \nMusterstraße 1"));
    EXPECT_EQ(document->clientAddressLines(),
        (QStringList { QStringLiteral("Muster GmbH"), QStringLiteral("  "), QStringLiteral("Musterstraße 1") }));
    document->setClientAddressSnapshot(QString());
    // Splitting an empty string gives one empty entry, so without dropping empty lines the list
    // would hold one line here.
    EXPECT_TRUE(document->clientAddressLines().isEmpty());
}

TEST_F(InvoiceTextsTest, FurtherAddressLinesOfTheBuyer)
{
    struct Case
    {
        QString name;
        QString address;
        // No value means that nothing is left over, which is not the same as an empty text.
        std::optional<QString> further;
    };
    // What remains after removing the name, the street and the town is joined with ", ". In the
    // fourth case the name run goes from the middle and the last two lines from the end, leaving
    // "Postfach" and "Haus B". A carriage return inside a line becomes a space, and a line of
    // blanks adds nothing.
    const QList<Case> cases {
        { QStringLiteral("Muster GmbH"), QStringLiteral("Muster GmbH\nAbteilung Einkauf\nMusterstraße 1\n10115 Berlin"),
            QStringLiteral("Abteilung Einkauf") },
        { QStringLiteral("Muster GmbH"), QStringLiteral("Muster GmbH\nMusterstraße 1\n10115 Berlin"), std::nullopt },
        { QStringLiteral("Muster GmbH"),
            QStringLiteral("Muster GmbH\nAbteilung\rEinkauf\nMusterstraße 1\n10115 Berlin"),
            QStringLiteral("Abteilung Einkauf") },
        // Two name lines are removed as one run; lines before them stay.
        { QStringLiteral("Muster GmbH\nz. Hd. Frau Berg"),
            QStringLiteral("Postfach\nMuster GmbH\nz. Hd. Frau Berg\nHaus B\nMusterstraße 1\n10115 Berlin"),
            QStringLiteral("Postfach, Haus B") },
        // Names not found as a run: nothing is removed. Control characters go.
        { QStringLiteral("Andere AG"), QStringLiteral("Muster GmbH\nHaus\u0001 B\nMusterstraße 1\n10115 Berlin"),
            QStringLiteral("Muster GmbH, Haus B") },
        { QString(), QStringLiteral("  \t\nMusterstraße 1\n10115 Berlin"), std::nullopt },
    };
    for (const Case& c : cases) {
        Invoice* document = invoice();
        // The lines to remove are matched against this name, so it has to be set along with the
        // address.
        document->setClientNameSnapshot(c.name);
        document->setClientAddressSnapshot(c.address);
        EXPECT_EQ(document->clientAdditionalAddressText(), c.further) << qPrintable(c.address);
    }
}

TEST_F(InvoiceTextsTest, RemittanceTextNamesTheNumberToPay)
{
    Invoice* document = invoice();
    // Without a number there is no text at all, rather than the phrase with a gap in it.
    EXPECT_FALSE(document->remittanceText(DocumentLanguage::german));
    document->setInvoiceNumber(QStringLiteral(" \t"));
    // A number made of blanks counts as none.
    EXPECT_FALSE(document->remittanceText(DocumentLanguage::german));
    document->setInvoiceNumber(QStringLiteral("2024-011"));
    EXPECT_EQ(document->remittanceText(DocumentLanguage::french),
        DocumentLanguage::localizedFormat(
            QStringLiteral("pdf.qr.remittance"), DocumentLanguage::french, { QStringLiteral("2024-011") }));

    // A correction names its original's number.
    document->setDocumentTypeRaw(QStringLiteral("correction"));
    // The correction's own number 2024-011 is still set but is not used as a substitute; as long
    // as the original's number is missing, there is no text.
    EXPECT_FALSE(document->remittanceText(DocumentLanguage::german));
    document->setOriginalInvoiceNumberSnapshot(QStringLiteral("2023-099"));
    EXPECT_EQ(document->remittanceText(DocumentLanguage::german),
        DocumentLanguage::localizedFormat(
            QStringLiteral("pdf.qr.remittance"), DocumentLanguage::german, { QStringLiteral("2023-099") }));
}

TEST_F(InvoiceTextsTest, PaymentMeansAndCash)
{
    struct Case
    {
        // Raw type of the invoice, handed to the builder.
        const char* type;
        bool directDebit;
        std::optional<const char*> paidBy; // a payment of the whole gross
        // The gross is 100 * 1.19 = 119, so 119 settles the invoice and 50 does not.
        double paid;
        EInvoicePaymentMeans means;
        bool cash;
    };
    // Three rules meet in these rows. A payment that settles the invoice decides the means, even
    // against direct debit. Without one, the direct debit flag chooses between debit and transfer.
    // Credit notes and cancellations give "other" whatever the flag says.
    const QList<Case> cases {
        { "standard", false, std::nullopt, 0, EInvoicePaymentMeans::creditTransfer, false },
        { "standard", true, std::nullopt, 0, EInvoicePaymentMeans::directDebit, false },
        { "standard", true, "bankTransfer", 119, EInvoicePaymentMeans::creditTransfer, false },
        { "standard", true, "cash", 50, EInvoicePaymentMeans::directDebit, false }, // not settled
        { "deposit", false, "cash", 119, EInvoicePaymentMeans::cash, true },
        { "standard", false, "paypal", 119, EInvoicePaymentMeans::paypal, false },
        { "standard", false, "creditCard", 119, EInvoicePaymentMeans::card, false },
        { "finalInvoice", false, "other", 119, EInvoicePaymentMeans::other, false },
        { "creditNote", true, std::nullopt, 0, EInvoicePaymentMeans::other, false },
        { "cancellation", false, std::nullopt, 0, EInvoicePaymentMeans::other, false },
    };
    for (const Case& c : cases) {
        // A new invoice per row keeps payments and flags of earlier rows out of the result.
        Invoice* document = invoice("sent", c.type);
        line(document, 1, 100);
        document->setUsesDirectDebit(c.directDebit);
        if (c.paidBy)
            payment(document, c.paid, *c.paidBy);
        // The checks below are shared by all rows, so a failure needs the trace to tell which row
        // it belongs to.
        SCOPED_TRACE(std::string(c.type) + "/" + (c.paidBy ? *c.paidBy : "unpaid"));
        EXPECT_EQ(InvoicePaymentRules::paymentMeans(*document), c.means);
        // Cash counts only when it settles the invoice: 50 in cash towards 119 is not paid in
        // cash.
        EXPECT_EQ(InvoicePaymentRules::isPaidInCash(*document), c.cash);
    }
}

TEST_F(InvoiceTextsTest, DirectDebitIsTakenOverExceptForSwissCompanies)
{
    auto* buyer = view().insert<Client>();
    buyer->setUsesDirectDebit(true);
    buyer->setMandateReference(QStringLiteral("M-1"));
    buyer->setDebtorIBAN(QStringLiteral("DE02120300000000202051"));
    auto* company = view().insert<CompanyProfile>();
    // Stored in lower case, as is "ch" below.
    company->setCountry(QStringLiteral("de"));
    company->setGlaeubigerID(QStringLiteral("DE98ZZZ09999999999"));

    Invoice* document = invoice();
    // Copies the values into the invoice as snapshots: mandate, account and text from the buyer,
    // the creditor id from the company.
    document->applyDirectDebit(buyer, company);
    EXPECT_TRUE(document->usesDirectDebit());
    EXPECT_EQ(document->mandateReferenceSnapshot(), QStringLiteral("M-1"));
    EXPECT_EQ(document->debtorIBANSnapshot(), QStringLiteral("DE02120300000000202051"));
    EXPECT_EQ(document->creditorIDSnapshot(), QStringLiteral("DE98ZZZ09999999999"));
    EXPECT_EQ(document->directDebitTextSnapshot(), buyer->effectiveDirectDebitText());
    // The buyer has no debit text set in this test, so the text must come from a default and still
    // not be empty.
    EXPECT_FALSE(document->directDebitTextSnapshot()->isEmpty());

    // True only if the flag is off and all four snapshots are gone after the second call; a single
    // leftover value makes it false.
    auto cleared = [&](const Client* client, const CompanyProfile* profile) {
        document->applyDirectDebit(buyer, company);
        document->applyDirectDebit(client, profile);
        return !document->usesDirectDebit() && !document->mandateReferenceSnapshot() && !document->debtorIBANSnapshot()
            && !document->creditorIDSnapshot() && !document->directDebitTextSnapshot();
    };
    // The first call inside the lambda fills the values from the valid pair, so it is the null
    // argument of the second that empties them.
    EXPECT_TRUE(cleared(nullptr, company));
    EXPECT_TRUE(cleared(buyer, nullptr));
    company->setCountry(QStringLiteral("ch"));
    EXPECT_TRUE(cleared(buyer, company));
    company->setCountry(QStringLiteral("Deutschland")); // unreadable: not Swiss
    // Both calls take the debit over, which leaves the values filled for the next check.
    EXPECT_FALSE(cleared(buyer, company));
    buyer->setUsesDirectDebit(false);
    // The company still does not count as Swiss, so the buyer's flag alone clears the values left
    // by the check before.
    EXPECT_TRUE(cleared(buyer, company));
}

TEST_F(InvoiceTextsTest, AccessorsOverTheRawValues)
{
    Invoice* document = invoice("draft", std::nullopt);
    // A missing type reads as standard, while storedDocumentType() stays empty, so a caller can
    // tell the fallback from a stored value.
    EXPECT_EQ(document->documentType(), DocumentType::standard);
    EXPECT_FALSE(document->storedDocumentType());
    document->setDocumentType(DocumentType::finalInvoice);
    EXPECT_EQ(document->documentTypeRaw(), QStringLiteral("finalInvoice"));
    document->setDocumentTypeRaw(QStringLiteral("nonsense"));
    // An unreadable type falls back to standard just like a missing one.
    EXPECT_EQ(document->documentType(), DocumentType::standard);

    document->setTaxMode(TaxMode::reverseCharge);
    EXPECT_EQ(document->taxModeRaw(), QStringLiteral("reverseCharge"));
    document->setPaidMethod(PaymentMethod::creditCard);
    EXPECT_EQ(document->paidMethodRaw(), QStringLiteral("creditCard"));
    // Setting no method removes the raw value instead of storing an empty text.
    document->setPaidMethod(std::nullopt);
    EXPECT_FALSE(document->paidMethodRaw());

    // Unlike the document type, the language has no fallback: missing and unsupported codes such
    // as "es" both give no value.
    EXPECT_FALSE(document->documentLanguage());
    document->setLanguageCodeSnapshot(QStringLiteral("nl"));
    EXPECT_EQ(document->documentLanguage(), DocumentLanguage::dutch);
    document->setLanguageCodeSnapshot(QStringLiteral("es"));
    EXPECT_FALSE(document->documentLanguage());
}
