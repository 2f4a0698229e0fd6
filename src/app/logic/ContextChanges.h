// Runs an action whenever the view context reports changed objects that a test accepts, and the
// tests that decide whether a change concerns a record. Only inserted, updated and refreshed objects
// count: deleting a related record does not by itself concern a record.
#pragma once

#include "store/ObjectContext.h"

#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>

class Client;
class ManagedObject;
class RecurringInvoice;
class Supplier;

class ContextChanges : public QObject
{
    Q_OBJECT

public:
    using Test = std::function<bool(const ObjectChanges&)>;

    // Observes that context only, for as long as the owner (as a rule: the view) lives.
    ContextChanges(ObjectContext& viewContext, Test matches, std::function<void()> action, QObject* owner);

    static bool touches(const ManagedObject* record, const ObjectChanges& changes);
    static bool touchesClient(const Client* client, const ObjectChanges& changes);
    static bool touchesClientTemplates(const Client* client, const ObjectChanges& changes);
    static bool touchesSupplier(const Supplier* supplier, const ObjectChanges& changes);
    static bool touchesRecurringInvoice(const RecurringInvoice* recurringInvoice, const ObjectChanges& changes);
    static bool touches(const ManagedObject* record, const std::function<bool(const ManagedObject*)>& matching,
        const ObjectChanges& changes);
    // False without an identifier, even when the record itself changed.
    static bool touches(
        const ManagedObject* record, const std::optional<QUuid>& invoiceID, const ObjectChanges& changes);

    // Whether one of the inserted, updated or refreshed objects passes the test.
    static bool anyChanged(const ObjectChanges& changes, const std::function<bool(const ManagedObject*)>& test);
};
