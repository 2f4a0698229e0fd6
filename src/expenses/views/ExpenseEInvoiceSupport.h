// How the original views read an e-invoice from an original and show it readably.
#pragma once

#include "receipts/EInvoiceReading.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QWidget;

struct ExpenseEInvoiceSupport
{
    using Reading = std::shared_ptr<const EInvoiceReading>;
    // The reading, or the reader's own German text of why the bytes hold no readable e-invoice.
    using Outcome = std::variant<Reading, QString>;

    // Runs on a worker thread.
    std::function<Outcome(const QByteArray& bytes, const std::optional<QString>& fileName)> read;
    // The readable view of a reading, opened on its overview.
    std::function<QWidget*(const EInvoiceReading& reading, QWidget* parent)> readableView;

    // The receipt intake's reading (bare XML or a hybrid PDF, with its checks and discount tiers)
    // and the readable e-invoice view.
    static ExpenseEInvoiceSupport standard();
};
