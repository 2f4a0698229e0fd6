// The last safety net before every save of a context: logs each link that crosses from one company
// to another. It never blocks or changes the save.
#pragma once

#include "company/scope/CompanyScope.h"

#include <QList>
#include <QLoggingCategory>
#include <QString>

class ManagedObject;
class ObjectContext;

Q_DECLARE_LOGGING_CATEGORY(lcCompanyConsistency)

class CompanyConsistency
{
public:
    CompanyConsistency() = delete;

    struct Mismatch
    {
        // Entity of the record that holds the link.
        QString entity;
        // The relationship or identifier attribute tested.
        QString relation;
        CompanyScope ownScope;
        CompanyScope relatedScope;

        bool operator==(const Mismatch&) const = default;
        // "Invoice.client: <own> ≠ <related>", each scope in its stored form.
        QString description() const;
    };

    // Equips the context with the check, once: before each save it looks at the inserted and updated
    // records and logs every mismatch.
    static void install(ObjectContext& context);
    // The mismatches among the records' links; reads only.
    static QList<Mismatch> check(const QList<ManagedObject*>& records, ObjectContext& context);
    // One error entry per mismatch: "Firma passt nicht zur Quelle: <description>".
    static void logMismatch(const QList<Mismatch>& mismatches);
};
