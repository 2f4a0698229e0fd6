// The e-invoice reading and readable view of the original views.
#include "expenses/views/ExpenseEInvoiceSupport.h"

#include "einvoice_reading/views/EInvoiceReadableView.h"

// Supplies the two callbacks the original views need: one turns an original's bytes into a shared,
// read-only reading or a text saying why there is none, the other builds the widget for a reading.
ExpenseEInvoiceSupport ExpenseEInvoiceSupport::standard()
{
    ExpenseEInvoiceSupport support;
    support.read = [](const QByteArray& bytes, const std::optional<QString>& fileName) -> Outcome {
        std::variant<EInvoiceReading, QString> read = EInvoiceReading::readOrReason(bytes, fileName);
        if (EInvoiceReading* reading = std::get_if<EInvoiceReading>(&read))
            return std::make_shared<const EInvoiceReading>(std::move(*reading));
        // Holding no reading, the variant must hold the reason.
        return std::get<QString>(std::move(read));
    };
    support.readableView = [](const EInvoiceReading& reading, QWidget* parent) -> QWidget* {
        return new EInvoiceReadableView(reading, parent);
    };
    return support;
}
