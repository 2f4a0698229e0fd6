// A store with a main company and the records a trash test puts into it; save failures are caught
// as alerts instead of being shown.
#pragma once

#include "StoreFixture.h"

#include "model/Entities.h"
#include "numbering/issuing/DraftTemplateHook.h"
#include "store/SaveFailure.h"

#include <optional>
#include <utility>

// Adds a saved main company to the store fixture, with helpers that insert invoices, quotes,
// expenses and suppliers with a chosen trash date. The single-record helpers leave saving to the
// caller, while addMixedRecords saves its whole set. Alerts about failed saves are collected in
// m_alerts from SetUp on; TearDown removes that presenter and any draft hook before the base
// fixture closes the store.
class TrashFixture : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        m_profile = addMainProfile(QStringLiteral("Muster GmbH"));
        // Comes after the profile has been saved, so that the refresh can find it.
        m_company->refresh(view());
        setSaveFailureAlertPresenter([this](const QString& title, const QString& message) {
            m_alerts.append({ title, message });
        });
    }
    void TearDown() override
    {
        // The presenter captures this fixture and a hook may capture a test's locals, so neither
        // may stay installed once the test is over.
        setSaveFailureAlertPresenter({});
        DraftTemplateHook::install({});
        StoreFixture::TearDown();
    }

    static Date daysAgo(int days) { return Date::now().addingDays(-days); }

    // A pending deletion of a locked expense: every save of the context fails until it is undone.
    static void breakSaves(ObjectContext& context)
    {
        auto* expense = context.insert<Expense>();
        expense->setLockedAt(Date::now());
        // The locked expense is stored first, so that the deletion below concerns a saved record.
        ASSERT_TRUE(context.saveIfChanged().ok());
        context.deleteObject(expense);
    }

    // No trash date means the invoice is live, and no company means it belongs to the main
    // company. The gross total of 119 is what the amount checks compare with.
    Invoice* addInvoice(const QString& number, const QString& status, std::optional<Date> trashedAt,
        const std::optional<QUuid>& company = std::nullopt)
    {
        auto* invoice = view().insert<Invoice>();
        invoice->setInvoiceNumber(number);
        invoice->setStatusRaw(status);
        invoice->setTrashedAt(trashedAt);
        invoice->setCompanyID(company);
        invoice->setClientNameSnapshot(QStringLiteral("Kunde AG"));
        invoice->setGrossTotal(119);
        return invoice;
    }
    Quote* addQuote(
        const QString& number, std::optional<Date> trashedAt, const std::optional<QUuid>& company = std::nullopt)
    {
        auto* quote = view().insert<Quote>();
        quote->setQuoteNumber(number);
        quote->setTrashedAt(trashedAt);
        quote->setCompanyID(company);
        return quote;
    }
    Expense* addExpense(const QString& seller, std::optional<Date> trashedAt)
    {
        auto* expense = view().insert<Expense>();
        expense->setSellerName(seller);
        expense->setDocumentKindRaw(QStringLiteral("invoice"));
        expense->setCurrencyCode(QStringLiteral("EUR"));
        // Noon keeps the date clear of midnight; the rows show it as 05.03.2026.
        expense->setInvoiceDate(Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(12, 0))));
        expense->setGrossTotal(59.5);
        expense->setTrashedAt(trashedAt);
        return expense;
    }
    Supplier* addSupplier(const QString& name, std::optional<Date> trashedAt)
    {
        auto* supplier = view().insert<Supplier>();
        supplier->setName(name);
        supplier->setPostalCode(QStringLiteral("10115"));
        supplier->setCity(QStringLiteral("Berlin"));
        supplier->setTrashedAt(trashedAt);
        return supplier;
    }
    // Records of every kind in the trash of the main company, some outside it (alive, of another
    // company, locked); the supplier named "Mit Ausgabe" is still named by a trashed expense.
    Expense* addMixedRecords()
    {
        AdditionalCompany* other = addAdditionalCompany(QStringLiteral("Tochter KG"));
        // The older invoice goes in first, so a list that kept the order of insertion would fail
        // the newest-first check.
        addInvoice(QStringLiteral("RE-alt"), QStringLiteral("draft"), daysAgo(5));
        addInvoice(QStringLiteral("RE-neu"), QStringLiteral("draft"), daysAgo(1));
        addInvoice(QStringLiteral("RE-live"), QStringLiteral("draft"), std::nullopt);
        addInvoice(QStringLiteral("RE-fremd"), QStringLiteral("draft"), daysAgo(1), other->id());
        addQuote(QStringLiteral("AN-1"), daysAgo(2));
        Expense* locked = addExpense(QStringLiteral("Festgeschrieben"), daysAgo(2));
        // The lock keeps this expense out of the list although it has a trash date.
        locked->setLockedAt(daysAgo(3));
        addExpense(QStringLiteral("Büromarkt"), daysAgo(3));
        Supplier* withExpense = addSupplier(QStringLiteral("Mit Ausgabe"), daysAgo(1));
        Expense* trashedExpense = addExpense(QStringLiteral("Tinte"), daysAgo(1));
        // This link does two things: it holds the supplier back from the list, and it titles the
        // expense "Mit Ausgabe" instead of "Tinte".
        trashedExpense->setSupplier(withExpense);
        addSupplier(QStringLiteral("Papier Meyer"), daysAgo(4));
        EXPECT_TRUE(view().saveIfChanged().ok());
        // Handed back so that a test can delete it and watch the supplier appear.
        return trashedExpense;
    }
    bool exists(const ManagedObject* object) { return object->isValid() && !object->isDeleted(); }

    CompanyProfile* m_profile = nullptr;
    QList<std::pair<QString, QString>> m_alerts;
};
