// The realistic invoices the writer tests write in every syntax, with the totals the amount engine
// gives them; the reading tests read the same files back.
#pragma once

#include "EInvoiceFixtures.h"

#include <functional>
#include <span>
#include <utility>

class WrittenInvoices;

struct WrittenCase
{
    const char* name;
    // The invoice and its seller, built in the test's store.
    std::function<std::pair<Invoice*, CompanyProfile*>(WrittenInvoices&)> build;
    // The formats the application lets the invoice leave in, by archive key; every other format
    // is refused with the German reason.
    const char* readyIn = "cii xrechnung peppol";
};

class WrittenInvoices : public EInvoiceStoreTest, public ::testing::WithParamInterface<WrittenCase>
{
public:
    using EInvoiceStoreTest::client;
    using EInvoiceStoreTest::company;
    using EInvoiceStoreTest::germanClient;
    using EInvoiceStoreTest::invoice;
    using EInvoiceStoreTest::line;
    ObjectContext& context() { return view(); }
};

std::span<const WrittenCase> writtenCases();

// The document totals in cents, negated for a document written as a credit note.
struct ExpectedTotals
{
    qint64 lineTotal = 0;
    qint64 allowanceTotal = 0;
    qint64 taxBasis = 0;
    qint64 tax = 0;
    qint64 grand = 0;
    qint64 prepaid = 0;
};

ExpectedTotals expectedTotals(const Invoice& invoice, bool negate);
