// Stored invoices for the editor's prefill, validation and save tests: a German seller with the
// data a real one has, a business client, and invoices with lines in one line each.
#pragma once

#include "InvoiceEditorTestSupport.h"

#include "model/InvoiceLineItem.h"

#include <QString>

#include <optional>

class InvoiceDocumentTest : public InvoiceEditorTest
{
protected:
    // The interface speaks German during each test.
    void SetUp() override;
    void TearDown() override;

    // A business client in Munich with VAT ID and e-mail.
    Client* germanClient();
    // An invoice of the type and status dated 15 March 2024 12:00, due 14 days later.
    Invoice* addInvoice(Client* client, const QString& number = QStringLiteral("RE-2024-0042"),
        const QString& status = QStringLiteral("sent"), DocumentType type = DocumentType::standard);
    InvoiceLineItem* addLine(Invoice* invoice, const QString& name, double quantity, double unitPrice, double rate,
        const QString& itemType = QStringLiteral("standard"));
    // A standard row of the editor.
    static LineItemFormData row(const QString& name, double quantity, double unitPrice, double rate);
    // A business client's editor for a new standard invoice with one row of 100.00 at 19 %.
    std::unique_ptr<InvoiceEditorViewModel> filledEditor(DocumentType type = DocumentType::standard);

    Client* m_client = nullptr;
};
