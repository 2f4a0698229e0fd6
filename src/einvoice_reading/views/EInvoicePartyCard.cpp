// The party card of the readable e-invoice view.
#include "einvoice_reading/views/EInvoicePartyCard.h"

#include "einvoice_reading/views/EInvoicePresentation.h"
#include "einvoice_reading/views/EInvoiceRow.h"
#include "einvoice_reading/views/EInvoiceViewParts.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"

#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

// Fills a card with what an e-invoice states about one party, in up to three parts: names and
// address on top, then an identification block, then a contact block. Each block starts with a
// divider and has its own holder widget, to which partyRow adds label and value rows. The
// constructor does all the work once, and fields the party lacks add nothing. The address lines
// are a static function so that the delivery card of the overview can use them as well.
QWidget* identityBlock(QVBoxLayout* card, int spacing)
{
    card->addWidget(EInvoiceViewParts::divider(3));
    auto* holder = new QWidget;
    EInvoiceViewParts::column(holder, spacing);
    card->addWidget(holder);
    return holder;
}

// The label must already be display text, because scheme names arrive here resolved and are not
// keys.
void partyRow(QWidget* block, const QString& label, const QString& value, bool isMono)
{
    block->layout()->addWidget(new EInvoiceRow(label, value, { .isMono = isMono }));
}

} // namespace

QStringList EInvoicePartyCard::addressLines(const EInvoiceDocument::Address& address)
{
    QStringList lines;
    for (const EInvoiceDocument::Text& line : { address.line1, address.line2, address.line3 })
        if (line)
            lines << *line;
    QStringList place;
    if (address.postalCode)
        place << *address.postalCode;
    if (address.city)
        place << *address.city;
    // Joining puts the space only between two parts: "12345" and "Berlin" give "12345 Berlin", and
    // a city alone has no leading space.
    if (const QString joined = place.join(u' '); !joined.isEmpty())
        lines << joined;
    QStringList region;
    // A country code without a known name comes back as the code itself, so only an absent or
    // blank code leaves the country out.
    if (const std::optional<QString> country = EInvoicePresentation::countryName(address.countryCode))
        region << *country;
    if (address.subdivision)
        region << *address.subdivision;
    if (const QString joined = region.join(QStringLiteral(" \u00B7 ")); !joined.isEmpty())
        lines << joined;
    return lines;
}

EInvoicePartyCard::EInvoicePartyCard(
    const QString& title, const QString& icon, const EInvoiceDocument::Party& party, QWidget* parent)
    : CardContainer(title, icon)
{
    // The base constructor is called without a parent, so the parent is set here.
    setParent(parent);
    QVBoxLayout* content = contentLayout();
    content->setSpacing(6);
    if (party.name)
        content->addWidget(EInvoiceViewParts::text(*party.name, { TextStyle::Body, QFont::DemiBold },
            DesignTokens::primary(), { .selectable = true, .wraps = true }));
    // A trading name equal to the name is not repeated. If the name is absent the two differ, and
    // the trading name is shown by itself.
    if (party.tradingName && party.tradingName != party.name)
        content->addWidget(EInvoiceViewParts::text(
            *party.tradingName, { TextStyle::Subheadline }, DesignTokens::secondary(), { .wraps = true }));
    if (const QStringList lines = addressLines(party.address); !lines.isEmpty())
        content->addWidget(EInvoiceViewParts::text(lines.join(u'\n'), { TextStyle::Subheadline },
            DesignTokens::primary(), { .selectable = true, .wraps = true }));

    // The condition names every field the block can print, so that no divider appears above an
    // empty block. A field added to the block must be added here too.
    if (party.vatID || party.taxRegistrationID || party.legalRegistrationID || !party.identifiers.isEmpty()
        || party.electronicAddress || party.additionalLegalInfo) {
        QWidget* identification = identityBlock(content, 5);
        if (party.vatID)
            partyRow(identification, text(QStringLiteral("USt-IdNr.")), *party.vatID, true);
        if (party.taxRegistrationID)
            partyRow(identification, text(QStringLiteral("Steuernummer")), *party.taxRegistrationID, true);
        // A known scheme gives the label, for example "GLN" for 0088; any other scheme, or none,
        // gives the general word for a registration number.
        if (const auto& registration = party.legalRegistrationID)
            partyRow(identification,
                EInvoicePresentation::schemeName(registration->schemeID)
                    .value_or(text(QStringLiteral("Registernummer"))),
                registration->value, true);
        for (const EInvoiceDocument::IdentifierValue& identifier : party.identifiers)
            partyRow(identification,
                EInvoicePresentation::schemeName(identifier.schemeID).value_or(text(QStringLiteral("Kennung"))),
                identifier.value, true);
        // Here the scheme is worked into the label, and the plain label is used when the scheme
        // has no name.
        if (const auto& address = party.electronicAddress) {
            const std::optional<QString> scheme = EInvoicePresentation::schemeName(address->schemeID);
            partyRow(identification,
                scheme ? LocalizedStrings::format(QStringLiteral("einvoice.electronicAddress.scheme"), { *scheme })
                       : text(QStringLiteral("E-Adresse")),
                address->value, true);
        }
        if (party.additionalLegalInfo)
            identification->layout()->addWidget(EInvoiceViewParts::text(
                *party.additionalLegalInfo, { TextStyle::Caption }, DesignTokens::secondary(), { .wraps = true }));
    }

    if (const auto& contact = party.contact) {
        QWidget* contactBlock = identityBlock(content, 5);
        if (contact->name)
            partyRow(contactBlock, text(QStringLiteral("Kontakt")), *contact->name, false);
        if (contact->phone)
            partyRow(contactBlock, text(QStringLiteral("Telefon")), *contact->phone, true);
        if (contact->email)
            partyRow(contactBlock, text(QStringLiteral("E-Mail")), *contact->email, true);
    }
}
