// The invoice editor screen and its save flow.
#include "invoices/views/InvoiceEditorView.h"

#include "catalog/views/CustomUnitEditorSheet.h"
#include "catalog/views/UnitCreationSheet.h"
#include "company/CompanyDirectory.h"
#include "invoices/attachments/InvoiceAttachmentLoader.h"
#include "invoices/editor_views/DocumentEditorFrame.h"
#include "invoices/editor_views/FlatRateSuggestionHint.h"
#include "invoices/editor_views/LineItemListView.h"
#include "invoices/editor_views/TaxModePicker.h"
#include "invoices/editor_views/VATChoiceHint.h"
#include "invoices/views/AttachmentDropTarget.h"
#include "invoices/views/InvoiceAttachmentsEditorCard.h"
#include "invoices/views/InvoiceClientCard.h"
#include "invoices/views/InvoiceDepositsCard.h"
#include "invoices/views/InvoiceDocumentDataCard.h"
#include "invoices/views/InvoicePaymentTermsCard.h"
#include "invoices/views/InvoiceTaxCard.h"
#include "invoices/views/InvoiceTotalsSummary.h"
#include "invoices/views/ValidationHintRow.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "store/LocalizedStrings.h"
#include "tax/CompanyCountry.h"
#include "tax/TextTrimming.h"
#include "ui/views/CardContainer.h"
#include "ui/views/FileDialogPlacement.h"
#include "ui/views/FormNoticeBand.h"
#include "ui/views/ModernTextArea.h"
#include "ui/views/ProfileIncompleteBanner.h"
#include "ui/views/ReadingOrder.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/StyledLabel.h"

#include "format/ByteCountText.h"
#include "model/InvoiceAttachmentList.h"

#include <QTimer>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include "ui/views/TypedInputCheck.h"

#include <QSet>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString bullet(const QString& message)
{
    return QStringLiteral("\u2022 ") + message;
}

} // namespace

// The steps build on each other: buildForm creates the frame and the cards, the drop target comes
// next, and refresh uses all of them without null checks. A refresh before either step would
// dereference a null pointer.
InvoiceEditorView::InvoiceEditorView(ObjectContext& context, const CompanyScope& scope, CompanyProfile* profile,
    UserDefaults& defaults, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_services { context, scope, profile, defaults }
    , m_inputs(std::move(inputs))
    , m_model(new InvoiceEditorViewModel(this))
{
    // The totals and previews of the editor rest on its boxes alone.
    TypedInputCheck::setForm(this);
    buildForm();
    m_drop = new AttachmentDropTarget(this, [this](const QMimeData& data) { return takeDrop(data); });
    // Whatever field changed, the whole form is refreshed from the model, so no card has to know
    // which other cards depend on its values.
    connect(m_model, &InvoiceEditorViewModel::changed, this, [this] {
        // While the setup fills the form in, the form is shown once, when it is done.
        if (!m_fillingIn)
            refresh();
    });
    // This first pass shows the still unfilled model. The document's data arrives later through
    // prefillOnAppear, which ends with a refresh of its own.
    refresh();
}

// Defined here because the unique_ptr in m_frame needs the complete DocumentEditorFrame type to
// destroy it, and this file includes that type.
InvoiceEditorView::~InvoiceEditorView() = default;

// ---- Derived values ------------------------------------------------------------------------------

QString InvoiceEditorView::title(DocumentType type, bool editsExisting)
{
    // Stays null for a type the switch doesn't handle. Without a default case, a compiler that
    // checks enum switches can point out a newly added DocumentType.
    const char* text = nullptr;
    switch (type) {
    case DocumentType::standard:
        text = editsExisting ? "Rechnung bearbeiten" : "Neue Rechnung";
        break;
    case DocumentType::cancellation:
        text = editsExisting ? "Stornorechnung bearbeiten" : "Neue Stornorechnung";
        break;
    case DocumentType::creditNote:
        text = editsExisting ? "Gutschrift bearbeiten" : "Neue Gutschrift";
        break;
    case DocumentType::deposit:
        text = editsExisting ? "Abschlagsrechnung bearbeiten" : "Neue Abschlagsrechnung";
        break;
    case DocumentType::finalInvoice:
        text = editsExisting ? "Schlussrechnung bearbeiten" : "Neue Schlussrechnung";
        break;
    case DocumentType::correction:
        text = editsExisting ? "Rechnungsberichtigung bearbeiten" : "Neue Rechnungsberichtigung";
        break;
    }
    return LocalizedStrings::text(QString::fromUtf8(text));
}

QString InvoiceEditorView::title() const
{
    // Reads the model and not m_inputs, so the title follows the document as it is now. A deposit
    // invoice without a stored invoice, for example, gives "Neue Abschlagsrechnung".
    return title(m_model->documentType(), m_model->existingInvoice() != nullptr);
}

bool InvoiceEditorView::hasChanges() const
{
    // Compares the model with the last starting point. That point moves on after a successful save
    // and in forgetInput, and from then on the same input no longer counts as a change.
    return m_model->hasUnsavedChanges(m_setup.loadedSnapshot);
}

CompanyProfile* InvoiceEditorView::documentCompany() const
{
    // Before the prefill there is no snapshot and m_setup does not know the document's company
    // yet, so the window's profile stands in. The result can be null, and callers have to allow
    // for that.
    return m_setup.loadedSnapshot ? m_setup.documentCompany : m_services.profile;
}

CompanyScope InvoiceEditorView::documentScope() const
{
    // Derived from the document's company, so the catalog picker and the profile request follow
    // the document even when the window shows another company. Without a company the window's
    // scope is used.
    const CompanyProfile* company = documentCompany();
    return company ? CompanyDirectory::scope(*company) : m_services.scope;
}

void InvoiceEditorView::requestProfile()
{
    // The profile that lacks what the document asks for is that of the document's own company.
    Q_EMIT profileRequested(documentScope());
}

QStringList InvoiceEditorView::missingRequiredFields() const
{
    return DocumentEditorFrame::missingDocumentFields(
        m_model->selectedClient() != nullptr, !m_model->lineItems().isEmpty());
}

// Keeps the order of the issues and leaves out warnings. Error A, warning W and error B become two
// lines, A and B. Repeated messages stay, unlike in warningList.
QString InvoiceEditorView::errorList(const QList<ValidationIssue>& issues)
{
    QStringList lines;
    for (const ValidationIssue& issue : issues) {
        if (issue.severity == ValidationIssue::Severity::error)
            lines.append(bullet(issue.message));
    }
    return lines.join(QLatin1Char('\n'));
}

// Lists each warning text once, at its first position, since several issues can carry the same
// message. The warnings A, B, A become two lines, A and B.
QString InvoiceEditorView::warningList(const QList<ValidationIssue>& issues)
{
    QStringList lines;
    QSet<QString> seen;
    for (const ValidationIssue& issue : issues) {
        if (issue.severity != ValidationIssue::Severity::warning || seen.contains(issue.message))
            continue;
        seen.insert(issue.message);
        lines.append(bullet(issue.message));
    }
    return lines.join(QLatin1Char('\n'));
}

// ---- Form ----------------------------------------------------------------------------------------

CardContainer* InvoiceEditorView::card(const QString& title) const
{
    // Cards are found by the same German title that buildForm gave to addCard. Changing a title
    // there means changing the lookups in refresh too.
    return m_frame->card(title);
}

void InvoiceEditorView::buildForm()
{
    // The frame drives this view through these callbacks. Filling in the document hangs on appear,
    // not on the constructor, so the form exists in full before prefillOnAppear writes to it.
    m_frame = std::make_unique<DocumentEditorFrame>(*this,
        DocumentEditorFrame::Setup { .save = [this] { attemptSave(); },
            .openProfile = [this] { requestProfile(); },
            .header = [this](QWidget* content) -> QWidget* {
                // A document of another company than the window's says whose it is.
                return DocumentEditorFrame::companyHeader(content, m_inputs.activeCompany, documentScope());
            },
            .appear = [this] { prefillOnAppear(); },
            .hasChanges = [this] { return hasChanges(); },
            .hasChangesChanged = [this](bool changes) { Q_EMIT hasChangesChanged(changes); },
            .dismiss = m_inputs.onDismiss });
    QVBoxLayout* left = m_frame->leftColumn();
    QVBoxLayout* right = m_frame->rightColumn();

    // Client.
    CardContainer* client = m_frame->addCard(left, QStringLiteral("Kunde"), QStringLiteral("person.fill"));
    // The cards start with the window's profile because the document's company is known only after
    // the prefill, which then hands the right company on to them.
    m_clientCard = new InvoiceClientCard(*m_model, m_services.profile, client);
    client->contentLayout()->addWidget(m_clientCard);
    connect(m_clientCard, &InvoiceClientCard::pickRequested, this, &InvoiceEditorView::showClientPicker);

    // Document data, with the service-period ordering rule.
    CardContainer* documentData = m_frame->addCard(left, QStringLiteral("Rechnungsdaten"), QStringLiteral("calendar"));
    m_documentData = new InvoiceDocumentDataCard(*m_model, m_services.profile, documentData);
    documentData->contentLayout()->addWidget(m_documentData);
    connect(m_documentData, &InvoiceDocumentDataCard::attachmentSourceChosen, this, &InvoiceEditorView::openAttachmentSource);

    // Payment terms, early-payment discounts and payments.
    CardContainer* payment = m_frame->addCard(left, QStringLiteral("Zahlung"), QStringLiteral("creditcard"));
    // This card takes no company, which is why prefillOnAppear has nothing to hand on to it.
    m_paymentCard = new InvoicePaymentTermsCard(*m_model, payment);
    payment->contentLayout()->addWidget(m_paymentCard);

    // Taxation.
    CardContainer* taxation = m_frame->addCard(left, QStringLiteral("Besteuerung"), QStringLiteral("percent"));
    m_taxCard = new InvoiceTaxCard(*m_model, m_services.profile, taxation);
    taxation->contentLayout()->addWidget(m_taxCard);
    m_frame->noticeBand()->addWhenLate(m_taxCard->flatRateSuggestion(), &HeldHint::appearing);

    // Notes.
    const DocumentEditorFrame::Notes notes = m_frame->addNotesCard(left);
    connect(notes.header, &ModernTextArea::textChanged, m_model, &InvoiceEditorViewModel::setHeaderNote);
    connect(notes.footer, &ModernTextArea::textChanged, m_model, &InvoiceEditorViewModel::setFooterNote);
    // The way back from the model to the two text areas, so notes set by the prefill become
    // visible. The header area is the context object, so the connection ends when that widget is
    // destroyed.
    connect(m_model, &InvoiceEditorViewModel::changed, notes.header, [this, notes](InvoiceEditorViewModel::Field field) {
        if (field == InvoiceEditorViewModel::Field::headerNote || field == InvoiceEditorViewModel::Field::footerNote)
            notes.show(m_model->headerNote(), m_model->footerNote());
    });

    // Attachments: the card appears with the first attachment.
    m_attachmentsCard = new InvoiceAttachmentsEditorCard(*m_model, this);
    left->addWidget(m_attachmentsCard);
    // The card and the first-attachment chip of the document data lead to the same slot, so both
    // entries share its check for a running load.
    connect(m_attachmentsCard, &InvoiceAttachmentsEditorCard::sourceChosen, this, &InvoiceEditorView::openAttachmentSource);

    // Hints.
    m_hintsCard = m_frame->addCard(left, QStringLiteral("Hinweise"), QStringLiteral("exclamationmark.triangle"));
    // Kept as a member because refreshHints empties and refills this layout on each refresh.
    m_hintsLayout = m_hintsCard->contentLayout();
    m_hintsLayout->setSpacing(8);
    left->addStretch(1);

    // Positions.
    CardContainer* positions = m_frame->addCard(right, QStringLiteral("Positionen"), QStringLiteral("list.number"));
    m_lineItems = new LineItemListView(*m_model, m_services.profile, positions);
    m_frame->noticeBand()->addWhenLate(m_lineItems->vatChoiceHint(), &HeldHint::appearing);
    positions->contentLayout()->addWidget(m_lineItems);
    connect(m_lineItems, &LineItemListView::catalogRequested, this, &InvoiceEditorView::showCatalogPicker);
    // A unit created in the sheet goes into the model through applyCreatedUnit. The object is kept
    // because its profile has to follow the document's company after the prefill.
    m_unitCreation = DocumentEditorFrame::unitCreation(*this, m_services.context, m_lineItems, m_services.profile,
        [this](const UnitCreationRequest& request, const QString& unit) { DocumentEditorFrame::applyCreatedUnit(*m_model, request, unit); });

    // Deposit deductions of a final invoice.
    CardContainer* deposits = m_frame->addCard(right, QStringLiteral("Abschläge absetzen"), QStringLiteral("percent"));
    // Built for every document type; refresh shows the surrounding card only for a final invoice.
    // The type can therefore be set after the form is built.
    m_depositsCard = new InvoiceDepositsCard(*m_model, deposits);
    deposits->contentLayout()->addWidget(m_depositsCard);

    // Summary.
    CardContainer* summary
        = m_frame->addCard(right, QStringLiteral("Zusammenfassung"), QStringLiteral("eurosign.circle"));
    m_summary = new InvoiceTotalsSummary(*m_model, m_services.profile, summary);
    summary->contentLayout()->addWidget(m_summary);
    right->addStretch(1);
    // The hints come and go as the user types.
    m_frame->keepLastWhenStacked(m_hintsCard);
    // The positions are what a new invoice is written for: the keyboard goes there from the client.
    m_frame->placeNextTo(positions, client);
}

// Brings the entire form in line with the model and can be called repeatedly. Besides model
// changes, the prefill and the start and end of an attachment load call it, because the loading
// flag lives in this view and not in the model.
void InvoiceEditorView::refresh()
{
    m_frame->titleLabel()->setText(title());
    m_frame->showMissing(missingRequiredFields());
    profileBanner()->setVisible(DocumentEditorFrame::isProfileIncomplete(documentCompany()));
    const bool correction = m_model->documentType() == DocumentType::correction;
    card(QStringLiteral("Zahlung"))->setVisible(!correction);
    card(QStringLiteral("Besteuerung"))->setVisible(!correction);
    card(QStringLiteral("Abschläge absetzen"))->setVisible(m_model->documentType() == DocumentType::finalInvoice);
    m_clientCard->refresh();
    m_documentData->refresh();
    // A correction hides the payment and taxation cards, so their contents aren't updated either.
    // They catch up with the next refresh for another document type.
    if (!correction) {
        m_paymentCard->refresh();
        m_taxCard->refresh();
    }
    // The loading state is handed over before the card refreshes, so that refresh already works
    // with the current value.
    m_attachmentsCard->setLoading(m_isLoadingAttachments);
    m_attachmentsCard->refresh();
    m_depositsCard->refresh();
    m_summary->refresh();
    // Follows the model on every refresh, as whether attachments can be edited may change while
    // the form is open. takeDrop checks the same condition again.
    m_drop->setEnabled(m_model->attachmentsAreEditable());
    refreshHints();
    // Comes after the cards, so the frame compares the snapshot with the state the form now shows.
    m_frame->updateHasChanges();
}

void InvoiceEditorView::refreshHints()
{
    // What the current input and the company lack, while the user edits.
    const QList<ValidationIssue> hints = m_model->editorHints(documentCompany());
    // takeAt hands the layout item over to the caller, and deleting the item does not delete its
    // widget. Both must go, the widget first, because it is reached through the item. Without
    // this, old rows would pile up with each refresh.
    while (QLayoutItem* item = m_hintsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const ValidationIssue& issue : hints)
        m_hintsLayout->addWidget(new ValidationHintRow(issue, m_hintsCard));
    // With no hints the card would be an empty frame, so it is hidden.
    m_hintsCard->setVisible(!hints.isEmpty());
}

// ---- Flow ----------------------------------------------------------------------------------------

void InvoiceEditorView::prefillOnAppear()
{
    // A snapshot means the form has been filled in before. Running the setup again when the view
    // reappears would replace what the user has typed since.
    if (m_setup.loadedSnapshot)
        return;
    m_setup.existingInvoice = m_inputs.existingInvoice;
    m_setup.creditNoteSource = m_inputs.creditNoteSource;
    m_setup.creditsRemainder = m_inputs.creditsRemainder;
    m_setup.correctionSource = m_inputs.correctionSource;
    m_setup.duplicateSource = m_inputs.duplicateSource;
    m_setup.newDocumentType = m_inputs.newDocumentType;
    m_setup.prefilledClient = m_inputs.prefilledClient;
    {
        // Holds back the refresh for each field that the setup sets. The flag returns to its old
        // value at the end of the block, even when an exception leaves it, and the explicit
        // refresh below then shows the result.
        const QScopedValueRollback filling(m_fillingIn, true);
        m_setup.run(*m_model, &m_services.context, m_services.profile);
    }
    // The cards already hold the window's profile, so they are switched only when the document
    // belongs to another company. A card added later that depends on the company needs its line
    // here.
    if (m_setup.documentCompany != m_services.profile) {
        m_lineItems->setProfile(m_setup.documentCompany);
        m_unitCreation->setProfile(m_setup.documentCompany);
        m_clientCard->setCompany(m_setup.documentCompany);
        m_documentData->setCompany(m_setup.documentCompany);
        m_summary->setCompany(m_setup.documentCompany);
    }
    // The tax-mode choices depend on the document's company (its flat-rate scheme), known only now.
    m_taxCard->setCompany(m_setup.documentCompany);
    // Has to come after the setup has run, since it opens the sections of the references that the
    // loaded document carries.
    m_documentData->showLoadedReferences();
    if (m_model->discountValue() != 0)
        m_summary->setDiscountFieldShown(true);
    // Makes up for the refreshes skipped during the setup and also covers the companies just
    // handed to the cards.
    refresh();
}

void InvoiceEditorView::attemptSave()
{
    // The disabled state is checked here as well because saveInput and saveInputAsNew get here
    // without a click on the button. The line items are asked only when the button is enabled.
    if (m_frame->saveButton()->isDisabled() || LineItemListView::refuseSave(this, m_lineItems))
        return;
    presentValidation(m_model->validate(documentCompany()));
}

void InvoiceEditorView::presentValidation(const InvoiceValidationResult& result)
{
    // There are three outcomes: any error stops the save, no issue at all saves at once, and
    // warnings alone leave the choice to the user. One error with two warnings shows just the
    // error, since errorList leaves the warnings out.
    CompanyProfile* company = documentCompany();
    // Stored before any alert is built, because the alert texts below are read back from the
    // model.
    m_model->setValidationIssues(result.issues);
    if (result.hasErrors()) {
        QList<QPair<QString, std::function<void()>>> buttons;
        if (DocumentEditorFrame::isProfileIncomplete(company)) {
            buttons.append({ QStringLiteral("Unternehmensprofil öffnen"), [this] { requestProfile(); } });
            // The refused field lies in the company's profile: its place here is the banner's way there,
            // at the top, and not whatever field the editor's refresh leaves the focus on.
            if (profileBanner()->isVisible())
                ReadingOrder::focusRevealing(profileBanner()->openProfileButton(), profileBanner(), Qt::OtherFocusReason);
        }
        // OK has no action of its own; showAlert skips an empty function, so the button merely
        // closes the alert.
        buttons.append({ QStringLiteral("OK"), {} });
        showAlert(LocalizedStrings::text(QStringLiteral("Speichern nicht möglich")), errorList(m_model->validationIssues()),
            buttons);
        return;
    }
    if (result.issues.isEmpty()) {
        performSave();
        return;
    }
    // Saving anyway goes straight to performSave. Going through attemptSave would validate again
    // and bring the same warnings back.
    showAlert(LocalizedStrings::text(QStringLiteral("invoiceEditor.saveWarnings.title")),
        warningList(m_model->validationIssues()),
        { { QStringLiteral("Trotzdem speichern"), [this] { performSave(); } }, { QStringLiteral("Zurück"), {} } });
}

void InvoiceEditorView::performSave()
{
    // Asked for again instead of being passed in, because the user may confirm the warnings long
    // after the validation. A missing company ends in the failure alert below.
    CompanyProfile* company = documentCompany();
    QString failure;
    if (!company) {
        failure = LocalizedStrings::text(
            LocalizedStrings::text(QStringLiteral("company.profileNotSetUp")));
    } else {
        const Result<Invoice*> saved = m_model->save(company);
        if (saved.ok()) {
            Invoice* invoice = saved.value();
            // The saved state is the new starting point: nothing is left to lose.
            m_setup.loadedSnapshot = m_model->changeSnapshot();
            m_frame->updateHasChanges();
            // The callback is optional and gets the id of the stored invoice before the editor is
            // left.
            if (m_inputs.onSave && invoice)
                m_inputs.onSave(invoice->id());
            m_frame->leave();
            return;
        }
        // After a failure the snapshot stays as it was and the editor stays open, so the input
        // still counts as unsaved and can be saved again.
        failure = InvoiceEditorViewModel::saveFailureMessage(saved.error());
    }
    showAlert(LocalizedStrings::text(QStringLiteral("Speichern fehlgeschlagen")), failure, { { QStringLiteral("OK"), {} } });
}

void InvoiceEditorView::cancel()
{
    // Takes the same way out as a successful save, but leaves the snapshot alone, so unsaved input
    // still shows up in hasChanges.
    m_frame->leave();
}

void InvoiceEditorView::showAlert(
    const QString& title, const QString& message, const QList<QPair<QString, std::function<void()>>>& buttons)
{
    QMessageBox* alert = m_frame->replaceAlert(QMessageBox::Warning, title, message);
    for (const auto& [text, action] : buttons) {
        // The role is decided on the German key, before translation, so it is the same in each
        // language. "Zurück" gets the reject role, "Trotzdem speichern" the accept role. Another
        // dismissing label would have to be added here.
        const bool cancelRole = text == QStringLiteral("OK") || text == QStringLiteral("Zurück");
        QPushButton* button = alert->addButton(LocalizedStrings::text(text),
            cancelRole ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
        // The action is captured by value, because the list of buttons may be gone by the time the
        // user clicks.
        connect(button, &QPushButton::clicked, this, [action] {
            if (action)
                action();
        });
        if (cancelRole)
            alert->setEscapeButton(button);
    }
    // open returns at once, so code after showAlert runs before the user has chosen. Whatever
    // depends on the choice belongs in a button's action.
    alert->open();
}

void InvoiceEditorView::showClientPicker()
{
    // The choice goes only into the model; its change signal then updates the client card and the
    // list of missing fields.
    DocumentEditorFrame::pickClient(
        *this, m_services, m_model->selectedClient(), [this](Client* client) { m_model->setSelectedClient(client); });
}

void InvoiceEditorView::showCatalogPicker()
{
    DocumentEditorFrame::pickCatalogItems(*this, documentScope(),
        [this](const QList<const CatalogItem*>& items) { m_model->addCatalogItems(items); });
}

// ---- Attachments ---------------------------------------------------------------------------------

TaxModePicker* InvoiceEditorView::taxModePicker() const
{
    return m_taxCard->picker();
}

void InvoiceEditorView::openAttachmentSource(AttachmentSource source)
{
    // Only one load runs at a time. The flag is checked again in loadAttachmentFiles, since a drop
    // can start a load while this dialog is open.
    if (m_isLoadingAttachments || source == AttachmentSource::scanner)
        return;
    const bool photos = source == AttachmentSource::photos;
    auto* dialog = new QFileDialog(this);
    // The dialog outlives this function because open doesn't block, so it deletes itself when
    // closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    if (photos) {
        // The picture folder stands in for a photo library: images only.
        dialog->setWindowTitle(LocalizedStrings::text(QStringLiteral("Foto wählen …")));
        FileDialogPlacement::place(*dialog, QStringLiteral("attachment.photo"), QString(),
            QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
        dialog->setNameFilter(LocalizedStrings::text(QStringLiteral("Bilder"))
            + QStringLiteral(" (*.jpg *.jpeg *.JPG *.JPEG *.png *.PNG *.heic *.HEIC *.webp *.gif *.bmp *.tif *.tiff)"));
    } else {
        dialog->setWindowTitle(LocalizedStrings::text(QStringLiteral("Datei wählen …")));
        dialog->setNameFilter(InvoiceAttachmentLoader::fileDialogFilter());
        FileDialogPlacement::place(*dialog, QStringLiteral("attachment.file"));
    }
    connect(dialog, &QFileDialog::filesSelected, this, [this, photos](const QStringList& files) {
        if (files.isEmpty())
            return;
        loadAttachmentFiles(files, photos);
    });
    dialog->open();
}

void InvoiceEditorView::loadAttachmentFiles(const QStringList& paths, bool asPhotos)
{
    if (m_isLoadingAttachments || paths.isEmpty())
        return;
    // The function runs on a worker thread, so it captures copies of its arguments and nothing of
    // the view.
    runAttachmentLoad([paths, asPhotos] {
        return asPhotos ? InvoiceAttachmentLoader::loadPhotos(paths) : InvoiceAttachmentLoader::loadFiles(paths);
    });
}

bool InvoiceEditorView::takeDrop(const QMimeData& data)
{
    if (!m_model->attachmentsAreEditable() || m_isLoadingAttachments || !InvoiceAttachmentLoader::acceptsDrop(data))
        return false;
    // The drop's data lives only as long as the drop; the worker gets its own copy.
    QList<QPair<QString, QByteArray>> formats;
    // Every format is read out now, during the drop, as the worker runs after the event and its
    // data are gone.
    for (const QString& format : data.formats())
        formats.append({ format, data.data(format) });
    const QList<QUrl> urls = data.urls();
    // An invalid QVariant stands for "no image" and is tested again when the copy is put together.
    const QVariant image = data.hasImage() ? data.imageData() : QVariant();
    runAttachmentLoad([formats, urls, image] {
        // QMimeData cannot be copied, so a new one is filled from the saved values. URLs and the
        // image are set only when there were some, otherwise the copy would claim content that the
        // drop didn't have.
        QMimeData copy;
        for (const auto& [format, bytes] : formats)
            copy.setData(format, bytes);
        if (!urls.isEmpty())
            copy.setUrls(urls);
        if (image.isValid())
            copy.setImageData(image);
        return InvoiceAttachmentLoader::loadDropped(copy);
    });
    // Says only that the drop was taken. The attachments, or the message about those refused,
    // follow when the worker has finished.
    return true;
}

void InvoiceEditorView::runAttachmentLoad(std::function<InvoiceAttachmentLoader::LoadResult()> load)
{
    // Set on the GUI thread before the worker starts, so a second request is turned away from here
    // on. The flag is only touched on that thread and needs no lock.
    m_isLoadingAttachments = true;
    refresh();
    // The view can be closed while the files are still being read. The guarded pointer then
    // becomes null and the result is dropped.
    QPointer<InvoiceEditorView> self(this);
    QThreadPool::globalInstance()->start([self, load = std::move(load)] {
        InvoiceAttachmentLoader::LoadResult result = load();
        // Brings the result back to the GUI thread, where widgets and the model may be touched.
        // qApp is the context because the view itself may no longer exist at this point.
        QMetaObject::invokeMethod(qApp, [self, result = std::move(result)] {
            if (!self)
                return;
            // Cleared before the attachments are added, so a refresh set off by the changed list
            // already shows the load as finished.
            self->m_isLoadingAttachments = false;
            self->addLoadedAttachments(result.attachments, result.failures);
            self->refresh();
            // Emitted last, when model and form are up to date, and also when some or all files
            // failed.
            Q_EMIT self->attachmentsLoaded();
        });
    });
}

QString InvoiceEditorView::attachmentMessage(InvoiceEditorViewModel& model, const QList<InvoiceAttachment>& attachments,
    const QList<InvoiceAttachmentLoadFailure>& failures)
{
    QStringList messages;
    if (!failures.isEmpty())
        messages.append(InvoiceAttachmentLoadFailure::message(failures));
    // Works on a copy that grows with each accepted attachment. Duplicates within one batch are
    // therefore noticed: of two new files with the same content, the second gets a message that
    // names both.
    InvoiceAttachmentList list = model.attachmentList();
    for (const InvoiceAttachment& attachment : attachments) {
        // Asked for each attachment because the invoice may have stopped being editable while the
        // files were loading.
        if (!model.attachmentsAreEditable()) {
            messages.append(LocalizedStrings::text(QStringLiteral("attachment.notEditable")));
            continue;
        }
        const Result<InvoiceAttachment, InvoiceAttachmentList::ChangeError> added = list.add(attachment);
        if (added.ok()) {
            // The same content is kept once: the list answered with the attachment it already holds.
            if (added.value().id != attachment.id)
                messages.append(LocalizedStrings::format(
                    QStringLiteral("attachment.error.alreadyAttached %@ %@"), { attachment.fileName, added.value().fileName }));
            continue;
        }
        // A refused attachment doesn't end the loop. With 3 MB left, a 5 MB file is reported with
        // the remaining size, and a 2 MB file after it is still tried.
        if (added.error().kind == InvoiceAttachmentList::ChangeError::Kind::exceedsTotal)
            messages.append(LocalizedStrings::format(QStringLiteral("attachment.error.exceedsTotal %@ %@ %@"),
                { attachment.fileName, ByteCountText::fileStyle(InvoiceAttachmentList::totalLimit),
                    ByteCountText::fileStyle(added.error().remainingBytes) }));
        else
            messages.append(LocalizedStrings::text(QStringLiteral("attachment.notEditable")));
    }
    // Written back once for the whole batch, so the model takes over the finished list rather than
    // one state per file.
    model.setAttachmentList(list);
    return messages.join(QLatin1Char('\n'));
}

void InvoiceEditorView::addLoadedAttachments(
    const QList<InvoiceAttachment>& attachments, const QList<InvoiceAttachmentLoadFailure>& failures)
{
    const QString message = attachmentMessage(*m_model, attachments, failures);
    // An empty message means that everything was added, and then no alert appears.
    if (!message.isEmpty())
        showAlert(LocalizedStrings::text(QStringLiteral("attachment.notAdded.title")), message, { { QStringLiteral("OK"), {} } });
}

bool InvoiceEditorView::focusNextPrevChild(bool next)
{
    // Qt can ask for the next focus widget before buildForm has created the frame, hence the null
    // check. Where the frame finds no place to go, the usual Qt order applies.
    return (m_frame && m_frame->focusNextPrevChild(next)) || QWidget::focusNextPrevChild(next);
}

// ---- The stored invoice elsewhere ------------------------------------------------------------

StoredRecordWatch* InvoiceEditorView::storedRecordWatch() const
{
    // Points into the model, which is a child of this view. The caller doesn't own it and must not
    // keep it beyond the view's life.
    return &m_model->storedRecord();
}

FormNoticeBand* InvoiceEditorView::storedRecordBand() const
{
    // Null until buildForm has created the frame.
    return m_frame ? m_frame->noticeBand() : nullptr;
}

void InvoiceEditorView::saveInput()
{
    // Takes the same path as the save button, so validation and alerts apply here too.
    attemptSave();
}

void InvoiceEditorView::saveInputAsNew()
{
    // Through the usual checks.
    m_model->detachFromStoredInvoice();
    // Runs after the detachment, so the checks and the save already treat the input as a new
    // invoice.
    attemptSave();
}

void InvoiceEditorView::forgetInput()
{
    // Declares the current input the new starting point without storing it. The fields keep their
    // contents, but hasChanges no longer reports them until something else is edited.
    m_setup.loadedSnapshot = m_model->changeSnapshot();
    m_frame->updateHasChanges();
}
