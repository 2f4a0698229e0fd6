// What the invoice detail screen decides and says about its invoice, read from the store on every
// redraw: the guards, the issue confirmation, the status header, the related-document rows, the
// duplicate warnings and which store changes concern the invoice.
#pragma once

#include "store/Date.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class CompanyProfile;
class Invoice;
class ObjectContext;
struct ObjectChanges;
struct SavedChanges;

namespace InvoiceDetailRules {

// ---- Guards ---------------------------------------------------------------------------------------
// A draft, or a stored status no one knows.
bool isEditable(const Invoice& invoice);
// Why an invoice that is not editable cannot be edited, and what can be done with it instead: a
// cancelled one stays as issued and is duplicated into a new draft; an issued one is corrected by a
// cancellation or a correction.
QString editRefusal(const Invoice& invoice);
// Issued, cancellable, and neither credited nor corrected yet.
bool offersCancellation(const Invoice& invoice);
// "Entwurf" unless the status is known and not draft, then the stored number.
QString navigationTitle(const Invoice& invoice);
QString duplicateActionTitle(const Invoice& invoice);
// The message of the trash confirmation, naming the display number and the 30 days.
QString trashMessage(const Invoice& invoice);

// ---- Issuing --------------------------------------------------------------------------------------
QString issueConfirmationTitle(const Invoice& invoice);
// The paragraphs in order: locked, corrections, custom number, date, attachments, service date,
// VAT-ID warnings. `company` is the invoice's own company; null counts as Germany.
QString issueConfirmationMessage(const Invoice& invoice, const CompanyProfile* company);
// The invoice date as text when its day lies before the day of `now`; none otherwise.
std::optional<QString> pastInvoiceDate(const Invoice& invoice, const Date& now);
// "a", "a und b", "a, b und c".
QString joinedList(const QStringList& items);

// ---- Status header --------------------------------------------------------------------------------
enum class Tint { gray, blue, red, green, orange, purple, teal, indigo, brown };
Tint statusTint(const Invoice& invoice, const Date& now);
QString statusSymbol(const Invoice& invoice);
QString statusTitle(const Invoice& invoice);
// A stored "sent" invoice past its due day.
bool showsOverdueBadge(const Invoice& invoice, const Date& now);
// "<number> · 31.01.2024" in the German date form.
QString numberLine(const Invoice& invoice);
// "Teilweise bezahlt · Restbetrag: 200,00 €" while something was paid but not all; none otherwise.
std::optional<QString> partialPaymentLine(const Invoice& invoice);
// The remaining amount of the partial-payment line: due less every entry, in cents, never below 0.
double remainingAmount(const Invoice& invoice);

// ---- Sections -------------------------------------------------------------------------------------
// "Positionen (n)": n counts the lines that are not page breaks.
QString positionsTitle(const Invoice& invoice);
// The header or the footer note is a non-empty text.
bool showsNotes(const Invoice& invoice);

// ---- Related documents ----------------------------------------------------------------------------
struct RelatedRow
{
    QString symbol;
    Tint tint = Tint::blue;
    QString title;
    QString subtitle;
    // The invoice a tap opens; none makes the row inert.
    std::optional<QUuid> target;
    bool operator==(const RelatedRow&) const = default;
};
QString originalReferenceText(const Invoice& invoice);
QString cancellationReferenceText(const Invoice& cancellation);
QString recurringDuplicateText(const QList<Invoice*>& others);
// The referred invoice for a cancellation, credit note or correction; otherwise its cancellation,
// credit notes and corrections, in that order.
QList<RelatedRow> relatedRows(const Invoice& invoice, ObjectContext& context);

// ---- Duplicate numbers ----------------------------------------------------------------------------
// Another issued invoice of the same company carries the same number (one indexed count).
bool hasDuplicateNumber(const Invoice& invoice, ObjectContext& context);

// ---- Changes --------------------------------------------------------------------------------------
// A payment of the invoice, a document referring to it, or the invoice it refers to changed.
bool isRelatedChange(const ObjectChanges& changes, const QUuid& invoiceID, const std::optional<QUuid>& originalID);
// The same for a save of another context merged into `context`: the objects it inserted are not
// among the context's own changes, so they are read from the store.
bool isRelatedMerge(
    ObjectContext& context, const SavedChanges& changes, const QUuid& invoiceID, const std::optional<QUuid>& originalID);

} // namespace InvoiceDetailRules
