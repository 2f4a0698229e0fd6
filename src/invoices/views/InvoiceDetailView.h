// The screen of one saved invoice: its related documents, status, warnings and content, and every
// action on it (edit a draft in place, trash and restore, issue, cancel, payments, reminders,
// follow-up documents). The document body, the actions column and the sheets come with the
// services given at construction; they work through the host operations of this screen.
#pragma once

#include "company/scope/CompanyScope.h"
#include "invoices/InvoiceAttachmentsDisplay.h"
#include "invoices/views/InvoiceActionsReceiptSection.h"
#include "invoices/views/InvoiceExportMenu.h"
#include "lists/DocumentMenuAction.h"
#include "payments/PaymentEntryState.h"

#include <QDialog>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ActiveCompany;
class Client;
class CompanyProfile;
class InvoiceAttachmentsDetailCard;
class InvoiceDetailIssuing;
class IssuingProgressOverlay;
class InvoiceEditorView;
class Invoice;
class NumberAuthority;
class ObjectContext;
class QScrollArea;
class QStackedWidget;
class QBoxLayout;
class QVBoxLayout;
class Reminder;
class UserDefaults;
struct ObjectChanges;
struct SavedChanges;
struct PDFPreviewItem;

class InvoiceDetailView : public QWidget
{
    Q_OBJECT

public:
    // ---- Collaborators -----------------------------------------------------------------------------
    // What the screen is built with; the host that opens it hands them in (see ScreenFactory). A
    // pushed related invoice gets the same. A part left empty is left out of the screen.
    using PartFactory = std::function<QWidget*(InvoiceDetailView&)>;
    using DocumentActionHandler = std::function<void(InvoiceDetailView&, DocumentMenuAction)>;
    using SheetFactory = std::function<QDialog*(InvoiceDetailView&)>;
    using ReminderExporter = std::function<void(InvoiceDetailView&, Reminder&)>;
    using DeliveryNoteSheetFactory
        = std::function<QDialog*(InvoiceDetailView&, CompanyProfile&, std::function<void()> created)>;
    using DeliveryNotePreview = std::function<std::optional<PDFPreviewItem>(InvoiceDetailView&)>;
    using AuthorityProvider = std::function<std::shared_ptr<NumberAuthority>()>;
    using StepDelay = std::function<void(int milliseconds, std::function<void()> step)>;
    struct Services
    {
        // The document body (details, notes, positions, amounts) in the main column, and the
        // actions column beside it. Called on every rebuild of the content; the screen owns the widget.
        PartFactory documentBody;
        PartFactory actionsColumn;
        // The delivery-notes card of the actions column; none leaves it out.
        PartFactory deliveryNotesCard;
        // Mail, PDF export and print of the invoice (the reminder and conversion are the screen's own).
        DocumentActionHandler documentAction;
        // The reminder sheet for the next reminder of the invoice; it leaves a written reminder with
        // setPendingReminderExport() or a failure with setPendingReminderError() before it closes.
        SheetFactory reminderSheet;
        // Offers the reminder's PDF for saving ("<reminder number>.pdf").
        ReminderExporter reminderExporter;
        // The delivery-note sheet for the invoice and its company; `created` runs once a note was made.
        DeliveryNoteSheetFactory deliveryNoteSheet;
        // The preview of the newest delivery note shown once a created note's sheet has closed;
        // without one the screen shows the note's PDF without its mail.
        DeliveryNotePreview deliveryNotePreview;
        // The number authority issuing and cancelling claim their numbers from; without one the
        // one the application attached, and none numbers locally.
        AuthorityProvider numberAuthority;
        // The payment receipts of the "Quittung" card; none leaves the card away.
        std::optional<InvoiceActionsReceiptSection::Service> receipts;
        // Whether a delivery note may be made for the invoice, and the hint otherwise; without
        // them the export menu's own rule holds.
        InvoiceExportMenu::DeliveryNoteRules deliveryNoteRules;
        // Runs the screen's delayed steps (the initial action, hand-overs after a sheet closed);
        // without one a single-shot timer. A step handed over here does nothing once the screen is gone.
        StepDelay delay;
    };

    // The detail screen of the quote the invoice was made from, pushed over this screen; `close`
    // brings the invoice back. Set by whoever builds the screen; without it the quote is not linked.
    using QuoteScreen = std::function<QWidget*(const QUuid& quoteID, std::function<void()> close)>;
    void setQuoteScreen(QuoteScreen screen);
    // The window's company choice: the editors opened here name the document's company beside it
    // when the two differ. Without it they show no company line.
    void setActiveCompany(ActiveCompany* activeCompany) { m_activeCompany = activeCompany; }

    // The follow-up documents the editor sheets write from this invoice.
    enum class FollowUp { creditNote, remainderCreditNote, correction, finalInvoice, duplicate };

    // `currentProfile`: the window's company profile (may be null); the invoice's own company's
    // profile is looked up from it. Nothing is fetched or saved by creating the screen.
    InvoiceDetailView(ObjectContext& context, Invoice& invoice, CompanyProfile* currentProfile, UserDefaults& defaults,
        Services services, std::optional<QUuid> parentInvoiceID = std::nullopt,
        std::optional<DocumentMenuAction> initialAction = std::nullopt, QWidget* parent = nullptr);
    ~InvoiceDetailView() override;

    // ---- Host: what the parts read -----------------------------------------------------------------
    Invoice& invoice() const { return *m_invoice; }
    ObjectContext& context() const { return m_context; }
    UserDefaults& defaults() const { return m_defaults; }
    const Services& services() const { return m_services; }
    CompanyProfile* currentProfile() const { return m_currentProfile; }
    // The profile of the invoice's own company (the window's when it is the same); null without one.
    CompanyProfile* invoiceProfile() const;
    std::shared_ptr<NumberAuthority> numberAuthority() const;
    const std::optional<QUuid>& parentInvoiceID() const { return m_parentInvoiceID; }
    // The invoice was deleted or left its context: the screen closes and shows nothing of it.
    bool invoiceIsGone() const;
    // Raised by every related change (payments, credit notes, corrections, the referred invoice).
    int invoiceRevision() const { return m_invoiceRevision; }
    int successFeedback() const { return m_successFeedback; }
    int warningFeedback() const { return m_warningFeedback; }

    // ---- Host: what the parts do -------------------------------------------------------------------
    // Builds the content anew from the store (the parts are created again); the scroll position and
    // the open sections stay as they were.
    void redraw();
    // Whether a section or menu of the content is open, by the part's own key; what the user opened
    // stays open across redraws for as long as the screen lives.
    bool isSectionOpen(const QString& key) const { return m_openSections.value(key, false); }
    void setSectionOpen(const QString& key, bool open) { m_openSections.insert(key, open); }
    // Runs `step` after the delay on the main thread, unless the screen is gone by then.
    void after(int milliseconds, std::function<void()> step);
    // A successful action: feedback and, 0.6 s later, the announcement of the key's text.
    void noteSuccess(const QString& announcementKey);
    void noteWarning();
    // The tap rule of related documents: the parent goes back, any other invoice is pushed.
    void openRelatedInvoice(const QUuid& id);
    // Pushes the detail of the invoice with this screen as its parent; a missing one pushes nothing.
    void openInvoice(const QUuid& id);
    // Pushes the detail of the quote the invoice was made from; nothing without one.
    void openSourceQuote();
    // Shows a PDF in the shared preview sheet.
    void previewPDF(const PDFPreviewItem& item);
    // The payment step: the sheet with these values; once it closed after a confirmation, the
    // payment is booked once through PaymentBooking; a refused booking shows the payment sheet's
    // refusal alert 0.3 s later.
    void presentPaymentSheet(const PaymentEntryState& state);
    void recordPayment(const PaymentEntryState& state);
    // Opens the alert window-modal in the screen's one alert place, closing the one shown.
    QMessageBox* presentAlert(QMessageBox* box);
    // The pause between a sheet or alert closing and the next step it hands over to.
    static constexpr int handOverDelay = 300;
    // The error alerts of the screen ("Fehler"); a new text replaces one shown.
    void showCorrectionError(const QString& message);
    // An e-invoice export refused: the alert offers the way to each field it names (the client's
    // data of a draft, the company profile).
    void showEInvoiceWarning(const QString& message);
    // The client of the draft in an editor sheet, the caret in the field named (a key such as
    // "client.leitwegID"); the draft takes the saved data.
    void editClientForExport(const QString& field = {});
    // Issuing with its confirmation; `then` runs once the invoice is issued (at once when it is).
    void requestIssue(std::function<void()> then = {});
    void requestEdit();
    void requestDelete();
    void requestCancellation();
    void restoreFromTrash();
    void openFollowUp(FollowUp kind);
    void openDeliveryNoteSheet();
    // The reminder sheet (when the invoice is remindable and a sheet is installed).
    void openReminderSheet();
    void setPendingReminderExport(Reminder* reminder);
    void setPendingReminderError(const QString& message);
    // Runs one document action (the initial action uses it).
    void perform(DocumentMenuAction action);

    // ---- Derived texts -----------------------------------------------------------------------------
    // "Entwurf" for a draft or an unknown status, else the number.
    QString navigationTitle() const;
    QString duplicateActionTitle() const;
    // Whether the invoice is gone or lies in the trash: then it is neither edited nor deleted here.
    bool isGoneOrTrashed() const;

    // ---- Shown parts (for tests and the parts) -----------------------------------------------------
    QMessageBox* alert() const { return m_alert; }
    QDialog* sheet() const { return m_sheet; }
    InvoiceEditorView* editor() const { return m_editor; }
    QWidget* content() const { return m_content; }
    // The "Anhänge" card; none while the invoice has no attachments.
    InvoiceAttachmentsDetailCard* attachmentsCard() const { return m_attachmentsCard; }
    // The detail pushed over this one (a related invoice), if any.
    InvoiceDetailView* pushedDetail() const { return m_pushed; }
    bool editorShown() const { return m_editor != nullptr; }

Q_SIGNALS:
    // The screen asks its presenter to close it (trash, the parent tap, a deleted invoice).
    void dismissRequested();
    // The content was built anew.
    void redrawn();
    // An editor opened here asks for the profile of its document's company.
    void profileRequested(const CompanyScope& scope);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void takeClientData(Client* client);
    void build();
    QWidget* buildContent();
    // Lets a content taken out of the scroll area go.
    void discardContent(QWidget* content);
    // The related documents, the status card and the warnings above the sections.
    void addHeaderRows(QVBoxLayout& column);
    // The client card, document body and attachments beside the actions column (or above it when narrow).
    QWidget* buildSections();
    // Two columns or one, as the width allows, without building the content again.
    void arrangeForWidth();
    void contextChanged(const ObjectChanges& changes);
    void mergedChanges(const SavedChanges& changes);
    // Raises the revision and redraws once the current change has been reported in full.
    void noteRelatedChange();
    // Builds the attachments card into its place in the content; `onlyWhenChanged` keeps a card
    // that already shows the same attachments (a preview opened from it stays open).
    void reloadAttachments(bool onlyWhenChanged);
    void requestDismiss();
    void presentSheet(QDialog* sheet, std::function<void()> closed = {});
    void closeEditor();
    // The screen shows another invoice from now on: the one the in-place editor saved its input into
    // as a new record, while the one it was opened for went elsewhere.
    void adopt(Invoice& invoice);
    void popPushed();
    void applyWidth();
    // A changed text size may need the columns one above the other, or allows them side by side.
    void followTextSize();

    // Trash.
    void moveToTrash();
    void showDeleteNotAllowed();
    // Hand-overs.
    void reminderSheetClosed();
    void deliveryNoteSheetClosed();

    ObjectContext& m_context;
    Invoice* m_invoice;
    QUuid m_invoiceID;
    std::optional<QUuid> m_originalID;
    // What the in-place editor saved last, until it closes.
    std::optional<QUuid> m_editorSavedID;
    QPointer<IssuingProgressOverlay> m_issuingOverlay;
    CompanyProfile* m_currentProfile;
    UserDefaults& m_defaults;
    Services m_services;
    std::optional<QUuid> m_parentInvoiceID;
    std::optional<DocumentMenuAction> m_initialAction;
    bool m_initialActionRun = false;
    bool m_dismissed = false;

    int m_invoiceRevision = 0;
    bool m_relatedChangeQueued = false;
    int m_successFeedback = 0;
    int m_warningFeedback = 0;
    bool m_deleteBlockedWantsCancellation = false;
    bool m_previewCreatedDeliveryNote = false;
    Reminder* m_pendingReminderExport = nullptr;
    std::optional<QString> m_pendingReminderError;
    bool m_fitsWideLayout = true;
    QHash<QString, bool> m_openSections;
    InvoiceDetailIssuing* m_issuing = nullptr;

    QStackedWidget* m_faces = nullptr;
    QWidget* m_detailFace = nullptr;
    QVBoxLayout* m_detailColumn = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QBoxLayout* m_sectionsRow = nullptr;
    QWidget* m_leadingColumn = nullptr;
    QWidget* m_trailingColumn = nullptr;
    QVBoxLayout* m_attachmentsSlot = nullptr;
    // What the attachments card shows; none while the invoice has no attachments.
    std::optional<InvoiceAttachmentsDisplay> m_attachmentsDisplay;
    InvoiceAttachmentsDetailCard* m_attachmentsCard = nullptr;
    InvoiceEditorView* m_editor = nullptr;
    QWidget* m_pushedPage = nullptr;
    QuoteScreen m_quoteScreen;
    ActiveCompany* m_activeCompany = nullptr;
    InvoiceDetailView* m_pushed = nullptr;
    QPointer<QMessageBox> m_alert;
    QPointer<QDialog> m_sheet;
};
