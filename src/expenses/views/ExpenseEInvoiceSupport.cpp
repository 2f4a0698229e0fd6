// The e-invoice reading and readable view of the original views.
#include "expenses/views/ExpenseEInvoiceSupport.h"

#include "einvoice_reading/views/EInvoiceReadableView.h"

ExpenseEInvoiceSupport ExpenseEInvoiceSupport::standard()
{
    ExpenseEInvoiceSupport support;
    support.read = [](const QByteArray& bytes, const std::optional<QString>& fileName) -> Reading {
        std::optional<EInvoiceReading> reading = EInvoiceReading::read(bytes, fileName);
        return reading ? std::make_shared<const EInvoiceReading>(std::move(*reading)) : nullptr;
    };
    support.readableView = [](const EInvoiceReading& reading, QWidget* parent) -> QWidget* {
        return new EInvoiceReadableView(reading, parent);
    };
    return support;
}
