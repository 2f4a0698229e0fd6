// The actions column of an invoice's detail.
#include "invoices/views/InvoiceActionsColumn.h"

#include "invoices/InvoiceCorrectionOptions.h"
#include "invoices/IssuedDocumentGuard.h"
#include "invoices/editor_views/InvoiceActionCard.h"
#include "invoices/editor_views/InvoiceActionColors.h"
#include "invoices/views/CorrectionOutcomeCard.h"
#include "invoices/views/InvoiceActionEntryRow.h"
#include "invoices/views/InvoiceActionsCorrectionSection.h"
#include "invoices/views/InvoiceActionsDirectDebitSection.h"
#include "invoices/views/InvoiceActionsHost.h"
#include "invoices/views/InvoiceActionsPanels.h"
#include "invoices/views/InvoiceActionsReceiptSection.h"
#include "invoices/views/InvoiceActionsRemindersSection.h"

#include "model/Invoice.h"
#include "numbering/vocabulary/DocumentKindWords.h"
#include "payments/CorrectionOutcome.h"
#include "payments/InvoicePaymentLedger.h"
#include "payments/PaymentEntryState.h"
#include "payments/views/InvoicePaymentsCard.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/Money.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"

#include <QTimer>
#include <QVBoxLayout>

using Card = InvoiceActionsPlan::Card;
using StatusArea = InvoiceActionsPlan::StatusArea;

// Shows the actions that fit an invoice and builds them from scratch whenever the object context
// reports a change or a save. rebuild drops the old content, asks InvoiceActionsPlan for the
// status area and the cards, and creates their widgets; the member pointers refer to the current
// content only. Clicks lead to the host, which presents sheets, editors and errors. A change to
// the invoice then returns through the context's signals and scheduleRebuild, which waits for the
// event loop.
InvoiceActionsColumn::InvoiceActionsColumn(InvoiceActionsHost& host, QWidget* parent)
    : QWidget(parent)
    , m_host(host)
{
    setObjectName(QStringLiteral("invoiceActionsColumn"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    connect(&host.context(), &ObjectContext::objectsDidChange, this, &InvoiceActionsColumn::scheduleRebuild);
    connect(&host.context(), &ObjectContext::didSave, this, &InvoiceActionsColumn::scheduleRebuild);
    rebuild();
}

void InvoiceActionsColumn::scheduleRebuild()
{
    // Coalesced, and never inside the click that changed the invoice.
    if (m_rebuildScheduled)
        return;
    // A change followed by a save in one handler gives two signals but one rebuild: the first sets
    // the flag, the second returns above.
    m_rebuildScheduled = true;
    // With the column as context object, the call is dropped if the column is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so that a change reported during it queues another one and
        // is not lost.
        m_rebuildScheduled = false;
        rebuild();
    });
}

void InvoiceActionsColumn::rebuild()
{
    if (m_content) {
        // Deletion waits for the event loop, since a widget inside the old content may still be
        // handling an event. Hiding takes the content off the screen and out of the layout's space
        // until then.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // All of these point into the content just dropped. They are reset before the early return
    // below, so the accessors give null for whatever is not built again.
    m_cardWidgets.clear();
    m_markAsSent = nullptr;
    m_recordPayment = nullptr;
    m_paymentsCard = nullptr;
    m_finalInvoice = nullptr;
    m_duplicate = nullptr;
    m_correction = nullptr;
    m_directDebit = nullptr;
    m_reminders = nullptr;
    m_receipt = nullptr;
    m_cards.clear();

    const Invoice& invoice = m_host.invoice();
    // A deleted invoice, or one without a context, gets an empty column: no status widget and no
    // cards, and the plan is not asked.
    if (invoice.isDeleted() || !invoice.managedObjectContext()) {
        m_status = nullptr;
        m_column->addWidget(m_content);
        return;
    }
    m_status = buildStatusArea();
    column->addWidget(m_status);
    // The plan decides which cards apply and in which order. A card whose widget comes back null
    // is skipped, so m_cards holds just those that were built.
    for (Card card : InvoiceActionsPlan::cards(invoice, InvoiceActionsReceiptSection::offersReceipt(m_host))) {
        if (QWidget* widget = buildCard(card)) {
            column->addWidget(widget);
            m_cards.append(card);
        }
    }
    m_column->addWidget(m_content);
}

QStringList InvoiceActionsColumn::cardTitles() const
{
    QStringList titles;
    // Covers the cards wrapped by titled in buildCard. The delivery notes card comes from the host
    // as a whole and is not in this list.
    for (const CardContainer* card : m_cardWidgets)
        titles.append(card->title()->text());
    return titles;
}

QWidget* InvoiceActionsColumn::buildStatusArea()
{
    Invoice& invoice = m_host.invoice();
    // Kept as a member, because the cancelled cases below and the statusArea accessor read it
    // again.
    m_statusArea = InvoiceActionsPlan::statusArea(invoice);
    switch (m_statusArea) {
    case StatusArea::markAsSent:
        m_markAsSent = new InvoiceActionCard(QStringLiteral("paperplane.fill"), Qt::white, DesignTokens::blue(),
            QStringLiteral("Als versendet markieren"), DocumentKindWords::of(invoice.documentType()).sentSubtitle());
        connect(m_markAsSent, &QAbstractButton::clicked, this, [this] {
            // Put off until the click is over, so that the card is not replaced while it is still
            // handling its own signal.
            QTimer::singleShot(0, this, &InvoiceActionsColumn::markAsSent);
        });
        return m_markAsSent;
    case StatusArea::correctionOutcome:
        return new CorrectionOutcomeCard(CorrectionOutcome::forCorrection(invoice));
    case StatusArea::noPaymentRequired:
        return InvoiceActionsPanels::noPaymentRequired();
    case StatusArea::paymentSection:
        return buildPaymentSection();
    case StatusArea::paymentsCard:
        return buildPaymentsCard();
    case StatusArea::cancelledStamp:
    // Both cancelled areas start with the stamp; only the second puts the payments below it.
    case StatusArea::cancelledStampWithPayments: {
        auto* area = new QWidget;
        auto* column = new QVBoxLayout(area);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        column->addWidget(InvoiceActionsPanels::cancelledStamp(invoice.documentType()));
        if (m_statusArea == StatusArea::cancelledStampWithPayments)
            column->addWidget(buildPaymentsCard());
        return area;
    }
    }
    // A value without a case still gives a widget, as rebuild adds the result without testing it.
    return new QWidget;
}

InvoicePaymentsCard* InvoiceActionsColumn::buildPaymentsCard()
{
    // The callback holds the host and not the column, and fetches the invoice at the time of the
    // call.
    InvoiceActionsHost* host = &m_host;
    m_paymentsCard = new InvoicePaymentsCard(
        m_host.invoice(),
        [host](const InvoicePaymentLedger::LegacyMark& mark) {
            host->recordPayment(PaymentEntryState::forLegacyMark(host->invoice(), mark, Date::now()));
        },
        [] { });
    return m_paymentsCard;
}

// Two independent parts: the payments card if the ledger has entries, and the recording card if
// the plan offers it. The section may hold both, one or none.
QWidget* InvoiceActionsColumn::buildPaymentSection()
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const Invoice& invoice = m_host.invoice();
    const InvoicePaymentLedger ledger = InvoicePaymentLedger::of(invoice);
    if (!ledger.entries.isEmpty())
        column->addWidget(buildPaymentsCard());
    if (InvoiceActionsPlan::offersPaymentRecording(invoice)) {
        // Partly paid means not settled with at least one cent booked. An unsettled ledger with
        // 50.00 gives 5000 cents and the subtitle about a further payment; entries that add up to
        // 0.00 give 0 and the ordinary subtitle.
        const bool partlyPaid
            = !ledger.isSettled() && Money::wholeCents(InvoicePaymentLedger::total(ledger.entries)) >= 1;
        m_recordPayment = new InvoiceActionCard(QStringLiteral("checkmark.circle.fill"), Qt::white,
            InvoiceActionColors::green(), QStringLiteral("Zahlung erfassen"),
            partlyPaid ? QStringLiteral("Weitere Zahlung oder den Rest buchen")
                       : DocumentKindWords::of(invoice.documentType()).paymentSubtitle());
        connect(m_recordPayment, &QAbstractButton::clicked, this, &InvoiceActionsColumn::openPaymentSheet);
        column->addWidget(m_recordPayment);
    }
    return section;
}

QString InvoiceActionsColumn::duplicateTitle(const Invoice& invoice)
{
    // Static, so the title can be had for an invoice without building a column.
    return DocumentKindWords::of(invoice.documentType()).duplicateTitle();
}

// Creates the widget of one card and stores its inner section or entry in the matching member.
// Null means that the card is left out.
QWidget* InvoiceActionsColumn::buildCard(Card card)
{
    Invoice& invoice = m_host.invoice();
    // Puts the content into a titled container and notes it for cardTitles, so a card built
    // without this helper has no title there. Titles are read as UTF-8, symbol names as Latin-1.
    auto titled = [this](const char* title, const char* symbol, QWidget* content) {
        auto* container = new CardContainer(QString::fromUtf8(title), QString::fromLatin1(symbol));
        container->contentLayout()->setSpacing(0);
        container->contentLayout()->addWidget(content);
        m_cardWidgets.append(container);
        return container;
    };
    switch (card) {
    case Card::documents: {
        // The host may have no documents to show; the card is then dropped and not shown empty.
        QWidget* content = m_host.makeDocumentsContent();
        return content ? titled("Dokumente", "doc", content) : nullptr;
    }
    case Card::receipt:
        m_receipt = new InvoiceActionsReceiptSection(m_host);
        return titled("Quittung", "signature", m_receipt);
    case Card::deliveryNotes:
        return m_host.makeDeliveryNotesCard();
    case Card::directDebit:
        m_directDebit = new InvoiceActionsDirectDebitSection(m_host);
        return titled("Lastschrift", "arrow.down.circle", m_directDebit);
    case Card::reminders:
        m_reminders = new InvoiceActionsRemindersSection(m_host);
        return titled("Mahnung", "exclamationmark.bubble", m_reminders);
    case Card::finalInvoice:
        m_finalInvoice = new InvoiceActionEntryRow(QStringLiteral("checkmark.seal"), InvoiceActionColors::indigo(),
            QStringLiteral("Schlussrechnung erstellen"),
            QStringLiteral("Erfasst die Gesamtleistung und setzt die bezahlten Abschläge dieses Kunden unter der Summe ab"));
        connect(m_finalInvoice, &QAbstractButton::clicked, this, [this] { m_host.presentFinalInvoiceSheet(); });
        return titled("Schlussrechnung", "checkmark.seal", m_finalInvoice);
    case Card::duplicate:
        // The subtitle depends on the type: for a final invoice it says that the instalments to
        // deduct must be chosen again, for the others that date and number are set anew.
        m_duplicate = new InvoiceActionEntryRow(QStringLiteral("plus.square.on.square"), DesignTokens::blue(),
            duplicateTitle(invoice),
            invoice.documentType() == DocumentType::finalInvoice
                ? QStringLiteral("Erstellt einen neuen Entwurf mit Kunde und Positionen – abzusetzende Abschläge "
                                 "wählen Sie neu aus")
                : QStringLiteral("Erstellt einen neuen Entwurf mit Kunde und Positionen – Rechnungsdatum heute, "
                                 "Nummer beim Ausstellen"));
        connect(m_duplicate, &QAbstractButton::clicked, this, &InvoiceActionsColumn::openDuplicate);
        return titled("Duplizieren", "plus.square.on.square", m_duplicate);
    case Card::correction:
        // The options are worked out with each rebuild, so they match the invoice as it is then.
        m_correction = new InvoiceActionsCorrectionSection(m_host, InvoiceCorrectionOptions::of(invoice));
        return titled("Korrektur", "arrow.uturn.backward.circle", m_correction);
    }
    // Reached only by a value without a case; rebuild skips it.
    return nullptr;
}

// Changes nothing in the invoice itself: it shows why issuing is refused, leaves an issued or busy
// invoice alone, or lets the host ask for confirmation.
void InvoiceActionsColumn::markAsSent()
{
    // Marking as sent is issuing: the guard of every export, with nothing to run afterwards.
    const IssuedDocumentGuard::Decision decision
        = IssuedDocumentGuard::decide(m_host.invoice(), m_host.companyProfile());
    switch (decision.outcome) {
    case IssuedDocumentGuard::Outcome::refused:
        m_host.showError(decision.message);
        return;
    case IssuedDocumentGuard::Outcome::runNow:
    case IssuedDocumentGuard::Outcome::busy:
        // Already issued, or being issued in another window.
        return;
    case IssuedDocumentGuard::Outcome::confirmIssue:
        m_host.confirmIssue([] { });
        return;
    }
}

void InvoiceActionsColumn::openPaymentSheet()
{
    // The entry state is made at the click, from the invoice and the time of that moment and not
    // of the last rebuild.
    m_host.recordPayment(PaymentEntryState::forRecording(m_host.invoice(), Date::now()));
}

void InvoiceActionsColumn::openDuplicate()
{
    InvoiceEditorView::Inputs inputs;
    // A pointer, not a copy: the invoice must stay alive for as long as the editor reads it.
    inputs.duplicateSource = &m_host.invoice();
    // The host is captured in place of the column, which may be gone by the time the editor saves.
    InvoiceActionsHost* host = &m_host;
    inputs.onSave = [host](const QUuid& id) {
        // Refreshes first and opens the new invoice in a later turn of the event loop, after the
        // save handler has returned.
        host->refresh();
        host->runLater(0, [host, id] { host->openInvoice(id); });
    };
    // The inputs are moved out and must not be used after this call.
    m_host.presentEditor(std::move(inputs));
}
