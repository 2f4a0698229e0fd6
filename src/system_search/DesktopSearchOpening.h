// Turning a chosen desktop-search result back into its record: the item identifier is the store's
// URI of the record, and the record opens in a window of its company through the router.
#pragma once

#include <QString>
#include <QUuid>

#include <optional>

class Client;
class ObjectContext;
struct IntentEnvironment;

// True when the identifier names an invoice not in the trash or a client of the store, and the
// router was asked to open it. Everything else (no URI, an unknown or deleted record, an invoice in
// the trash, another kind of record, a store that did not load) opens nothing and shows nothing.
bool openDesktopSearchItem(const IntentEnvironment& environment, const QString& identifier);

// The client an item identifier names, none when it names no existing client.
Client* desktopSearchItemClient(ObjectContext& context, const QString& identifier);
