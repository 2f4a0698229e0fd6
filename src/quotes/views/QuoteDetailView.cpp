// The quote detail screen.
#include "quotes/views/QuoteDetailView.h"

#include "company/CompanyDirectory.h"
#include "einvoice/amounts/QuoteAmountRules.h"
#include "lists/QuoteRowMenu.h"
#include "einvoice/archive/DocumentArchiveList.h"
#include "model/CompanyProfile.h"
#include "numbering/authority/AttachedNumberAuthority.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "numbering/vocabulary/DocumentKindWords.h"
#include "pdf/render/PDFGenerator.h"
#include "quotes/DeliveryNoteService.h"
#include "quotes/OrderConfirmationService.h"
#include "quotes/QuoteDetailContent.h"
#include "quotes/QuoteToInvoiceConverter.h"
#include "quotes/views/DeliveryNoteSheet.h"
#include "quotes/views/DepositInvoiceSheet.h"
#include "quotes/views/FollowUpSheetParts.h"
#include "quotes/views/OrderConfirmationSheet.h"
#include "quotes/views/QuotePartialInvoiceSheet.h"
#include "settings/views/PDFPreviewSheet.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "tax/CurrencyStore.h"
#include "export/ExportFile.h"
#include "export/MailDraft.h"
#include "export/views/ExportService.h"
#include "invoices/views/InvoiceActionCard.h"
#include "invoices/views/InvoiceActionColors.h"
#include "invoices/views/InvoiceDetailEntryRow.h"
#include "model/Client.h"
#include "numbering/DocumentPlaceholders.h"
#include "quotes/views/DeliveryNoteHintRow.h"
#include "quotes/views/DeliveryNotesCard.h"
#include "quotes/QuoteFollowUpMail.h"
#include "quotes/views/QuoteDetailContentCards.h"
#include "quotes/views/QuoteDetailFollowUps.h"
#include "settings/PDFPreviewItem.h"
#include "company/views/CompanyMismatchNotice.h"
#include "store/LocalizedStrings.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/DisabledWhileIssuing.h"
#include "ui/views/IssuingProgressOverlay.h"
#include "ui/views/PushedPage.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/SymbolView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QuoteDetailView::InvoiceScreen& quoteDetailInvoiceScreen()
{
    static QuoteDetailView::InvoiceScreen factory;
    return factory;
}

QuoteDetailView::EditorFactory& sharedEditorFactory()
{
    static QuoteDetailView::EditorFactory factory;
    return factory;
}

std::shared_ptr<NumberAuthority>& numberAuthority()
{
    static std::shared_ptr<NumberAuthority> authority;
    return authority;
}

using Element = QuoteDetailActions::Element;

QString errorText(const Error& error)
{
    return SaveFailure::fromError(error).errorDescription();
}

constexpr int initialActionDelayMs = 450;
constexpr int staleWarningDelayMs = 300;

} // namespace

void QuoteDetailView::setInvoiceScreen(InvoiceScreen factory)
{
    quoteDetailInvoiceScreen() = std::move(factory);
}

void QuoteDetailView::setEditorFactory(EditorFactory factory)
{
    sharedEditorFactory() = std::move(factory);
}

void QuoteDetailView::setScreens(InvoiceScreen invoiceScreen, EditorFactory editor)
{
    m_invoiceScreenFactory = std::move(invoiceScreen);
    m_editorFactory = std::move(editor);
    // "Bearbeiten" follows the editor.
    redraw();
}

const QuoteDetailView::InvoiceScreen& QuoteDetailView::invoiceScreenFactory() const
{
    return m_invoiceScreenFactory ? m_invoiceScreenFactory : quoteDetailInvoiceScreen();
}

const QuoteDetailView::EditorFactory& QuoteDetailView::editorFactory() const
{
    return m_editorFactory ? m_editorFactory : sharedEditorFactory();
}

void QuoteDetailView::setNumberAuthority(std::shared_ptr<NumberAuthority> authority)
{
    numberAuthority() = std::move(authority);
}

QuoteDetailView::QuoteDetailView(ObjectContext& context, Quote& quote, CompanyProfile* profile,
    std::optional<DocumentMenuAction> initialAction, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_quote(&quote)
    , m_profile(profile)
    , m_initialAction(initialAction)
{
    setObjectName(QStringLiteral("quoteDetail"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The quote, and over it an invoice opened from here with a way back.
    m_faces = new QStackedWidget(this);
    layout->addWidget(m_faces);
    m_quoteFace = new QWidget;
    auto* quoteColumn = new QVBoxLayout(m_quoteFace);
    quoteColumn->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("quoteDetailScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    quoteColumn->addWidget(m_scroll);
    m_faces->addWidget(m_quoteFace);
    // While this quote is being issued, anywhere in the application, the progress shows over it.
    new IssuingProgressOverlay(m_quote, m_scroll);
    redraw();
    // Only changes of this quote (from this or another window, merged into the view context) redraw,
    // once per turn of the event loop.
    auto touchesQuote = [this](const QList<ManagedObject*>& objects) {
        for (ManagedObject* object : objects) {
            if (object == m_quote)
                return true;
            if (auto* line = dynamic_cast<QuoteLineItem*>(object); line && line->quote() == m_quote)
                return true;
        }
        return false;
    };
    connect(&m_context, &ObjectContext::objectsDidChange, this, [this, touchesQuote](const ObjectChanges& changes) {
        if (!touchesQuote(changes.all()) || m_redrawQueued)
            return;
        m_redrawQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_redrawQueued = false;
            redraw();
        });
    });
}

QuoteDetailView::~QuoteDetailView() = default;

CompanyProfile* QuoteDetailView::profile()
{
    return CompanyDirectory::profile(*m_quote, m_profile, m_context);
}

DocumentIssuing QuoteDetailView::makeIssuing() const
{
    return DocumentIssuing(
        m_context, true, numberAuthority() ? numberAuthority() : AttachedNumberAuthority::currentNumberAuthority());
}

void QuoteDetailView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_initialActionDone || !m_initialAction)
        return;
    m_initialActionDone = true;
    QTimer::singleShot(initialActionDelayMs, this, [this] { runInitialAction(); });
}

void QuoteDetailView::runInitialAction()
{
    if (!m_initialAction || m_quote->isTrashed())
        return;
    switch (*m_initialAction) {
    case DocumentMenuAction::convertToInvoice:
        if (DocumentMenuActions::canConvertToInvoice(*m_quote, m_context))
            confirmConvert();
        return;
    case DocumentMenuAction::email:
        if (ExportService::canComposeMail())
            mailPDF();
        return;
    case DocumentMenuAction::exportPDF: exportPDF(); return;
    case DocumentMenuAction::print: printPDF(); return;
    case DocumentMenuAction::reminder: return;
    }
}

void QuoteDetailView::showError(const QString& text)
{
    m_conversionError = text;
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Fehler"), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("conversionError"));
    connect(box, &QMessageBox::finished, this, [this] { m_conversionError.clear(); });
    box->open();
}

// ---- Issue first ----------------------------------------------------------------------------------

void QuoteDetailView::issueIfNeeded(std::function<void()> then)
{
    const std::optional<QuoteStatus> status = m_quote->status();
    if (status && *status != QuoteStatus::draft) {
        // A quote accepted or converted straight from its draft has no number yet: it gets one from
        // the quote sequence, keeping its status, so that no output leaves without a number.
        if (!m_quote->quoteNumber().trimmed().isEmpty())
            return then();
        CompanyProfile* company = profile();
        if (!company)
            return showError(LocalizedStrings::text(QStringLiteral("company.profileNotSetUp")));
        QPointer<QuoteDetailView> self(this);
        makeIssuing().claimQuoteNumber(*company, [self, then](std::optional<QString> number) {
            if (!self)
                return;
            if (!number)
                return self->showError(QStringLiteral(
                    "Die nächste Angebotsnummer konnte gerade nicht aus dem gemeinsamen Nummernspeicher reserviert werden. Bitte erneut versuchen."));
            const ChangeSnapshot snapshot = self->m_context.changeSnapshot();
            self->m_quote->setQuoteNumber(*number);
            self->m_quote->setUpdatedAt(Date::now());
            if (auto saved = self->m_context.saveIfChanged(); !saved) {
                self->m_context.rollBack(snapshot);
                reportSaveFailure(saved.error(), QStringLiteral("Angebot"), AfterSaveFailure::Reverted);
                return;
            }
            then();
        });
        return;
    }
    if (m_quote->isTrashed())
        return showError(QStringLiteral("Das Angebot liegt im Papierkorb. Stellen Sie es zuerst wieder her."));
    CompanyProfile* company = profile();
    if (!company)
        return showError(LocalizedStrings::text(QStringLiteral("company.profileNotSetUp")));
    QPointer<QuoteDetailView> self(this);
    makeIssuing().issueQuote(*m_quote, *company, [self, then](DocumentIssuing::IssueOutcome outcome) {
        if (!self)
            return;
        using Kind = DocumentIssuing::IssueOutcome::Kind;
        switch (outcome.kind) {
        case Kind::issued:
        case Kind::notDraft: then(); return;
        case Kind::uncertain:
            self->m_pendingIssuedAction = then;
            self->presentUncertainty();
            return;
        case Kind::saveFailed:
        case Kind::alreadyInProgress: return;
        case Kind::message: self->showError(outcome.text); return;
        }
    });
}

void QuoteDetailView::presentUncertainty()
{
    // The number is claimed from the counter store the application attached, not from a cloud.
    const QString title = LocalizedStrings::text(QStringLiteral("Angebotsnummer kann nicht eindeutig bestätigt werden"));
    auto* box = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::NoButton, this);
    box->setInformativeText(LocalizedStrings::text(QStringLiteral("issue.uncertainty.counterStore")));
    box->setObjectName(QStringLiteral("issueUncertainty"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QAbstractButton* retry = box->addButton(LocalizedStrings::text(QStringLiteral("Erneut versuchen")), QMessageBox::AcceptRole);
    QAbstractButton* force = box->addButton(
        LocalizedStrings::text(QStringLiteral("Trotzdem ausstellen (ohne Garantie)")), QMessageBox::DestructiveRole);
    QAbstractButton* keep
        = box->addButton(LocalizedStrings::text(QStringLiteral("Als Entwurf behalten")), QMessageBox::RejectRole);
    connect(retry, &QAbstractButton::clicked, this, &QuoteDetailView::retryIssue);
    connect(force, &QAbstractButton::clicked, this, &QuoteDetailView::forceIssue);
    connect(keep, &QAbstractButton::clicked, this, &QuoteDetailView::keepDraft);
    m_uncertainty = box;
    box->open();
}

void QuoteDetailView::retryIssue()
{
    std::function<void()> action = std::exchange(m_pendingIssuedAction, nullptr);
    if (action)
        QTimer::singleShot(0, this, [this, action] { issueIfNeeded(action); });
}

void QuoteDetailView::forceIssue()
{
    std::function<void()> action = std::exchange(m_pendingIssuedAction, nullptr);
    const bool draft = QuoteDetailActions::storedStatus(*m_quote) == QuoteStatus::draft;
    if (draft) {
        if (std::optional<QString> warning = QuoteAmountRules::staleLineItemsWarning(*m_quote)) {
            QTimer::singleShot(staleWarningDelayMs, this, [this, text = *warning] { showError(text); });
            return;
        }
    }
    if (!action)
        return;
    // The user chose to issue: what keeps the quote a draft is said, not swallowed.
    const auto refuse = [this](const QString& text) {
        QTimer::singleShot(staleWarningDelayMs, this, [this, text] { showError(text); });
    };
    CompanyProfile* company = profile();
    if (!company)
        return refuse(LocalizedStrings::text(QStringLiteral("company.profileNotSetUp")));
    // The local counter numbers the quote and flags the number for confirmation.
    if (makeIssuing().issueQuoteLocally(*m_quote, *company)
        || QuoteDetailActions::storedStatus(*m_quote) != QuoteStatus::draft)
        action();
    else
        refuse(LocalizedStrings::text(QStringLiteral("quote.issue.force.refused")));
}

void QuoteDetailView::keepDraft()
{
    m_pendingIssuedAction = nullptr;
}

void QuoteDetailView::markAsSent()
{
    issueIfNeeded([this] {
        const ChangeSnapshot snapshot = m_context.changeSnapshot();
        m_quote->setUpdatedAt(Date::now());
        if (auto saved = m_context.saveIfChanged(); !saved) {
            m_context.rollBack(snapshot);
            reportSaveFailure(saved.error(), QStringLiteral("Aktion"), AfterSaveFailure::Reverted);
        }
        redraw();
    });
}

// ---- Conversions ----------------------------------------------------------------------------------

void QuoteDetailView::confirmConvert()
{
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Angebot in Rechnung umwandeln?"),
        QuoteDetailActions::convertMessage(*m_quote), QMessageBox::Cancel, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("convertConfirmation"));
    box->button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    QAbstractButton* convert = box->addButton(QStringLiteral("Umwandeln"), QMessageBox::AcceptRole);
    connect(convert, &QAbstractButton::clicked, this, &QuoteDetailView::convertToInvoice);
    box->open();
}

void QuoteDetailView::confirmFinalInvoice()
{
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Schlussrechnung erstellen?"),
        QuoteDetailActions::finalInvoiceMessage(*m_quote, m_context), QMessageBox::Cancel, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("finalInvoiceConfirmation"));
    box->button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    QAbstractButton* create = box->addButton(QStringLiteral("Schlussrechnung erstellen"), QMessageBox::AcceptRole);
    connect(create, &QAbstractButton::clicked, this, &QuoteDetailView::createFinalInvoice);
    box->open();
}

void QuoteDetailView::convertToInvoice()
{
    CompanyProfile* company = profile();
    if (!company)
        return showError(LocalizedStrings::text(QStringLiteral("company.profileNotSetUp")));
    Result<Invoice*> made = QuoteToInvoiceConverter(m_context).convert(*m_quote, *company);
    if (!made)
        return showError(errorText(made.error()));
    // The screen stays: the converted quote shows its banner and its link to the invoice.
    redraw();
}

void QuoteDetailView::createFinalInvoice()
{
    CompanyProfile* company = profile();
    if (!company)
        return showError(LocalizedStrings::text(QStringLiteral("company.profileNotSetUp")));
    Result<Invoice*> made = QuoteToInvoiceConverter(m_context).makeFinalInvoice(*m_quote, *company);
    if (!made)
        return showError(errorText(made.error()));
    redraw();
    openCreatedInvoice(made.value()->id());
}

void QuoteDetailView::createDepositInvoice(const QuoteDepositAllocation& allocation)
{
    CompanyProfile* company = profile();
    if (!company)
        return showError(LocalizedStrings::text(QStringLiteral("company.profileNotSetUp")));
    Result<Invoice*> made = QuoteToInvoiceConverter(m_context).makeDepositInvoice(*m_quote, *company, allocation);
    if (!made)
        return showError(errorText(made.error()));
    redraw();
    openCreatedInvoice(made.value()->id());
}

void QuoteDetailView::createPartialInvoice(const QList<QuoteLineItem*>& lines)
{
    CompanyProfile* company = profile();
    if (!company)
        return showError(LocalizedStrings::text(QStringLiteral("company.profileNotSetUp")));
    Result<Invoice*> made = QuoteToInvoiceConverter(m_context).makePartialInvoice(*m_quote, *company, lines);
    if (!made)
        return showError(errorText(made.error()));
    redraw();
    openCreatedInvoice(made.value()->id());
}

void QuoteDetailView::openCreatedInvoice(const QUuid& id)
{
    // On the next turn, once the sheet that made the invoice has closed.
    QPointer<QuoteDetailView> self(this);
    QTimer::singleShot(0, this, [self, id] {
        if (self)
            self->openInvoice(id);
    });
}

void QuoteDetailView::openInvoice(const QUuid& invoiceID)
{
    Invoice* invoice = Invoice::fetch(invoiceID, m_context);
    if (!invoice || !invoiceScreenFactory())
        return;
    closeInvoice();
    QPointer<QuoteDetailView> self(this);
    QWidget* screen = invoiceScreenFactory()(m_context, *invoice, m_profile, [self] {
        // Later: the invoice screen may still be inside the call that closes it.
        if (self)
            QTimer::singleShot(0, self, [self] {
                if (self)
                    self->closeInvoice();
            });
    });
    if (!screen)
        return;
    m_invoiceScreen = screen;
    m_invoicePage = PushedPage::push(*m_faces, screen, QStringLiteral("Angebot %1").arg(m_quote->displayNumber()),
        [this] { closeInvoice(); });
}

void QuoteDetailView::closeInvoice()
{
    if (!m_invoicePage)
        return;
    PushedPage::pop(*m_faces, m_quoteFace, m_invoicePage);
    m_invoiceScreen = nullptr;
    redraw();
}

void QuoteDetailView::setStatus(QuoteStatus status)
{
    const ChangeSnapshot snapshot = m_context.changeSnapshot();
    const QuoteStatus former = QuoteDetailActions::storedStatus(*m_quote);
    auto apply = [this, snapshot, status] {
        if (!m_quote->setStatus(status, m_context))
            return;
        m_quote->setUpdatedAt(Date::now());
        if (auto saved = m_context.saveIfChanged(); !saved) {
            m_context.rollBack(snapshot);
            reportSaveFailure(saved.error(), QStringLiteral("Status"), AfterSaveFailure::Reverted);
        }
        redraw();
    };
    // A draft sent or accepted leaves with a number first.
    if (former == QuoteStatus::draft && status != QuoteStatus::draft)
        issueIfNeeded(apply);
    else
        apply();
}

void QuoteDetailView::startEditing()
{
    if (m_editor || !editorFactory() || m_quote->isTrashed() || m_quote->isLocked(m_context))
        return;
    QPointer<QuoteDetailView> self(this);
    m_editor = editorFactory()(*m_quote, [self] {
        if (!self || !self->m_editor)
            return;
        self->m_editor->hide();
        self->m_editor->deleteLater();
        self->m_editor = nullptr;
        self->m_faces->show();
        self->redraw();
    });
    if (!m_editor)
        return;
    m_faces->hide();
    layout()->addWidget(m_editor);
}

void QuoteDetailView::confirmMoveToTrash()
{
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Angebot löschen?"),
        LocalizedStrings::plural(QStringLiteral("quote.trash.message %@ %lld"), 30, { m_quote->displayNumber(), 30 }),
        QMessageBox::Cancel, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("deleteConfirmation"));
    box->button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    QAbstractButton* trash = box->addButton(QStringLiteral("In den Papierkorb"), QMessageBox::DestructiveRole);
    connect(trash, &QAbstractButton::clicked, this, &QuoteDetailView::moveToTrash);
    box->open();
}

void QuoteDetailView::moveToTrash()
{
    if (!QuoteRowMenu::offersDeletion(*m_quote) || m_quote->isTrashed())
        return;
    if (QuoteRowMenu::moveToTrash(*m_quote))
        Q_EMIT dismissRequested();
    else
        redraw();
}

// ---- Documents ------------------------------------------------------------------------------------

QString QuoteDetailView::pdfFileName() const
{
    if (QuoteDetailActions::storedStatus(*m_quote) == QuoteStatus::draft || m_quote->quoteNumber().trimmed().isEmpty())
        return QStringLiteral("Entwurf.pdf");
    return DeliveryNoteService::fileName(m_quote->quoteNumber());
}

std::optional<QByteArray> QuoteDetailView::renderPDF()
{
    CompanyProfile* company = profile();
    if (!company) {
        showError(LocalizedStrings::text(QStringLiteral("company.profileNotSetUp")));
        return std::nullopt;
    }
    Result<QByteArray> pdf = PDFGenerator::forCompany(*company).makeQuotePDF(*m_quote);
    if (!pdf) {
        showError(errorText(pdf.error()));
        return std::nullopt;
    }
    // The stored PDF follows what was drawn last; a failed save keeps the former one.
    const ChangeSnapshot snapshot = m_context.changeSnapshot();
    m_quote->setPdfData(pdf.value());
    if (auto saved = m_context.saveIfChanged(); !saved) {
        m_context.rollBack(snapshot);
        logSaveFailure(saved.error(), QStringLiteral("Angebots-PDF"));
    }
    return pdf.value();
}

void QuoteDetailView::previewPDF()
{
    // A draft is previewed as it stands; export, print and mail go through the rows, which issue first.
    if (std::optional<QByteArray> pdf = renderPDF()) {
        PDFPreviewItem item;
        item.data = *pdf;
        item.openFileName = pdfFileName();
        PDFPreviewSheet::present(std::move(item), this);
    }
}

void QuoteDetailView::withIssuedPDF(std::function<void(const QByteArray& pdf)> then)
{
    // Output leaves only issued, so the file carries the quote number in its name.
    QPointer<QuoteDetailView> self(this);
    issueIfNeeded([self, then = std::move(then)] {
        if (!self)
            return;
        if (std::optional<QByteArray> pdf = self->renderPDF())
            then(*pdf);
    });
}

void QuoteDetailView::exportPDF()
{
    withIssuedPDF([this](const QByteArray& pdf) { ExportService::save(ExportFile::pdf(pdf, pdfFileName()), {}, this); });
}

void QuoteDetailView::printPDF()
{
    withIssuedPDF([this](const QByteArray& pdf) { ExportService::print(pdf, m_quote->quoteNumber(), this); });
}

void QuoteDetailView::mailPDF()
{
    withIssuedPDF([this](const QByteArray& pdf) {
        const DocumentPlaceholders::EmailDraft texts = DocumentPlaceholders::quoteEmail(*m_quote, profile());
        MailDraft draft;
        // The client's own address and those of its contacts that receive documents.
        if (const Client* client = m_quote->client())
            draft.recipients = client->emailRecipients();
        draft.subject = texts.subject;
        draft.body = texts.body;
        draft.attachments = { ExportFile::pdf(pdf, pdfFileName()) };
        ExportService::mail(draft, this);
    });
}

void QuoteDetailView::openOrderConfirmationSheet()
{
    if (CompanyProfile* company = profile())
        OrderConfirmationSheet::present(this, m_context, *m_quote, *company, [this] { afterCreated(true); });
}

void QuoteDetailView::openDeliveryNoteSheet()
{
    if (CompanyProfile* company = profile())
        DeliveryNoteSheet::present(
            this, m_context, DeliveryNoteService::Source(*m_quote), *company, [this] { afterCreated(false); });
}

void QuoteDetailView::afterCreated(bool orderConfirmation)
{
    redraw();
    // The sheet has closed itself; the new document shows in the preview, never a replaced one.
    QTimer::singleShot(0, this, [this, orderConfirmation] {
        const std::optional<DocumentArchiveList> list = orderConfirmation
            ? DocumentArchiveList::orderConfirmations(*m_quote)
            : DocumentArchiveList::deliveryNotes(*m_quote);
        if (!list)
            return;
        if (const std::optional<DocumentArchiveList::Entry> current = list->latestActiveEntry())
            presentArchived(*current, orderConfirmation);
    });
}

// ---- Drawing --------------------------------------------------------------------------------------

QAbstractButton* QuoteDetailView::tile(Element element) const
{
    return m_tiles.value(static_cast<int>(element), nullptr);
}

QAbstractButton* QuoteDetailView::actionRow(const QString& name) const
{
    return m_rows.value(name, nullptr);
}

QString QuoteDetailView::headerStatusText() const
{
    return m_statusLabel ? m_statusLabel->text() : QString();
}

bool QuoteDetailView::showsExpiredBadge() const
{
    return m_scroll->widget() && m_scroll->widget()->findChild<QLabel*>(QStringLiteral("expiredBadge"));
}

void QuoteDetailView::redraw()
{
    if (!m_quote || m_quote->isDeleted())
        return;
    m_tiles.clear();
    m_rows.clear();
    CompanyProfile* company = profile();
    // The content is at most 1200 wide and centred.
    auto* page = new QWidget;
    auto* centring = new QHBoxLayout(page);
    centring->setContentsMargins(24, 16, 24, 24);
    auto* content = new QWidget;
    content->setMaximumWidth(1200);
    // The content takes the width first; beyond its maximum the two sides share what is left.
    centring->addStretch(0);
    centring->addWidget(content, 1);
    centring->addStretch(0);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->addWidget(buildHeader());
    // A client of another company than the quote's is pointed out.
    const Client* client = m_quote->client();
    column->addWidget(new CompanyMismatchNotice(CompanyScope::fromCompanyID(m_quote->companyID()),
        client ? std::optional<CompanyScope>(CompanyScope::fromCompanyID(client->companyID())) : std::nullopt));

    // Left the client and the quote's data, right the positions, the amounts and what can be done.
    auto* columns = new QHBoxLayout;
    columns->setSpacing(20);
    auto* left = new QWidget;
    left->setMinimumWidth(260);
    left->setMaximumWidth(340);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(20);
    leftColumn->addWidget(QuoteDetailContentCards::client(*m_quote));
    leftColumn->addWidget(QuoteDetailContentCards::details(*m_quote, company));
    if (CardContainer* notes = QuoteDetailContentCards::notes(*m_quote, company))
        leftColumn->addWidget(notes);
    leftColumn->addStretch(1);
    columns->addWidget(left, 0);

    auto* right = new QWidget;
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(20);
    rightColumn->addWidget(QuoteDetailContentCards::positions(*m_quote));
    rightColumn->addWidget(QuoteDetailContentCards::totals(*m_quote, company));
    // Nothing else starts while the quote is being issued.
    rightColumn->addWidget(disabledWhileIssuing(buildActions(), m_quote));
    rightColumn->addStretch(1);
    columns->addWidget(right, 1);
    column->addLayout(columns);
    column->addStretch(1);
    m_scroll->setWidget(page);
    Q_EMIT redrawn();
}

QWidget* QuoteDetailView::buildHeader()
{
    const QuoteDetailActions::Header state = QuoteDetailActions::header(*m_quote, Date::now());
    const QColor tint(state.colorName);
    auto* wrapper = new QWidget;
    auto* outer = new QVBoxLayout(wrapper);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(10);

    // Changing and deleting sit above the card; nothing is offered that would only refuse: no
    // edit while locked, no delete with archived documents.
    m_editButton = nullptr;
    m_deleteButton = nullptr;
    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(8);
    toolbar->addStretch(1);
    if (!m_quote->isTrashed() && QuoteRowMenu::offersDeletion(*m_quote)) {
        m_deleteButton = new QPushButton(SymbolIcon::icon(QStringLiteral("trash")), QStringLiteral("Löschen"));
        m_deleteButton->setObjectName(QStringLiteral("deleteQuote"));
        m_deleteButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(DesignTokens::red().name()));
        connect(m_deleteButton, &QPushButton::clicked, this, &QuoteDetailView::confirmMoveToTrash);
        toolbar->addWidget(m_deleteButton);
    }
    if (editorFactory() && !m_quote->isTrashed() && !m_quote->isLocked(m_context)) {
        m_editButton = new QPushButton(SymbolIcon::icon(QStringLiteral("pencil")), QStringLiteral("Bearbeiten"));
        m_editButton->setObjectName(QStringLiteral("editQuote"));
        m_editButton->setDefault(true);
        connect(m_editButton, &QPushButton::clicked, this, &QuoteDetailView::startEditing);
        toolbar->addWidget(disabledWhileIssuing(m_editButton, m_quote));
    }
    if (m_editButton || m_deleteButton)
        outer->addLayout(toolbar);

    auto* card = new RoundedBox(12);
    card->setObjectName(QStringLiteral("quoteHeader"));
    card->setFill(DesignTokens::withOpacity(tint, 0.04));
    card->setBorder(DesignTokens::withOpacity(tint, 0.15));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(24, 24, 24, 24);
    cardColumn->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);

    auto* statusTile = new RoundedBox(12);
    statusTile->setFixedSize(56, 56);
    statusTile->setFill(DesignTokens::withOpacity(tint, 0.12));
    auto* tileLayout = new QVBoxLayout(statusTile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->addWidget(new SymbolView(state.symbol, FontSpec(TextStyle::Title2), tint, statusTile), 0, Qt::AlignCenter);
    row->addWidget(statusTile, 0, Qt::AlignVCenter);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    m_statusLabel = new StyledLabel(state.label, FontSpec(TextStyle::Title2, QFont::DemiBold), DesignTokens::primary());
    m_statusLabel->setObjectName(QStringLiteral("quoteStatus"));
    titleLine->addWidget(m_statusLabel);
    if (state.expired) {
        auto* badge = new QLabel(QStringLiteral("ABGELAUFEN"));
        badge->setObjectName(QStringLiteral("expiredBadge"));
        badge->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 6px; padding: 4px 8px;"
                                            "font-weight: 700; font-size: 11px;")
                                 .arg(DesignTokens::orange().name()));
        titleLine->addWidget(badge, 0, Qt::AlignVCenter);
    }
    titleLine->addStretch(1);
    titles->addLayout(titleLine);
    titles->addWidget(new StyledLabel(QStringLiteral("%1 · %2").arg(m_quote->displayNumber(),
                                          QuoteDetailContent::dateText(m_quote->quoteDate())),
        FontSpec(TextStyle::Body), DesignTokens::secondary()));
    if (m_quote->isTrashed())
        titles->addWidget(new StyledLabel(QStringLiteral("Dieses Angebot liegt im Papierkorb."),
            FontSpec(TextStyle::Subheadline), DesignTokens::red()));
    if (m_quote->numberNeedsConfirmation())
        titles->addWidget(new StyledLabel(QStringLiteral("Die Nummer ist noch nicht im gemeinsamen Nummernspeicher bestätigt."),
            FontSpec(TextStyle::Subheadline), DesignTokens::orange()));
    row->addLayout(titles, 1);

    auto* amounts = new QVBoxLayout;
    amounts->setSpacing(3);
    auto* gross = new StyledLabel(CurrencyStore::format(m_quote->grossTotal()), FontSpec(TextStyle::Title, QFont::Bold, true),
        DesignTokens::primary());
    gross->setAlignment(Qt::AlignRight);
    amounts->addWidget(gross);
    auto* grossCaption = new StyledLabel(QStringLiteral("Brutto"), FontSpec(TextStyle::Subheadline), DesignTokens::secondary());
    grossCaption->setAlignment(Qt::AlignRight);
    amounts->addWidget(grossCaption);
    row->addLayout(amounts);
    cardColumn->addLayout(row);

    if (m_quote->isLocked(m_context)) {
        cardColumn->addSpacing(14);
        auto* lock = new QHBoxLayout;
        lock->setSpacing(6);
        lock->addWidget(new SymbolView(QStringLiteral("lock"), FontSpec(TextStyle::Subheadline), DesignTokens::secondary()));
        auto* note = new StyledLabel(
            QStringLiteral("Nach Annahme oder Abrechnung lässt sich das Angebot nicht mehr bearbeiten. Für Änderungen duplizieren Sie es."),
            FontSpec(TextStyle::Subheadline), DesignTokens::secondary());
        note->setObjectName(QStringLiteral("lockNote"));
        note->setWordWrap(true);
        lock->addWidget(note, 1);
        cardColumn->addLayout(lock);
    }
    outer->addWidget(card);
    return wrapper;
}

QAbstractButton* QuoteDetailView::makeTile(Element element, const QString& symbol, const QColor& tint, const QString& title,
    const QString& subtitle, std::function<void()> action)
{
    auto* card = new InvoiceActionCard(symbol, Qt::white, tint, title, subtitle);
    card->setObjectName(QStringLiteral("tile%1").arg(static_cast<int>(element)));
    connect(card, &QAbstractButton::clicked, this, std::move(action));
    m_tiles.insert(static_cast<int>(element), card);
    return card;
}

QAbstractButton* QuoteDetailView::addActionRow(QVBoxLayout* column, const QString& name, const QString& symbol,
    const QColor& tint, const QString& title, const QString& subtitle, std::function<void()> action)
{
    // Rows after the first are set apart by a divider indented past the symbol column.
    if (column->count() > 0)
        column->addWidget(FollowUpSheetParts::divider(48));
    auto* row = new InvoiceDetailEntryRow(symbol, tint, title, subtitle);
    row->setObjectName(name);
    connect(row, &QAbstractButton::clicked, this, std::move(action));
    column->addWidget(row);
    m_rows.insert(name, row);
    return row;
}

QWidget* QuoteDetailView::buildActions()
{
    m_elements = QuoteDetailActions::elements(*m_quote, m_context);
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const QColor mint(0x00, 0xA8, 0x9D);
    const QColor teal(0x1E, 0x9B, 0xAF);
    for (Element element : m_elements) {
        switch (element) {
        case Element::finalInvoice:
            column->addWidget(makeTile(element, QStringLiteral("checkmark.seal"), InvoiceActionColors::indigo(),
                QStringLiteral("Schlussrechnung erstellen"), QStringLiteral("Alle Positionen übernehmen, bezahlte Abschläge absetzen"),
                [this] { confirmFinalInvoice(); }));
            break;
        case Element::remainingLines:
        case Element::partialInvoice: {
            const bool remaining = element == Element::remainingLines;
            column->addWidget(makeTile(element, QStringLiteral("checklist"), mint,
                remaining ? QStringLiteral("Restliche Positionen abrechnen") : QStringLiteral("Einzelne Positionen abrechnen"),
                remaining ? QStringLiteral("Die noch offenen Positionen in Rechnung stellen")
                          : QStringLiteral("Nur ausgewählte Positionen in Rechnung stellen"),
                [this] {
                    auto* sheet = new QuotePartialInvoiceSheet(*m_quote, [this](const QList<QuoteLineItem*>& lines) {
                        if (!profile())
                            return showError(LocalizedStrings::text(QStringLiteral("company.profileNotSetUp")));
                        if (auto* open = findChild<QuotePartialInvoiceSheet*>())
                            open->accept();
                        QTimer::singleShot(0, this, [this, lines] { createPartialInvoice(lines); });
                    }, this);
                    FollowUpSheetParts::openWindowModal(sheet);
                }));
            break;
        }
        case Element::convert:
            column->addWidget(makeTile(element, QStringLiteral("doc.badge.arrow.up"), InvoiceActionColors::green(),
                QStringLiteral("In Rechnung umwandeln"), QuoteDetailActions::convertSubtitle(*m_quote), [this] { confirmConvert(); }));
            break;
        case Element::deposit:
            column->addWidget(makeTile(element, QStringLiteral("percent"), teal, QStringLiteral("Abschlagsrechnung erstellen"),
                QuoteDetailActions::depositSubtitle(*m_quote), [this] {
                    auto* sheet = new DepositInvoiceSheet(m_context, *m_quote, [this](const QuoteDepositAllocation& allocation) {
                        if (auto* open = findChild<DepositInvoiceSheet*>())
                            open->accept();
                        QTimer::singleShot(0, this, [this, allocation] { createDepositInvoice(allocation); });
                    }, this);
                    FollowUpSheetParts::openWindowModal(sheet);
                }));
            break;
        case Element::markSent:
            column->addWidget(makeTile(element, QStringLiteral("paperplane.fill"), DesignTokens::blue(),
                QStringLiteral("Als versendet markieren"), DocumentKindWords(DocumentKind::quote).sentSubtitle(),
                [this] { markAsSent(); }));
            break;
        case Element::convertedBanner: {
            const QColor green = InvoiceActionColors::green();
            auto* banner = new RoundedBox(12);
            banner->setObjectName(QStringLiteral("convertedBanner"));
            banner->setFill(DesignTokens::withOpacity(green, 0.06));
            banner->setBorder(DesignTokens::withOpacity(green, 0.15));
            auto* line = new QHBoxLayout(banner);
            line->setContentsMargins(18, 18, 18, 18);
            line->setSpacing(14);
            line->addWidget(new SymbolView(QStringLiteral("checkmark.seal.fill"), FontSpec(TextStyle::Title2), green, banner));
            line->addWidget(new StyledLabel(QStringLiteral("In Rechnung umgewandelt"), FontSpec(TextStyle::Body, QFont::DemiBold),
                green, banner), 1);
            // The invoice made from the quote is one click away.
            if (const std::optional<QUuid> invoiceID = m_quote->convertedToInvoiceID();
                invoiceID && invoiceScreenFactory()) {
                if (const Invoice* invoice = Invoice::fetch(*invoiceID, m_context)) {
                    auto* open = new QPushButton(SymbolIcon::icon(QStringLiteral("arrow.right.circle")),
                        LocalizedStrings::format(QStringLiteral("Rechnung %@ öffnen"), { invoice->displayNumber() }), banner);
                    open->setObjectName(QStringLiteral("openConvertedInvoice"));
                    open->setFlat(true);
                    const QUuid id = *invoiceID;
                    connect(open, &QPushButton::clicked, this, [this, id] { openInvoice(id); });
                    line->addWidget(open);
                }
            }
            column->addWidget(banner);
            break;
        }
        case Element::depositsCard:
        case Element::partialInvoicesCard:
        case Element::orderConfirmationCard:
        case Element::deliveryNotesCard: addFollowUpCard(element, column); break;
        case Element::documentsCard: column->addWidget(buildDocumentsCard()); break;
        case Element::duplicateCard: {
            auto* card = new CardContainer(QStringLiteral("Duplizieren"), QStringLiteral("plus.square.on.square"));
            card->contentLayout()->setSpacing(0);
            addActionRow(card->contentLayout(), QStringLiteral("duplicateQuote"), QStringLiteral("plus.square.on.square"),
                DesignTokens::blue(), QStringLiteral("Angebot duplizieren"),
                QStringLiteral("Erstellt einen neuen Entwurf mit Kunde und Positionen – Angebotsdatum heute, Nummer beim Ausstellen"),
                [this] { Q_EMIT duplicateRequested(*m_quote); });
            column->addWidget(card);
            break;
        }
        case Element::statusCard: column->addWidget(buildStatusCard()); break;
        }
    }
    return area;
}

QWidget* QuoteDetailView::buildStatusCard()
{
    auto* card = new CardContainer(QStringLiteral("Status ändern"), QStringLiteral("arrow.triangle.2.circlepath"));
    card->contentLayout()->setSpacing(0);
    const QuoteStatus current = QuoteDetailActions::storedStatus(*m_quote);
    for (QuoteStatus target : QuoteDetailActions::statusChoices(*m_quote, m_context)) {
        const QString name = QStringLiteral("status-%1").arg(target.rawValue());
        auto apply = [this, target] { setStatus(target); };
        switch (target) {
        case QuoteStatus::sent:
            addActionRow(card->contentLayout(), name, QStringLiteral("arrow.uturn.backward"), DesignTokens::blue(),
                current == QuoteStatus::rejected ? QStringLiteral("Ablehnung zurücknehmen") : QStringLiteral("Annahme zurücknehmen"),
                QStringLiteral("Angebot wieder als versendet führen"), apply);
            break;
        case QuoteStatus::accepted:
            addActionRow(card->contentLayout(), name, QStringLiteral("checkmark.circle"), InvoiceActionColors::green(),
                QStringLiteral("Als angenommen markieren"),
                current == QuoteStatus::rejected ? QStringLiteral("Kunde hat doch noch zugesagt")
                                                 : QStringLiteral("Kunde hat das Angebot angenommen"),
                apply);
            break;
        case QuoteStatus::rejected:
            addActionRow(card->contentLayout(), name, QStringLiteral("xmark.circle"), DesignTokens::red(),
                QStringLiteral("Als abgelehnt markieren"), QStringLiteral("Kunde hat das Angebot abgelehnt"), apply);
            break;
        case QuoteStatus::draft:
        case QuoteStatus::expired: break;
        }
    }
    return card;
}

QWidget* QuoteDetailView::buildDocumentsCard()
{
    auto* card = new CardContainer(QStringLiteral("Dokumente"), QStringLiteral("doc"));
    QVBoxLayout* rows = card->contentLayout();
    rows->setSpacing(0);
    const QColor blue = DesignTokens::blue();
    addActionRow(rows, QStringLiteral("preview"), QStringLiteral("eye"), blue, QStringLiteral("PDF-Vorschau"),
        QStringLiteral("Angebot als PDF anzeigen"), [this] { previewPDF(); });
    addActionRow(rows, QStringLiteral("export"), QStringLiteral("square.and.arrow.up"), blue, QStringLiteral("PDF exportieren"),
        QStringLiteral("Als PDF-Datei speichern"), [this] { exportPDF(); });
    QAbstractButton* print = addActionRow(rows, QStringLiteral("print"), QStringLiteral("printer"), blue, QStringLiteral("Drucken"),
        QStringLiteral("Auf einem Drucker ausgeben"), [this] { printPDF(); });
    print->setShortcut(QKeySequence::Print);
    // Only where a mail program exists; the row names none.
    if (ExportService::canComposeMail())
        addActionRow(rows, QStringLiteral("mail"), QStringLiteral("envelope.fill"), blue, QStringLiteral("Per Mail senden"),
            QStringLiteral("Als PDF-Anhang an den Kunden senden"), [this] { mailPDF(); });
    if (!m_quote->hasOrderConfirmation()
        && OrderConfirmationService(m_context, makeIssuing(), true).isAllowed(*m_quote))
        addActionRow(rows, QStringLiteral("orderConfirmation"), QStringLiteral("checkmark.seal"), InvoiceActionColors::indigo(),
            QStringLiteral("Auftragsbestätigung erstellen"),
            QStringLiteral("Beauftragte Positionen bestätigen, das Angebot gilt danach als angenommen"),
            [this] { openOrderConfirmationSheet(); });
    const DeliveryNoteService::Source source(*m_quote);
    if (!DocumentArchiveList::hasArchivedDeliveryNotes(*m_quote) && source.allowsDeliveryNote()) {
        addActionRow(rows, QStringLiteral("deliveryNote"), QStringLiteral("shippingbox"), InvoiceActionColors::brown(),
            QStringLiteral("Lieferschein erstellen"), QStringLiteral("Gelieferte Positionen und Mengen, ohne Preise"),
            [this] { openDeliveryNoteSheet(); });
    } else if (!DocumentArchiveList::hasArchivedDeliveryNotes(*m_quote)) {
        if (const std::optional<QString> hint = source.hint())
            rows->addWidget(new DeliveryNoteHintRow(*hint));
    }
    return card;
}

void QuoteDetailView::presentArchived(const DocumentArchiveList::Entry& entry, bool orderConfirmation)
{
    PDFPreviewItem item;
    item.data = entry.pdf;
    item.title = orderConfirmation ? QStringLiteral("Auftragsbestätigung") : entry.number;
    item.fileName = DeliveryNoteService::fileName(entry.number);
    if (ExportService::canComposeMail()) {
        QPointer<QuoteDetailView> self(this);
        item.email = [self, entry, orderConfirmation] {
            if (!self)
                return;
            ExportService::mail(orderConfirmation ? QuoteFollowUpMail::orderConfirmation(*self->m_quote, self->profile(), entry)
                                                  : QuoteFollowUpMail::deliveryNote(*self->m_quote, self->profile(), entry),
                self);
        };
    }
    PDFPreviewSheet::present(std::move(item), this);
}

void QuoteDetailView::addFollowUpCard(Element element, QVBoxLayout* column)
{
    QuoteDetailFollowUps::Actions actions;
    actions.openInvoice = [this](const QUuid& id) { openInvoice(id); };
    switch (element) {
    case Element::depositsCard:
        if (CardContainer* card
            = QuoteDetailFollowUps::deposits(*m_quote, Invoice::depositsOfQuote(m_quote->id(), m_context), actions))
            column->addWidget(card);
        return;
    case Element::partialInvoicesCard:
        if (CardContainer* card = QuoteDetailFollowUps::partialInvoices(*m_quote, m_quote->partialInvoices(m_context), actions))
            column->addWidget(card);
        return;
    case Element::orderConfirmationCard: {
        const auto mail = [this](const DocumentArchiveList::Entry& entry) {
            ExportService::mail(QuoteFollowUpMail::orderConfirmation(*m_quote, profile(), entry), this);
        };
        actions.previewConfirmation = [this](const DocumentArchiveList::Entry& entry) { presentArchived(entry, true); };
        actions.viewReplacedConfirmation = [this](const DocumentArchiveList::Entry& entry) {
            PDFPreviewItem item;
            item.data = entry.pdf;
            item.title = QStringLiteral("Auftragsbestätigung");
            item.openFileName = DeliveryNoteService::fileName(entry.number);
            PDFPreviewSheet::present(std::move(item), this);
        };
        actions.exportConfirmation = [this](const DocumentArchiveList::Entry& entry) {
            ExportService::save(ExportFile::pdf(entry.pdf, DeliveryNoteService::fileName(entry.number)), {}, this);
        };
        if (ExportService::canComposeMail())
            actions.mailConfirmation = mail;
        if (OrderConfirmationService(m_context, makeIssuing(), true).isAllowed(*m_quote))
            actions.recreateConfirmation = [this] { openOrderConfirmationSheet(); };
        column->addWidget(QuoteDetailFollowUps::orderConfirmation(*m_quote, actions));
        return;
    }
    case Element::deliveryNotesCard: {
        const DeliveryNoteService::Source source(*m_quote);
        auto* card = new DeliveryNotesCard(source.archive(), source.allowsDeliveryNote());
        card->setObjectName(QStringLiteral("deliveryNotesCard"));
        card->setCreateHandler([this] { openDeliveryNoteSheet(); });
        const auto mail = [this](const DocumentArchiveList::Entry& entry) {
            ExportService::mail(QuoteFollowUpMail::deliveryNote(*m_quote, profile(), entry), this);
        };
        card->setEmailHandler(mail);
        card->setPreviewHandler([this](const DocumentArchiveList::Entry& entry) { presentArchived(entry, false); });
        column->addWidget(card);
        return;
    }
    default: return;
    }
}
