// What the recognition card of the expense editor says: whether the recognised values are in the
// form, whether the amounts are doubtful, and one chip per recognised value in field order with its
// label and display text.
#pragma once

#include "receipts/ReceiptRecognitionDraft.h"

#include "numbering/vocabulary/DocumentLanguage.h"
#include "tax/CompanyCountry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ReceiptRecognitionCardContent {

using Field = ReceiptRecognitionDraft::Field;

// What the user checks on the paper, one sentence for each doubt about the amounts: the total a line of the
// receipt prints, what the VAT lines add up to, no rate read, the VAT computed from the total.
QStringList doubtTexts(const ReceiptRecognitionDraft& draft);
// No total, amounts not confirmed against each other, or VAT worked out from the total: the card is
// tinted orange instead of the accent colour.
bool amountsAreDoubtful(const ReceiptRecognitionDraft& draft);
// The applied state (when the draft holds any value), the amount line when one applies, and the
// new-supplier line; for a photo nothing was read from, only that no text was recognised.
QStringList statusLines(
    const ReceiptRecognitionDraft& draft, bool isApplied, const std::optional<QString>& newSupplierName);
// The fields with a value, in declared order.
QList<Field> shownFields(const ReceiptRecognitionDraft& draft);
QString fieldLabel(Field field);
// The display text of the field's value; the rates of the amounts in the given interface language.
QString fieldValue(const ReceiptRecognitionDraft& draft, Field field,
    DocumentLanguage language = DocumentLanguage::interfaceLanguage());
// Upper case, in groups of four without a trailing blank.
QString groupedIBAN(const QString& iban);
// The gross with its currency and, unless the lines were derived, the rates of the VAT lines.
QString amountText(const ReceiptRecognitionDraft& draft, DocumentLanguage language);
// The same two with the rates written as the screens write them (VATRate::screenLabel).
QString fieldValue(const ReceiptRecognitionDraft& draft, Field field, CompanyCountry country);
QString amountText(const ReceiptRecognitionDraft& draft, CompanyCountry country);

} // namespace ReceiptRecognitionCardContent
