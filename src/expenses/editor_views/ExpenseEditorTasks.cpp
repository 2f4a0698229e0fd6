// The expense editor's four background tasks: the files and numbers already captured, the e-invoice of
// the current original and the recognition of an imported receipt under review. Each follows its key;
// a newer run makes an older one's result stale, and what a run fills in on an untouched form leaves
// it untouched.
#include "expenses/editor_views/ExpenseEditorView.h"

#include "expenses/ExpenseEditorChecks.h"
#include "expenses/ExpenseFormModel.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "receipts/ReceiptDuplicates.h"

namespace {

bool reviewsWithoutSupplier(const ExpenseFormModel& form)
{
    Expense* existing = form.existingExpense();
    return existing && existing->needsReview() && !form.supplier();
}

} // namespace

void ExpenseEditorView::followTasks()
{
    if (!m_didLoad)
        return;
    if (m_fileTask.follow(ExpenseEditorChecks::fileDuplicatesKey(m_form->pendingOriginal())))
        refreshFileDuplicates();
    const std::optional<ExpenseOriginalSource> original = currentOriginal();
    if (const std::optional<quint64> token = m_eInvoiceTask.follow(ExpenseEditorChecks::eInvoiceSourceKey(original)))
        runEInvoiceReading(*token);
    const std::optional<QString> recognitionKey = ExpenseEditorChecks::recognitionSourceKey(
        ReceiptRecognition::recognizesReceipts(), m_form->pendingOriginal(), original, m_form->existingExpense());
    if (const std::optional<quint64> token = m_recognitionTask.follow(recognitionKey))
        runRecognition(*token);
    const QString numberKey = ExpenseEditorChecks::numberCheckKey(
        m_form->supplier(), m_form->sellerName(), m_form->sellerVATID(), m_form->supplierInvoiceNumber());
    if (const std::optional<quint64> token = m_numberTask.follow(numberKey))
        runNumberCheck(*token);
}

void ExpenseEditorView::refreshFileDuplicates()
{
    const std::optional<PendingOriginal>& pending = m_form->pendingOriginal();
    m_fileDuplicates = pending ? ReceiptDuplicates::expensesWithFile(pending->sha256, m_inputs.existingExpense, m_context)
                               : QList<Expense*>();
    refresh();
}

void ExpenseEditorView::refreshNumberDuplicates()
{
    const QString number = m_form->supplierInvoiceNumber().trimmed();
    m_numberDuplicates = number.isEmpty()
        ? QList<Expense*>()
        : ReceiptDuplicates::expensesWithNumber(number, m_form->supplier(), m_form->sellerName(), m_form->sellerVATID(),
              companyScope(), m_inputs.existingExpense ? m_inputs.existingExpense : m_form->existingExpense(), m_context);
    refresh();
}

void ExpenseEditorView::changeAutomatically(const std::function<void()>& change)
{
    // Only a form without the user's changes may take the filled-in values as its loaded state.
    const bool untouched = m_loadedSnapshot.has_value() && !hasChanges();
    const bool wasLoading = m_loadingForm;
    m_loadingForm = true;
    change();
    m_loadingForm = wasLoading;
    if (untouched)
        rebase();
    refresh();
}

void ExpenseEditorView::runEInvoiceReading(quint64 token)
{
    const std::optional<ExpenseOriginalSource> original = currentOriginal();
    if (!original || !original->carriesEInvoice()) {
        m_eInvoice.reset();
        refresh();
        return;
    }
    m_environment.background.readEInvoice(original->bytesReader(), original->fileName(), this,
        [this, token](std::optional<EInvoiceReading> reading) {
            if (!m_eInvoiceTask.isCurrent(token))
                return;
            m_eInvoice = std::move(reading);
            if (!m_eInvoice) {
                refresh();
                return;
            }
            const EInvoiceExpenseDraft draft = EInvoiceExpenseDraft::make(*m_eInvoice);
            changeAutomatically([this, &draft] {
                m_form->adoptSellerDraft(draft.seller, true);
                if (!reviewsWithoutSupplier(*m_form))
                    return;
                if (Supplier* supplier = draft.findSupplier(companyScope(), m_context))
                    m_form->setSupplier(supplier);
            });
        });
}

void ExpenseEditorView::runRecognition(quint64 token)
{
    const std::optional<ExpenseOriginalSource> original = currentOriginal();
    if (!m_recognitionTask.key() || !original) {
        storeRecognition(std::nullopt);
        return;
    }
    const ExpenseDocument* stored = original->document();
    // What the intake read from this very original came with the editor: taken as it is, not read again.
    const Expense* existing = m_inputs.existingExpense;
    if (m_inputs.recognition && stored && existing && stored == existing->originalDocument()) {
        takeRecognition(token, m_inputs.recognition);
        return;
    }
    // Opened later from the list, the stored original is read again, with the editor's own company identity.
    m_environment.background.recognize(original->bytesReader(), m_ownIdentity, this,
        [this, token](std::optional<ReceiptRecognitionDraft> result) { takeRecognition(token, result); });
}

void ExpenseEditorView::takeRecognition(quint64 token, const std::optional<ReceiptRecognitionDraft>& result)
{
    if (!m_recognitionTask.isCurrent(token))
        return;
    storeRecognition(result);
    if (!result)
        return;
    changeAutomatically([this, &result] {
        m_form->adoptSellerDraft(result->supplierDraft(), result->offersNewSupplier());
        if (!reviewsWithoutSupplier(*m_form))
            return;
        if (Supplier* supplier = result->findSupplier(companyScope(), m_context, m_ownIdentity))
            m_form->setSupplier(supplier);
    });
}

void ExpenseEditorView::runNumberCheck(quint64 token)
{
    // Typing restarts the wait; only the run after the last keystroke looks the number up.
    m_environment.background.wait(numberCheckDelay, this, [this, token] {
        if (m_numberTask.isCurrent(token))
            refreshNumberDuplicates();
    });
}

void ExpenseEditorView::storeRecognition(const std::optional<ReceiptRecognitionDraft>& recognition)
{
    m_recognition = recognition;
    refresh();
}
