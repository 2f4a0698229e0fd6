// The salutation of a client.
#include "numbering/vocabulary/ClientSalutation.h"

#include "store/RawValueTable.h"

namespace {

// Converts client salutations to and from their stored text through one compile-time table. A new
// enum value needs a row here as well, since listing, reading and writing all rely on this table.
constexpr auto clientSalutationTable = rawValueTable<ClientSalutation>({
    { ClientSalutation::herr, u"herr" },
    { ClientSalutation::frau, u"frau" },
    { ClientSalutation::neutral, u"neutral" },
});

} // namespace

const QList<ClientSalutation>& ClientSalutation::allCases()
{
    // Built at the first call and then kept, so the returned reference stays valid.
    static const QList<ClientSalutation> cases = clientSalutationTable.allCases();
    return cases;
}

std::optional<ClientSalutation> ClientSalutation::fromRawValue(QStringView text)
{
    return clientSalutationTable.fromRawValue(text);
}

std::optional<ClientSalutation> ClientSalutation::fromStored(const std::optional<QString>& text)
{
    return clientSalutationTable.fromStored(text);
}

QString ClientSalutation::rawValue() const
{
    return clientSalutationTable.rawValue(*this);
}
