// The realistic invoices of the writer tests and the engine's totals for them.
#include "WrittenCases.h"

#include "AmountsTestSupport.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/DepositDeduction.h"
#include "payments/DocumentPaymentState.h"

namespace {

// What a German business buyer asks to find on an XRechnung: its own reference (BT-10).
void withBuyerReference(Invoice* document)
{
    // The reference travels in the Leitweg-ID field, although this text is no Leitweg-ID;
    // de-leitweg-id fills the same field with a real one.
    document->setClientLeitwegIDSnapshot(u"Bestellung 4500012345"_qs);
}

// Goods delivered a few days before the invoice date.
Invoice* delivered(Invoice* document)
{
    // Returns its argument so that it can wrap the call that creates the invoice. The deposit case
    // leaves it out and so sets no delivery date.
    document->setDeliveryDate(day(2024, 3, 12));
    return document;
}

// Also the base of de-skonto and de-direct-debit, so a change to these lines moves the totals of
// three cases. The nets are 1187.50, 216.00 and 25.80, together 1429.30; 19 percent of that is
// 271.567, rounded to 271.57, for a gross of 1700.87.
std::pair<Invoice*, CompanyProfile*> standardGerman(WrittenInvoices& t)
{
    CompanyProfile* seller = t.company(u"DE"_qs);
    Invoice* document = delivered(t.invoice(t.germanClient()));
    withBuyerReference(document);
    InvoiceLineItem* design = t.line(document, u"Webdesign"_qs, 12.5, 95, 0.19, u"Std."_qs);
    // The ampersand here and the angle brackets in the next item must be escaped in XML, so these
    // texts also test the writers' escaping.
    design->setItemDescription(u"Gestaltung der Startseite & Unterseiten"_qs);
    InvoiceLineItem* hosting = t.line(document, u"Hosting <Jahrespaket>"_qs, 1, 240, 0.19, u"Pauschal"_qs);
    hosting->setDiscountValue(10);
    // Without this flag the 10 would be an amount; with it, the line falls from 240 to 216.
    hosting->setDiscountIsPercentage(true);
    t.line(document, u"Domain"_qs, 2, 12.9, 0.19, u"Stück"_qs);
    return { document, seller };
}

Client* clientIn(WrittenInvoices& t, const QString& country, const std::optional<QString>& vatID)
{
    if (country == QLatin1String("AT"))
        return t.client(country, u"Wiener Werkstätten GmbH"_qs, u"Ringstraße 3"_qs, u"1010"_qs, u"Wien"_qs, vatID);
    if (country == QLatin1String("FR"))
        return t.client(country, u"Boulangerie Dupont SAS"_qs, u"5 rue Lepic"_qs, u"75018"_qs, u"Paris"_qs, vatID);
    if (country == QLatin1String("CH"))
        return t.client(
            country, u"Uhrenmanufaktur Jura AG"_qs, u"Rue du Marché 2"_qs, u"2300"_qs, u"La Chaux-de-Fonds"_qs, vatID);
    if (country == QLatin1String("NL"))
        return t.client(
            country, u"Fietsen Jansen B.V."_qs, u"Prinsengracht 7"_qs, u"1015 DK"_qs, u"Amsterdam"_qs, vatID);
    if (country == QLatin1String("LU"))
        return t.client(country, u"Bäckerei Schmit"_qs, u"2 rue du Fort"_qs, u"1234"_qs, u"Luxembourg"_qs, vatID);
    // Reached for DE and for any country not listed above. The VAT number passed in is ignored
    // here, so it has no effect for a German client.
    return t.germanClient();
}

// Builds the same two lines for each tax mode, 4 * 310.25 = 1241 and 6 * 85 = 510, net 1751. They
// keep the rate 0.19 whatever the mode, so the mode is the one thing set here that can take the
// tax away.
std::pair<Invoice*, CompanyProfile*> germanWithMode(
    WrittenInvoices& t, const QString& mode, const QString& clientCountry, const std::optional<QString>& clientVATID)
{
    CompanyProfile* seller = t.company(u"DE"_qs);
    Invoice* document = delivered(t.invoice(clientIn(t, clientCountry, clientVATID)));
    // Foreign buyers get no reference, and the cases that use them leave XRechnung out of their
    // format list.
    if (clientCountry == QLatin1String("DE"))
        withBuyerReference(document);
    document->setTaxModeRaw(mode);
    t.line(document, u"Maschinenteil A-17"_qs, 4, 310.25, 0.19, u"Stück"_qs);
    t.line(document, u"Montage"_qs, 6, 85, 0.19, u"Stunden"_qs);
    return { document, seller };
}

std::optional<QString> domesticVATID(const QString& country)
{
    if (country == QLatin1String("AT"))
        return u"ATU13585627"_qs;
    if (country == QLatin1String("FR"))
        return u"FR83404833048"_qs;
    if (country == QLatin1String("NL"))
        return u"NL004495445B01"_qs;
    if (country == QLatin1String("CH"))
        return u"CHE-116.281.710 MWST"_qs;
    // Luxembourg ends here, which suits its one case, a private consumer without a VAT number.
    return std::nullopt;
}

// Seller and buyer sit in the same country, so this is a domestic sale at that country's rate. The
// net is 960 + 59.97 = 1019.97; at 0.2 the tax is 203.994, rounded to 203.99, and at 0.081 it is
// 82.61757, rounded to 82.62.
std::pair<Invoice*, CompanyProfile*> inCountry(WrittenInvoices& t, const QString& country, double rate)
{
    CompanyProfile* seller = t.company(country);
    Invoice* document = t.invoice(clientIn(t, country, domesticVATID(country)));
    // Consulting over the month of March.
    document->setServicePeriodStart(day(2024, 3, 1));
    // A service period stands in for the delivery date that the German cases set through
    // delivered().
    document->setServicePeriodEnd(day(2024, 3, 31));
    // Switzerland gets German here, even though its client has a French address.
    document->setLanguageCodeSnapshot(country == QLatin1String("FR") || country == QLatin1String("LU") ? u"fr"_qs
            : country == QLatin1String("NL")                                                           ? u"nl"_qs
                                                                                                       : u"de"_qs);
    t.line(document, u"Beratung"_qs, 8, 120, rate, u"Stunden"_qs);
    t.line(document, u"Material"_qs, 3, 19.99, rate, u"kg"_qs);
    return { document, seller };
}

// Describes an earlier deposit invoice with all of its net at 19 percent. For a net of 8000 the
// tax is 1520 and the gross 9520.
DepositDeduction deduction(const QString& number, const Date& date, double net)
{
    DepositDeduction entry;
    entry.id = QUuid::createUuid();
    entry.number = number;
    entry.date = date;
    entry.netTotal = net;
    entry.vatBreakdown = { { 0.19, net, Money::roundedToCents(net * 0.19) } };
    // Adds the same rounded tax as the breakdown holds, so that net plus tax equals the gross to
    // the cent.
    entry.grossTotal = net + Money::roundedToCents(net * 0.19);
    return entry;
}

// Each entry pairs a name with a function that builds the invoice in the store it is given, so
// nothing is created until a test calls it. The optional third value replaces the default format
// list. In this table the two go together: a case that keeps the default sets a buyer reference or
// Leitweg-ID, and a case with its own list sets neither. Keep to that when adding a case.
const WrittenCase cases[] = {
    { "de-standard", standardGerman },
    { "de-mixed-rates",
        [](WrittenInvoices& t) {
            CompanyProfile* seller = t.company(u"DE"_qs);
            Invoice* document = delivered(t.invoice(t.germanClient()));
            withBuyerReference(document);
            t.line(document, u"Fachbuch"_qs, 3, 24.9, 0.07);
            t.line(document, u"Schulung"_qs, 1, 890, 0.19, u"Tag"_qs);
            t.line(document, u"Versand ins Ausland"_qs, 1, 15, 0);
            InvoiceLineItem* exempt = t.line(document, u"Prüfungsgebühr"_qs, 1, 150, 0.19);
            // The line keeps the rate 0.19, so the category has to mark it as exempt. The shipping
            // line above has the rate 0 and no category set, which gives the document two
            // different kinds of untaxed line.
            exempt->setVatCategoryRaw(u"E"_qs);
            // The reason is set on the document, although one line alone is exempt.
            document->setVatExemptionRaw(u"de.4.21"_qs);
            return std::pair { document, seller };
        } },
    { "de-gross-entry",
        [](WrittenInvoices& t) {
            CompanyProfile* seller = t.company(u"DE"_qs);
            Invoice* document = delivered(t.invoice(t.germanClient()));
            withBuyerReference(document);
            // Makes the entered prices gross: 2 * 499.99 = 999.98 and 5 * 14.99 = 74.95. The ten
            // percent discount on the second is 7.495, so this case also exercises rounding.
            document->setPricesIncludeVat(true);
            document->setAmountsVersion(1);
            document->setDiscountValue(10);
            document->setDiscountIsPercentage(true);
            t.line(document, u"Kaffeemaschine"_qs, 2, 499.99, 0.19);
            t.line(document, u"Kaffeebohnen"_qs, 5, 14.99, 0.07, u"kg"_qs);
            return std::pair { document, seller };
        } },
    { "de-allowances",
        [](WrittenInvoices& t) {
            CompanyProfile* seller = t.company(u"DE"_qs);
            Invoice* document = delivered(t.invoice(t.germanClient()));
            withBuyerReference(document);
            // A fixed amount, unlike the percentage in de-gross-entry, and it has to be spread
            // over two VAT rates. The line nets are 4 * 289 - 20 = 1136 and 119; in proportion to
            // these, 50 splits into 45.26 and 4.74.
            document->setDiscountValue(50);
            document->setDiscountLabel(u"Treuerabatt"_qs);
            InvoiceLineItem* first = t.line(document, u"Bürostuhl"_qs, 4, 289, 0.19);
            first->setDiscountValue(20);
            t.line(document, u"Fachzeitschrift (Abo)"_qs, 1, 119, 0.07);
            return std::pair { document, seller };
        } },
    { "de-reverse-charge",
        [](WrittenInvoices& t) { return germanWithMode(t, u"reverseCharge"_qs, u"AT"_qs, u"ATU87654321"_qs); }, "cii peppol" },
    { "de-intra-community",
        [](WrittenInvoices& t) {
            // The buyer is in another EU country and has a VAT number there, as an intra-community
            // supply requires.
            return germanWithMode(t, u"intraCommunitySupply"_qs, u"FR"_qs, u"FR83404833048"_qs);
        }, "cii peppol" },
    { "de-export",
        [](WrittenInvoices& t) {
            return germanWithMode(t, u"exportSupply"_qs, u"CH"_qs, u"CHE-987.654.321 MWST"_qs);
        }, "cii peppol" },
    { "de-small-business",
        [](WrittenInvoices& t) { return germanWithMode(t, u"kleinunternehmer"_qs, u"DE"_qs, std::nullopt); } },
    { "de-margin-scheme",
        [](WrittenInvoices& t) { return germanWithMode(t, u"marginSecondHand"_qs, u"DE"_qs, std::nullopt); } },
    { "de-not-taxable",
        [](WrittenInvoices& t) { return germanWithMode(t, u"notTaxable"_qs, u"DE"_qs, std::nullopt); } },
    { "de-flat-rate",
        [](WrittenInvoices& t) {
            CompanyProfile* seller = t.company(u"DE"_qs);
            seller->setFlatRateSchemeRaw(u"de.24"_qs);
            Invoice* document = delivered(t.invoice(t.germanClient()));
            withBuyerReference(document);
            // The scheme is set on the seller and again on the document; keep the two the same.
            // The line gives 500 * 0.8 = 400 net and, at 0.09, 36 tax.
            document->setFlatRateSchemeRaw(u"de.24"_qs);
            t.line(document, u"Kartoffeln"_qs, 500, 0.8, 0.09, u"kg"_qs);
            return std::pair { document, seller };
        } },
    { "de-skonto",
        [](WrittenInvoices& t) {
            auto [document, seller] = standardGerman(t);
            // Both discount periods end before the thirty days of the payment term.
            document->setPaymentTermDays(30);
            // Thirty days before 14 April is 15 March, so term and due date agree for an invoice
            // of that day. Change them together.
            document->setDueDate(day(2024, 4, 14));
            document->setSkontoPercent(2);
            document->setSkontoDays(10);
            // The second step gives less for paying later: 2 percent within 10 days, then 1
            // percent within 20.
            document->setSkonto2Percent(1);
            document->setSkonto2Days(20);
            return std::pair { document, seller };
        } },
    { "de-final-invoice",
        [](WrittenInvoices& t) {
            CompanyProfile* seller = t.company(u"DE"_qs);
            Invoice* document = delivered(t.invoice(t.germanClient(), u"SR-2024-0003"_qs));
            withBuyerReference(document);
            document->setDocumentTypeRaw(u"finalInvoice"_qs);
            t.line(document, u"Dachsanierung gesamt"_qs, 1, 24000, 0.19, u"Pauschal"_qs);
            // The whole job is 24000 net and 28560 gross. The deposits come to 9520 and 7140
            // gross, so 11900 is left to pay.
            document->setDepositDeductions({ deduction(u"AR-2024-0001"_qs, day(2024, 1, 10), 8000),
                deduction(u"AR-2024-0002"_qs, day(2024, 2, 12), 6000) });
            return std::pair { document, seller };
        } },
    { "de-deposit",
        [](WrittenInvoices& t) {
            CompanyProfile* seller = t.company(u"DE"_qs);
            // Number and net match the first deposit that de-final-invoice deducts, so the two
            // cases describe one job.
            Invoice* document = t.invoice(t.germanClient(), u"AR-2024-0001"_qs);
            document->setDocumentTypeRaw(u"deposit"_qs);
            t.line(document, u"Abschlag 1 Dachsanierung"_qs, 1, 8000, 0.19, u"Pauschal"_qs);
            return std::pair { document, seller };
        }, "cii peppol" },
    { "de-credit-note",
        [](WrittenInvoices& t) {
            CompanyProfile* seller = t.company(u"DE"_qs);
            Invoice* document = delivered(t.invoice(t.germanClient(), u"GS-2024-0001"_qs));
            withBuyerReference(document);
            document->setDocumentTypeRaw(u"creditNote"_qs);
            document->setOriginalInvoiceNumberSnapshot(u"RE-2024-0042"_qs);
            document->setOriginalInvoiceDateSnapshot(day(2024, 3, 1));
            // A credit note has a negative price with a quantity of 1, while the cancellations
            // below have a negative quantity with a positive price. Between them the cases cover
            // both ways to a negative line. The net here is -159.90.
            t.line(document, u"Gutschrift Reklamation"_qs, 1, -150, 0.19);
            t.line(document, u"Gutschrift Versand"_qs, 1, -9.9, 0.19);
            return std::pair { document, seller };
        } },
    { "de-cancellation",
        [](WrittenInvoices& t) {
            CompanyProfile* seller = t.company(u"DE"_qs);
            Invoice* document = delivered(t.invoice(t.germanClient(), u"ST-2024-0001"_qs));
            withBuyerReference(document);
            document->setDocumentTypeRaw(u"cancellation"_qs);
            document->setOriginalInvoiceNumberSnapshot(u"RE-2024-0042"_qs);
            // Reverses the first line of de-standard: -12.5 * 95 = -1187.50. Only the number of
            // the original invoice is set here, not its date.
            t.line(document, u"Webdesign"_qs, -12.5, 95, 0.19, u"Std."_qs);
            return std::pair { document, seller };
        } },
    { "at-cancellation",
        [](WrittenInvoices& t) {
            CompanyProfile* seller = t.company(u"DE"_qs);
            Invoice* document = delivered(t.invoice(clientIn(t, u"AT"_qs, u"ATU87654321"_qs), u"ST-2024-0002"_qs));
            document->setDocumentTypeRaw(u"cancellation"_qs);
            document->setOriginalInvoiceNumberSnapshot(u"RE-2024-0043"_qs);
            // The buyer is Austrian but no tax mode is set, so the line is built with the ordinary
            // 19 percent, unlike in de-reverse-charge.
            t.line(document, u"Maschinenteil A-17"_qs, -4, 310.25, 0.19);
            return std::pair { document, seller };
        }, "cii peppol" },
    { "de-correction",
        [](WrittenInvoices& t) {
            CompanyProfile* seller = t.company(u"DE"_qs);
            Invoice* document = delivered(t.invoice(t.germanClient(), u"RB-2024-0001"_qs));
            withBuyerReference(document);
            document->setDocumentTypeRaw(u"correction"_qs);
            document->setOriginalInvoiceNumberSnapshot(u"RE-2024-0042"_qs);
            document->setOriginalInvoiceDateSnapshot(day(2024, 3, 1));
            // A correction refers to an earlier invoice as a credit note does, but its amount
            // stays positive: 3 * 95 = 285.
            t.line(document, u"Nachberechnung Mehraufwand"_qs, 3, 95, 0.19, u"Std."_qs);
            return std::pair { document, seller };
        } },
    { "de-leitweg-id",
        [](WrittenInvoices& t) {
            CompanyProfile* seller = t.company(u"DE"_qs);
            Client* authority = t.client(
                u"DE"_qs, u"Bezirksamt Mitte von Berlin"_qs, u"Karl-Marx-Allee 31"_qs, u"10178"_qs, u"Berlin"_qs);
            // With the email cleared, the authority has no mail address to be reached at, which
            // leaves the Leitweg-ID to identify it.
            authority->setEmail(std::nullopt);
            Invoice* document = delivered(t.invoice(authority));
            document->setClientLeitwegIDSnapshot(u"04011000-1234512345-06"_qs);
            document->setPurchaseOrderReference(u"BEST-4711"_qs);
            document->setContractReference(u"RV-2024-17"_qs);
            t.line(document, u"Wartung Klimaanlage"_qs, 1, 1450, 0.19, u"Pauschal"_qs);
            return std::pair { document, seller };
        } },
    { "de-direct-debit",
        [](WrittenInvoices& t) {
            auto [document, seller] = standardGerman(t);
            document->setUsesDirectDebit(true);
            document->setMandateReferenceSnapshot(u"MANDAT-0815"_qs);
            document->setCreditorIDSnapshot(u"DE98ZZZ09999999999"_qs);
            // The IBAN is stored with its spaces, so this case also covers grouped input.
            document->setDebtorIBANSnapshot(u"DE02 1203 0000 0000 2020 51"_qs);
            return std::pair { document, seller };
        } },
    { "at-standard", [](WrittenInvoices& t) { return inCountry(t, u"AT"_qs, 0.2); }, "cii peppol" },
    { "fr-services",
        [](WrittenInvoices& t) {
            auto [document, seller] = inCountry(t, u"FR"_qs, 0.2);
            // The first nine digits are the ones that end the French VAT number from
            // domesticVATID(); both name the same business, so change them together.
            document->setClientSiretSnapshot(u"404 833 048 00022"_qs);
            document->setOperationNatureRaw(u"services"_qs);
            document->setVatOnDebits(true);
            document->setSkontoPercent(1.5);
            document->setSkontoDays(8);
            return std::pair { document, seller };
        }, "cii peppol" },
    { "lu-consumer",
        [](WrittenInvoices& t) {
            auto [document, seller] = inCountry(t, u"LU"_qs, 0.17);
            // Changes the client that clientIn() made as a company. Its company name stays set, so
            // the flag and the personal names are what make it a consumer.
            document->client()->setIsCompany(false);
            document->client()->setFirstName(u"Marie"_qs);
            document->client()->setLastName(u"Schmit"_qs);
            return std::pair { document, seller };
        }, "cii" },
    { "nl-standard", [](WrittenInvoices& t) { return inCountry(t, u"NL"_qs, 0.21); }, "cii peppol" },
    { "ch-standard", [](WrittenInvoices& t) { return inCountry(t, u"CH"_qs, 0.081); }, "cii peppol" },
};

} // namespace

std::span<const WrittenCase> writtenCases()
{
    // The span refers to the static array, so it stays valid for the whole run and no builder is
    // copied.
    return cases;
}

ExpectedTotals expectedTotals(const Invoice& invoice, bool negate)
{
    EInvoiceAmounts amounts = DocumentPaymentState::amountsWithPayments(invoice);
    // Turns all amounts around before anything is added up, so the totals stay consistent with
    // each other. For de-credit-note the net of -159.90 becomes 159.90.
    if (negate)
        amounts = amounts.negated();
    ExpectedTotals totals;
    double lineTotal = 0, allowance = 0, tax = 0;
    for (const EInvoiceAmounts::Category& category : amounts.categories) {
        // The sums stay in doubles and are converted to cents once at the end, so no rounding is
        // repeated for each category.
        lineTotal += category.lineNet;
        allowance += category.allowance;
        tax += category.tax;
    }
    totals.lineTotal = cents(lineTotal);
    totals.allowanceTotal = cents(allowance);
    // Taken from the engine and not worked out as line total minus allowance, so a test can
    // compare the three figures.
    totals.taxBasis = cents(amounts.taxBasisTotal());
    totals.tax = cents(tax);
    // The grand total is before prepayments, which are reported separately below. For de-standard
    // it is 1429.30 + 271.57 = 1700.87.
    totals.grand = cents(amounts.taxBasisTotal() + tax);
    totals.prepaid = cents(amounts.prepaidAmount());
    return totals;
}
