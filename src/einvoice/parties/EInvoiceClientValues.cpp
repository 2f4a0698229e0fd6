// The client values of the e-invoice writers.
#include "einvoice/parties/EInvoiceClientValues.h"

#include "model/Client.h"
#include "model/DocumentArchive.h"
#include "model/Invoice.h"
#include "store/PropertyList.h"
#include "tax/CountryNameNormalizer.h"
#include "tax/TextTrimming.h"

// Turns the live client and the snapshot in an issued invoice's archive into one set of buyer
// values. The `of` method converts the live client first, then lets a readable snapshot override
// it field by field through `fromArchived`; `outputCountryOf` takes the same path, so the country
// and the names come from the same merge. No result is cached, so each call parses the archive
// again. The snapshot fields follow different fallback rules: for names an empty entry counts as
// an answer, for e-mail and telephone it counts as a gap.
EInvoiceClientValues EInvoiceClientValues::fromClient(const Client& client)
{
    EInvoiceClientValues values;
    values.clientSalutation = ClientSalutation::fromRawValue(client.salutation().value_or(QString()));
    values.academicTitle = client.academicTitle();
    values.firstName = client.firstName();
    values.lastName = client.lastName();
    values.companyName = client.companyName();
    values.displayName = client.displayName();
    values.countryCode = CountryNameNormalizer::isoCode(client.country());
    // Reads `countryCode`, so it has to follow the line that sets it.
    values.outputCountry = values.countryCode.value_or(client.country());
    values.email = client.email();
    values.phone = client.phone();
    return values;
}

namespace {

// Present and empty reads as none; absent takes the live value.
std::optional<QString> archivedOrLive(const std::optional<QString>& archived, const std::optional<QString>& live)
{
    // An archived empty text says the field was blank at issue, so a name entered on the client
    // since then must not show up on the issued invoice.
    if (!archived)
        return live;
    return archived->isEmpty() ? std::nullopt : archived;
}

// Blank (white space and line breaks only) counts as not recorded.
std::optional<QString> recordedOrLive(const std::optional<QString>& archived, const std::optional<QString>& live)
{
    // Trimming serves only the test; the archived text is returned with its white space.
    if (archived && !TextTrimming::trimmed(*archived).isEmpty())
        return archived;
    return live;
}

} // namespace

EInvoiceClientValues EInvoiceClientValues::fromArchived(
    const ArchivedClient& archived, const std::optional<EInvoiceClientValues>& live)
{
    EInvoiceClientValues values;
    if (archived.salutation)
        values.clientSalutation = ClientSalutation::fromRawValue(*archived.salutation);
    else if (live)
        values.clientSalutation = live->clientSalutation;
    // Reads one optional field of the live values, or none without a live client. The name fields
    // belong to the base struct, and their member pointers convert to this type implicitly.
    const auto liveField = [&live](std::optional<QString> EInvoiceClientValues::*member) {
        return live ? (*live).*member : std::nullopt;
    };
    values.academicTitle = archivedOrLive(archived.academicTitle, liveField(&EInvoiceClientValues::academicTitle));
    values.firstName = archivedOrLive(archived.firstName, liveField(&EInvoiceClientValues::firstName));
    values.lastName = archivedOrLive(archived.lastName, liveField(&EInvoiceClientValues::lastName));
    values.companyName = archivedOrLive(archived.companyName, liveField(&EInvoiceClientValues::companyName));
    values.countryCode = archivedOrLive(archived.countryCode, liveField(&EInvoiceClientValues::countryCode));
    // This field and `outputCountry` are plain strings, so an archived empty text is kept as empty
    // and only an absent one falls back.
    values.displayName = archived.displayName ? *archived.displayName : live ? live->displayName : QString();
    values.outputCountry = archived.outputCountry ? *archived.outputCountry : live ? live->outputCountry : QString();
    values.email = recordedOrLive(archived.email, liveField(&EInvoiceClientValues::email));
    values.phone = recordedOrLive(archived.phone, liveField(&EInvoiceClientValues::phone));
    return values;
}

std::optional<ArchivedClient> EInvoiceClientValues::archivedClient(const Invoice& invoice)
{
    const std::optional<QByteArray> data = invoice.documentArchiveData();
    if (!invoice.isIssued() || !data)
        return std::nullopt;
    const PropertyList::Node root = PropertyList::fromBinary(*data);
    if (!root || !DocumentArchive::isArchiveRoot(root.get()))
        return std::nullopt;
    // The returned item is borrowed from `root`, which must stay alive until `fromPropertyList`
    // has read it.
    plist_t client = plist_dict_get_item(root.get(), "client");
    return client ? ArchivedClient::fromPropertyList(client) : std::nullopt;
}

std::optional<EInvoiceClientValues> EInvoiceClientValues::of(const Invoice& invoice)
{
    const Client* client = invoice.client();
    // A missing client does not end the lookup, because a snapshot alone is enough to give a
    // buyer.
    std::optional<EInvoiceClientValues> live = client ? std::optional(fromClient(*client)) : std::nullopt;
    if (const std::optional<ArchivedClient> archived = archivedClient(invoice))
        return fromArchived(*archived, live);
    return live;
}

QString EInvoiceClientValues::outputCountryOf(const Invoice& invoice)
{
    const std::optional<EInvoiceClientValues> values = of(invoice);
    // "DE" stands in only when there is no buyer at all; a buyer with an empty country yields the
    // empty text.
    return values ? values->outputCountry : QStringLiteral("DE");
}
