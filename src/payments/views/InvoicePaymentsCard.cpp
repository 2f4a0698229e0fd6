// The payments card of an invoice.
#include "payments/views/InvoicePaymentsCard.h"

#include "payments/InvoicePaymentsCardState.h"
#include "payments/views/PaymentColors.h"
#include "payments/views/PaymentEntrySheet.h"
#include "payments/views/SymbolTextRow.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/Invoice.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "tax/CurrencyStore.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/Hairline.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SummaryRow.h"
#include "ui/views/SymbolButton.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/SymbolView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace CardState = InvoicePaymentsCardState;

namespace {

using LocalizedStrings::text;

// Draws the payment ledger of one invoice and runs the changes its buttons ask for. refresh()
// discards the whole body and builds a new one, so widget pointers read from the card hold only
// until the next refresh. Removing an entry, reverting and discarding a mark all end in
// performLedgerChange(), the first two after a confirming alert. Signals of the invoice's object
// context arrive through scheduleRefresh(), which gathers a burst of them into one rebuild.
qsizetype revertedCount(const Invoice& invoice)
{
    return InvoicePaymentLedger::of(invoice).entries.size();
}

} // namespace

InvoicePaymentsCard::InvoicePaymentsCard(
    Invoice& invoice, AdoptHandler onAdoptLegacyMark, std::function<void()> onChanged, QWidget* parent)
    : CardContainer(QStringLiteral("Zahlungen"), QStringLiteral("banknote"))
    , m_invoice(invoice)
    , m_onAdopt(std::move(onAdoptLegacyMark))
    , m_onChanged(std::move(onChanged))
{
    // The base constructor is given only the title and the symbol here, so the parent follows
    // separately. refresh() below replaces both with the heading that fits the invoice.
    setParent(parent);
    contentLayout()->setSpacing(0);
    // An invoice without a context is still drawn once, but then changes only when refresh() is
    // called.
    if (ObjectContext* context = invoice.managedObjectContext()) {
        connect(context, &ObjectContext::objectsDidChange, this, &InvoicePaymentsCard::scheduleRefresh);
        connect(context, &ObjectContext::didSave, this, &InvoicePaymentsCard::scheduleRefresh);
    }
    refresh();
}

// Queues one refresh for the next turn of the event loop, however many signals arrive before it:
// an objectsDidChange followed by a didSave in the same turn costs one rebuild. The delay also
// keeps the rebuild out of the call that emitted the signal.
void InvoicePaymentsCard::scheduleRefresh()
{
    if (m_refreshScheduled)
        return;
    m_refreshScheduled = true;
    // With the card as context object the timer's call is dropped when the card is deleted first.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

void InvoicePaymentsCard::refresh()
{
    // Cleared before the work starts, so that a change signalled during the rebuild schedules
    // another one instead of being swallowed. A direct call does not stop a timer already queued;
    // that one rebuilds once more.
    m_refreshScheduled = false;
    const CardState::Heading heading = CardState::heading(m_invoice);
    title()->setText(heading.title);
    icon()->setSymbol(heading.symbol);

    // Deleted later and not at once, because the refresh may run inside the click handler of a
    // button in this very body: the discard button calls performLedgerChange(), which ends here.
    // Hiding it first keeps the old body from showing beside the new one until then.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    // These pointers lead into the old body. They are reset because a pass creates the optional
    // parts only when the invoice calls for them, and the accessors must return null for the
    // others. m_paidRow is assigned anew on every pass.
    m_legacyBlock = nullptr;
    m_adoptButton = nullptr;
    m_discardButton = nullptr;
    m_rows.clear();
    m_removeButtons.clear();
    m_restRow = nullptr;
    m_excessWarning = nullptr;
    m_revertButton = nullptr;

    m_body = new QWidget;
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // This ledger lives only for the length of the call; button handlers that need an entry or the
    // mark later hold copies of them.
    const InvoicePaymentLedger ledger(m_invoice, EInvoiceAmounts::forInvoice(m_invoice));
    if (ledger.legacyMark) {
        m_legacyBlock = buildLegacyBlock(*ledger.legacyMark);
        column->addWidget(m_legacyBlock);
        column->addSpacing(10);
    }
    for (const InvoicePaymentLedger::Entry& entry : ledger.entries) {
        QWidget* row = buildRow(entry);
        m_rows.append(row);
        column->addWidget(row);
        column->addWidget(hairline());
    }

    column->addSpacing(10);
    auto* summary = new QVBoxLayout;
    summary->setSpacing(6);
    const CardState::Summary sums = CardState::summary(m_invoice);
    m_paidRow = new SummaryRow(QStringLiteral("Bereits gezahlt"), CurrencyStore::format(sums.paidAmount));
    summary->addWidget(m_paidRow);
    // Either the excess or the rest is shown, never both; the excess goes first. When neither has
    // a value, the paid amount stands alone.
    if (sums.excess) {
        auto* label = new StyledLabel(LocalizedStrings::format(QStringLiteral("%@ mehr als offen"),
                                          { CurrencyStore::format(*sums.excess) }),
            { TextStyle::Subheadline }, DesignTokens::orange());
        m_excessWarning = SymbolTextRow::make(
            QStringLiteral("exclamationmark.triangle.fill"), label, DesignTokens::orange(), { TextStyle::Subheadline });
        summary->addWidget(m_excessWarning);
    } else if (sums.rest) {
        m_restRow = new SummaryRow(QStringLiteral("Restbetrag"), CurrencyStore::format(*sums.rest), { .semibold = true });
        summary->addWidget(m_restRow);
    }
    column->addLayout(summary);

    if (CardState::showsRevert(m_invoice)) {
        column->addSpacing(10);
        column->addWidget(hairline());
        column->addSpacing(10);
        auto* revert = new QPushButton(SymbolIcon::icon(QStringLiteral("arrow.uturn.backward"), DesignTokens::red()),
            LocalizedStrings::plural(QStringLiteral("payments.revert.link %lld"), revertedCount(m_invoice)));
        revert->setFlat(true);
        revert->setCursor(Qt::PointingHandCursor);
        revert->setStyleSheet(QStringLiteral("QPushButton { color: %1; text-align: left; border: none; padding: 2px 0; }")
                                  .arg(DesignTokens::red().name()));
        AppScaledFontModifier::apply(revert, { TextStyle::Body });
        revert->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(revert, &QAbstractButton::clicked, this, &InvoicePaymentsCard::askToRevert);
        m_revertButton = revert;
        column->addWidget(revert);
    }
    contentLayout()->addWidget(m_body);
}

// The text about the mark always shows, the two buttons only when the card state allows the
// actions. Otherwise m_adoptButton and m_discardButton keep the null that refresh() gave them.
QWidget* InvoicePaymentsCard::buildLegacyBlock(const InvoicePaymentLedger::LegacyMark& mark)
{
    auto* block = new RoundedBox(10);
    block->setFill(DesignTokens::withOpacity(DesignTokens::orange(), 0.08));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* heading = new StyledLabel(text("Auf einem Gerät mit älterer App-Version als bezahlt markiert"),
        { TextStyle::Subheadline, QFont::DemiBold }, DesignTokens::orange());
    column->addWidget(SymbolTextRow::make(QStringLiteral("exclamationmark.arrow.triangle.2.circlepath"), heading,
        DesignTokens::orange(), { TextStyle::Subheadline, QFont::DemiBold }));
    auto* detail = new StyledLabel(CardState::legacyMarkText(m_invoice, mark), { TextStyle::Caption }, DesignTokens::secondary());
    SymbolTextRow::wrapFully(detail);
    column->addWidget(detail);

    if (CardState::showsLegacyMarkActions(m_invoice)) {
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(10);
        auto* adopt = new QPushButton(text("Als Zahlung übernehmen"));
        auto* discard = new QPushButton(text("Markierung verwerfen"));
        for (QPushButton* button : { adopt, discard }) {
            // The card's own actions in the house's secondary look, as on the other cards.
            button->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
            button->setCursor(Qt::PointingHandCursor);
            AppScaledFontModifier::apply(button, { TextStyle::Footnote });
            buttons->addWidget(button);
        }
        buttons->addStretch(1);
        column->addLayout(buttons);
        m_adoptButton = adopt;
        m_discardButton = discard;
        // The mark is captured by value, as the parameter refers into a ledger that is gone once
        // refresh() returns. Adopting does not pass through performLedgerChange(): the handler or
        // the sheet takes over from here, and the card redraws on the context's signals.
        connect(adopt, &QAbstractButton::clicked, this, [this, mark] {
            if (m_onAdopt)
                m_onAdopt(mark);
            else
                PaymentEntrySheet::presentForLegacyMark(m_invoice, mark, this);
        });
        // Runs straight from the click, without the confirming alert that removing and reverting
        // have.
        connect(discard, &QAbstractButton::clicked, this,
            [this] { performLedgerChange([](Invoice& invoice) { return InvoicePaymentLedger::discardLegacyMark(invoice); }); });
    }
    return block;
}

// Builds one ledger line. The symbol and its colour follow from the entry itself, while the texts
// and the right to remove it come from the card state's row with the same id.
QWidget* InvoicePaymentsCard::buildRow(const InvoicePaymentLedger::Entry& entry)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(12);
    const bool payment = entry.isPayment();
    auto* symbol = new SymbolView(payment ? QStringLiteral("arrow.down.circle") : QStringLiteral("equal.circle"),
        { TextStyle::Body }, payment ? PaymentColors::received() : DesignTokens::secondary());
    symbol->setColumnWidth(24);
    layout->addWidget(symbol);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QList<CardState::Row> rows = CardState::rows(m_invoice);
    const auto it = std::find_if(rows.cbegin(), rows.cend(), [&](const CardState::Row& r) { return r.entry.id == entry.id; });
    // An id that is not found gives a default-constructed row, so the end iterator is never
    // dereferenced.
    const CardState::Row shown = it != rows.cend() ? *it : CardState::Row {};
    texts->addWidget(new StyledLabel(shown.dateText, { TextStyle::Subheadline, QFont::Medium }, DesignTokens::primary()));
    texts->addWidget(new StyledLabel(shown.detailText, { TextStyle::Caption }, DesignTokens::secondary()));
    layout->addLayout(texts);
    layout->addStretch(1);
    layout->addWidget(new StyledLabel(shown.amountText, { TextStyle::Subheadline, QFont::DemiBold, true }, DesignTokens::primary()));

    SymbolButton* trash = nullptr;
    if (shown.removable) {
        trash = new SymbolButton(QStringLiteral("trash"), { TextStyle::Subheadline });
        trash->setColors(DesignTokens::red(), DesignTokens::tertiary());
        trash->setAccessibleName(text("Zahlung entfernen"));
        connect(trash, &QAbstractButton::clicked, this, [this, entry] { askToRemove(entry); });
        layout->addWidget(trash);
    }
    // Appended even when null. refresh() appends the returned row right after, so both lists stay
    // equally long and an index means the same entry in each.
    m_removeButtons.append(trash);
    return row;
}

// m_alert is a QPointer, so alert() turns null by itself once the box has been deleted.
void InvoicePaymentsCard::showAlert(QMessageBox* alert)
{
    HouseAlert::openInPlaceOf(m_alert, alert);
}

// Only asks. The ledger changes in the click handler of the destructive button; cancelling leaves
// it untouched.
void InvoicePaymentsCard::askToRemove(const InvoicePaymentLedger::Entry& entry)
{
    auto* alert = new HouseAlert(QMessageBox::Warning, text("Zahlung entfernen?"),
        CardState::removeMessage(m_invoice, entry), QMessageBox::NoButton, window());
    QPushButton* remove = alert->addButton(text("Entfernen"), QMessageBox::DestructiveRole);
    alert->addButton(text("Abbrechen"), QMessageBox::RejectRole);
    // The parameter refers to the copy held by the trash button's connection, which disappears
    // when a refresh deletes that button. The alert's handler can run later than that, so it takes
    // a copy of the id.
    const QUuid id = entry.id;
    connect(remove, &QAbstractButton::clicked, this, [this, id] {
        performLedgerChange([id](Invoice& invoice) { return InvoicePaymentLedger::removeEntry(id, invoice); });
    });
    showAlert(alert);
}

void InvoicePaymentsCard::askToRevert()
{
    // The revert takes back every payment of the invoice: the texts say how many.
    const qsizetype count = revertedCount(m_invoice);
    // The count takes in every ledger entry, also those for which isPayment() is false. It is read
    // when the alert opens, while the revert works on the ledger as it is at the click.
    auto* alert = new HouseAlert(QMessageBox::Warning,
        LocalizedStrings::plural(QStringLiteral("payments.revert.title %lld"), count),
        LocalizedStrings::plural(QStringLiteral("payments.revert.message %lld"), count), QMessageBox::NoButton, window());
    QPushButton* revert = alert->addButton(text("Zurücknehmen"), QMessageBox::DestructiveRole);
    alert->addButton(text("Abbrechen"), QMessageBox::RejectRole);
    connect(revert, &QAbstractButton::clicked, this, [this] {
        performLedgerChange([](Invoice& invoice) { return InvoicePaymentLedger::revertPayments(invoice); });
    });
    showAlert(alert);
}

// The one way by which this card's buttons alter the ledger. The operation is handed to the card
// state, which answers with one of three outcomes, and each gets its own response here. Without a
// context the operation is not run at all.
void InvoicePaymentsCard::performLedgerChange(const std::function<bool(Invoice&)>& operation)
{
    ObjectContext* context = m_invoice.managedObjectContext();
    if (!context)
        return;
    std::optional<Error> error;
    switch (CardState::performLedgerChange(m_invoice, *context, operation, &error)) {
    case CardState::ChangeOutcome::saveFailed:
        // The error is read for this outcome alone and must have been filled in by the call.
        presentSaveFailureAlert(text("Speichern fehlgeschlagen"), saveFailureMessage(*error, AfterSaveFailure::Reverted));
        break;
    case CardState::ChangeOutcome::changed:
        // The callback comes first, then the signal, then the redraw: listeners still see the old
        // widgets, and they must not destroy the card, because the lines after them go on using
        // it.
        if (m_onChanged)
            m_onChanged();
        Q_EMIT changed();
        break;
    case CardState::ChangeOutcome::refused:
        showAlert(new HouseAlert(QMessageBox::Information, text("Zahlungen"), text("payments.locked.message"),
            QMessageBox::Ok, window()));
        break;
    }
    // Follows all three outcomes, so the card shows the ledger as it now stands also after a
    // refusal or a failed save.
    refresh();
}
