// Shared texts of the e-invoice writers.
#include "einvoice/amounts/InvoiceAmountRules.h"
#include "payments/InvoicePaymentRules.h"
#include "einvoice/cii/EInvoiceDocumentTexts.h"

#include "einvoice/cii/CIIDocument.h"
#include "einvoice/cii/EInvoiceLegalNotes.h"
#include "einvoice/parties/EInvoiceClientValues.h"
#include "einvoice/parties/EInvoiceSellerValues.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "numbering/DocumentPlaceholders.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/CountryNameNormalizer.h"
#include "tax/Siren.h"
#include "tax/TextTrimming.h"
#include "tax/TrimmedUppercased.h"

namespace {

// Turns a header or footer note into the text to print, or none. Placeholders are filled before
// the trim, so a note whose placeholders leave only blanks is judged by its final text and not by
// the stored one.
std::optional<QString> filledNote(const std::optional<QString>& note, const Invoice& invoice, bool swiss)
{
    if (!note)
        return std::nullopt;
    QString text = *note;
    // Text without an opening brace cannot hold a placeholder, so the context is built from the
    // invoice only when one is present.
    if (text.contains(u'{')) {
        const std::optional<DocumentLanguage> language = invoice.documentLanguage();
        const DocumentPlaceholderContext context = DocumentPlaceholders::invoiceContext(invoice, swiss);
        text = DocumentPlaceholderContext::apply(text, DocumentPlaceholders::recipient(invoice.client()), language, context);
    }
    return TextTrimming::nonEmptyTrimmed(text);
}

} // namespace

QList<CIINote> EInvoiceDocumentTexts::notes(const Invoice& invoice, const EInvoiceSellerValues& seller, bool withFrenchNotes)
{
    const std::optional<DocumentLanguage> language = invoice.documentLanguage();
    const CompanyCountry country = seller.companyCountry;
    const TaxMode mode = TaxMode::fromStored(invoice.taxModeRaw());
    QList<CIINote> notes;
    // Skips an absent text and gives every note it adds no subject code. The French notes bypass
    // it because they bring their own codes.
    const auto add = [&notes](const std::optional<QString>& text) {
        if (text)
            notes.append({ *text, std::nullopt });
    };
    add(filledNote(invoice.headerNote(), invoice, seller.isSwiss()));
    add(mode.invoiceNote(country, language));
    if (invoice.appliesAgriculturalFlatRate(country))
        add(AgriculturalFlatRates::lineNotes(invoice.flatRateLineRates(), language));
    // Each of the two lists holds at most one text, and either may be empty. Joined in this order,
    // the cash accounting note comes before the late interest note.
    const auto [cashAccounting, lateInterest] = EInvoiceLegalNotes::luxembourgNotes(seller, language, invoice);
    for (const QString& text : cashAccounting + lateInterest)
        add(text);
    // Both conditions are needed: the caller's flag alone adds nothing for a seller outside
    // France.
    if (withFrenchNotes && country == CompanyCountry::france)
        notes.append(EInvoiceLegalNotes::frenchMandatoryNotes(invoice));
    add(filledNote(invoice.footerNote(), invoice, seller.isSwiss()));
    add(InvoiceAmountRules::depositDeductionsNote(invoice, language, seller.isSwiss()));
    add(InvoicePaymentRules::laborCostNote(invoice, language, country));
    add(invoice.serviceDaysText(language));
    return notes;
}

std::optional<QString> EInvoiceDocumentTexts::sharedTypeCode(const Invoice& invoice)
{
    const std::optional<DocumentType> type = invoice.storedDocumentType();
    if (!type)
        return QStringLiteral("380");
    switch (*type) {
    case DocumentType::standard:
    case DocumentType::finalInvoice: return QStringLiteral("380");
    case DocumentType::creditNote: return QStringLiteral("381");
    // None is not a default here: a caller has to pick its own code for these three types and must
    // not read it as 380.
    case DocumentType::deposit:
    case DocumentType::cancellation:
    case DocumentType::correction: return std::nullopt;
    }
    // Reached only when the stored value equals none of the enumerators above; it is then treated
    // like an invoice without a stored type.
    return QStringLiteral("380");
}

QList<std::pair<int, const InvoiceLineItem*>> EInvoiceDocumentTexts::numberedStandardLines(const Invoice& invoice)
{
    QList<std::pair<int, const InvoiceLineItem*>> lines;
    // The number comes from the size of the result, not from the item's position, so skipped items
    // leave no gap: standard, other, standard gives 1 and 2. The list holds the pointers from
    // sortedLineItems, not copies of the items.
    for (const InvoiceLineItem* item : invoice.sortedLineItems())
        if (item->itemType() == QLatin1String("standard"))
            lines.append({ int(lines.size()) + 1, item });
    return lines;
}

std::pair<QString, double> EInvoiceDocumentTexts::lineCategory(const InvoiceLineItem& item, TaxMode mode)
{
    // The mode's code comes first and overrides the line: an item stored with rate 19 is then
    // reported at 0.
    if (const std::optional<QString> code = mode.vatCategoryCode())
        return { *code, 0.0 };
    // Tested before the rate, so an exempt line that still stores a rate of 19 gives "E" at 0 and
    // not "S" at 19.
    if (item.isVATExempt())
        return { QStringLiteral("E"), 0.0 };
    return { item.vatRate() == 0 ? QStringLiteral("Z") : QStringLiteral("S"), item.vatRate() };
}

QString EInvoiceDocumentTexts::sellerCountryCode(const EInvoiceSellerValues& seller)
{
    // Trimming and upper-casing come before the lookup, so " de " is tested as "DE".
    const QString stored = TextTrimming::trimmed(seller.country).toUpper();
    if (CountryNameNormalizer::isKnownCode(stored))
        return stored;
    // The name lookup gets the text as stored, not the upper-case copy. With no match the company
    // country decides, so the result does not depend on the free text being usable.
    return CountryNameNormalizer::isoCode(seller.country).value_or(seller.companyCountry.rawValue());
}

EInvoiceParty EInvoiceDocumentTexts::sellerParty(const EInvoiceSellerValues& seller)
{
    EInvoiceParty party;
    party.name = seller.displayName;
    party.street = seller.street;
    party.postalCode = seller.postalCode;
    party.city = seller.city;
    party.country = sellerCountryCode(seller);
    party.vatID = trimmedUppercased(seller.vatID);
    party.taxNumber = seller.normalizedTaxNumber();
    party.email = seller.email;
    party.phone = seller.phone;
    // This and the Dutch test look at the company country, not at party.country, which comes from
    // the address text and can differ from it.
    if (seller.companyCountry == CompanyCountry::france && seller.siret)
        party.sirenID = sirenFromIdentifier(*seller.siret);
    if (seller.companyCountry == CompanyCountry::netherlands)
        party.kvkNumber = seller.kvkNumber;
    party.legalInformation = seller.legalInformation;
    return party;
}

EInvoiceParty EInvoiceDocumentTexts::buyerParty(const Invoice& invoice)
{
    const std::optional<EInvoiceClientValues> client = EInvoiceClientValues::of(invoice);
    EInvoiceParty buyer;
    buyer.name = invoice.clientNameSnapshot();
    const QStringList lines = invoice.clientAddressLines();
    // The last address line is taken to be the town, so the street is the one before it: with
    // three lines, index 1. The size check keeps a single line from asking for index -1.
    if (lines.size() >= 2)
        buyer.street = lines.at(lines.size() - 2);
    buyer.additionalLine = invoice.clientAdditionalAddressText().value_or(QString());
    const AddressParsing::PostalCodeAndTown town = invoice.clientPostalCodeAndTown();
    buyer.postalCode = town.postalCode;
    buyer.city = town.town;
    buyer.country = client ? client->outputCountry : QStringLiteral("DE");
    buyer.vatID = trimmedUppercased(invoice.clientVATIDSnapshot());
    // Email and phone come from the client alone and stay empty without one, while name, address
    // and VAT number are read from the invoice.
    if (client) {
        buyer.email = client->email;
        buyer.phone = client->phone;
    }
    // Unlike the seller's, this test uses the country just written to the party. Without a client
    // that is "DE", so a stored SIRET is then ignored.
    if (buyer.country == QLatin1String("FR") && invoice.clientSiretSnapshot())
        buyer.sirenID = sirenFromIdentifier(*invoice.clientSiretSnapshot());
    return buyer;
}
