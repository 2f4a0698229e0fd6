// How the original views read an e-invoice from an original and show it readably.
// Marked place: the e-invoice reader of the receipt intake and the readable e-invoice view (with its
// tabs) replace `standard()` once they exist; until then it reads CII and UBL XML and the XML a PDF
// carries under its usual names, and shows an overview of the invoice's key data.
#pragma once

#include "einvoice_reading/EInvoiceDocument.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

struct ExpenseEInvoiceSupport
{
    using Reading = std::shared_ptr<const EInvoiceDocument>;

    // Runs on a worker thread; none when the bytes hold no readable e-invoice.
    std::function<Reading(const QByteArray& bytes, const std::optional<QString>& fileName)> read;
    // The readable view of a reading, opened on its overview.
    std::function<QWidget*(const EInvoiceDocument& reading, QWidget* parent)> readableView;

    static ExpenseEInvoiceSupport standard();
};
