// The dashboard's first reading as the window makes it, for the tests: on a context of its own that
// holds no record yet, in one read transaction.
#pragma once

#include "ReportsTestSupport.h"

#include "reports/DashboardFigures.h"
#include "reports/DashboardLedger.h"

#include <functional>
#include <memory>
#include <optional>

class DashboardReadingTest : public ReportsTest
{
protected:
    // `read` runs on a fresh reading context's thread; nothing when it fails.
    template <typename T> std::optional<T> onOwnContext(const std::function<Result<T>(ObjectContext&)>& read)
    {
        ObjectContext reader(view().store(), ObjectContext::Concurrency::PrivateQueue);
        std::optional<T> result;
        reader.performAndWait([&] {
            if (!reader.beginReadTransaction().ok())
                return;
            Result<T> done = read(reader);
            reader.endReadTransaction();
            if (done.ok())
                result = std::move(done).value();
        });
        return result;
    }
    std::optional<DashboardFigures> readOnOwnContext(const DashboardFigures::Request& request)
    {
        return onOwnContext<DashboardFigures>([&](ObjectContext& reader) { return DashboardFigures::read(reader, request); });
    }
    // The ledger of the figures alone; none unless it was read complete.
    std::shared_ptr<DashboardLedger> readFiguresOnOwnContext(const DashboardFigures::Request& request)
    {
        const auto ledger = onOwnContext<std::shared_ptr<DashboardLedger>>(
            [&](ObjectContext& reader) { return DashboardFigures::readFigures(reader, request); });
        return ledger && *ledger && (*ledger)->isComplete() ? *ledger : nullptr;
    }
};
