// The lists of the sidebar's sections as one table: how a test adds a record to each and reads back
// the record a row shows, for the tests that drive every list the same way.
#pragma once

#include "app/logic/AppTab.h"
#include "catalog/CatalogListModel.h"
#include "catalog/views/CatalogItemEditorView.h"
#include "catalog/views/CatalogListView.h"
#include "expenses/ExpenseRowsModel.h"
#include "expenses/views/ExpenseListView.h"
#include "lists/DocumentRowsModel.h"
#include "lists/views/InvoiceListView.h"
#include "lists/views/QuoteListView.h"
#include "model/CatalogItem.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/ExpenseVATLine.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "model/RecurringInvoice.h"
#include "model/Supplier.h"
#include "partners/ClientListModel.h"
#include "partners/SupplierListModel.h"
#include "partners/views/ClientListView.h"
#include "partners/views/SupplierListView.h"
#include "recurring/RecurringListModel.h"
#include "recurring/views/RecurringInvoiceListView.h"
#include "store/Date.h"
#include "store/ObjectContext.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace SectionLists {

// Builds a table that pairs each listed sidebar section with two functions: one writes a record
// into the object context, the other finds the section's view in a widget and reads back the name
// in a row. Both sides meet in recordName, so a test can compare names without knowing the record
// type. The add functions never call a save themselves, so a caller that needs stored records
// saves afterwards. An index says which record is added, a row says where the view shows it, and
// nothing here maps one to the other.
inline constexpr int recordCount = 40;

// Pads the index to two digits, so 7 gives "Eintrag 07" and text order equals number order from 0
// to 99. From 100 on that ends: "Eintrag 100" sorts before "Eintrag 11".
inline QString recordName(int index)
{
    return QStringLiteral("Eintrag %1").arg(index, 2, 10, QLatin1Char('0'));
}

struct ListCase
{
    // Points to a string literal in the table, so it stays valid for the whole run and nothing
    // frees it.
    const char* name;
    AppTab tab;
    // Adds the record of the index, named recordName(index), its date `index` days back.
    std::function<void(ObjectContext&, CompanyProfile&, int index)> add;
    // The name of the record a row of the section's screen shows; empty for no record.
    std::function<QString(QWidget& screen, int row)> nameAt;
};

// The case's name, not its bytes, in a test's name and its failures.
inline void PrintTo(const ListCase& listCase, std::ostream* out)
{
    *out << listCase.name;
}

// Accepts either the view itself or a widget that holds it at any depth. The caller must pass a
// screen for which one of the two is true, because the returned reference has no way to say "not
// found".
template <typename View> View& screenAs(QWidget& screen)
{
    // The cast comes first because findChild looks only at descendants and would miss a screen
    // that is itself the View.
    auto* view = qobject_cast<View*>(&screen);
    if (!view)
        view = screen.findChild<View*>();
    return *view;
}

// Reads the clock on every call, so two calls with the same argument can differ slightly. Zero
// gives the present moment.
inline Date daysBack(int days)
{
    return Date::now().addingDays(-days);
}

// The table is built on the first call and then shared. The functions capture nothing, so one
// table serves tests with different contexts and screens.
inline const QList<ListCase>& listCases()
{
    static const QList<ListCase> cases = {
        { "invoices", AppTab::invoices,
            [](ObjectContext& context, CompanyProfile&, int index) {
                auto* invoice = context.insert<Invoice>();
                // Index 7 gives "RE-2026-0007". The year is fixed text and does not follow the
                // invoice date set below.
                invoice->setInvoiceNumber(QStringLiteral("RE-2026-%1").arg(index, 4, 10, QLatin1Char('0')));
                invoice->setStatusRaw(QStringLiteral("sent"));
                invoice->setDocumentTypeRaw(QStringLiteral("standard"));
                invoice->setInvoiceDate(daysBack(index));
                // Fourteen days after the invoice date: index 14 falls due today, index 20 was due
                // six days ago. The list therefore holds both open and past due dates once the
                // index exceeds 14.
                invoice->setDueDate(daysBack(index).addingDays(14));
                // Only the snapshot carries the name. No Client is inserted, so this entry adds
                // nothing to the clients list.
                invoice->setClientNameSnapshot(recordName(index));
            },
            [](QWidget& screen, int row) {
                // The row's object is narrowed to Invoice, and a null result becomes the empty
                // name that nameAt promises.
                auto* invoice = ManagedObject::as<Invoice>(screenAs<InvoiceListView>(screen).rows().objectAt(row));
                return invoice ? invoice->clientNameSnapshot() : QString();
            } },
        { "quotes", AppTab::quotes,
            [](ObjectContext& context, CompanyProfile&, int index) {
                auto* quote = context.insert<Quote>();
                quote->setQuoteNumber(QStringLiteral("AN-2026-%1").arg(index, 4, 10, QLatin1Char('0')));
                quote->setStatusRaw(QStringLiteral("sent"));
                quote->setQuoteDate(daysBack(index));
                // Index 30 is valid until today and index 35 ended five days ago, so higher
                // indexes give quotes past their validity.
                quote->setValidUntilDate(daysBack(index).addingDays(30));
                quote->setClientNameSnapshot(recordName(index));
            },
            [](QWidget& screen, int row) {
                auto* quote = ManagedObject::as<Quote>(screenAs<QuoteListView>(screen).rows().objectAt(row));
                return quote ? quote->clientNameSnapshot() : QString();
            } },
        { "clients", AppTab::clients,
            [](ObjectContext& context, CompanyProfile&, int index) {
                auto* client = context.insert<Client>();
                client->setIsCompany(true);
                // The name goes into the same field that nameAt reads back below.
                client->setCompanyName(recordName(index));
            },
            [](QWidget& screen, int row) {
                Client* client = screenAs<ClientListView>(screen).model().clientAt(row);
                return client ? client->companyName().value_or(QString()) : QString();
            } },
        { "suppliers", AppTab::suppliers,
            [](ObjectContext& context, CompanyProfile&, int index) {
                auto* supplier = context.insert<Supplier>();
                supplier->setName(recordName(index));
            },
            [](QWidget& screen, int row) {
                Supplier* supplier = screenAs<SupplierListView>(screen).model().supplierAt(row);
                return supplier ? supplier->name() : QString();
            } },
        { "catalog", AppTab::catalog,
            [](ObjectContext& context, CompanyProfile&, int index) {
                auto* item = context.insert<CatalogItem>();
                item->setName(recordName(index));
                // Two groups: the list has section titles between the cards.
                item->setGroupName(index % 2 ? QStringLiteral("Material") : QStringLiteral("Arbeit"));
                item->setUnit(QStringLiteral("Stück"));
                // Gives every record its own price, from 10 at index 0 to 49 at index 39.
                item->setUnitPrice(10 + index);
                item->setItemType(QStringLiteral("standard"));
            },
            [](QWidget& screen, int row) {
                CatalogItem* item = screenAs<CatalogListView>(screen).model().itemAt(row);
                return item ? item->name() : QString();
            } },
        { "expenses", AppTab::expenses,
            [](ObjectContext& context, CompanyProfile& profile, int index) {
                // The only entry that uses the profile argument, as an expense is created for a
                // company.
                Expense* expense = Expense::create(QStringLiteral("manual"), &profile, context);
                expense->setSellerName(recordName(index));
                expense->setInvoiceDate(daysBack(index));
                expense->setReviewedAt(Date::now());
                expense->setPaymentStatusRaw(QStringLiteral("open"));
                // An expectation rather than an assertion: refused lines are reported as a failure
                // of the running test, while the caller goes on adding records.
                EXPECT_TRUE(expense->applyVATLines({ ExpenseVATLine(0.19, 100 + index, 19) }).ok());
            },
            [](QWidget& screen, int row) {
                Expense* expense = screenAs<ExpenseListView>(screen).rows().expense(row);
                return expense ? expense->sellerName().value_or(QString()) : QString();
            } },
        { "recurring", AppTab::recurring,
            [](ObjectContext& context, CompanyProfile&, int index) {
                auto* recurring = context.insert<RecurringInvoice>();
                recurring->setName(recordName(index));
                recurring->setIntervalRaw(QStringLiteral("monthly"));
                // Dates run forward here: index 0 starts in 30 days, index 39 in 69. No template
                // is due on the day of the test, and a higher index means a later date, the
                // reverse of the dated entries above.
                recurring->setStartDate(Date::now().addingDays(30 + index));
                recurring->setNextGenerationDate(Date::now().addingDays(30 + index));
            },
            [](QWidget& screen, int row) {
                RecurringInvoice* recurring = screenAs<RecurringInvoiceListView>(screen).model().templateAt(row);
                return recurring ? recurring->name() : QString();
            } },
    };
    return cases;
}

} // namespace SectionLists
