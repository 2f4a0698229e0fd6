// A store with suppliers and their expenses for the supplier list and detail tests, the captured
// save-failure alerts, and a pending change that makes the next save fail.
#pragma once

#include "StoreTestSupport.h"
#include "model/Expense.h"
#include "model/Supplier.h"
#include "store/SaveFailure.h"

#include <QCoreApplication>

class SupplierFixture : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        setSaveFailureAlertPresenter(
            [this](const QString& title, const QString& message) { m_alerts.append({title, message}); });
    }
    void TearDown() override
    {
        // Alerts are posted to the event loop; they must reach this fixture, not a later one.
        QCoreApplication::processEvents();
        setSaveFailureAlertPresenter(nullptr);
        StoreTest::TearDown();
    }

    Supplier* supplier(const QString& name)
    {
        auto* supplier = view().insert<Supplier>();
        supplier->setName(name);
        return supplier;
    }

    struct ExpenseValues
    {
        double gross = 0;
        QString kind = QStringLiteral("invoice");
        QString currency = QStringLiteral("EUR");
        QString status = QStringLiteral("open");
        bool trashed = false;
        bool locked = false;
        // Days after 1 March 2026.
        int day = 0;
    };

    Expense* expense(Supplier* owner, const ExpenseValues& values)
    {
        auto* expense = view().insert<Expense>();
        expense->setSupplier(owner);
        expense->setGrossTotal(values.gross);
        expense->setDocumentKindRaw(values.kind);
        expense->setCurrencyCode(values.currency);
        expense->setPaymentStatusRaw(values.status);
        expense->setInvoiceDate(Date::fromDateTime(QDateTime(QDate(2026, 3, 1).addDays(values.day), QTime(12, 0))));
        if (values.trashed)
            expense->setTrashedAt(Date::now());
        if (values.locked)
            expense->setLockedAt(Date::now());
        return expense;
    }

    // A saved locked expense whose lock is then changed: the next save of the context is refused.
    void makeNextSaveFail()
    {
        Expense* locked = expense(nullptr, {.gross = 1, .locked = true});
        ASSERT_SAVED(view());
        locked->setLockedAt(Date::fromUnixSeconds(0));
    }

    QList<QPair<QString, QString>> m_alerts;
};
