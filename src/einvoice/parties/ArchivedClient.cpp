// The client snapshot of an invoice archive.
#include "einvoice/parties/ArchivedClient.h"

#include "model/Client.h"
#include "numbering/vocabulary/ClientSalutation.h"
#include "store/PropertyList.h"
#include "tax/CountryNameNormalizer.h"

namespace {

// Freezes a client's details into a snapshot and carries them to and from a property list. One
// table pairs each key with its member and drives both writing and reading, so a new field needs
// its row here, or it would be lost on the way through the archive.
const PropertyList::TextField<ArchivedClient> fields[] = {
    { "salutation", &ArchivedClient::salutation },
    { "academicTitle", &ArchivedClient::academicTitle },
    { "firstName", &ArchivedClient::firstName },
    { "lastName", &ArchivedClient::lastName },
    { "companyName", &ArchivedClient::companyName },
    { "displayName", &ArchivedClient::displayName },
    { "countryCode", &ArchivedClient::countryCode },
    { "outputCountry", &ArchivedClient::outputCountry },
    { "email", &ArchivedClient::email },
    { "phone", &ArchivedClient::phone },
};

} // namespace

ArchivedClient ArchivedClient::fromClient(const Client& client)
{
    ArchivedClient snapshot;
    // The stored salutation passes through the vocabulary first, so a value it does not recognize
    // is archived as the empty text.
    const std::optional<ClientSalutation> salutation = ClientSalutation::fromStored(client.salutation());
    snapshot.salutation = salutation ? salutation->rawValue() : QString();
    snapshot.academicTitle = client.academicTitle().value_or(QString());
    snapshot.firstName = client.firstName().value_or(QString());
    snapshot.lastName = client.lastName().value_or(QString());
    snapshot.companyName = client.companyName().value_or(QString());
    snapshot.displayName = client.displayName();
    // A resolved country puts its code in both fields. An unresolved entry such as "Atlantis"
    // leaves the code empty and keeps "Atlantis" as the output country.
    const std::optional<QString> code = CountryNameNormalizer::isoCode(client.country());
    snapshot.countryCode = code.value_or(QString());
    snapshot.outputCountry = code.value_or(client.country());
    snapshot.email = client.email().value_or(QString());
    snapshot.phone = client.phone().value_or(QString());
    return snapshot;
}

plist_t ArchivedClient::toPropertyList() const
{
    plist_t dictionary = plist_new_dict();
    PropertyList::setTextFields(dictionary, *this, fields);
    return dictionary;
}

std::optional<ArchivedClient> ArchivedClient::fromPropertyList(plist_t node)
{
    if (!PropertyList::isDictionary(node))
        return std::nullopt;
    ArchivedClient client;
    // One failed read discards the whole client, including fields already filled, so no half-read
    // snapshot gets out.
    if (!PropertyList::readTextFields(node, client, fields))
        return std::nullopt;
    return client;
}
