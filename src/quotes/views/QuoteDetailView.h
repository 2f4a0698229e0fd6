// The detail screen of one quote: its header with the state, the content cards (client, details,
// positions, amounts) and the action area that turns it into invoices, issues it first where
// output leaves, opens its follow-up sheets and its documents.
#pragma once

#include "einvoice/archive/DocumentArchiveList.h"
#include "lists/DocumentMenuAction.h"
#include "numbering/issuing/DocumentIssuing.h"
#include "quotes/QuoteDepositAllocation.h"
#include "quotes/QuoteDetailActions.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CompanyProfile;
class Invoice;
class NumberAuthority;
class QAbstractButton;
class QStackedWidget;
class ObjectContext;
class QLabel;
class QLayout;
class QMessageBox;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class Quote;
class QuoteLineItem;

class QuoteDetailView : public QWidget
{
    Q_OBJECT

public:
    // The invoice detail screen of an invoice made or listed here, shown over this screen; `close`
    // brings the quote back (the screen's back button, or the invoice leaving for the trash). The
    // application installs the invoice detail; without it nothing opens.
    using InvoiceScreen = std::function<QWidget*(ObjectContext& context, Invoice& invoice, CompanyProfile* windowProfile,
        std::function<void()> close)>;
    static void setInvoiceScreen(InvoiceScreen factory);
    // The quote editor for changing the quote in place; `done` runs after it saved (with the saved
    // quote's id) or was cancelled (with a null id). A quote saved as a new one over this one, gone
    // elsewhere, takes its place here. The application installs the quote editor here; without it
    // "Bearbeiten" is not offered.
    using EditorFactory = std::function<QWidget*(Quote& quote, std::function<void(const QUuid& saved)> done)>;
    static void setEditorFactory(EditorFactory factory);
    // The invoice screen and the in-place editor of this one screen, set by whoever builds it; they
    // take the place of the process-wide ones above, which remain for screens built on their own.
    void setScreens(InvoiceScreen invoiceScreen, EditorFactory editor);
    // Replaces the application's number authority for issuing (tests); none restores it.
    static void setNumberAuthority(std::shared_ptr<NumberAuthority> authority);

    // `profile` is reused when it is the quote's company; the initial action runs once, 0.45 s
    // after the screen was first shown.
    QuoteDetailView(ObjectContext& context, Quote& quote, CompanyProfile* profile,
        std::optional<DocumentMenuAction> initialAction = std::nullopt, QWidget* parent = nullptr);
    ~QuoteDetailView() override;

    // Waits the initial action's delay before running it; without one a single-shot timer. A step
    // handed over does nothing once the screen is gone. Set before the screen is first shown.
    using StepDelay = std::function<void(int milliseconds, std::function<void()> step)>;
    void setInitialActionDelay(StepDelay delay) { m_initialActionDelay = std::move(delay); }

    Quote& quote() const { return *m_quote; }
    ObjectContext& context() const { return m_context; }
    // The action area's elements as they stand.
    QList<QuoteDetailActions::Element> shownElements() const { return m_elements; }
    QAbstractButton* tile(QuoteDetailActions::Element element) const;
    // A row of the "Dokumente" card ("preview", "export", "print", "mail", "orderConfirmation",
    // "deliveryNote") or of the "Status ändern" card ("status-sent", …); none when not offered.
    QAbstractButton* actionRow(const QString& name) const;
    QString headerStatusText() const;
    bool showsExpiredBadge() const;
    // The error of the last conversion or issue, as the "Fehler" alert shows it; empty when none.
    QString conversionError() const { return m_conversionError; }
    // The number-uncertainty dialog while it is open.
    QMessageBox* uncertaintyDialog() const { return m_uncertainty; }
    bool hasPendingIssuedAction() const { return static_cast<bool>(m_pendingIssuedAction); }
    // The invoice screen shown over the quote; none while the quote shows.
    QWidget* invoiceScreen() const { return m_invoiceScreen; }
    // Shows the invoice over the quote; an unknown id opens nothing.
    void openInvoice(const QUuid& invoiceID);
    void closeInvoice();

    // ---- Steps (the tiles' confirmed actions) ---------------------------------------------------
    // Issues a draft first (numbered, status sent), then runs `then`; a quote already issued runs it at once.
    void issueIfNeeded(std::function<void()> then);
    void retryIssue();
    void forceIssue();
    void keepDraft();
    void markAsSent();
    void convertToInvoice();
    void createFinalInvoice();
    void createDepositInvoice(const QuoteDepositAllocation& allocation);
    void createPartialInvoice(const QList<QuoteLineItem*>& lines);
    void setStatus(QuoteStatus status);
    // Edits in place unless the quote is locked or in the trash.
    void startEditing();
    bool isEditing() const { return m_editor != nullptr; }
    // "Angebot löschen?" with "In den Papierkorb", which moves the quote to the trash.
    void confirmMoveToTrash();
    // Moves the quote to the trash; a failed save is rolled back with "Speichern fehlgeschlagen".
    void moveToTrash();
    QAbstractButton* editButton() const { return m_editButton; }
    QAbstractButton* deleteButton() const { return m_deleteButton; }
    // The quote's PDF drawn and saved anew; a draft gives "Entwurf.pdf" as file name.
    std::optional<QByteArray> renderPDF();
    QString pdfFileName() const;
    void previewPDF();
    void exportPDF();
    void printPDF();
    void mailPDF();
    // Rebuilds the screen from the quote.
    void redraw();

Q_SIGNALS:
    void redrawn();
    // "Angebot duplizieren": the presenter opens the editor for a copy and then the saved copy.
    void duplicateRequested(Quote& source);
    // The quote went to the trash: the presenter closes the screen.
    void dismissRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    CompanyProfile* profile();
    void showError(const QString& text);
    void presentUncertainty();
    void runInitialAction();
    void confirmConvert();
    void confirmFinalInvoice();
    void openCreatedInvoice(const QUuid& id);
    // The PDF as a file under its cleaned name, after issuing first; nothing when drawing fails.
    void withIssuedPDF(std::function<void(const QByteArray& pdf)> then);
    // The sheet for a new order confirmation or delivery note; nothing without a company profile.
    void openOrderConfirmationSheet();
    void openDeliveryNoteSheet();
    // After a new order confirmation or delivery note: redraw, then preview the newest current one.
    void afterCreated(bool orderConfirmation);
    DocumentIssuing makeIssuing() const;
    QWidget* buildHeader();
    // The edit and delete buttons above the header card; none when neither is offered.
    QLayout* buildToolbar();
    QWidget* buildHeaderCard(const QuoteDetailActions::Header& state);
    QLayout* buildHeaderTitles(const QuoteDetailActions::Header& state);
    QWidget* buildActions();
    void openPartialInvoiceSheet();
    void openDepositSheet();
    // "In Rechnung umgewandelt", with the way to the invoice where one opens.
    QWidget* buildConvertedBanner();
    QWidget* buildDuplicateCard();
    QWidget* buildDocumentsCard();
    QWidget* buildStatusCard();
    QAbstractButton* addActionRow(QVBoxLayout* column, const QString& name, const QString& symbol, const QColor& tint,
        const QString& title, const QString& subtitle, std::function<void()> action);
    void addFollowUpCard(QuoteDetailActions::Element element, QVBoxLayout* column);
    // An archived order confirmation or delivery note in the preview, with export and mail.
    void presentArchived(const DocumentArchiveList::Entry& entry, bool orderConfirmation);
    QAbstractButton* makeTile(QuoteDetailActions::Element element, const QString& symbol, const QColor& tint,
        const QString& title, const QString& subtitle, std::function<void()> action);

    const InvoiceScreen& invoiceScreenFactory() const;
    const EditorFactory& editorFactory() const;
    void adopt(Quote& quote);

    ObjectContext& m_context;
    Quote* m_quote;
    InvoiceScreen m_invoiceScreenFactory;
    EditorFactory m_editorFactory;
    CompanyProfile* m_profile;
    std::optional<DocumentMenuAction> m_initialAction;
    bool m_initialActionDone = false;
    StepDelay m_initialActionDelay;
    QStackedWidget* m_faces = nullptr;
    QWidget* m_quoteFace = nullptr;
    QWidget* m_invoicePage = nullptr;
    QPointer<QWidget> m_invoiceScreen;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_issuingOverlay = nullptr;
    QList<QuoteDetailActions::Element> m_elements;
    QHash<int, QAbstractButton*> m_tiles;
    QHash<QString, QAbstractButton*> m_rows;
    QLabel* m_statusLabel = nullptr;
    QAbstractButton* m_editButton = nullptr;
    QAbstractButton* m_deleteButton = nullptr;
    QPointer<QWidget> m_editor;
    QString m_conversionError;
    std::function<void()> m_pendingIssuedAction;
    QPointer<QMessageBox> m_uncertainty;
    bool m_redrawQueued = false;
};
