// Clears the flags of documents numbered without confirmation (the fallback roads) once their
// counters are confirmed and their numbers are unique in their company. An invoice or quote is
// confirmed by the counter of its own sequence and of the counting period its number was drawn in,
// so a run in a later period neither skips that counter nor clears a flag on another period's word. Without an authority every
// counter counts as confirmed. A run that finds no flags changes and saves nothing.
#pragma once

#include "numbering/DocumentNumbering.h"
#include "numbering/issuing/InvoiceArchiving.h"
#include "numbering/issuing/NumberAuthority.h"

#include "company/scope/CompanyScope.h"

#include <functional>
#include <memory>

class CompanyProfile;
class ObjectContext;

class NumberingReconciler
{
public:
    NumberingReconciler(ObjectContext& viewContext, std::shared_ptr<NumberAuthority> authority = nullptr,
        std::function<Date()> now = &Date::now, InvoiceArchiving archiving = InvoiceArchiving::installed())
        : m_context(&viewContext)
        , m_numbering(viewContext, now)
        , m_authority(std::move(authority))
        , m_archiving(std::move(archiving))
    { }

    // Every company (the main one first, additional ones with a profile), then one save; a failed
    // save is rolled back and logged, the flags stay for the next run.
    void run(std::function<void()> done = {}) const;
    void reconcile(const CompanyScope& scope, const CompanyProfile* profile, std::function<void()> done) const;
    // Whether the counter of the key and period is confirmed (always, without an authority).
    void confirm(const QString& key, qint32 period, std::function<void(bool)> done) const;

private:
    ObjectContext* m_context;
    DocumentNumbering m_numbering;
    std::shared_ptr<NumberAuthority> m_authority;
    InvoiceArchiving m_archiving;
    // Whether this run cleared a flag; a run that cleared none saves nothing.
    std::shared_ptr<bool> m_cleared = std::make_shared<bool>(false);
};
