// The UBL blocks of parties, delivery, lines and tax total, and the text forms of amounts and dates.
#include "einvoice/ubl/PeppolBISGenerator.h"

#include "catalog/UnitVocabulary.h"

#include "einvoice/amounts/VATExemptionCode.h"
#include "einvoice/cii/EInvoiceDocumentTexts.h"
#include "einvoice/cii/XMLText.h"
#include "einvoice/parties/EInvoiceClientValues.h"
#include "einvoice/parties/EInvoiceSellerValues.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "store/ObjectContext.h"
#include "tax/CountryNameNormalizer.h"
#include "tax/Siren.h"
#include "tax/TextTrimming.h"
#include "tax/TrimmedUppercased.h"

namespace {

// Writes the party, delivery, line and tax total blocks of a UBL invoice or credit note as
// indented text. Seller and buyer are first gathered into one common party structure, which a
// single writer turns into XML; the other blocks read the invoice and its computed amounts
// directly. The small helpers paste content in unchanged, so free text must be escaped before it
// reaches them. UBL prescribes the order of child elements, so the order in which pieces are
// appended is part of the format. The writers return text and leave the generator's currency and
// company country unchanged.
QString leaf(const QString& indent, const QString& element, const QString& content)
{
    return indent + u'<' + element + u'>' + content + QStringLiteral("</") + element + QStringLiteral(">\n");
}

// Must be paired with close() for the same element and level; nothing checks the nesting.
QString open(const QString& indent, const QString& element)
{
    return indent + u'<' + element + QStringLiteral(">\n");
}

QString close(const QString& indent, const QString& element)
{
    return indent + QStringLiteral("</") + element + QStringLiteral(">\n");
}

// Two blanks per level, so level 3 gives six.
QString spaces(int level)
{
    return QString(2 * level, u' ');
}

// Treats a missing value and an empty one alike, so that optional elements are left out instead of
// being written without content.
bool nonEmpty(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

// False when the tax mode has category "O". partyXML then keeps the VAT ID out of the tax scheme
// and may give it as a plain party identification instead.
bool registersVATID(const Invoice& invoice)
{
    return TaxMode::fromStored(invoice.taxModeRaw()).vatCategoryCode() != QStringLiteral("O");
}

} // namespace

// Adds the currency attribute from m_currency, so amounts written through here share the
// document's currency. The number itself goes through amountText.
QString PeppolBISGenerator::amount(const QString& indent, const QString& element, double value) const
{
    return indent + u'<' + element + QStringLiteral(" currencyID=\"") + m_currency + QStringLiteral("\">")
        + amountText(value) + QStringLiteral("</") + element + QStringLiteral(">\n");
}

QString PeppolBISGenerator::amountText(double amount)
{
    return XMLText::amount(amount);
}

QString PeppolBISGenerator::dateText(const Date& date)
{
    // Uses the local calendar day, so the printed day does not depend on a time of day or a shift
    // to UTC. The form is fixed and independent of the user's locale.
    return date.localDay().toString(QStringLiteral("yyyy-MM-dd"));
}

// The checks run from the most specific to the most general and the first hit wins, so their order
// decides the code. A deposit invoice between two German parties gives 386, as it is tested before
// the German case.
QString PeppolBISGenerator::typeCode(const Invoice& invoice, bool isCreditNote, bool isDomesticGerman)
{
    // Codes shared with the other e-invoice formats come first; the rest of the method handles the
    // types for which that lookup gives none.
    if (const std::optional<QString> shared = EInvoiceDocumentTexts::sharedTypeCode(invoice))
        return *shared;
    if (invoice.storedDocumentType() == DocumentType::deposit)
        return QStringLiteral("386");
    // A cancellation or a correction.
    if (isDomesticGerman)
        return QStringLiteral("384");
    // Reached when at least one party is outside Germany: a document written as a credit note gets
    // 381, and one written as an invoice goes on to the lookup below.
    if (isCreditNote)
        return QStringLiteral("381");
    const std::optional<QUuid> originalID = invoice.originalInvoiceID();
    ObjectContext* context = invoice.managedObjectContext();
    // The original can be looked up only through the invoice's context. If the ID, the context or
    // the stored original is missing, the result is the plain invoice code 380.
    if (originalID && context)
        if (const Invoice* original = Invoice::fetch(*originalID, *context);
            original && original->storedDocumentType() == DocumentType::deposit)
            return QStringLiteral("386");
    return QStringLiteral("380");
}

bool PeppolBISGenerator::isDomesticGerman(const Invoice& invoice, const EInvoiceSellerValues& seller)
{
    // Blanks around the code and its case do not matter, so " de " counts as Germany. An empty
    // country does not, and the result is then false.
    if (TextTrimming::trimmedBlanks(seller.country).toUpper() != QLatin1String("DE"))
        return false;
    return TextTrimming::trimmedBlanks(EInvoiceClientValues::outputCountryOf(invoice)).toUpper() == QLatin1String("DE");
}

// Collects what partyXML needs for the seller. The creditor ID is handed in by the caller, since
// it belongs to the payment and not to the seller's master values.
PeppolBISGenerator::PartyData PeppolBISGenerator::sellerPartyData(
    const EInvoiceSellerValues& seller, const std::optional<QString>& creditorID, const Invoice& invoice)
{
    PartyData party;
    // Assigns just the base part of the structure from the shared seller values. The fields that
    // UBL adds are not touched by this and are filled in one by one afterwards.
    static_cast<EInvoiceParty&>(party) = EInvoiceDocumentTexts::sellerParty(seller);
    party.sepaCreditorID = creditorID;
    party.endpoint = PeppolParticipantID::forSeller(seller);
    party.registersVATID = registersVATID(invoice);
    return party;
}

// The counterpart for the buyer. It leaves the SEPA creditor ID unset, so partyXML writes no such
// identification. deliveryXML also calls it to get the buyer's address.
PeppolBISGenerator::PartyData PeppolBISGenerator::buyerPartyData(const Invoice& invoice)
{
    PartyData party;
    static_cast<EInvoiceParty&>(party) = EInvoiceDocumentTexts::buyerParty(invoice);
    party.endpoint = PeppolParticipantID::forClient(invoice);
    party.registersVATID = registersVATID(invoice);
    return party;
}

// Writes either party inside the given outer element. The flag matters for the contact block
// alone; other differences come from which fields of the party are filled.
QString PeppolBISGenerator::partyXML(const PartyData& party, const QString& element, bool isSupplier) const
{
    using XMLText::escape;
    const QString l1 = spaces(1), l2 = spaces(2), l3 = spaces(3), l4 = spaces(4), l5 = spaces(5);
    QString xml = open(l1, element) + open(l2, QStringLiteral("cac:Party"));
    if (party.endpoint)
        xml += l3 + QStringLiteral("<cbc:EndpointID schemeID=\"") + party.endpoint->scheme + QStringLiteral("\">")
            + escape(party.endpoint->value) + QStringLiteral("</cbc:EndpointID>\n");
    // Decides two places at once: whether the VAT tax scheme is written, and whether an
    // identification is needed in its stead.
    const bool showsVAT = party.registersVATID && nonEmpty(party.vatID);
    // Gives a party without a shown VAT ID and without a KvK number another identification. The
    // tax number is preferred; in a category "O" invoice the VAT ID serves if there is no tax
    // number. Example: with registersVATID false, a VAT ID and no tax number, the VAT ID appears
    // here and not as a tax scheme.
    if (!showsVAT && !party.kvkNumber) {
        std::optional<QString> identifier;
        if (nonEmpty(party.taxNumber))
            identifier = party.taxNumber;
        else if (!party.registersVATID && nonEmpty(party.vatID))
            identifier = party.vatID;
        if (identifier)
            xml += open(l3, QStringLiteral("cac:PartyIdentification")) + leaf(l4, QStringLiteral("cbc:ID"), escape(*identifier))
                + close(l3, QStringLiteral("cac:PartyIdentification"));
    }
    // A separate identification block marked with the scheme "SEPA", so it can stand next to the
    // one above without being mistaken for it.
    if (nonEmpty(party.sepaCreditorID))
        xml += open(l3, QStringLiteral("cac:PartyIdentification")) + l4 + QStringLiteral("<cbc:ID schemeID=\"SEPA\">")
            + escape(*party.sepaCreditorID) + QStringLiteral("</cbc:ID>\n") + close(l3, QStringLiteral("cac:PartyIdentification"));
    xml += open(l3, QStringLiteral("cac:PartyName")) + leaf(l4, QStringLiteral("cbc:Name"), escape(party.name))
        + close(l3, QStringLiteral("cac:PartyName"));
    xml += open(l3, QStringLiteral("cac:PostalAddress")) + leaf(l4, QStringLiteral("cbc:StreetName"), escape(party.street));
    if (!party.additionalLine.isEmpty())
        xml += leaf(l4, QStringLiteral("cbc:AdditionalStreetName"), escape(party.additionalLine));
    xml += leaf(l4, QStringLiteral("cbc:CityName"), escape(party.city))
        + leaf(l4, QStringLiteral("cbc:PostalZone"), escape(party.postalCode)) + open(l4, QStringLiteral("cac:Country"))
        + leaf(l5, QStringLiteral("cbc:IdentificationCode"), escape(party.country)) + close(l4, QStringLiteral("cac:Country"))
        + close(l3, QStringLiteral("cac:PostalAddress"));
    // Shared by the VAT and the TAX entry, which differ in number and scheme. The company ID is
    // escaped here, so callers pass it raw.
    const auto taxScheme = [&](const QString& companyID, const QString& scheme) {
        return open(l3, QStringLiteral("cac:PartyTaxScheme")) + leaf(l4, QStringLiteral("cbc:CompanyID"), escape(companyID))
            + open(l4, QStringLiteral("cac:TaxScheme")) + leaf(l5, QStringLiteral("cbc:ID"), scheme)
            + close(l4, QStringLiteral("cac:TaxScheme")) + close(l3, QStringLiteral("cac:PartyTaxScheme"));
    };
    // Independent of the tax number below: a party with both numbers gets two PartyTaxScheme
    // blocks, VAT first.
    if (showsVAT)
        xml += taxScheme(*party.vatID, QStringLiteral("VAT"));
    if (nonEmpty(party.taxNumber))
        xml += taxScheme(*party.taxNumber, QStringLiteral("TAX"));
    xml += open(l3, QStringLiteral("cac:PartyLegalEntity")) + leaf(l4, QStringLiteral("cbc:RegistrationName"), escape(party.name));
    // One company ID is written at most, and SIREN wins over KvK. The scheme attribute tells the
    // reader which register the number belongs to.
    if (nonEmpty(party.sirenID))
        xml += l4 + QStringLiteral("<cbc:CompanyID schemeID=\"0002\">") + escape(*party.sirenID) + QStringLiteral("</cbc:CompanyID>\n");
    else if (nonEmpty(party.kvkNumber))
        xml += l4 + QStringLiteral("<cbc:CompanyID schemeID=\"0106\">") + escape(*party.kvkNumber) + QStringLiteral("</cbc:CompanyID>\n");
    // Trimmed before the test, so legal information made of white space does not produce an empty
    // element.
    const QString legal = TextTrimming::trimmed(party.legalInformation.value_or(QString()));
    if (!legal.isEmpty())
        xml += leaf(l4, QStringLiteral("cbc:CompanyLegalForm"), escape(legal));
    xml += close(l3, QStringLiteral("cac:PartyLegalEntity"));
    const QString phone = TextTrimming::trimmedBlanks(party.phone.value_or(QString()));
    const QString email = TextTrimming::trimmedBlanks(party.email.value_or(QString()));
    // The supplier gets a contact block even without phone and e-mail, then holding just the name.
    // For a buyer the block appears once one of the two is present.
    if (isSupplier || !phone.isEmpty() || !email.isEmpty()) {
        xml += open(l3, QStringLiteral("cac:Contact")) + leaf(l4, QStringLiteral("cbc:Name"), escape(party.name));
        if (!phone.isEmpty())
            xml += leaf(l4, QStringLiteral("cbc:Telephone"), escape(phone));
        if (!email.isEmpty())
            xml += leaf(l4, QStringLiteral("cbc:ElectronicMail"), escape(email));
        xml += close(l3, QStringLiteral("cac:Contact"));
    }
    xml += close(l2, QStringLiteral("cac:Party")) + close(l1, element);
    return xml;
}

// Chooses between three cases: a usable stored delivery address, the buyer's address for an
// intra-community supply, or no block. The variables declared first are filled by the chosen case,
// and the writing below is common to both.
QString PeppolBISGenerator::deliveryXML(const Invoice& invoice) const
{
    using XMLText::escape;
    QString name, street, additional, postalCode, city, country;
    const std::optional<DeliveryAddress> stored = invoice.deliveryAddress();
    const std::optional<DeliveryAddress> address = stored ? std::optional(stored->normalized()) : std::nullopt;
    // The address counts only if its country can be turned into an ISO code. Otherwise it is
    // treated like a missing one, and the invoice may still fall through to the buyer's address.
    const std::optional<QString> code
        = address && address->isUsable() ? CountryNameNormalizer::isoCode(address->country) : std::nullopt;
    if (code) {
        name = address->name;
        street = address->street;
        additional = address->additionalLine;
        postalCode = address->postalCode;
        city = address->city;
        country = *code;
    } else if (TaxMode::fromStored(invoice.taxModeRaw()) == TaxMode::intraCommunitySupply) {
        // An intra-community supply needs a destination, so the buyer's address stands in. The
        // name stays empty, which leaves out the delivery party further down.
        const PartyData buyer = buyerPartyData(invoice);
        street = buyer.street;
        postalCode = buyer.postalCode;
        city = buyer.city;
        // The country comes from the invoice's tax country and not from the buyer record, so the
        // destination agrees with the country used for taxation.
        country = invoice.taxCountry(m_companyCountry);
    } else {
        // An empty string adds nothing when appended to the document. A delivery date alone is
        // therefore not enough to produce the block.
        return QString();
    }
    const QString l1 = spaces(1), l2 = spaces(2), l3 = spaces(3), l4 = spaces(4), l5 = spaces(5);
    QString xml = open(l1, QStringLiteral("cac:Delivery"));
    if (invoice.deliveryDate())
        xml += leaf(l2, QStringLiteral("cbc:ActualDeliveryDate"), dateText(*invoice.deliveryDate()));
    xml += open(l2, QStringLiteral("cac:DeliveryLocation")) + open(l3, QStringLiteral("cac:Address"));
    // Parts of the address that are empty are skipped one by one; the country below is written
    // without such a test.
    if (!street.isEmpty())
        xml += leaf(l4, QStringLiteral("cbc:StreetName"), escape(street));
    if (!additional.isEmpty())
        xml += leaf(l4, QStringLiteral("cbc:AdditionalStreetName"), escape(additional));
    if (!city.isEmpty())
        xml += leaf(l4, QStringLiteral("cbc:CityName"), escape(city));
    if (!postalCode.isEmpty())
        xml += leaf(l4, QStringLiteral("cbc:PostalZone"), escape(postalCode));
    xml += open(l4, QStringLiteral("cac:Country")) + leaf(l5, QStringLiteral("cbc:IdentificationCode"), escape(country))
        + close(l4, QStringLiteral("cac:Country")) + close(l3, QStringLiteral("cac:Address"))
        + close(l2, QStringLiteral("cac:DeliveryLocation"));
    if (!name.isEmpty())
        xml += open(l2, QStringLiteral("cac:DeliveryParty")) + open(l3, QStringLiteral("cac:PartyName"))
            + leaf(l4, QStringLiteral("cbc:Name"), escape(name)) + close(l3, QStringLiteral("cac:PartyName"))
            + close(l2, QStringLiteral("cac:DeliveryParty"));
    xml += close(l1, QStringLiteral("cac:Delivery"));
    return xml;
}

// Writes one line for an invoice, or for a credit note when negated. The flag selects the element
// names and is also passed to the value calculation, so names and signs change together.
QString PeppolBISGenerator::invoiceLineXML(const InvoiceLineItem& item, int position, const EInvoiceAmounts& amounts,
    TaxMode taxMode, const QString& discountLabel, const QList<CustomUnit>& customUnits, bool negated) const
{
    using XMLText::escape;
    // Quantity, net amount, allowance and unit price are taken from one calculation that also
    // knows the document's amounts. Working one of them out separately here could make the line
    // disagree with the totals.
    const EInvoiceAmounts::LineValues values = EInvoiceAmounts::lineValues(item, &amounts, negated);
    const auto [category, rate] = EInvoiceDocumentTexts::lineCategory(item, taxMode);
    const QString unitCode = UnitVocabulary::eInvoiceUnitCode(item.unit(), customUnits);
    const QString lineElement = negated ? QStringLiteral("cac:CreditNoteLine") : QStringLiteral("cac:InvoiceLine");
    const QString quantityElement = negated ? QStringLiteral("cbc:CreditedQuantity") : QStringLiteral("cbc:InvoicedQuantity");
    const QString l1 = spaces(1), l2 = spaces(2), l3 = spaces(3), l4 = spaces(4), l5 = spaces(5);
    QString xml = open(l1, lineElement) + leaf(l2, QStringLiteral("cbc:ID"), QString::number(position));
    xml += l2 + u'<' + quantityElement + QStringLiteral(" unitCode=\"") + unitCode + QStringLiteral("\">")
        + XMLText::quantity(values.quantity) + QStringLiteral("</") + quantityElement + QStringLiteral(">\n");
    xml += amount(l2, QStringLiteral("cbc:LineExtensionAmount"), values.lineNet);
    // The indicator "false" marks the block as a discount and not a surcharge. Without a discount
    // the block is left out instead of showing zero.
    if (item.discountValue() > 0)
        xml += open(l2, QStringLiteral("cac:AllowanceCharge")) + leaf(l3, QStringLiteral("cbc:ChargeIndicator"), QStringLiteral("false"))
            + leaf(l3, QStringLiteral("cbc:AllowanceChargeReason"), escape(discountLabel))
            + amount(l3, QStringLiteral("cbc:Amount"), values.allowance) + close(l2, QStringLiteral("cac:AllowanceCharge"));
    xml += open(l2, QStringLiteral("cac:Item"));
    if (item.itemDescription() && !item.itemDescription()->isEmpty())
        xml += leaf(l3, QStringLiteral("cbc:Description"), escape(*item.itemDescription()));
    xml += leaf(l3, QStringLiteral("cbc:Name"), escape(item.name())) + open(l3, QStringLiteral("cac:ClassifiedTaxCategory"))
        + leaf(l4, QStringLiteral("cbc:ID"), category);
    // Category "O" lies outside the scope of VAT and has no rate to state, so the line carries no
    // percentage.
    if (category != QLatin1String("O"))
        xml += leaf(l4, QStringLiteral("cbc:Percent"), XMLText::percent(rate));
    xml += open(l4, QStringLiteral("cac:TaxScheme")) + leaf(l5, QStringLiteral("cbc:ID"), QStringLiteral("VAT"))
        + close(l4, QStringLiteral("cac:TaxScheme")) + close(l3, QStringLiteral("cac:ClassifiedTaxCategory"))
        + close(l2, QStringLiteral("cac:Item"));
    // The price has its own number format, XMLText::price, and so cannot go through amount(),
    // which would apply the format for money sums.
    xml += open(l2, QStringLiteral("cac:Price")) + l3 + QStringLiteral("<cbc:PriceAmount currencyID=\"") + m_currency
        + QStringLiteral("\">") + XMLText::price(values.netUnitPrice) + QStringLiteral("</cbc:PriceAmount>\n")
        + close(l2, QStringLiteral("cac:Price")) + close(l1, lineElement);
    return xml;
}

// Writes the total tax followed by one subtotal per category, or by a single exempt subtotal when
// there are no categories. Reason text and code are settled once beforehand and reused for the
// exempt categories.
QString PeppolBISGenerator::taxTotalXML(const QList<EInvoiceAmounts::Category>& categories, const Invoice& invoice,
    const EInvoiceSellerValues& seller, std::optional<DocumentLanguage> language, bool negated) const
{
    using XMLText::escape;
    // Subtracting from zero avoids a negative zero: -0.0 could be printed as "-0.00", while 0 -
    // 0.0 is plain 0.0. A tax of 19.00 becomes -19.00.
    const auto sign = [negated](double value) { return negated ? 0 - value : value; };
    const TaxMode mode = TaxMode::fromStored(invoice.taxModeRaw());
    QString reasonText;
    std::optional<QString> reasonCode;
    // In the regular mode an exemption belongs to the single invoice, so its text and code are
    // read from there. In the other modes the mode itself is the reason and supplies both.
    if (mode == TaxMode::regular) {
        reasonText = invoice.exemptionNoteText(language).value_or(QString());
        if (const std::optional<VATExemption> exemption = VATExemption::fromStoredValue(invoice.vatExemptionRaw()))
            reasonCode = exemption->vatexCode();
    } else {
        // The mode's invoice note is preferred; its general exemption text is used when there is
        // no note for this country and language.
        reasonText = mode.invoiceNote(seller.companyCountry, language)
                         .value_or(mode.exemptionText(seller.companyCountry, language));
        reasonCode = vatExemptionCode(mode);
    }
    const QString l1 = spaces(1), l2 = spaces(2), l3 = spaces(3), l4 = spaces(4), l5 = spaces(5);
    double taxSum = 0;
    // The sum is built from unsigned-changed values and turned once at the end. Categories with
    // 19.00 and 3.50 give 22.50, or -22.50 when negated, in line with the turned subtotals.
    for (const EInvoiceAmounts::Category& category : categories)
        taxSum += category.tax;
    QString xml = open(l1, QStringLiteral("cac:TaxTotal")) + amount(l2, QStringLiteral("cbc:TaxAmount"), sign(taxSum));
    // Built once, as the same closing piece goes into each subtotal, including the one for an
    // empty list.
    const QString scheme = open(l4, QStringLiteral("cac:TaxScheme")) + leaf(l5, QStringLiteral("cbc:ID"), QStringLiteral("VAT"))
        + close(l4, QStringLiteral("cac:TaxScheme"));
    for (const EInvoiceAmounts::Category& category : categories) {
        static const QStringList exemptCodes = { u"AE"_qs, u"E"_qs, u"K"_qs, u"G"_qs, u"O"_qs };
        // Reasons belong to these categories alone. On an invoice that mixes taxed and exempt
        // items, the taxed subtotal stays without one.
        const bool exempt = exemptCodes.contains(category.categoryCode);
        xml += open(l2, QStringLiteral("cac:TaxSubtotal")) + amount(l3, QStringLiteral("cbc:TaxableAmount"), sign(category.basis()))
            + amount(l3, QStringLiteral("cbc:TaxAmount"), sign(category.tax)) + open(l3, QStringLiteral("cac:TaxCategory"))
            + leaf(l4, QStringLiteral("cbc:ID"), category.categoryCode)
            + leaf(l4, QStringLiteral("cbc:Percent"), XMLText::percent(category.rate));
        // Code and text are tested separately, so an exemption with a text but no code still gets
        // its explanation.
        if (exempt && reasonCode)
            xml += leaf(l4, QStringLiteral("cbc:TaxExemptionReasonCode"), *reasonCode);
        if (exempt && !reasonText.isEmpty())
            xml += leaf(l4, QStringLiteral("cbc:TaxExemptionReason"), escape(reasonText));
        xml += scheme + close(l3, QStringLiteral("cac:TaxCategory")) + close(l2, QStringLiteral("cac:TaxSubtotal"));
    }
    // Keeps at least one subtotal in the block. It states the invoice's net total as exempt with
    // zero tax, which matches the total above, as an empty list sums to zero.
    if (categories.isEmpty()) {
        // Taken from the tax mode again, because in the regular mode reasonText holds the
        // invoice's own exemption note and may be empty.
        const QString text
            = mode.invoiceNote(seller.companyCountry, language).value_or(mode.exemptionText(seller.companyCountry, language));
        xml += open(l2, QStringLiteral("cac:TaxSubtotal")) + amount(l3, QStringLiteral("cbc:TaxableAmount"), sign(invoice.netTotal()))
            + l3 + QStringLiteral("<cbc:TaxAmount currencyID=\"") + m_currency + QStringLiteral("\">0.00</cbc:TaxAmount>\n")
            + open(l3, QStringLiteral("cac:TaxCategory")) + leaf(l4, QStringLiteral("cbc:ID"), QStringLiteral("E"))
            + leaf(l4, QStringLiteral("cbc:Percent"), QStringLiteral("0.00"))
            + leaf(l4, QStringLiteral("cbc:TaxExemptionReason"), escape(text)) + scheme
            + close(l3, QStringLiteral("cac:TaxCategory")) + close(l2, QStringLiteral("cac:TaxSubtotal"));
    }
    xml += close(l1, QStringLiteral("cac:TaxTotal"));
    return xml;
}
