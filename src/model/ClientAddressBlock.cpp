// The client's postal address as a card shows it below the client's name.
#include "model/ClientAddressBlock.h"

#include "model/Client.h"

#include <QStringList>

namespace ClientAddressBlock {

QString belowName(const Client& client, const QString& homeCountryCode, std::optional<DocumentLanguage> language)
{
    QStringList lines = client.addressLines(homeCountryCode, language).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.first().trimmed() == client.displayName().trimmed())
        lines.removeFirst();
    return lines.join(QLatin1Char('\n'));
}

} // namespace ClientAddressBlock
