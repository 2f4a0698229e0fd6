// The reading of an XML file as JSON of all its business terms, for tests and for comparing tools.
#pragma once

#include "einvoice_reading/EInvoiceDocument.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <variant>

namespace EInvoiceJSON {

// The tree and the mapping its root names; the error text when the file gives no document.
std::variant<EInvoiceDocument, QString> read(const QByteArray& xml);

// Decimals as their exact text, dates as YYYY-MM-DD, absent values left out; lists keep order.
QJsonObject toJson(const EInvoiceDocument& document);

} // namespace EInvoiceJSON
