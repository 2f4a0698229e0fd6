// The dashboard's readings as the window makes them, for the tests: the store keeps the shares from
// the start, and a first reading is made on a context of its own that holds no record yet, in one
// read transaction.
#pragma once

#include "ReportsTestSupport.h"

#include "DashboardOracle.h"

#include "reports/DashboardFigures.h"
#include "reports/DashboardShareComputation.h"
#include "reports/DashboardShares.h"
#include "store/Error.h"

#include <functional>
#include <optional>

class DashboardReadingTest : public ReportsTest
{
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        if (HasFatalFailure() || !m_sharesFromTheStart)
            return;
        DashboardShares::install(*view().store());
        ASSERT_TRUE(DashboardShareComputation::completeOnOwnContext(*view().store(), CompanyScope::main()).ok());
    }

    // The reading from the company's shares, which are to be complete: a failure when they are not.
    static Result<DashboardFigures> readShares(ObjectContext& context, const DashboardFigures::Request& request)
    {
        Result<std::optional<DashboardFigures>> read = DashboardFigures::read(context, request);
        if (!read)
            return read.error();
        if (!read.value())
            return Error::store(StoreErrorCode::FetchFailed, QStringLiteral("the shares are not complete"));
        return std::move(*read.value());
    }

    // The records of the company in the view context that meet the condition.
    template <typename T> QList<T*> companyRecords(const CompanyScope& scope, const Predicate& condition)
    {
        FetchRequest fetch(T::entityDescription());
        fetch.where(scope.predicate(QStringLiteral("companyID"), condition));
        return view().fetch<T>(fetch).value();
    }

    // The figures computed in full from all records of the company in the view context.
    DashboardMetrics fromAllRecords(const DashboardFigures::Request& request)
    {
        DashboardMetrics::Inputs inputs;
        inputs.paidInvoices = companyRecords<Invoice>(request.scope, DashboardMetrics::paidInvoicesPredicate());
        inputs.outstandingInvoices = companyRecords<Invoice>(request.scope, DashboardMetrics::outstandingInvoicesPredicate());
        inputs.expenses = companyRecords<Expense>(request.scope, DashboardMetrics::expensesPredicate());
        inputs.openQuoteCount = int(companyRecords<Quote>(request.scope, DashboardMetrics::openQuotesPredicate()).size());
        inputs.net = request.net;
        inputs.currencyCode = request.currencyCode;
        inputs.country = request.country;
        inputs.now = request.now;
        inputs.chartMonths = DashboardFigures::chartMonths;
        return DashboardOracle::compute(inputs);
    }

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
    // As the window reads: from the shares, and until they are complete from the records.
    std::optional<DashboardFigures> readOnOwnContext(const DashboardFigures::Request& request)
    {
        return onOwnContext<DashboardFigures>([&](ObjectContext& reader) -> Result<DashboardFigures> {
            Result<std::optional<DashboardFigures>> read = DashboardFigures::read(reader, request);
            if (!read)
                return read.error();
            if (read.value())
                return std::move(*read.value());
            return DashboardFigures::readFromRecords(reader, request);
        });
    }

    // Off for the tests of a store written before the shares were kept.
    bool m_sharesFromTheStart = true;
};
