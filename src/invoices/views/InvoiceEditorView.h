// The screen on which one invoice document is written or changed: standard invoice, cancellation,
// credit note, deposit, final invoice or correction. It owns the editor model for its whole life,
// prefills it once per opening, shows the cards in two columns and runs the save flow (errors
// block, warnings ask, a failed save keeps every field).
#pragma once

#include "catalog/UnitCreationRequest.h"
#include "company/scope/CompanyScope.h"
#include "invoices/InvoiceEditorSetup.h"
#include "invoices/InvoiceEditorViewModel.h"
#include "invoices/attachments/AttachmentSource.h"
#include "invoices/attachments/InvoiceAttachmentLoader.h"
#include "invoices/editor_views/DocumentEditorFrame.h"
#include "numbering/vocabulary/DocumentType.h"
#include "ui/views/GuardedEditor.h"
#include "ui/views/StoredRecordEditor.h"

#include <QMessageBox>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ActiveCompany;
class AttachmentDropTarget;
class CardContainer;
class InvoiceAttachmentsEditorCard;
class InvoiceClientCard;
class InvoiceDepositsCard;
class InvoiceDocumentDataCard;
class InvoicePaymentTermsCard;
class InvoiceTaxCard;
class InvoiceTotalsSummary;
class Client;
class CompanyProfile;
class Invoice;
class LineItemListView;
class ModernActionButton;
class MissingFieldsBanner;
class ObjectContext;
class ProfileIncompleteBanner;

class QMimeData;
class QPushButton;
class QVBoxLayout;
class SaveToolbarButton;
class StyledLabel;
class TaxModePicker;
class UnitCreationSheet;
class UserDefaults;

class InvoiceEditorView : public QWidget, public GuardedEditor, public StoredRecordEditor
{
    Q_OBJECT

public:
    // At most one source is given.
    struct Inputs
    {
        Invoice* existingInvoice = nullptr;
        Invoice* creditNoteSource = nullptr;
        // With a credit-note source: credit only what is still open.
        bool creditsRemainder = false;
        Invoice* duplicateSource = nullptr;
        Invoice* correctionSource = nullptr;
        std::optional<DocumentType> newDocumentType;
        Client* prefilledClient = nullptr;
        // After a successful save, with the saved invoice's id.
        std::function<void(const QUuid&)> onSave;
        // Runs instead of closing the screen's window.
        std::function<void()> onDismiss;
        // Names the document's company above the form while the user keeps several; none: no line.
        ActiveCompany* activeCompany = nullptr;
    };

    // `profile`: the window's company profile, may be null.
    InvoiceEditorView(ObjectContext& context, const CompanyScope& scope, CompanyProfile* profile,
        UserDefaults& defaults, Inputs inputs, QWidget* parent = nullptr);
    ~InvoiceEditorView() override;

    InvoiceEditorViewModel& model() const { return *m_model; }

    // ---- Derived values --------------------------------------------------------------------------
    // "Neue Rechnung" … "Rechnungsberichtigung bearbeiten": by the model's type and existing draft.
    static QString title(DocumentType type, bool editsExisting);
    QString title() const;
    bool hasChanges() const override;
    // "Kunde", then "Positionen", for what is still missing.
    QStringList missingRequiredFields() const;
    // "• message" lines: every error in order, repeats kept.
    static QString errorList(const QList<ValidationIssue>& issues);
    // "• message" lines: every warning once, by its first appearance.
    static QString warningList(const QList<ValidationIssue>& issues);

    // ---- Flow ------------------------------------------------------------------------------------
    // Prefills the model once; later calls change nothing. Runs when the screen is first shown.
    void prefillOnAppear();
    // The save button and Ctrl+S: validate; errors block, warnings ask, nothing else saves at once.
    void attemptSave();
    // What follows the validation: errors block, warnings ask, no finding saves at once.
    void presentValidation(const InvoiceValidationResult& result);
    void performSave();
    // Leaves without saving: onDismiss when given, otherwise closes the window.
    void cancel() override;

    // ---- Parts -----------------------------------------------------------------------------------
    SaveToolbarButton* saveButton() const { return m_frame->saveButton(); }
    QPushButton* cancelButton() const { return m_frame->cancelButton(); }
    StyledLabel* titleLabel() const { return m_frame->titleLabel(); }
    LineItemListView* lineItems() const { return m_lineItems; }
    MissingFieldsBanner* missingFieldsBanner() const { return m_frame->missingFieldsBanner(); }
    ProfileIncompleteBanner* profileBanner() const { return m_frame->profileBanner(); }
    CardContainer* card(const QString& title) const;
    TaxModePicker* taxModePicker() const;
    InvoiceClientCard* clientCard() const { return m_clientCard; }
    InvoiceDocumentDataCard* documentDataCard() const { return m_documentData; }
    InvoicePaymentTermsCard* paymentCard() const { return m_paymentCard; }
    InvoiceTaxCard* taxCard() const { return m_taxCard; }
    InvoiceTotalsSummary* summary() const { return m_summary; }
    InvoiceDepositsCard* depositsCard() const { return m_depositsCard; }
    InvoiceAttachmentsEditorCard* attachmentsCard() const { return m_attachmentsCard; }
    AttachmentDropTarget* dropTarget() const { return m_drop; }
    // The stored invoice deleted or changed in another window or process.
    StoredRecordWatch* storedRecordWatch() const override;
    QString storedRecordKind() const override { return QStringLiteral("invoice"); }
    FormNoticeBand* storedRecordBand() const override;
    void saveInput() override;
    void saveInputAsNew() override;
    void forgetInput() override;

    // ---- Attachments -----------------------------------------------------------------------------
    // Opens the file dialog, or the image dialog in the Pictures folder that stands in for a photo
    // library; nothing while a load runs.
    void openAttachmentSource(AttachmentSource source);
    // Loads the files in the background and hands the result to `addLoadedAttachments`.
    void loadAttachmentFiles(const QStringList& paths, bool asPhotos);
    bool isLoadingAttachments() const { return m_isLoadingAttachments; }
    // A drop on the form: refused while attachments cannot change, while a load runs, and when it
    // carries neither files nor image data; otherwise loaded in the background.
    bool takeDrop(const QMimeData& data);
    // Adds what a load brought, and reports in one alert what could not be taken: the failed files,
    // files already attached, attachments that do not fit the total limit, and any while
    // attachments cannot change.
    void addLoadedAttachments(const QList<InvoiceAttachment>& attachments, const QList<InvoiceAttachmentLoadFailure>& failures);
    // The text of that alert; empty when everything was added.
    static QString attachmentMessage(InvoiceEditorViewModel& model, const QList<InvoiceAttachment>& attachments,
        const QList<InvoiceAttachmentLoadFailure>& failures);
    // The alert shown now, if any ("Speichern nicht möglich", the warnings, "Speichern fehlgeschlagen").
    QMessageBox* alert() const { return m_frame->alert(); }
    const std::optional<InvoiceEditorViewModel::Snapshot>& loadedSnapshot() const { return m_setup.loadedSnapshot; }
    // The profile the document is edited and saved with: its own company's for a draft or a
    // document written from another invoice, the window's otherwise.
    CompanyProfile* documentCompany() const;

Q_SIGNALS:
    void hasChangesChanged(bool hasChanges);
    // A background load of attachments has ended and its result was added.
    void attachmentsLoaded();
    // The profile of the document's company is wanted (banner or save alert).
    void profileRequested(const CompanyScope& scope);

protected:
    // Tab walks the screen in reading order (the frame's rule).
    bool focusNextPrevChild(bool next) override;

private:
    // The scope of `documentCompany()`; the window's without a company.
    CompanyScope documentScope() const;
    void requestProfile();
    void buildForm();
    void refresh();
    void refreshHints();
    void runAttachmentLoad(std::function<InvoiceAttachmentLoader::LoadResult()> load);
    void showClientPicker();
    void showCatalogPicker();
    void showAlert(const QString& title, const QString& message, const QList<QPair<QString, std::function<void()>>>& buttons);

    // What the window handed the screen: its company need not be the document's.
    DocumentEditorFrame::Services m_services;
    Inputs m_inputs;
    InvoiceEditorViewModel* m_model;
    InvoiceEditorSetup m_setup;

    std::unique_ptr<DocumentEditorFrame> m_frame;
    InvoiceClientCard* m_clientCard = nullptr;
    InvoiceDocumentDataCard* m_documentData = nullptr;
    InvoicePaymentTermsCard* m_paymentCard = nullptr;
    InvoiceTaxCard* m_taxCard = nullptr;
    InvoiceDepositsCard* m_depositsCard = nullptr;
    InvoiceTotalsSummary* m_summary = nullptr;
    InvoiceAttachmentsEditorCard* m_attachmentsCard = nullptr;
    AttachmentDropTarget* m_drop = nullptr;
    bool m_isLoadingAttachments = false;
    // The setup is filling the form in: the form is refreshed once it is done.
    bool m_fillingIn = false;
    CardContainer* m_hintsCard = nullptr;
    QVBoxLayout* m_hintsLayout = nullptr;
    LineItemListView* m_lineItems = nullptr;
    UnitCreationSheet* m_unitCreation = nullptr;
};
