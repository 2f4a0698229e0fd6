// Helpers of the company tests: companies and records on a real store, and the log lines written.
#pragma once

#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "company/scope/CompanyScope.h"

#include <QLoggingCategory>
#include <QStringList>

namespace CompanyTestSupport {

// The main company's profile with a name.
CompanyProfile* insertMainProfile(ObjectContext& context, const QString& name);
// An additional company with a name, created at the given time (now when absent).
AdditionalCompany* insertCompany(
    ObjectContext& context, const QString& name, std::optional<Date> createdAt = std::nullopt);
// Sets a record's company; the main company is no `companyID`.
void assign(ManagedObject* record, const CompanyScope& scope);
// Renames a table behind the store's back, so that every read of its entity fails.
void breakTable(const QString& storePath, const QString& table);

// Collects the messages written to one log category while it lives.
class LogCapture
{
public:
    explicit LogCapture(const char* category);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // "critical: <message>" per entry, in order.
    QStringList entries() const;

private:
    QtMessageHandler m_previous;
};

} // namespace CompanyTestSupport
