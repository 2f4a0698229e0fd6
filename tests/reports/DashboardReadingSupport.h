// The dashboard's first reading as the window makes it on a large company, for the tests: on a
// context of its own with helper contexts beside it, the parts read side by side.
#pragma once

#include "ReportsTestSupport.h"

#include "reports/DashboardFigures.h"
#include "reports/DashboardLedger.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DashboardReadingTest : public ReportsTest
{
protected:
    // `read` runs on a fresh reading context's thread with as many fresh helpers; nothing when it fails.
    template <typename T>
    std::optional<T> sideBySide(int helperCount,
        const std::function<Result<T>(ObjectContext&, const QList<ObjectContext*>&)>& read)
    {
        ObjectContext reader(view().store(), ObjectContext::Concurrency::PrivateQueue);
        std::vector<std::unique_ptr<ObjectContext>> owned;
        QList<ObjectContext*> helpers;
        for (int i = 0; i < helperCount; ++i) {
            owned.push_back(std::make_unique<ObjectContext>(view().store(), ObjectContext::Concurrency::PrivateQueue));
            helpers.append(owned.back().get());
        }
        std::optional<T> result;
        reader.performAndWait([&] {
            Result<T> done = read(reader, helpers);
            if (done.ok())
                result = std::move(done).value();
        });
        return result;
    }
    std::optional<DashboardFigures> readSideBySide(const DashboardFigures::Request& request, int helperCount)
    {
        return sideBySide<DashboardFigures>(helperCount, [&](ObjectContext& reader, const QList<ObjectContext*>& helpers) {
            return DashboardFigures::read(reader, helpers, request);
        });
    }
    // The ledger of the figures alone; none unless it was read complete.
    std::shared_ptr<DashboardLedger> readFiguresSideBySide(const DashboardFigures::Request& request, int helperCount)
    {
        const auto ledger = sideBySide<std::shared_ptr<DashboardLedger>>(helperCount,
            [&](ObjectContext& reader, const QList<ObjectContext*>& helpers) {
                return DashboardFigures::readFigures(reader, helpers, request);
            });
        return ledger && *ledger && (*ledger)->isComplete() ? *ledger : nullptr;
    }
};
