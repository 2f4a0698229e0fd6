// The quote detail screen.
#include "quotes/views/QuoteDetailView.h"

#include "company/CompanyDirectory.h"
#include "einvoice/amounts/QuoteAmountRules.h"
#include "lists/QuoteRowMenu.h"
#include "einvoice/archive/DocumentArchiveList.h"
#include "format/DateFormatting.h"
#include "model/CompanyProfile.h"
#include "numbering/authority/AttachedNumberAuthority.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "pdf/render/PDFGenerator.h"
#include "quotes/DeliveryNoteService.h"
#include "quotes/OrderConfirmationService.h"
#include "quotes/QuoteToInvoiceConverter.h"
#include "quotes/views/DeliveryNoteSheet.h"
#include "quotes/views/DepositInvoiceSheet.h"
#include "quotes/views/OrderConfirmationSheet.h"
#include "quotes/views/QuotePartialInvoiceSheet.h"
#include "settings/views/PDFPreviewSheet.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "tax/CurrencyStore.h"
#include "ui/views/CardContainer.h"

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QuoteDetailView::InvoiceOpener& invoiceOpener()
{
    static QuoteDetailView::InvoiceOpener opener;
    return opener;
}

QuoteDetailView::EditorFactory& editorFactory()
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

QLabel* label(const QString& text, const QString& style = {})
{
    auto* result = new QLabel(text);
    result->setWordWrap(true);
    if (!style.isEmpty())
        result->setStyleSheet(style);
    return result;
}

void addRow(QGridLayout* grid, const QString& title, const QString& value, bool strong = false)
{
    const int row = grid->rowCount();
    grid->addWidget(label(title, QStringLiteral("color: palette(mid);")), row, 0);
    auto* valueLabel = label(value, strong ? QStringLiteral("font-weight: 600;") : QString());
    valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(valueLabel, row, 1);
}

constexpr int initialActionDelayMs = 450;
constexpr int staleWarningDelayMs = 300;

} // namespace

void QuoteDetailView::setInvoiceOpener(InvoiceOpener opener)
{
    invoiceOpener() = std::move(opener);
}

void QuoteDetailView::setEditorFactory(EditorFactory factory)
{
    editorFactory() = std::move(factory);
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
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_scroll);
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
        if (PDFPreviewSheet::canComposeMail())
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
            return showError(QStringLiteral("Kein Unternehmensprofil vorhanden."));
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
        return showError(QStringLiteral("Kein Unternehmensprofil vorhanden."));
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
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Nummer nicht bestätigt"),
        QStringLiteral("Wir konnten die nächste Nummer gerade nicht im gemeinsamen Nummernspeicher reservieren (keine Verbindung). "
                       "Auf einem anderen Rechner könnte dieselbe Nummer entstehen."),
        QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("issueUncertainty"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QAbstractButton* retry = box->addButton(QStringLiteral("Erneut versuchen"), QMessageBox::AcceptRole);
    QAbstractButton* force = box->addButton(QStringLiteral("Trotzdem ausstellen (ohne Garantie)"), QMessageBox::DestructiveRole);
    QAbstractButton* keep = box->addButton(QStringLiteral("Als Entwurf behalten"), QMessageBox::RejectRole);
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
    CompanyProfile* company = profile();
    if (!company || !action)
        return;
    // The local counter numbers the quote and flags the number for confirmation.
    if (makeIssuing().issueQuoteLocally(*m_quote, *company)
        || QuoteDetailActions::storedStatus(*m_quote) != QuoteStatus::draft)
        action();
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
        return showError(QStringLiteral("Kein Unternehmensprofil vorhanden."));
    Result<Invoice*> made = QuoteToInvoiceConverter(m_context).convert(*m_quote, *company);
    if (!made)
        return showError(errorText(made.error()));
    // The screen stays: the converted quote shows its banner and its link to the invoice.
    Q_EMIT invoiceCreated(made.value()->id());
    redraw();
}

void QuoteDetailView::createFinalInvoice()
{
    CompanyProfile* company = profile();
    if (!company)
        return showError(QStringLiteral("Kein Unternehmensprofil vorhanden."));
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
        return showError(QStringLiteral("Kein Unternehmensprofil vorhanden."));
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
        return showError(QStringLiteral("Kein Unternehmensprofil vorhanden."));
    Result<Invoice*> made = QuoteToInvoiceConverter(m_context).makePartialInvoice(*m_quote, *company, lines);
    if (!made)
        return showError(errorText(made.error()));
    redraw();
    openCreatedInvoice(made.value()->id());
}

void QuoteDetailView::openCreatedInvoice(const QUuid& id)
{
    Q_EMIT invoiceCreated(id);
    // On the next turn, once the sheet that made the invoice has closed.
    QPointer<QuoteDetailView> self(this);
    QTimer::singleShot(0, this, [self, id] {
        if (self && invoiceOpener())
            invoiceOpener()(*self, id);
    });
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
        self->m_scroll->show();
        self->redraw();
    });
    if (!m_editor)
        return;
    m_scroll->hide();
    layout()->addWidget(m_editor);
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
        showError(QStringLiteral("Kein Unternehmensprofil vorhanden."));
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
    // A draft is previewed as it stands.
    if (std::optional<QByteArray> pdf = renderPDF())
        PDFPreviewSheet::presentDocument(*pdf, QStringLiteral("Angebot %1").arg(m_quote->displayNumber()), pdfFileName(), this);
}

void QuoteDetailView::exportPDF()
{
    issueIfNeeded([this] {
        std::optional<QByteArray> pdf = renderPDF();
        if (!pdf)
            return;
        auto* dialog = new QFileDialog(this, QStringLiteral("PDF exportieren"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setNameFilter(QStringLiteral("PDF (*.pdf)"));
        dialog->setDefaultSuffix(QStringLiteral("pdf"));
        dialog->selectFile(pdfFileName());
        dialog->setWindowModality(Qt::WindowModal);
        connect(dialog, &QFileDialog::fileSelected, this, [this, data = *pdf](const QString& path) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
                showError(QStringLiteral("Die PDF-Datei konnte nicht gespeichert werden: %1").arg(file.errorString()));
        });
        dialog->open();
    });
}

void QuoteDetailView::printPDF()
{
    // The preview sheet prints through the print dialog with pages drawn by poppler.
    issueIfNeeded([this] {
        if (std::optional<QByteArray> pdf = renderPDF())
            PDFPreviewSheet::presentDocument(*pdf, QStringLiteral("Angebot %1").arg(m_quote->displayNumber()), pdfFileName(), this);
    });
}

void QuoteDetailView::mailPDF()
{
    issueIfNeeded([this] {
        if (std::optional<QByteArray> pdf = renderPDF())
            PDFPreviewSheet::attachmentMail(*pdf, pdfFileName(), this)();
    });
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
        for (auto it = list->entries.crbegin(); it != list->entries.crend(); ++it) {
            if (it->isReplaced)
                continue;
            PDFPreviewSheet::presentDocument(it->pdf,
                (orderConfirmation ? QStringLiteral("Auftragsbestätigung %1") : QStringLiteral("Lieferschein %1")).arg(it->number),
                DeliveryNoteService::fileName(it->number), this);
            return;
        }
    });
}

// ---- Drawing --------------------------------------------------------------------------------------

QPushButton* QuoteDetailView::tile(Element element) const
{
    return m_tiles.value(static_cast<int>(element), nullptr);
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
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(buildHeader());
    auto* columns = new QHBoxLayout;
    columns->setSpacing(20);
    columns->addWidget(buildContent(), 3, Qt::AlignTop);
    columns->addWidget(buildActions(), 2, Qt::AlignTop);
    column->addLayout(columns);
    column->addStretch(1);
    m_scroll->setWidget(page);
    Q_EMIT redrawn();
}

QWidget* QuoteDetailView::buildHeader()
{
    const QuoteDetailActions::Header state = QuoteDetailActions::header(*m_quote, Date::now());
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(label(QStringLiteral("Angebot %1").arg(m_quote->displayNumber()),
        QStringLiteral("font-size: 22px; font-weight: 700;")));
    titles->addWidget(label(m_quote->clientNameSnapshot(), QStringLiteral("color: palette(mid); font-size: 14px;")));
    if (m_quote->isTrashed())
        titles->addWidget(label(QStringLiteral("Dieses Angebot liegt im Papierkorb."), QStringLiteral("color: #D70015;")));
    if (m_quote->numberNeedsConfirmation())
        titles->addWidget(label(QStringLiteral("Die Nummer ist noch nicht im gemeinsamen Nummernspeicher bestätigt."),
            QStringLiteral("color: #E8890C;")));
    row->addLayout(titles, 1);
    m_statusLabel = label(state.label,
        QStringLiteral("color: white; background: %1; border-radius: 9px; padding: 3px 10px; font-weight: 700; font-size: 11px;")
            .arg(state.colorName));
    m_statusLabel->setObjectName(QStringLiteral("quoteStatus"));
    m_statusLabel->setWordWrap(false);
    row->addWidget(m_statusLabel, 0, Qt::AlignTop);
    if (state.expired) {
        auto* badge = label(QStringLiteral("ABGELAUFEN"),
            QStringLiteral("color: #E8890C; border: 1px solid #E8890C; border-radius: 9px; padding: 2px 8px; font-weight: 700; font-size: 11px;"));
        badge->setObjectName(QStringLiteral("expiredBadge"));
        badge->setWordWrap(false);
        row->addWidget(badge, 0, Qt::AlignTop);
    }
    auto* amount = label(CurrencyStore::format(m_quote->grossTotal()), QStringLiteral("font-size: 22px; font-weight: 700;"));
    amount->setAlignment(Qt::AlignRight);
    row->addWidget(amount, 0, Qt::AlignTop);
    m_editButton = nullptr;
    m_deleteButton = nullptr;
    // Nothing is offered that would only refuse: no edit while locked, no delete with archived documents.
    if (editorFactory() && !m_quote->isTrashed() && !m_quote->isLocked(m_context)) {
        m_editButton = new QPushButton(QStringLiteral("Bearbeiten"));
        m_editButton->setObjectName(QStringLiteral("editQuote"));
        connect(m_editButton, &QPushButton::clicked, this, &QuoteDetailView::startEditing);
        row->addWidget(m_editButton, 0, Qt::AlignTop);
    }
    if (!m_quote->isTrashed() && QuoteRowMenu::offersDeletion(*m_quote)) {
        m_deleteButton = new QPushButton(QStringLiteral("Löschen"));
        m_deleteButton->setObjectName(QStringLiteral("deleteQuote"));
        connect(m_deleteButton, &QPushButton::clicked, this, &QuoteDetailView::moveToTrash);
        row->addWidget(m_deleteButton, 0, Qt::AlignTop);
    }
    return header;
}

QWidget* QuoteDetailView::buildContent()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* client = new CardContainer(QStringLiteral("Kunde"), QStringLiteral("person.crop.circle"));
    client->contentLayout()->addWidget(label(m_quote->clientAddressSnapshot()));
    column->addWidget(client);

    auto* details = new CardContainer(QStringLiteral("Details"), QStringLiteral("doc.text"));
    auto* detailGrid = new QGridLayout;
    addRow(detailGrid, QStringLiteral("Nummer"), m_quote->displayNumber());
    addRow(detailGrid, QStringLiteral("Angebotsdatum"), DateFormatting::numericDate(m_quote->quoteDate(), std::nullopt));
    addRow(detailGrid, QStringLiteral("Gültig bis"), DateFormatting::numericDate(m_quote->validUntilDate(), std::nullopt));
    if (std::optional<QString> reference = m_quote->purchaseOrderReferenceText())
        addRow(detailGrid, QStringLiteral("Bestellnummer"), *reference);
    details->contentLayout()->addLayout(detailGrid);
    column->addWidget(details);

    if (const QString note = m_quote->headerNote().value_or(QString()).trimmed(); !note.isEmpty()) {
        auto* notes = new CardContainer(QStringLiteral("Kopftext"), QStringLiteral("text.alignleft"));
        notes->contentLayout()->addWidget(label(note));
        column->addWidget(notes);
    }

    const QList<QuoteLineItem*> lines = m_quote->sortedLineItems();
    int positionCount = 0;
    for (QuoteLineItem* line : lines)
        positionCount += line->itemType() != QLatin1String("pageBreak") ? 1 : 0;
    auto* positions = new CardContainer(QStringLiteral("Positionen (%1)").arg(positionCount), QStringLiteral("list.bullet"));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setColumnStretch(1, 1);
    int row = 0;
    int number = 0;
    for (QuoteLineItem* line : lines) {
        if (line->itemType() == QLatin1String("pageBreak"))
            continue;
        const bool standard = line->itemType() == QLatin1String("standard");
        // Lines the client did not order are dimmed.
        const QString style = line->notOrdered() ? QStringLiteral("color: palette(mid);") : QString();
        grid->addWidget(label(standard ? QString::number(++number) : QString(), style), row, 0, Qt::AlignTop);
        QString name = line->name();
        if (line->notOrdered())
            name += QStringLiteral(" (nicht beauftragt)");
        if (line->invoicedInvoiceID())
            name += QStringLiteral(" – abgerechnet");
        grid->addWidget(label(name, style + (standard ? QString() : QStringLiteral("font-style: italic;"))), row, 1);
        if (standard) {
            grid->addWidget(label(QStringLiteral("%1 %2").arg(QLocale().toString(line->quantity(), 'g', 10), line->unit()), style), row, 2,
                Qt::AlignRight | Qt::AlignTop);
            grid->addWidget(label(CurrencyStore::format(line->displayAmount()), style), row, 3, Qt::AlignRight | Qt::AlignTop);
        }
        ++row;
    }
    if (lines.isEmpty())
        grid->addWidget(label(QStringLiteral("Keine Positionen"), QStringLiteral("color: palette(mid);")), 0, 0, 1, 4);
    positions->contentLayout()->addLayout(grid);
    column->addWidget(positions);

    auto* amounts = new CardContainer(QStringLiteral("Beträge"), QStringLiteral("eurosign.circle"));
    auto* amountGrid = new QGridLayout;
    if (m_quote->discountValue() > 0) {
        QString discount = m_quote->discountLabel().value_or(QString()).trimmed();
        if (discount.isEmpty())
            discount = QStringLiteral("Rabatt");
        addRow(amountGrid, discount.left(30),
            m_quote->discountIsPercentage() ? QStringLiteral("%1 %").arg(QLocale().toString(m_quote->discountValue(), 'g', 6))
                                            : CurrencyStore::format(m_quote->discountValue()));
    }
    addRow(amountGrid, QStringLiteral("Netto"), CurrencyStore::format(m_quote->netTotal()));
    addRow(amountGrid, QStringLiteral("MwSt."), CurrencyStore::format(m_quote->vatTotal()));
    addRow(amountGrid, QStringLiteral("Gesamtbetrag"), CurrencyStore::format(m_quote->grossTotal()), true);
    if (m_quote->hasUnorderedLines())
        addRow(amountGrid, QStringLiteral("Auftragssumme"),
            CurrencyStore::format(QuoteAmountRules::orderConfirmationTotals(*m_quote).grandTotal()), true);
    amounts->contentLayout()->addLayout(amountGrid);
    column->addWidget(amounts);

    if (const QString note = m_quote->footerNote().value_or(QString()).trimmed(); !note.isEmpty()) {
        auto* notes = new CardContainer(QStringLiteral("Fußtext"), QStringLiteral("text.alignleft"));
        notes->contentLayout()->addWidget(label(note));
        column->addWidget(notes);
    }
    return content;
}

QPushButton* QuoteDetailView::makeTile(
    Element element, const QString& title, const QString& subtitle, const QString& color, std::function<void()> action)
{
    auto* button = new QPushButton;
    button->setObjectName(QStringLiteral("tile%1").arg(static_cast<int>(element)));
    button->setCursor(Qt::PointingHandCursor);
    auto* row = new QVBoxLayout(button);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(2);
    auto* titleLabel = label(title, QStringLiteral("color: white; font-weight: 600; font-size: 14px; background: transparent;"));
    auto* subtitleLabel = label(subtitle, QStringLiteral("color: rgba(255,255,255,0.85); font-size: 12px; background: transparent;"));
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    subtitleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(titleLabel);
    row->addWidget(subtitleLabel);
    button->setText(QString());
    button->setAccessibleName(title);
    button->setMinimumHeight(64);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 12px; }"
                                         "QPushButton:hover { background: %1; border: 2px solid rgba(0,0,0,0.15); }")
                              .arg(color));
    connect(button, &QPushButton::clicked, this, std::move(action));
    m_tiles.insert(static_cast<int>(element), button);
    return button;
}

QWidget* QuoteDetailView::buildActions()
{
    m_elements = QuoteDetailActions::elements(*m_quote, m_context);
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    QPointer<QuoteDetailView> self(this);
    for (Element element : m_elements) {
        switch (element) {
        case Element::finalInvoice:
            column->addWidget(makeTile(element, QStringLiteral("Schlussrechnung erstellen"),
                QStringLiteral("Alle Positionen übernehmen, bezahlte Abschläge absetzen"), QStringLiteral("#5856D6"),
                [this] { confirmFinalInvoice(); }));
            break;
        case Element::remainingLines:
        case Element::partialInvoice: {
            const bool remaining = element == Element::remainingLines;
            column->addWidget(makeTile(element,
                remaining ? QStringLiteral("Restliche Positionen abrechnen") : QStringLiteral("Einzelne Positionen abrechnen"),
                remaining ? QStringLiteral("Die noch offenen Positionen in Rechnung stellen")
                          : QStringLiteral("Nur ausgewählte Positionen in Rechnung stellen"),
                QStringLiteral("#00A89D"), [this] {
                    auto* sheet = new QuotePartialInvoiceSheet(*m_quote, [this](const QList<QuoteLineItem*>& lines) {
                        if (!profile())
                            return showError(QStringLiteral("Kein Unternehmensprofil vorhanden."));
                        if (auto* open = findChild<QuotePartialInvoiceSheet*>())
                            open->close();
                        QTimer::singleShot(0, this, [this, lines] { createPartialInvoice(lines); });
                    }, this);
                    sheet->setAttribute(Qt::WA_DeleteOnClose);
                    sheet->setWindowModality(Qt::WindowModal);
                    sheet->open();
                }));
            break;
        }
        case Element::convert:
            column->addWidget(makeTile(element, QStringLiteral("In Rechnung umwandeln"),
                QuoteDetailActions::convertSubtitle(*m_quote), QStringLiteral("#30A14E"), [this] { confirmConvert(); }));
            break;
        case Element::deposit:
            column->addWidget(makeTile(element, QStringLiteral("Abschlagsrechnung erstellen"),
                QuoteDetailActions::depositSubtitle(*m_quote), QStringLiteral("#1E9BAF"), [this] {
                    auto* sheet = new DepositInvoiceSheet(m_context, *m_quote, [this](const QuoteDepositAllocation& allocation) {
                        if (auto* open = findChild<DepositInvoiceSheet*>())
                            open->close();
                        QTimer::singleShot(0, this, [this, allocation] { createDepositInvoice(allocation); });
                    }, this);
                    sheet->setAttribute(Qt::WA_DeleteOnClose);
                    sheet->setWindowModality(Qt::WindowModal);
                    sheet->open();
                }));
            break;
        case Element::markSent:
            column->addWidget(makeTile(element, QStringLiteral("Als versendet markieren"),
                QStringLiteral("Angebot wurde an den Kunden gesendet"), QStringLiteral("#0A84FF"), [this] { markAsSent(); }));
            break;
        case Element::convertedBanner: {
            auto* banner = label(QStringLiteral("✓  In Rechnung umgewandelt"),
                QStringLiteral("color: #30A14E; font-weight: 600; padding: 18px; background: rgba(48,161,78,0.06);"
                               "border: 1px solid rgba(48,161,78,0.15); border-radius: 12px;"));
            banner->setObjectName(QStringLiteral("convertedBanner"));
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
            auto* button = new QPushButton(QStringLiteral("Angebot duplizieren"));
            button->setObjectName(QStringLiteral("duplicateQuote"));
            button->setToolTip(QStringLiteral("Erstellt einen neuen Entwurf mit Kunde und Positionen – Angebotsdatum heute, Nummer beim Ausstellen"));
            card->contentLayout()->addWidget(button);
            card->contentLayout()->addWidget(label(button->toolTip(), QStringLiteral("color: palette(mid); font-size: 11px;")));
            connect(button, &QPushButton::clicked, this, [this] {
                Q_EMIT duplicateRequested(*m_quote);
            });
            column->addWidget(card);
            break;
        }
        case Element::statusCard: {
            auto* card = new CardContainer(QStringLiteral("Status ändern"), QStringLiteral("arrow.triangle.2.circlepath"));
            for (QuoteStatus target : QuoteDetailActions::statusChoices(*m_quote, m_context)) {
                auto* button = new QPushButton(QStringLiteral("Als „%1“ markieren").arg(target.label()));
                button->setObjectName(QStringLiteral("status-%1").arg(target.rawValue()));
                connect(button, &QPushButton::clicked, this, [this, target] { setStatus(target); });
                card->contentLayout()->addWidget(button);
            }
            column->addWidget(card);
            break;
        }
        }
    }
    return area;
}

QWidget* QuoteDetailView::buildDocumentsCard()
{
    auto* card = new CardContainer(QStringLiteral("Dokumente"), QStringLiteral("doc"));
    struct Row
    {
        QString name;
        QString title;
        void (QuoteDetailView::*action)();
    };
    QList<Row> rows { { QStringLiteral("preview"), QStringLiteral("PDF-Vorschau"), &QuoteDetailView::previewPDF },
        { QStringLiteral("export"), QStringLiteral("Als PDF exportieren"), &QuoteDetailView::exportPDF },
        { QStringLiteral("print"), QStringLiteral("Drucken"), &QuoteDetailView::printPDF } };
    if (PDFPreviewSheet::canComposeMail())
        rows.append({ QStringLiteral("mail"), QStringLiteral("Per E-Mail senden"), &QuoteDetailView::mailPDF });
    for (const Row& row : rows) {
        auto* button = new QPushButton(row.title);
        button->setObjectName(QStringLiteral("document-%1").arg(row.name));
        connect(button, &QPushButton::clicked, this, row.action);
        card->contentLayout()->addWidget(button);
    }
    auto* confirmation = new QPushButton(QStringLiteral("Auftragsbestätigung erstellen"));
    confirmation->setObjectName(QStringLiteral("document-orderConfirmation"));
    connect(confirmation, &QPushButton::clicked, this, [this] {
        if (CompanyProfile* company = profile())
            OrderConfirmationSheet::present(this, m_context, *m_quote, *company, [this] { afterCreated(true); });
    });
    card->contentLayout()->addWidget(confirmation);
    if (DeliveryNoteService::Source(*m_quote).allowsDeliveryNote()) {
        auto* deliveryNote = new QPushButton(QStringLiteral("Lieferschein erstellen"));
        deliveryNote->setObjectName(QStringLiteral("document-deliveryNote"));
        connect(deliveryNote, &QPushButton::clicked, this, [this] {
            if (CompanyProfile* company = profile())
                DeliveryNoteSheet::present(
                    this, m_context, DeliveryNoteService::Source(*m_quote), *company, [this] { afterCreated(false); });
        });
        card->contentLayout()->addWidget(deliveryNote);
    }
    return card;
}

void QuoteDetailView::addFollowUpCard(Element element, QVBoxLayout* column)
{
    const QList<Invoice*> deposits
        = element == Element::depositsCard ? Invoice::depositsOfQuote(m_quote->id(), m_context) : QList<Invoice*>();
    if (!deposits.isEmpty()) {
        auto* card = new CardContainer(QStringLiteral("Abschlagsrechnungen"), QStringLiteral("percent"));
        double sum = 0;
        for (Invoice* deposit : deposits) {
            const bool cancelled = deposit->statusRaw() == QLatin1String("cancelled");
            if (!cancelled)
                sum += deposit->grossTotal();
            auto* row = new QPushButton(QStringLiteral("%1  ·  %2%3").arg(
                deposit->invoiceNumber().isEmpty() ? QStringLiteral("Entwurf") : deposit->invoiceNumber(),
                CurrencyStore::format(deposit->grossTotal()), cancelled ? QStringLiteral("  (storniert)") : QString()));
            row->setFlat(true);
            row->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 0;"));
            const QUuid id = deposit->id();
            connect(row, &QPushButton::clicked, this, [this, id] {
                if (invoiceOpener())
                    invoiceOpener()(*this, id);
            });
            card->contentLayout()->addWidget(row);
        }
        card->contentLayout()->addWidget(label(QStringLiteral("Summe: %1").arg(CurrencyStore::format(sum)),
            QStringLiteral("font-weight: 600;")));
        if (sum > m_quote->grossTotal() + 0.005)
            card->contentLayout()->addWidget(label(QStringLiteral("Die Abschläge übersteigen die Angebotssumme."),
                QStringLiteral("color: #E8890C;")));
        column->addWidget(card);
    }
    const QList<Invoice*> partials
        = element == Element::partialInvoicesCard ? m_quote->partialInvoices(m_context) : QList<Invoice*>();
    if (!partials.isEmpty()) {
        auto* card = new CardContainer(QStringLiteral("Teilrechnungen"), QStringLiteral("checklist"));
        for (Invoice* invoice : partials) {
            const QString number = invoice->invoiceNumber().isEmpty() ? QStringLiteral("Entwurf") : invoice->invoiceNumber();
            if (invoice->isTrashed()) {
                card->contentLayout()->addWidget(label(QStringLiteral("%1  ·  Im Papierkorb").arg(number),
                    QStringLiteral("color: palette(mid);")));
                continue;
            }
            auto* row = new QPushButton(QStringLiteral("%1  ·  %2").arg(number, CurrencyStore::format(invoice->grossTotal())));
            row->setFlat(true);
            row->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 0;"));
            const QUuid id = invoice->id();
            connect(row, &QPushButton::clicked, this, [this, id] {
                if (invoiceOpener())
                    invoiceOpener()(*this, id);
            });
            card->contentLayout()->addWidget(row);
        }
        column->addWidget(card);
    }
    if (element == Element::orderConfirmationCard) {
        auto* card = new CardContainer(QStringLiteral("Auftragsbestätigung"), QStringLiteral("checkmark.seal"));
        if (OrderConfirmationService::isOutdated(*m_quote)) {
            auto* warning = label(QStringLiteral("⚠  Das Angebot wurde nach dieser Auftragsbestätigung geändert."),
                QStringLiteral("color: #E8890C; font-size: 12px;"));
            warning->setObjectName(QStringLiteral("confirmationOutdated"));
            card->contentLayout()->addWidget(warning);
        }
        if (const auto list = DocumentArchiveList::orderConfirmations(*m_quote)) {
            // Newest first; replaced ones are marked.
            for (auto it = list->entries.crbegin(); it != list->entries.crend(); ++it) {
                const auto entry = *it;
                auto* row = new QPushButton(entry.isReplaced ? QStringLiteral("%1 (ersetzt)").arg(entry.number) : entry.number);
                row->setFlat(true);
                row->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 0;"));
            row->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 0;"));
                connect(row, &QPushButton::clicked, this, [this, entry] {
                    PDFPreviewSheet::presentDocument(entry.pdf, QStringLiteral("Auftragsbestätigung %1").arg(entry.number),
                        DeliveryNoteService::fileName(entry.number), this);
                });
                card->contentLayout()->addWidget(row);
            }
        }
        column->addWidget(card);
    }
    if (const auto notes = element == Element::deliveryNotesCard ? DocumentArchiveList::deliveryNotes(*m_quote) : std::nullopt;
        notes && !notes->entries.isEmpty()) {
        auto* card = new CardContainer(QStringLiteral("Lieferscheine"), QStringLiteral("shippingbox"));
        for (auto it = notes->entries.crbegin(); it != notes->entries.crend(); ++it) {
            const auto entry = *it;
            auto* row = new QPushButton(entry.number);
            row->setFlat(true);
            row->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 0;"));
            connect(row, &QPushButton::clicked, this, [this, entry] {
                PDFPreviewSheet::presentDocument(entry.pdf, QStringLiteral("Lieferschein %1").arg(entry.number),
                    DeliveryNoteService::fileName(entry.number), this);
            });
            card->contentLayout()->addWidget(row);
        }
        column->addWidget(card);
    }
}
