// Starts the document numbering of a company afresh while it has issued nothing: every counter of
// its document sequences back to 0, locally and (when attached) at the authority.
#pragma once

#include "numbering/DocumentNumbering.h"
#include "numbering/issuing/NumberAuthority.h"

#include <QStringList>

#include <functional>
#include <memory>

class CompanyProfile;
class ObjectContext;

class CounterReset
{
public:
    CounterReset(ObjectContext& viewContext, std::shared_ptr<NumberAuthority> authority = nullptr,
        std::function<Date()> now = &Date::now)
        : m_context(&viewContext)
        , m_numbering(viewContext, now)
        , m_authority(std::move(authority))
    { }

    static const QStringList& resetBases();

    // True when the counters were reset and saved; false when the company has (or may have) issued
    // documents, when the authority failed, or when the save failed (rolled back and reported).
    void resetAll(const CompanyProfile& profile, std::function<void(bool)> done) const;

private:
    ObjectContext* m_context;
    DocumentNumbering m_numbering;
    std::shared_ptr<NumberAuthority> m_authority;
};
