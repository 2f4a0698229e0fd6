// A fresh store with helpers that build invoices, their lines and payments for the invoice tests.
#pragma once

#include "TaxValuesTestSupport.h"

#include "model/DocumentLine.h"

// Builders for invoice tests: they insert rows into the fixture's view(), fill them through the
// raw setters and link them to the invoice passed in. Statuses, types and methods go in as plain
// text, so a test can also store values that cannot be read. Nothing is saved here; a test that
// needs the rows in the store saves them itself.
class InvoiceTest : public TaxValuesTest
{
protected:
    // Passing std::nullopt as type clears the stored type, which differs from storing an unknown
    // one.
    Invoice* invoice(const char* status = "draft", std::optional<const char*> type = "standard")
    {
        auto* document = view().insert<Invoice>();
        document->setStatusRaw(QString::fromLatin1(status));
        document->setDocumentTypeRaw(type ? std::optional<QString>(QString::fromLatin1(*type)) : std::nullopt);
        return document;
    }

    InvoiceLineItem* line(
        Invoice* document, double quantity, double unitPrice, double rate = 0.19, const char* itemType = "standard")
    {
        auto* item = view().insert<InvoiceLineItem>();
        item->setQuantity(quantity);
        item->setUnitPrice(unitPrice);
        item->setVatRate(rate);
        item->setItemType(QString::fromLatin1(itemType));
        // Counted before the item joins the invoice, so the first line gets 1.
        item->setPosition(int(document->lineItems().size()) + 1);
        document->addToLineItems(item);
        return item;
    }

    InvoicePayment* payment(Invoice* document, double amount, const char* method = "bankTransfer",
        const Date& date = TaxTestSupport::noon(2024, 3, 10))
    {
        auto* row = view().insert<InvoicePayment>();
        row->setAmount(amount);
        row->setDate(date);
        row->setMethodRaw(QString::fromLatin1(method));
        row->setInvoice(document);
        return row;
    }
};
