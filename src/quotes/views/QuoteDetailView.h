// The detail screen of one quote: its header with the state, the content cards (client, details,
// positions, amounts) and the action area that turns it into invoices, issues it first where
// output leaves, opens its follow-up sheets and its documents.
#pragma once

#include "lists/DocumentMenuAction.h"
#include "numbering/issuing/DocumentIssuing.h"
#include "quotes/QuoteDepositAllocation.h"
#include "quotes/QuoteDetailActions.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CompanyProfile;
class NumberAuthority;
class ObjectContext;
class QLabel;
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
    // Opens an invoice made here (a new full, partial, deposit or final invoice) from this screen;
    // the application installs the invoice detail screen. Without it nothing opens.
    using InvoiceOpener = std::function<void(QWidget& from, const QUuid& invoiceID)>;
    static void setInvoiceOpener(InvoiceOpener opener);
    // The quote editor for changing the quote in place; `done` runs after it saved or was cancelled.
    // The application installs the quote editor here; without it "Bearbeiten" is not offered.
    using EditorFactory = std::function<QWidget*(Quote& quote, std::function<void()> done)>;
    static void setEditorFactory(EditorFactory factory);
    // Replaces the application's number authority for issuing (tests); none restores it.
    static void setNumberAuthority(std::shared_ptr<NumberAuthority> authority);

    // `profile` is reused when it is the quote's company; the initial action runs once, 0.45 s
    // after the screen was first shown.
    QuoteDetailView(ObjectContext& context, Quote& quote, CompanyProfile* profile,
        std::optional<DocumentMenuAction> initialAction = std::nullopt, QWidget* parent = nullptr);
    ~QuoteDetailView() override;

    Quote& quote() const { return *m_quote; }
    ObjectContext& context() const { return m_context; }
    // The action area's elements as they stand.
    QList<QuoteDetailActions::Element> shownElements() const { return m_elements; }
    QPushButton* tile(QuoteDetailActions::Element element) const;
    QString headerStatusText() const;
    bool showsExpiredBadge() const;
    // The error of the last conversion or issue, as the "Fehler" alert shows it; empty when none.
    QString conversionError() const { return m_conversionError; }
    // The number-uncertainty dialog while it is open.
    QMessageBox* uncertaintyDialog() const { return m_uncertainty; }
    bool hasPendingIssuedAction() const { return static_cast<bool>(m_pendingIssuedAction); }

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
    // Moves the quote to the trash; a failed save is rolled back with "Speichern fehlgeschlagen".
    void moveToTrash();
    QPushButton* editButton() const { return m_editButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }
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
    void invoiceCreated(const QUuid& id);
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
    // After a new order confirmation or delivery note: redraw, then preview the newest current one.
    void afterCreated(bool orderConfirmation);
    DocumentIssuing makeIssuing() const;
    QWidget* buildHeader();
    QWidget* buildContent();
    QWidget* buildActions();
    QWidget* buildDocumentsCard();
    void addFollowUpCard(QuoteDetailActions::Element element, QVBoxLayout* column);
    QPushButton* makeTile(QuoteDetailActions::Element element, const QString& title, const QString& subtitle,
        const QString& color, std::function<void()> action);

    ObjectContext& m_context;
    Quote* m_quote;
    CompanyProfile* m_profile;
    std::optional<DocumentMenuAction> m_initialAction;
    bool m_initialActionDone = false;
    QScrollArea* m_scroll = nullptr;
    QList<QuoteDetailActions::Element> m_elements;
    QHash<int, QPushButton*> m_tiles;
    QLabel* m_statusLabel = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPointer<QWidget> m_editor;
    QString m_conversionError;
    std::function<void()> m_pendingIssuedAction;
    QPointer<QMessageBox> m_uncertainty;
    bool m_redrawQueued = false;
};
