// What the expense editor derives from its original, its drafts and its form, without a widget: the keys
// its background tasks follow, the e-invoice card's lines and look, whether recognised values were taken
// over or changed since, the evidence areas of a recognised field, and the texts of the duplicate
// notices and of the question before saving.
#pragma once

#include "expenses/ExpenseOriginalSource.h"

#include "model/SupplierDraft.h"
#include "receipts/EInvoiceExpenseDraft.h"
#include "receipts/EInvoiceReading.h"
#include "receipts/PendingOriginal.h"
#include "receipts/ReceiptOwnIdentity.h"
#include "receipts/ReceiptRecognitionDraft.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <utility>

class Expense;
class ExpenseFormModel;
class Supplier;

namespace ExpenseEditorChecks {

// ---- Keys of the background tasks ------------------------------------------------------------------
// The pending file's digest; none without a pending file.
std::optional<QString> fileDuplicatesKey(const std::optional<PendingOriginal>& pending);
// The current original's id when it may carry an e-invoice; none otherwise.
std::optional<QString> eInvoiceSourceKey(const std::optional<ExpenseOriginalSource>& current);
// An imported expense still under review whose source kind (unknown text: manual) is PDF, image or scan.
bool isRecognizableExpense(const Expense* existing);
// The current original's id when recognition is on, no file is pending, the original is a stored one
// that carries no e-invoice and is no XML, and the expense is recognizable; none otherwise.
std::optional<QString> recognitionSourceKey(bool recognitionEnabled, const std::optional<PendingOriginal>& pending,
    const std::optional<ExpenseOriginalSource>& current, const Expense* existing);
// Supplier, seller name, seller VAT ID and number, joined by "|".
QString numberCheckKey(const Supplier* supplier, const QString& sellerName, const std::optional<QString>& sellerVATID,
    const QString& number);

// ---- E-invoice card --------------------------------------------------------------------------------
// The received file's draft, else the draft of the e-invoice read from the original; none without either.
std::optional<EInvoiceExpenseDraft> shownEInvoiceDraft(
    const std::optional<PendingOriginal>& pending, const std::optional<EInvoiceReading>& reading);
// With a received file: its draft was applied. Else an existing expense that came as an e-invoice and
// still awaits review.
bool eInvoiceApplied(const std::optional<PendingOriginal>& pending, const std::optional<QUuid>& appliedFileID,
    const Expense* existing);

struct EInvoiceCardInputs
{
    const EInvoiceExpenseDraft* draft = nullptr;
    // The e-invoice read from the current original, when the editor holds one.
    const EInvoiceReading* reading = nullptr;
    bool applied = false;
    // The form's received file carries an e-invoice draft.
    bool pendingCarriesDraft = false;
    std::optional<QString> companyVATID;
    // The form's new-supplier offer, when it makes one.
    std::optional<SupplierDraft> offeredSupplier;
};

struct EInvoiceCardContent
{
    QString title;
    // The status lines, in their order.
    QStringList lines;
    // Warnings, an incomplete invoice or derived VAT lines: orange with a triangle.
    bool isWarning = false;
    QString symbol;
    bool showsDetails = false;
    bool showsApply = false;
    // The name the new-supplier line and offer show; none without the offer.
    std::optional<QString> newSupplierName;
};

EInvoiceCardContent eInvoiceCard(const EInvoiceCardInputs& inputs);

// ---- Recognised values -----------------------------------------------------------------------------
// With a received file: its recognition was applied; else the stored original is being recognised.
bool recognitionApplied(const std::optional<PendingOriginal>& pending, const std::optional<QUuid>& appliedFileID,
    bool hasRecognitionSourceKey);
// The user changed the recognised value of the field in the form (dates compared by local day).
bool isRecognitionFieldChanged(ReceiptRecognitionDraft::Field field, const ReceiptRecognitionDraft& recognition,
    const ExpenseFormModel& form, const ReceiptRecognition::OwnIdentity& identity);
// Where the field was read: page and box in unit coordinates of the displayed page, in evidence order.
QList<std::pair<int, QRectF>> evidenceAreas(
    const ReceiptRecognitionDraft& recognition, ReceiptRecognitionDraft::Field field);

// ---- Duplicates ------------------------------------------------------------------------------------
// "Bürobedarf Sommer GmbH · 05.03.2026 · A-2026-0007", "(im Papierkorb)" for a trashed one, and the
// number of further duplicates.
QString duplicateMessage(const Expense& duplicate, int more);
// The question before saving: the file question, the number question (only for a new expense or one
// still under review), or both joined by a blank; none when nothing is to be asked.
std::optional<QString> saveQuestion(bool hasFileDuplicates, bool hasNumberDuplicates, const Expense* existing);

} // namespace ExpenseEditorChecks
