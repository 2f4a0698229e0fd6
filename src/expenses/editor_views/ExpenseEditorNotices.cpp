// The expense editor's notices about the received file and earlier captures: the e-invoice card with
// its details sheet, the recognised values, the duplicate and own-company notices with the duplicate
// sheet, and the recognised values' side of the editor (applied, changed, evidence, new supplier).
#include "expenses/editor_views/ExpenseEditorView.h"

#include "einvoice_reading/views/EInvoiceReadableView.h"
#include "expenses/ExpenseEditorChecks.h"
#include "expenses/ExpenseFormModel.h"
#include "expenses/editor_views/ExpenseEInvoiceCard.h"
#include "expenses/editor_views/ReceiptRecognitionCard.h"
#include "expenses/views/ExpenseDetailView.h"
#include "expenses/views/ExpenseNoticeCard.h"
#include "expenses/views/ExpenseOriginalPreview.h"
#include "company/views/IdentifierAlerts.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "receipts/ReceiptDuplicates.h"
#include "receipts/intake/ReceiptRecognitionCardContent.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/SheetDialog.h"
#include "ui/views/StyledLabel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using LocalizedStrings::text;

namespace {

// Turns the editor's state into the notices it shows and answers their buttons. The build methods
// add cards to a block from what the form, the received file and the duplicate lists hold now; the
// key methods press the same kind of state into one text that can be compared. The cards' buttons
// lead back into the editor, to apply values, mark evidence, open a sheet or create a supplier.
// requestSave is the gate before saving: missing fields, then unusual identifiers, then
// duplicates, each of which can hold it up.
QString noticeFlag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Each id carries its trash flag, 1 or 0, so the text changes when an expense is trashed or
// restored and not only when the list does.
QString idsOf(const QList<Expense*>& expenses)
{
    QStringList ids;
    for (const Expense* expense : expenses)
        ids << expense->id().toString() + noticeFlag(expense->isTrashed());
    return ids.join(QLatin1Char(','));
}

// A sheet with a title row and "Fertig" at the given side around the content.
SheetDialog* sheetAround(QWidget* window, QWidget* content, const QString& name, const QString& title, bool doneLeading)
{
    auto* sheet = new SheetDialog(window);
    sheet->setObjectName(name);
    sheet->setTabInReadingOrder(true);
    // Closing destroys the sheet, and with it the content, which is made its child below.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 10, 16, 10);
    auto* done = new QPushButton(text(QStringLiteral("Fertig")), sheet);
    done->setObjectName(QStringLiteral("done"));
    done->setFlat(true);
    QObject::connect(done, &QPushButton::clicked, sheet, &QDialog::accept);
    auto* heading = new StyledLabel(title, { TextStyle::Headline }, DesignTokens::primary(), sheet);
    if (doneLeading)
        bar->addWidget(done);
    bar->addStretch(1);
    bar->addWidget(heading);
    bar->addStretch(1);
    if (!doneLeading)
        bar->addWidget(done);
    column->addLayout(bar);
    content->setParent(sheet);
    column->addWidget(content, 1);
    return sheet;
}

} // namespace

// ---- The notices' blocks --------------------------------------------------------------------------------

std::optional<ExpenseEditorChecks::EInvoiceCardContent> ExpenseEditorView::eInvoiceCardContent() const
{
    const std::optional<EInvoiceExpenseDraft> draft = shownEInvoiceDraft();
    if (!draft)
        return std::nullopt;
    ExpenseEditorChecks::EInvoiceCardInputs inputs;
    // The inputs point at this local draft and at the member reading instead of copying them, so
    // they may be used only until this method returns.
    inputs.draft = &*draft;
    inputs.reading = m_eInvoice ? &*m_eInvoice : nullptr;
    inputs.applied = eInvoiceApplied();
    inputs.pendingCarriesDraft = m_form->pendingOriginal() && m_form->pendingOriginal()->eInvoice;
    CompanyProfile* profile = companyProfile();
    inputs.companyVATID = profile ? profile->vatID() : std::nullopt;
    if (m_form->canCreateSupplier())
        inputs.offeredSupplier = m_form->newSupplierDraft();
    return ExpenseEditorChecks::eInvoiceCard(inputs);
}

void ExpenseEditorView::buildEInvoiceCard(QVBoxLayout* block)
{
    const std::optional<EInvoiceExpenseDraft> draft = shownEInvoiceDraft();
    const std::optional<ExpenseEditorChecks::EInvoiceCardContent> content = eInvoiceCardContent();
    if (!draft || !content)
        return;
    ExpenseEInvoiceCard::Actions actions;
    actions.showDetails = [this] { showEInvoiceDetails(); };
    // The draft is captured by value: the click applies the values this card was built from, even
    // if the form holds another file by then.
    actions.apply = [this, draft = *draft] { applyEInvoiceDraft(draft); };
    actions.setCreatesOnSave = [this](bool on) { chooseSupplierCreationOnSave(on); };
    actions.createNow = [this] { showNewSupplier(); };
    block->addWidget(new ExpenseEInvoiceCard(*content, m_form->createsSupplierOnSave(), std::move(actions)));
}

// Both cards' switches end here. Besides the value it records that it was chosen, so that a choice
// can be told from a preset.
void ExpenseEditorView::chooseSupplierCreationOnSave(bool on)
{
    m_form->setCreatesSupplierOnSave(on);
    m_form->setSupplierCreationChosen(true);
}

void ExpenseEditorView::buildRecognitionCard(QVBoxLayout* block)
{
    const std::optional<ReceiptRecognitionDraft> recognition = activeRecognition();
    if (!recognition)
        return;
    ReceiptRecognitionCard::Inputs inputs;
    inputs.draft = *recognition;
    inputs.isApplied = recognitionApplied();
    inputs.country = companyCountry();
    if (m_form->canCreateSupplier())
        if (const std::optional<SupplierDraft> draft = m_form->newSupplierDraft())
            inputs.newSupplierName = draft->name;
    // Handed over as a question and not as a value, so the card can read the current state
    // whenever it asks; the e-invoice card gets its switch's state once, when it is built.
    inputs.createsSupplierOnSave = [this] { return m_form->createsSupplierOnSave(); };
    inputs.setCreatesSupplierOnSave = [this](bool on) { chooseSupplierCreationOnSave(on); };
    inputs.isChanged = [this](ReceiptRecognitionDraft::Field field) { return isRecognitionFieldChanged(field); };
    inputs.onShow = [this](ReceiptRecognitionDraft::Field field) { showRecognitionEvidence(field); };
    inputs.onApply = [this, draft = *recognition] { applyRecognitionDraft(draft); };
    inputs.onCreateSupplier = [this] { createSupplierFromRecognition(); };
    block->addWidget(new ReceiptRecognitionCard(std::move(inputs)));
}

void ExpenseEditorView::buildDuplicateNotices(QVBoxLayout* block)
{
    // The first match is named and the others are only counted: three matches pass the first and
    // 2. File and number notices are independent and can both appear.
    if (!m_fileDuplicates.isEmpty())
        block->addWidget(duplicateNotice(text(QStringLiteral("Diese Datei ist schon gespeichert")), *m_fileDuplicates.first(),
            int(m_fileDuplicates.size()) - 1, DesignTokens::red()));
    if (!m_numberDuplicates.isEmpty())
        block->addWidget(duplicateNotice(text(QStringLiteral("Diese Rechnungsnummer gibt es schon")),
            *m_numberDuplicates.first(), int(m_numberDuplicates.size()) - 1, DesignTokens::orange()));
    if (isOwnCompanyInvoice()) {
        auto* own = new ExpenseNoticeCard(QStringLiteral("building.2"), DesignTokens::blue(),
            text(QStringLiteral("Das ist eine Rechnung Ihrer Firma")), text(QStringLiteral("expense.ownCompany.message")));
        own->setObjectName(QStringLiteral("ownCompanyNotice"));
        block->addWidget(own);
    }
}

ExpenseNoticeCard* ExpenseEditorView::duplicateNotice(const QString& title, Expense& duplicate, int more, const QColor& color)
{
    // A trashed expense cannot be opened from here: the notice says where it is instead.
    const bool trashed = duplicate.isTrashed();
    // The card keeps the id and not the expense, which may be gone by the time of the click; it is
    // fetched again then, and showDuplicate ignores a missing one.
    const QUuid shown = duplicate.id();
    auto* card = new ExpenseNoticeCard(QStringLiteral("exclamationmark.triangle.fill"), color, title,
        ExpenseEditorChecks::duplicateMessage(duplicate, more),
        trashed ? std::nullopt : std::optional<QString>(text(QStringLiteral("Anzeigen"))),
        [this, shown] { showDuplicate(Expense::fetch(shown, m_context)); });
    // The colour also tells the two kinds apart: red names the notice of the file, any other
    // colour that of the number.
    card->setObjectName(color == DesignTokens::red() ? QStringLiteral("fileDuplicateNotice")
                                                     : QStringLiteral("numberDuplicateNotice"));
    return card;
}

// Joins the state of the unreadable data and of the card into one text. Without a card only the
// first two parts remain, so its appearing changes the text too.
QString ExpenseEditorView::noticesKey() const
{
    const std::optional<PendingOriginal>& pending = m_form->pendingOriginal();
    QStringList parts { noticeFlag(pending && pending->hasUnreadableEInvoiceData),
        pending ? pending->unreadableEInvoiceReason : QString() };
    if (const std::optional<ExpenseEditorChecks::EInvoiceCardContent> card = eInvoiceCardContent())
        parts << card->title << card->lines << noticeFlag(card->showsApply) << noticeFlag(card->showsDetails)
              << noticeFlag(m_form->createsSupplierOnSave());
    return parts.join(QLatin1Char('|'));
}

// Empty without a recognition. Otherwise each field adds its value with a flag in front, 1 if
// changed in the form, so both an edit there and a newly read value alter the text.
QString ExpenseEditorView::recognitionKey() const
{
    const std::optional<ReceiptRecognitionDraft> recognition = activeRecognition();
    if (!recognition)
        return QString();
    QStringList parts { noticeFlag(recognitionApplied()), noticeFlag(m_form->pendingOriginal() && m_form->pendingOriginal()->recognition),
        m_form->canCreateSupplier() && m_form->newSupplierDraft() ? m_form->newSupplierDraft()->name : QString() };
    for (const ReceiptRecognitionDraft::Field field : ReceiptRecognitionDraft::allFields())
        parts << noticeFlag(isRecognitionFieldChanged(field)) + ReceiptRecognitionCardContent::fieldValue(*recognition, field);
    return parts.join(QLatin1Char('|'));
}

// With no own-company invoice and no duplicates this is 0||; the trash flags inside the lists
// matter because a trashed duplicate's notice has no button.
QString ExpenseEditorView::duplicatesKey() const
{
    return QStringList { noticeFlag(isOwnCompanyInvoice()), idsOf(m_fileDuplicates), idsOf(m_numberDuplicates) }.join(
        QLatin1Char('|'));
}

// ---- E-invoice ----------------------------------------------------------------------------------------

std::optional<EInvoiceExpenseDraft> ExpenseEditorView::shownEInvoiceDraft() const
{
    return ExpenseEditorChecks::shownEInvoiceDraft(m_form->pendingOriginal(), m_eInvoice);
}

bool ExpenseEditorView::eInvoiceApplied() const
{
    return ExpenseEditorChecks::eInvoiceApplied(m_form->pendingOriginal(), m_appliedEInvoiceFileID, m_form->existingExpense());
}

void ExpenseEditorView::showEInvoiceDetails()
{
    // The sheet needs the full reading; the card itself can also stand on a draft alone.
    if (!m_eInvoice)
        return;
    auto* view = new EInvoiceReadableView(*m_eInvoice);
    // A single warning is enough to open the checks first.
    view->setCurrentTab(
        m_eInvoice->warningCount() >= 1 ? EInvoiceReadableView::Tab::checks : EInvoiceReadableView::Tab::overview);
    SheetDialog* sheet
        = sheetAround(window(), view, QStringLiteral("eInvoiceDetailsSheet"), text(QStringLiteral("E-Rechnung")), false);
    sheet->setMinimumSize(640, 640);
    sheet->resize(760, 820);
    m_eInvoiceSheet = sheet;
    sheet->present();
}

// ---- Duplicates ---------------------------------------------------------------------------------------

bool ExpenseEditorView::isOwnCompanyInvoice() const
{
    return ReceiptDuplicates::isOwnCompanyInvoice(
        companyProfile(), m_form->supplier(), m_form->sellerName(), m_form->sellerVATID());
}

void ExpenseEditorView::showDuplicate(Expense* expense)
{
    // Checked again at the click: the expense may have been deleted or trashed since the notice
    // was built with its button.
    if (!expense || expense->isTrashed())
        return;
    ExpenseDetailView::Services services;
    services.currentProfile = m_environment.currentProfile;
    auto* detail = new ExpenseDetailView(m_context, *expense, services);
    SheetDialog* sheet = sheetAround(window(), detail, QStringLiteral("duplicateSheet"), QString(), true);
    sheet->setMinimumSize(900, 640);
    sheet->resize(1000, 720);
    m_duplicateSheet = sheet;
    sheet->present();
}

// Walks the checks in order and leaves at the first that needs an answer. The answer arrives in a
// callback, which either starts the walk again or saves; a refusal leaves the form as it is.
void ExpenseEditorView::requestSave()
{
    if (!m_form->missingFields().isEmpty() || m_isLoadingFile)
        return;
    // Unusual identifiers are asked about once, as every form asks; a changed one again.
    QList<IdentifierChecks::Finding> unusual;
    for (const IdentifierChecks::Finding& finding : IdentifierChecks::asking(IdentifierChecks::findings(m_form->identifierFields()))) {
        if (!m_confirmedFindings.contains(IdentifierChecks::confirmationKey(finding)))
            unusual.append(finding);
    }
    if (!unusual.isEmpty()) {
        // An alert left from an earlier attempt goes before a new one takes its place.
        if (m_alert)
            m_alert->deleteLater();
        // The callback holds its own copy of the findings, since the list here may be gone when
        // the answer comes.
        m_alert = IdentifierAlerts::openConfirmation(
            unusual, text(QStringLiteral("identifier.confirm.keep")), window(), this, [this, unusual](bool keep) {
                if (!keep)
                    return;
                for (const IdentifierChecks::Finding& finding : unusual)
                    m_confirmedFindings.insert(IdentifierChecks::confirmationKey(finding));
                // Starts from the top, because the form may have changed while the question was
                // open; the findings just confirmed are skipped this time.
                requestSave();
            });
        return;
    }
    // Both lists are renewed right before the question, so that it rests on the state at saving
    // and not on that of an earlier build.
    refreshFileDuplicates();
    refreshNumberDuplicates();
    const std::optional<QString> question = ExpenseEditorChecks::saveQuestion(
        !m_fileDuplicates.isEmpty(), !m_numberDuplicates.isEmpty(), m_form->existingExpense());
    if (!question) {
        save();
        return;
    }
    // Held while the alert is open and cleared when it finishes, whichever button ended it.
    m_duplicateQuestion = question;
    auto* alert = new HouseAlert(QMessageBox::Question, text(QStringLiteral("Beleg schon erfasst?")), *question,
        QMessageBox::NoButton, window());
    alert->setObjectName(QStringLiteral("duplicateAlert"));
    QPushButton* saveAnyway = alert->addButton(text(QStringLiteral("Trotzdem speichern")), QMessageBox::AcceptRole);
    saveAnyway->setObjectName(QStringLiteral("saveAnyway"));
    QPushButton* keep = alert->addButton(text(QStringLiteral("Abbrechen")), QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("keepEditing"));
    // Return keeps editing; saving a suspected duplicate takes a deliberate choice.
    alert->setDefaultButton(keep);
    connect(saveAnyway, &QPushButton::clicked, this, [this] { save(); });
    connect(alert, &QMessageBox::finished, this, [this] { m_duplicateQuestion.reset(); });
    showAlert(alert);
}

// ---- Recognised values ----------------------------------------------------------------------------------

std::optional<ReceiptRecognitionDraft> ExpenseEditorView::activeRecognition() const
{
    // A pending file decides alone: if it has no recognition the result is none, even when
    // m_recognition holds one.
    if (m_form->pendingOriginal())
        return m_form->pendingOriginal()->recognition;
    return m_recognition;
}

bool ExpenseEditorView::recognitionApplied() const
{
    return ExpenseEditorChecks::recognitionApplied(
        m_form->pendingOriginal(), m_appliedRecognitionFileID, m_recognitionTask.key().has_value());
}

bool ExpenseEditorView::isRecognitionFieldChanged(ReceiptRecognitionDraft::Field field) const
{
    const std::optional<ReceiptRecognitionDraft> recognition = activeRecognition();
    return recognition && ExpenseEditorChecks::isRecognitionFieldChanged(field, *recognition, *m_form, m_ownIdentity);
}

void ExpenseEditorView::showRecognitionEvidence(ReceiptRecognitionDraft::Field field)
{
    const std::optional<ReceiptRecognitionDraft> recognition = activeRecognition();
    if (!recognition)
        return;
    const QList<std::pair<int, QRectF>> areas = ExpenseEditorChecks::evidenceAreas(*recognition, field);
    // A field without areas leaves the present highlight as it is.
    if (areas.isEmpty())
        return;
    PDFHighlight highlight;
    for (const auto& [page, rect] : areas)
        highlight.areas.append({ page, rect });
    // Remembered even without a preview, which is only told when it exists.
    m_highlight = highlight;
    if (m_preview)
        m_preview->setHighlight(m_highlight);
}

void ExpenseEditorView::createSupplierFromRecognition()
{
    // A seller already set is kept, so values read from an e-invoice are not replaced by
    // recognised ones. showNewSupplier runs either way, even when the recognition gives no draft.
    if (!m_form->eInvoiceSeller()) {
        if (const std::optional<ReceiptRecognitionDraft> recognition = activeRecognition())
            if (const std::optional<SupplierDraft> draft = recognition->supplierDraft())
                m_form->setEInvoiceSeller(draft);
    }
    showNewSupplier();
}
