// How the original views read an e-invoice from an original and show it readably.
#pragma once

#include "receipts/EInvoiceReading.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

struct ExpenseEInvoiceSupport
{
    using Reading = std::shared_ptr<const EInvoiceReading>;

    // Runs on a worker thread; none when the bytes hold no readable e-invoice.
    std::function<Reading(const QByteArray& bytes, const std::optional<QString>& fileName)> read;
    // The readable view of a reading, opened on its overview.
    std::function<QWidget*(const EInvoiceReading& reading, QWidget* parent)> readableView;

    // The receipt intake's reading (bare XML or a hybrid PDF, with its checks and discount tiers)
    // and the readable e-invoice view.
    static ExpenseEInvoiceSupport standard();
};
