// The payments section of the invoice editor.
#include "invoices/views/InvoicePaymentsSection.h"

#include "invoices/InvoiceEditorViewModel.h"
#include "invoices/editor_views/DocumentEditorFrame.h"
#include "payments/views/EditorPaymentRow.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/OptionalFieldSection.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SummaryRow.h"

#include <QFrame>
#include <QVBoxLayout>

// Shows the payments entered for an invoice as editable rows above a summary of paid and open
// amounts. The view model holds the list: a row sends its edit back through setPayments() and its
// removal through removePayment(), and refresh() matches the widgets to the list by payment id.
// The rows in m_rows outlast a refresh, while the dividers and the order in the layout are made
// anew each time. Nothing here listens to the model, so refresh() has to follow a change.
InvoicePaymentsSection::InvoicePaymentsSection(InvoiceEditorViewModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(8);
    layout->addLayout(m_rowsLayout);
    m_summary = new QWidget(content);
    auto* summary = new QVBoxLayout(m_summary);
    summary->setContentsMargins(0, 0, 0, 0);
    summary->setSpacing(6);
    summary->addWidget(DocumentEditorFrame::divider(m_summary));
    m_paid = new SummaryRow(QStringLiteral("Bereits gezahlt"), QString(), { .secondary = true }, m_summary);
    m_remaining = new SummaryRow(QStringLiteral("Restbetrag"), QString(), {}, m_summary);
    summary->addWidget(m_paid);
    summary->addWidget(m_remaining);
    layout->addWidget(m_summary);
    m_further = new AddFieldChip(QStringLiteral("Weitere Zahlung"), content);
    connect(m_further, &QAbstractButton::clicked, &m_model, &InvoiceEditorViewModel::addPayment);
    m_further->setReveals(this, [this] { return lastRow(); });
    layout->addWidget(m_further, 0, Qt::AlignLeft);
    m_section = new OptionalFieldSection(
        QStringLiteral("Zahlungen"), QStringLiteral("payments.editor.partialCaption"), content, this);
    // Empties the list in the model, so the payments entered are gone and not merely hidden.
    connect(m_section, &OptionalFieldSection::removeRequested, this, [this] { m_model.setPayments({}); });
    outer->addWidget(m_section);
    refresh();
}

// The order comes from the model, as m_rows is looked up by id. Null when there is no payment, or
// when refresh() has not yet made a row for the newest one.
EditorPaymentRow* InvoicePaymentsSection::lastRow() const
{
    const QList<PaymentDraft>& payments = m_model.payments();
    return payments.isEmpty() ? nullptr : m_rows.value(payments.last().id);
}

void InvoicePaymentsSection::refresh()
{
    const QList<PaymentDraft>& payments = m_model.payments();
    // Rows of payments that are gone leave; new payments get a row; order follows the list.
    QSet<QUuid> ids;
    for (const PaymentDraft& payment : payments)
        ids.insert(payment.id);
    // erase() returns the entry after the removed one, so only the other branch steps on. The
    // widget goes through deleteLater(), because its own remove signal may have led here.
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (!ids.contains(it.key())) {
            it.value()->hide();
            it.value()->deleteLater();
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
    for (QWidget* line : std::as_const(m_dividers)) {
        line->hide();
        line->deleteLater();
    }
    m_dividers.clear();
    // Deleting a layout item does not delete its widget: the kept rows stay alive and are added
    // again below in the order of the list.
    while (m_rowsLayout->count() > 0)
        delete m_rowsLayout->takeAt(0);
    for (qsizetype i = 0; i < payments.size(); ++i) {
        const PaymentDraft& payment = payments[i];
        EditorPaymentRow* row = m_rows.value(payment.id);
        // A payment changed elsewhere than in its own row gets a fresh row; the row the user types in
        // already holds the model's value and stays.
        if (row && !(row->payment() == payment)) {
            row->hide();
            row->deleteLater();
            m_rows.remove(payment.id);
            row = nullptr;
        }
        if (!row) {
            row = new EditorPaymentRow(payment, this);
            // A copy for the remove handler, which runs long after this loop; `payment` is a
            // reference into the model's list.
            const QUuid id = payment.id;
            connect(row, &EditorPaymentRow::paymentChanged, this, [this](const PaymentDraft& changed) {
                // Works on a copy of the list and hands it back whole. If the payment has been
                // removed meanwhile, no id matches and the list goes back as it was.
                QList<PaymentDraft> list = m_model.payments();
                for (PaymentDraft& entry : list) {
                    if (entry.id == changed.id)
                        entry = changed;
                }
                m_model.setPayments(list);
            });
            connect(row, &EditorPaymentRow::removeRequested, this, [this, id] { m_model.removePayment(id); });
            m_rows.insert(payment.id, row);
        }
        m_rowsLayout->addWidget(row);
        if (i + 1 < payments.size()) {
            QFrame* line = DocumentEditorFrame::divider(this);
            m_dividers.append(line);
            m_rowsLayout->addWidget(line);
        }
    }

    const bool fullyPaid = m_model.paymentsCoverAmountDue();
    m_section->caption()->setText(LocalizedStrings::text(fullyPaid
            ? QStringLiteral("Auf dem PDF erscheint ein Bezahlt-Hinweis statt der Zahlungsfrist.")
            : QStringLiteral("payments.editor.partialCaption")));
    // One payment that covers everything needs no sums. Two that cover the amount together still
    // show them, and so does a single part payment.
    m_summary->setVisible(!(payments.size() == 1 && fullyPaid));
    m_paid->setValue(CurrencyStore::format(m_model.paymentsTotal()));
    const double remaining = m_model.amountStillOpen();
    m_remaining->setValue(CurrencyStore::format(remaining));
    // What is still open rests on the rows' totals.
    m_remaining->setWithheld(m_model.holdsRefusedText());
    // Counts in whole cents because the amount is a double: a leftover of 0.001 gives 0 and offers
    // no further payment, 0.01 gives 1 and does. An overpaid, negative rest hides the chip as
    // well.
    m_further->setVisible(Money::wholeCents(remaining) >= 1);
}
