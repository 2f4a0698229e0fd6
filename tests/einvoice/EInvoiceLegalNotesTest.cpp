// French and Luxembourg legal notes, VAT on debits and the partial-payment note.
#include "EInvoiceFixtures.h"

#include "einvoice/cii/EInvoiceLegalNotes.h"
#include "einvoice/parties/EInvoiceSellerValues.h"

namespace {

// Checks the texts that French and Luxembourg rules add to an e-invoice, the VAT-on-debits
// decision and the note on partial payments. The plain tests call the text builders with bare
// values. Those on this fixture build a seller from a stored company, then change one invoice step
// by step and ask again after each change, so the order of the statements within a test matters.
class LegalNotes : public EInvoiceStoreTest
{
};

} // namespace

TEST(FrenchEarlyPaymentText, TiersAndNone)
{
    // No tiers doesn't mean no text: the note then says outright that there is no discount.
    EXPECT_EQ(EInvoiceLegalNotes::frenchEarlyPaymentText({}), u"Escompte pour paiement anticipé : néant."_qs);
    // Each pair is percent and days. Whole percentages appear without decimals, 1.5 gets a decimal
    // comma, and tiers are joined by a spaced semicolon.
    EXPECT_EQ(EInvoiceLegalNotes::frenchEarlyPaymentText({ { 2, 10 }, { 1.5, 20 } }),
        u"Escompte pour paiement anticipé : 2 % en cas de paiement sous 10 jours ; 1,5 % en cas de paiement sous 20 jours."_qs);
    EXPECT_EQ(EInvoiceLegalNotes::frenchEarlyPaymentText({ { 3, 14 } }),
        u"Escompte pour paiement anticipé : 3 % en cas de paiement sous 14 jours."_qs);
}

TEST(PartialPaymentNote, AmountsInTheDocumentLocale)
{
    // No currency is passed, and the amounts come out in EUR. The position check below makes sure
    // that the first amount is also named first.
    const QString german = EInvoiceLegalNotes::partialPaymentNote(DocumentLanguage::german, false, 1234.56, 100);
    EXPECT_TRUE(german.contains(u"1.234,56 EUR"_qs)) << qPrintable(german);
    EXPECT_TRUE(german.contains(u"100,00 EUR"_qs)) << qPrintable(german);
    EXPECT_LT(german.indexOf(u"1.234,56"_qs), german.indexOf(u"100,00"_qs));
    // Without a language, but with the flag set, the amounts use the Swiss form: ’ between
    // thousands and a point before the decimals.
    const QString swiss = EInvoiceLegalNotes::partialPaymentNote(std::nullopt, true, 1234.5, 0, u"CHF"_qs);
    EXPECT_TRUE(swiss.contains(u"1’234.50 CHF"_qs)) << qPrintable(swiss);
}

TEST_F(LegalNotes, VATOnDebitsNeedsAFrenchSellerAndServices)
{
    EInvoiceSellerValues french = EInvoiceSellerValues::fromCompany(*company(u"FR"_qs));
    // The seller's default applies only while the invoice has no nature of its own. Goods on the
    // invoice override it, and clearing that field brings services back.
    french.defaultOperationNature = OperationNature::services;
    Invoice* document = invoice(germanClient());
    document->setVatOnDebits(true);
    document->setOperationNatureRaw(u"goods"_qs);
    EXPECT_FALSE(EInvoiceLegalNotes::isVATOnDebits(french, *document));
    document->setOperationNatureRaw(std::nullopt);
    EXPECT_TRUE(EInvoiceLegalNotes::isVATOnDebits(french, *document));
    // Reverse charge switches the result off although the invoice still has its VAT-on-debits
    // flag.
    document->setTaxModeRaw(u"reverseCharge"_qs);
    EXPECT_FALSE(EInvoiceLegalNotes::isVATOnDebits(french, *document));
    // Restored so that the tax mode can't be what makes the result false for the German seller.
    document->setTaxModeRaw(u"regular"_qs);
    EInvoiceSellerValues german = EInvoiceSellerValues::fromCompany(*company(u"DE"_qs));
    EXPECT_FALSE(EInvoiceLegalNotes::isVATOnDebits(german, *document));
}

TEST_F(LegalNotes, LuxembourgNotes)
{
    const EInvoiceSellerValues luxembourg = EInvoiceSellerValues::fromCompany(*company(u"LU"_qs));
    Client* consumer = client(u"LU"_qs, QString(), u"2 rue du Fort"_qs, u"1234"_qs, u"Luxembourg"_qs);
    // client() creates companies, so the buyer is turned into a consumer here, before the invoice
    // copies the display name.
    consumer->setIsCompany(false);
    consumer->setLastName(u"Schmit"_qs);
    Invoice* document = invoice(consumer);
    document->setTaxModeRaw(u"marginArt"_qs);
    auto notes = EInvoiceLegalNotes::luxembourgNotes(luxembourg, DocumentLanguage::french, *document);
    EXPECT_EQ(notes.first.size(), 1);
    EXPECT_EQ(notes.second.size(), 1);
    // The same consumer, but a small-business credit note: both lists must now be empty.
    document->setTaxModeRaw(u"kleinunternehmer"_qs);
    document->setDocumentTypeRaw(u"creditNote"_qs);
    notes = EInvoiceLegalNotes::luxembourgNotes(luxembourg, DocumentLanguage::french, *document);
    EXPECT_TRUE(notes.first.isEmpty());
    EXPECT_TRUE(notes.second.isEmpty());
    consumer->setIsCompany(true);
    // Back to a standard document, so that the company buyer and not the credit note is what rules
    // out the late-interest note.
    document->setDocumentTypeRaw(u"standard"_qs);
    EXPECT_FALSE(EInvoiceLegalNotes::needsConsumerLateInterestNote(luxembourg, *document));
    const EInvoiceSellerValues german = EInvoiceSellerValues::fromCompany(*company(u"DE"_qs));
    notes = EInvoiceLegalNotes::luxembourgNotes(german, DocumentLanguage::german, *document);
    EXPECT_TRUE(notes.first.isEmpty() && notes.second.isEmpty());
}

TEST_F(LegalNotes, FrenchMandatoryNotes)
{
    Invoice* document = invoice(germanClient());
    const QList<CIINote> notes = EInvoiceLegalNotes::frenchMandatoryNotes(*document);
    // Guards the indexed access below. The order is fixed too: PMD first, then the recovery
    // charge, then the discount note.
    ASSERT_EQ(notes.size(), 3);
    EXPECT_EQ(notes.at(0).subjectCode, u"PMD"_qs);
    EXPECT_EQ(notes.at(1).content,
        u"Tout retard de paiement entraîne, de plein droit, une indemnité forfaitaire pour frais de recouvrement de 40 euros (art. L441-10 du Code de commerce)."_qs);
    // The fixture invoice has no early-payment discount, so this is the text for an empty tier
    // list, with subject code AAB.
    EXPECT_EQ(notes.at(2), (CIINote { u"Escompte pour paiement anticipé : néant."_qs, u"AAB"_qs }));
}
