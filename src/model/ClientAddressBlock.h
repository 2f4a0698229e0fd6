// The client's postal address as a card shows it below the client's name.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"

#include <QString>

#include <optional>

class Client;

namespace ClientAddressBlock {

// `Client::addressLines` without a first line that repeats `displayName`, for a card that shows
// the name above the address already; lines joined by "\n".
QString belowName(const Client& client, const QString& homeCountryCode, std::optional<DocumentLanguage> language);

} // namespace ClientAddressBlock
