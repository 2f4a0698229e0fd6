// The expense editor's derived values: task keys, the e-invoice card, recognised values and duplicates.
#include "expenses/ExpenseEditorChecks.h"

#include "expenses/ExpenseDisplay.h"
#include "expenses/ExpenseFormModel.h"

#include "company/ExpenseSourceKind.h"
#include "format/DateFormatting.h"
#include "model/Expense.h"
#include "model/IBANChecks.h"
#include "model/Supplier.h"
#include "receipts/SupplierMatcher.h"
#include "store/LocalizedStrings.h"

#include <cmath>

using LocalizedStrings::text;

namespace ExpenseEditorChecks {

namespace {

// Derives what the expense editor shows and asks from plain inputs, keeping no state of its own
// between calls. The key functions turn the current original, pending file or form values into
// text that changes with them, or into nothing when the task has no work. The card and recognition
// functions compare a draft with what the form holds, using the same normalisation on both sides
// for names and VAT IDs. The duplicate functions turn matches found elsewhere into a notice and a
// question. An unknown stored source kind is read as manual, which keeps such an expense out of
// recognition and out of the applied e-invoices.
ExpenseSourceKind sourceKindOf(const Expense& expense)
{
    return ExpenseSourceKind::fromRawValue(expense.sourceKindRaw()).value_or(ExpenseSourceKind::manual);
}

bool sameDay(const std::optional<Date>& recognised, const Date& form)
{
    // An absent recognised date matches no form date, so the field is then reported as changed.
    // The time of day plays no part.
    return recognised && recognised->localDay() == form.localDay();
}

// Both normalised: one-sided values differ, two absent ones do not.
bool differ(const std::optional<QString>& one, const std::optional<QString>& other)
{
    return one != other;
}

} // namespace

// ---- Keys ----------------------------------------------------------------------------------------

std::optional<QString> fileDuplicatesKey(const std::optional<PendingOriginal>& pending)
{
    if (!pending)
        return std::nullopt;
    // The digest is the key, so receiving a file with the same digest again leaves the key as it
    // was.
    return pending->sha256;
}

std::optional<QString> eInvoiceSourceKey(const std::optional<ExpenseOriginalSource>& current)
{
    if (!current || !current->carriesEInvoice())
        return std::nullopt;
    return current->id();
}

bool isRecognizableExpense(const Expense* existing)
{
    if (!existing || !existing->needsReview())
        return false;
    const ExpenseSourceKind kind = sourceKindOf(*existing);
    return kind == ExpenseSourceKind::pdf || kind == ExpenseSourceKind::image || kind == ExpenseSourceKind::scan;
}

std::optional<QString> recognitionSourceKey(bool recognitionEnabled, const std::optional<PendingOriginal>& pending,
    const std::optional<ExpenseOriginalSource>& current, const Expense* existing)
{
    // The order matters: `current` is tested before it is dereferenced, and a pending file rules
    // out recognition of the stored original here.
    if (!recognitionEnabled || pending || !current || current->carriesEInvoice() || current->isXML()
        || !isRecognizableExpense(existing))
        return std::nullopt;
    return current->id();
}

QString numberCheckKey(const Supplier* supplier, const QString& sellerName, const std::optional<QString>& sellerVATID,
    const QString& number)
{
    const QString supplierKey = supplier ? supplier->id().toString(QUuid::WithoutBraces) : QString();
    // Missing parts stay as empty places, so values do not move into a neighbour's position: no
    // supplier, seller "Sommer", no VAT ID and number "A-7" give "|Sommer||A-7".
    return QStringList { supplierKey, sellerName, sellerVATID.value_or(QString()), number }.join(QLatin1Char('|'));
}

// ---- E-invoice card --------------------------------------------------------------------------------

std::optional<EInvoiceExpenseDraft> shownEInvoiceDraft(
    const std::optional<PendingOriginal>& pending, const std::optional<EInvoiceReading>& reading)
{
    // The pending file's draft comes first, even when a reading is at hand as well.
    if (pending && pending->eInvoice)
        return pending->eInvoice;
    if (reading)
        return EInvoiceExpenseDraft::make(*reading);
    return std::nullopt;
}

bool eInvoiceApplied(
    const std::optional<PendingOriginal>& pending, const std::optional<QUuid>& appliedFileID, const Expense* existing)
{
    // An empty appliedFileID equals no id, so a pending file counts as not applied until its own
    // id is recorded. The existing expense is not consulted in this case.
    if (pending)
        return appliedFileID == pending->id;
    if (!existing || !existing->needsReview())
        return false;
    const ExpenseSourceKind kind = sourceKindOf(*existing);
    return kind == ExpenseSourceKind::eInvoiceXML || kind == ExpenseSourceKind::eInvoicePDF;
}

EInvoiceCardContent eInvoiceCard(const EInvoiceCardInputs& inputs)
{
    EInvoiceCardContent card;
    // Without a draft the card is returned with empty texts and all its flags off.
    if (!inputs.draft)
        return card;
    const EInvoiceExpenseDraft& draft = *inputs.draft;
    // The reading's count takes precedence over the one stored in the draft, and the same number
    // drives both the warning line and the card's look.
    const int warnings = inputs.reading ? inputs.reading->warningCount() : draft.warningCount;

    card.title = LocalizedStrings::format(QStringLiteral("expense.eInvoice.title %@"), { draft.formatSummary });
    // With neither flag set no line appears, since there is no draft in the form that could still
    // be applied.
    if (inputs.applied)
        card.lines << text(QStringLiteral("expense.eInvoice.applied"));
    else if (inputs.pendingCarriesDraft)
        card.lines << text(QStringLiteral("expense.eInvoice.notApplied"));
    if (!draft.isCompleteInvoice)
        card.lines << text(QStringLiteral("expense.eInvoice.incomplete"));
    if (draft.vatLinesAreDerived)
        card.lines << text(QStringLiteral("expense.eInvoice.derivedVAT"));
    if (warnings > 0)
        card.lines << LocalizedStrings::plural(QStringLiteral("expense.eInvoice.checkWarnings %lld"), warnings);
    else
        card.lines << text(QStringLiteral("expense.eInvoice.checkPassed"));
    const std::optional<QString> buyer = SupplierMatcher::normalizedVATID(draft.buyerVATID);
    const std::optional<QString> own = SupplierMatcher::normalizedVATID(inputs.companyVATID);
    // Both VAT IDs must be present after normalisation before they are compared, so a missing one
    // raises no line. The line names the buyer, or shows the VAT ID as written in the draft when
    // there is no name.
    if (buyer && own && *buyer != *own)
        card.lines << LocalizedStrings::format(QStringLiteral("expense.eInvoice.otherBuyer %@"),
            { draft.buyerName.value_or(draft.buyerVATID.value_or(QString())) });
    if (inputs.offeredSupplier) {
        card.newSupplierName = inputs.offeredSupplier->name;
        card.lines << LocalizedStrings::format(QStringLiteral("expense.eInvoice.newSupplier %@"), { *card.newSupplierName });
    }

    // The other-buyer and new-supplier lines do not count here: a complete invoice with 0 warnings
    // and no derived VAT lines keeps the seal even when they are shown.
    card.isWarning = warnings > 0 || !draft.isCompleteInvoice || draft.vatLinesAreDerived;
    card.symbol = card.isWarning ? QStringLiteral("exclamationmark.triangle") : QStringLiteral("checkmark.seal");
    // Details need the full reading; a card built from the draft alone does not offer them.
    card.showsDetails = inputs.reading != nullptr;
    card.showsApply = !inputs.applied && inputs.pendingCarriesDraft;
    return card;
}

// ---- Recognised values -----------------------------------------------------------------------------

bool recognitionApplied(
    const std::optional<PendingOriginal>& pending, const std::optional<QUuid>& appliedFileID, bool hasRecognitionSourceKey)
{
    // As with the e-invoice, a pending file is judged by its id alone; the source key matters when
    // no file is pending.
    if (pending)
        return appliedFileID == pending->id;
    return hasRecognitionSourceKey;
}

bool isRecognitionFieldChanged(ReceiptRecognitionDraft::Field field, const ReceiptRecognitionDraft& recognition,
    const ExpenseFormModel& form, const ReceiptRecognition::OwnIdentity& identity)
{
    using Field = ReceiptRecognitionDraft::Field;
    switch (field) {
    case Field::seller:
        // Once a supplier is linked, the typed seller name is not compared and the field counts as
        // unchanged.
        if (form.supplier())
            return false;
        return differ(SupplierMatcher::normalizedName(form.sellerName()), SupplierMatcher::normalizedName(recognition.sellerName));
    case Field::number:
        // A missing recognised number is compared as empty text, so it matches a form field that
        // is blank after trimming.
        return form.supplierInvoiceNumber().trimmed() != recognition.number.value_or(QString());
    case Field::invoiceDate:
        return !sameDay(recognition.invoiceDate, form.invoiceDate());
    case Field::serviceDate:
        // Both ends are needed for a period. With one end missing the check falls through to the
        // single service date, and in either case the form's mode must match as well as the days.
        if (recognition.servicePeriodStart && recognition.servicePeriodEnd)
            return !(form.serviceMode() == ExpenseServiceMode::period
                && sameDay(recognition.servicePeriodStart, form.servicePeriodStart())
                && sameDay(recognition.servicePeriodEnd, form.servicePeriodEnd()));
        return !(form.serviceMode() == ExpenseServiceMode::date && sameDay(recognition.serviceDate, form.serviceDate()));
    case Field::dueDate:
        return !form.hasDueDate() || !sameDay(recognition.dueDate, form.dueDate());
    case Field::amounts:
        // Amounts are doubles, so they are compared with a tolerance of half a cent: 119.00
        // against 119.004 is unchanged, against 119.01 changed. A gross without a usable amount
        // counts as 0.
        return std::abs(form.linesGrossTotal() - ReceiptRecognitionDraft::formAmount(recognition.gross).value_or(0)) >= 0.005;
    case Field::currency:
        // Only the form's side is put in upper case, so the recognised code has to arrive in upper
        // case to match. The IBAN comparison below likewise takes the recognised value as it
        // stands.
        return form.currencyCode().toUpper() != recognition.currencyCode.value_or(QString());
    case Field::vatID:
        return differ(SupplierMatcher::normalizedVATID(form.sellerVATID()),
            SupplierMatcher::normalizedVATID(recognition.sellerVATID));
    case Field::iban:
        return compactUppercased(form.supplierIBAN()) != recognition.iban.value_or(QString());
    case Field::paymentMethod:
        return form.paymentMethod() != recognition.paymentMethod;
    case Field::paid:
        // The recognised value is not consulted: the field counts as changed as soon as the form
        // is not marked paid.
        return !form.isPaid();
    case Field::documentKind:
        return !recognition.documentKind || *recognition.documentKind != form.documentKind();
    case Field::taxTreatment:
        // The recognition's suggestion depends on the company's identity, so the caller must pass
        // the one used when the values were taken over, or the comparison may differ without an
        // edit.
        return form.taxTreatment() != recognition.suggestedTaxTreatment(identity);
    }
    return true;
}

QList<std::pair<int, QRectF>> evidenceAreas(
    const ReceiptRecognitionDraft& recognition, ReceiptRecognitionDraft::Field field)
{
    QList<std::pair<int, QRectF>> areas;
    // A field without evidence gives an empty list.
    for (const Murello::ReceiptEvidence& evidence : recognition.evidence.value(field)) {
        const Murello::Rect box = evidence.box.standardized();
        areas.append({ int(evidence.page), QRectF(box.x, box.y, box.width, box.height) });
    }
    return areas;
}

// ---- Duplicates ------------------------------------------------------------------------------------

QString duplicateMessage(const Expense& duplicate, int more)
{
    QStringList parts { ExpenseDisplay::displayTitle(duplicate),
        DateFormatting::germanDate(duplicate.invoiceDate()) };
    const QString internal = duplicate.internalNumber().value_or(QString());
    if (!internal.isEmpty())
        parts << internal;
    QString message = LocalizedStrings::format(
        QStringLiteral("expense.duplicate.reference %@"), { parts.join(QStringLiteral(" · ")) });
    if (duplicate.isTrashed())
        message += QLatin1Char(' ') + text(QStringLiteral("expense.duplicate.inTrash"));
    // `more` counts the duplicates besides the one described, so 0 adds nothing. This sentence
    // comes last, after the trash remark.
    if (more >= 1)
        message += QLatin1Char(' ') + LocalizedStrings::plural(QStringLiteral("expense.duplicate.more %lld"), more);
    return message;
}

std::optional<QString> saveQuestion(bool hasFileDuplicates, bool hasNumberDuplicates, const Expense* existing)
{
    QStringList questions;
    if (hasFileDuplicates)
        questions << text(QStringLiteral("expense.duplicate.file.question"));
    // A reviewed expense skips the number question even when duplicates exist, while the file
    // question above is asked regardless of review.
    if ((!existing || existing->needsReview()) && hasNumberDuplicates)
        questions << text(QStringLiteral("expense.duplicate.number.question"));
    if (questions.isEmpty())
        return std::nullopt;
    return questions.join(QLatin1Char(' '));
}

} // namespace ExpenseEditorChecks
