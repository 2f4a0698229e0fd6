// The pre-export checks: their German texts, their order, and the findings that would make a
// written file fail its validator.
#include "EInvoiceFixtures.h"

#include "einvoice/checks/EInvoiceValidator.h"
#include "einvoice/parties/EInvoiceSellerValues.h"

namespace {

// Tests change the seller as a detached value object, while the invoice, its client and its lines
// stay store objects. The validator gets both as arguments, so one invoice can be judged against
// several variants of the seller.
class EInvoiceChecks : public EInvoiceStoreTest
{
protected:
    // Builds the values by value from a fresh profile of the given country. The pointer from
    // company() is dereferenced unchecked, so the country has to be one the fixture can build.
    EInvoiceSellerValues seller(const QString& country)
    {
        return EInvoiceSellerValues::fromCompany(*company(country));
    }
};

} // namespace

TEST_F(EInvoiceChecks, SellerFieldsInTheirOrder)
{
    EInvoiceSellerValues german = seller(u"DE"_qs);
    // A missing VAT number and a tax number of blanks give one finding, not two, because either
    // number would be enough.
    german.vatID.reset();
    german.taxNumber = u"  "_qs;
    EXPECT_EQ(EInvoiceValidator::sellerMissingFields(german), QStringList { u"USt-IdNr. oder Steuernummer"_qs });

    EInvoiceSellerValues french = seller(u"FR"_qs);
    // The empty e-mail stays unreported while the other French identifiers are in place. It shows
    // up below, once VAT and tax number are gone and the SIRET is too short.
    french.email.clear();
    EXPECT_TRUE(EInvoiceValidator::sellerMissingFields(french).isEmpty());
    french.vatID.reset();
    french.taxNumber.reset();
    // Eight digits instead of the fourteen of a SIRET: a malformed number is listed just like an
    // absent one.
    french.siret = u"1234 5678"_qs;
    EXPECT_EQ(EInvoiceValidator::sellerMissingFields(french),
        (QStringList { u"USt-IdNr. oder Steuernummer"_qs, u"E-Mail-Adresse"_qs, u"SIRET (Frankreich)"_qs }));

    EInvoiceSellerValues digitsOnly = seller(u"DE"_qs);
    // The number is there but has no country letters, so the finding asks for the prefix and not
    // for the number.
    digitsOnly.vatID = u"123456789"_qs;
    EXPECT_EQ(EInvoiceValidator::sellerMissingFields(digitsOnly),
        QStringList { u"Ländercode vor Ihrer USt-IdNr. (z. B. DE)"_qs });
    // Lower case and outer blanks are tolerated, and EL (Greece) and XI (Northern Ireland) count
    // as prefixes although they are not ISO country codes. The blank entry counts as no number, so
    // there is no prefix to ask for.
    for (const QString& accepted : { u" de123456789 "_qs, u"EL123456789"_qs, u"XI123456789"_qs, u"  "_qs }) {
        digitsOnly.vatID = accepted;
        EXPECT_FALSE(EInvoiceValidator::sellerMissingFields(digitsOnly).contains(
            u"Ländercode vor Ihrer USt-IdNr. (z. B. DE)"_qs))
            << qPrintable(accepted);
    }
}

TEST_F(EInvoiceChecks, ExportNeedsTheSellersVATNumber)
{
    EInvoiceSellerValues values = seller(u"DE"_qs);
    // A blank and a line break count as no VAT number. That goes unreported in the invoice's
    // initial tax mode; switching the same invoice to exportSupply is what turns it into a
    // finding.
    values.vatID = u" \n"_qs;
    Invoice* document = invoice(germanClient());
    EXPECT_TRUE(EInvoiceValidator::sellerVATIDExportIssues(*document, values).isEmpty());
    document->setTaxModeRaw(u"exportSupply"_qs);
    EXPECT_EQ(EInvoiceValidator::sellerVATIDExportIssues(*document, values),
        QStringList { u"Ihre USt-IdNr. (für Ausfuhrlieferungen)"_qs });
}

TEST_F(EInvoiceChecks, InvoiceIssuesInTheirOrder)
{
    // Two findings are prepared here: a country that cannot be resolved and a VAT number, 12345,
    // without country letters.
    Client* buyer = client(u"Atlantis"_qs, u"Kunde"_qs, u"Weg 1"_qs, u"12345"_qs, u"Stadt"_qs, u"12345"_qs);
    Invoice* document = invoice(buyer);
    InvoiceLineItem* exempt = line(document, u"Kurs"_qs, 1, 100, 0);
    // Category E needs a stated exemption reason, and none is set, which gives the first finding
    // in the list.
    exempt->setVatCategoryRaw(u"E"_qs);
    document->setUsesDirectDebit(true);
    document->setCreditorIDSnapshot(u"DE98ZZZ09999999999"_qs);
    document->setMandateReferenceSnapshot(u"M-1"_qs);
    // The last digit breaks the IBAN's mod 97 checksum; the same number ending in 51 is valid.
    // Creditor ID and mandate are filled, so the IBAN is the one direct debit finding.
    document->setDebtorIBANSnapshot(u"DE02 1203 0000 0000 2020 52"_qs);
    EXPECT_EQ(EInvoiceValidator::issues(*document),
        (QStringList { u"Grund der Steuerbefreiung"_qs, u"Land des Kunden"_qs, u"Ländercode vor der USt-IdNr. des Kunden"_qs,
            u"Schuldner-IBAN ungültig (für Lastschrift)"_qs }));
    // A blank IBAN is reported as missing, with a different text from that of a wrong one.
    document->setDebtorIBANSnapshot(u" "_qs);
    EXPECT_TRUE(EInvoiceValidator::issues(*document).contains(u"Schuldner-IBAN (für Lastschrift)"_qs));
    // The blank IBAN is still stored, but the debit fields are judged only while direct debit is
    // on. Joining the list lets one search cover the wording of all findings.
    document->setUsesDirectDebit(false);
    EXPECT_FALSE(EInvoiceValidator::issues(*document).join(u'|').contains(u"Lastschrift"_qs));
}

TEST_F(EInvoiceChecks, ReverseChargeBuyerNumber)
{
    Client* french = client(u"FR"_qs, u"Dupont SAS"_qs, u"5 rue Lepic"_qs, u"75018"_qs, u"Paris"_qs);
    Invoice* document = invoice(french);
    document->setTaxModeRaw(u"reverseCharge"_qs);
    // This buyer has no VAT number, so the SIRET has to identify it. Its blanks do not count:
    // fourteen digits remain and are accepted, while the eight digits below are not.
    document->setClientSiretSnapshot(u"404 833 048 00022"_qs);
    EXPECT_FALSE(EInvoiceValidator::isReverseChargeBuyerIDMissing(*document));
    document->setClientSiretSnapshot(u"4048 3304"_qs);
    EXPECT_TRUE(EInvoiceValidator::isReverseChargeBuyerIDMissing(*document));
    Invoice* austrian = invoice(client(u"AT"_qs, u"Wien GmbH"_qs, u"Ring 1"_qs, u"1010"_qs, u"Wien"_qs));
    austrian->setTaxModeRaw(u"reverseCharge"_qs);
    // The same valid SIRET does not help an Austrian buyer, whose VAT number stays required. The
    // invoice has no lines, yet issues() does not mention that; fileIssues() is the check that
    // does.
    austrian->setClientSiretSnapshot(u"40483304800022"_qs);
    EXPECT_EQ(EInvoiceValidator::issues(*austrian), QStringList { u"USt-IdNr. des Kunden (Reverse Charge)"_qs });
}

TEST_F(EInvoiceChecks, BuyerElectronicAddressPreference)
{
    Client* buyer = germanClient();
    Invoice* document = invoice(buyer);
    document->setClientLeitwegIDSnapshot(u"04011000-1234512345-06"_qs);
    using Address = std::optional<std::pair<QString, QString>>;
    EXPECT_EQ(EInvoiceValidator::buyerElectronicAddress(*document), Address({ u"einkauf@kunde.example"_qs, u"EM"_qs }));
    // The address is worked out anew on each call from the live client, so edits made after the
    // invoice was created count. Without an e-mail the VAT number follows, under the German scheme
    // 9930.
    buyer->setEmail(std::nullopt);
    EXPECT_EQ(EInvoiceValidator::buyerElectronicAddress(*document), Address({ u"DE987654321"_qs, u"9930"_qs }));
    // With a Swiss buyer the German VAT number is passed over, and the Leitweg-ID under scheme
    // 0204 is what remains.
    buyer->setCountry(u"CH"_qs);
    EXPECT_EQ(EInvoiceValidator::buyerElectronicAddress(*document), Address({ u"04011000-1234512345-06"_qs, u"0204"_qs }));
}

TEST_F(EInvoiceChecks, WhatWouldMakeTheFileInvalid)
{
    CompanyProfile* profile = company(u"DE"_qs);
    profile->setStreet(QString());
    profile->setPhone(std::nullopt);
    Client* authority = client(u"DE"_qs, u"Bezirksamt"_qs, u" "_qs, u"10178"_qs, u"Berlin"_qs);
    authority->setEmail(std::nullopt);
    Invoice* document = invoice(authority);
    // The snapshot holds only postcode and city, so it cannot supply the street that the client
    // lacks.
    document->setClientAddressSnapshot(u"10178 Berlin"_qs);
    const EInvoiceSellerValues values = EInvoiceSellerValues::fromCompany(*profile);

    // For plain CII the missing telephone and buyer address are no findings; they appear below
    // with xrechnung. The third finding disappears as soon as a line with an amount is added.
    EXPECT_EQ(EInvoiceValidator::fileIssues(*document, values, EInvoiceFormat::cii),
        (QStringList { u"Straße Ihrer Firma"_qs, u"Straße des Kunden"_qs, u"Mindestens eine Position mit Betrag"_qs }));
    line(document, u"Wartung"_qs, 1, 100, 0.19);
    EXPECT_EQ(EInvoiceValidator::fileIssues(*document, values, EInvoiceFormat::xrechnung),
        (QStringList { u"Straße Ihrer Firma"_qs, u"Straße des Kunden"_qs,
            u"Elektronische Adresse des Kunden (E-Mail-Adresse, USt-IdNr. oder Leitweg-ID)"_qs,
            u"Leitweg-ID des Kunden (Käuferreferenz); ein Kunde außerhalb der öffentlichen Verwaltung nennt stattdessen seine Bestell- oder Kundenreferenz, die in dasselbe Feld seiner Stammdaten kommt"_qs, u"Telefonnummer Ihrer Firma (XRechnung)"_qs }));
    // Peppol asks for neither telephone nor buyer reference here, and its address text does not
    // offer e-mail as a way out.
    EXPECT_EQ(EInvoiceValidator::fileIssues(*document, values, EInvoiceFormat::peppol),
        (QStringList { u"Straße Ihrer Firma"_qs, u"Straße des Kunden"_qs,
            u"Peppol-Adresse des Kunden (Leitweg-ID, USt-IdNr. oder SIREN)"_qs }));

    document->setTaxModeRaw(u"intraCommunitySupply"_qs);
    EInvoiceSellerValues withoutVAT = values;
    withoutVAT.vatID.reset();
    // Checks the first entry and two others instead of the whole list: the file's findings and the
    // tax mode's findings have to arrive together, with the seller's street in front.
    const QStringList all = EInvoiceValidator::allIssues(*document, withoutVAT, EInvoiceFormat::cii);
    EXPECT_EQ(all.first(), u"Straße Ihrer Firma"_qs);
    EXPECT_TRUE(all.contains(u"Ihre USt-IdNr. (für Reverse Charge und innergemeinschaftliche Lieferungen)"_qs));
    EXPECT_TRUE(all.contains(u"USt-IdNr. des Kunden (innergemeinschaftliche Lieferung)"_qs));
}

TEST_F(EInvoiceChecks, IntraCommunitySupplyIsReadyOnlyWithItsDeliveryDateOrPeriod)
{
    const EInvoiceSellerValues values = seller(u"DE"_qs);
    Invoice* document = invoice(client(u"FR"_qs, u"Boulangerie Dupont SAS"_qs, u"5 rue Lepic"_qs, u"75018"_qs,
        u"Paris"_qs, u"FR83404833048"_qs));
    document->setTaxModeRaw(u"intraCommunitySupply"_qs);
    // Buyer and seller are complete, so the missing date is the sole finding. The line's 19
    // percent rate is not objected to in this tax mode.
    line(document, u"Maschinenteil"_qs, 2, 310, 0.19);
    const QString reason = u"Lieferdatum oder Leistungszeitraum (innergemeinschaftliche Lieferung)"_qs;
    EXPECT_EQ(EInvoiceValidator::allIssues(*document, values, EInvoiceFormat::cii), QStringList { reason });
    EXPECT_EQ(EInvoiceValidator::allIssues(*document, values, EInvoiceFormat::peppol), QStringList { reason });

    document->setServicePeriodStart(day(2024, 3, 1));
    document->setServicePeriodEnd(day(2024, 3, 31));
    EXPECT_TRUE(EInvoiceValidator::allIssues(*document, values, EInvoiceFormat::cii).isEmpty());
    // The period is cleared so that the delivery date has to satisfy the rule by itself.
    document->setServicePeriodStart(std::nullopt);
    document->setServicePeriodEnd(std::nullopt);
    document->setDeliveryDate(day(2024, 3, 12));
    EXPECT_TRUE(EInvoiceValidator::allIssues(*document, values, EInvoiceFormat::cii).isEmpty());
}

TEST_F(EInvoiceChecks, ReadinessNamesEachFieldOnceThePreCheckFirst)
{
    CompanyProfile* profile = company(u"DE"_qs);
    profile->setPhone(std::nullopt);
    Invoice* document = invoice(germanClient());
    line(document, u"Wartung"_qs, 1, 100, 0.19);
    const EInvoiceSellerValues values = EInvoiceSellerValues::fromCompany(*profile);

    // The XRechnung pre-check's own words stand for the telephone, the Leitweg-ID and the date;
    // the file's duties repeat none of them.
    const QList<EInvoiceValidationIssue> issues
        = EInvoiceValidator::readinessIssues(*document, values, EInvoiceFormat::xrechnung);
    // Comparing field keys leaves the wording out of it. The exact list also catches a repeat,
    // since fileIssues() reports the telephone and the Leitweg-ID for XRechnung as well.
    QStringList fields;
    for (const EInvoiceValidationIssue& issue : issues)
        fields.append(issue.field);
    EXPECT_EQ(fields, (QStringList { u"deliveryDate"_qs, u"client.leitwegID"_qs, u"company.phone"_qs }));

    // A cash invoice of an export without the seller's VAT number: the export rule, then nothing
    // the file would add on top.
    Invoice* exported = invoice(client(u"CH"_qs, u"Uhren AG"_qs, u"Rue du Marché 2"_qs, u"2300"_qs, u"La Chaux-de-Fonds"_qs));
    exported->setTaxModeRaw(u"exportSupply"_qs);
    // The zero rate without a category asks for no exemption reason, and an export needs no
    // delivery date, unlike the intra-community supply above.
    line(exported, u"Uhrwerk"_qs, 1, 900, 0);
    EInvoiceSellerValues withoutVAT = values;
    withoutVAT.vatID.reset();
    EXPECT_EQ(EInvoiceValidator::allIssues(*exported, withoutVAT, EInvoiceFormat::cii),
        QStringList { u"Ihre USt-IdNr. (für Ausfuhrlieferungen)"_qs });
}
