// The payment card of the invoice editor.
#include "invoices/views/InvoicePaymentTermsCard.h"

#include "format/DateFormatting.h"
#include "format/NumericDateStyle.h"
#include "invoices/InvoiceEditorViewModel.h"
#include "invoices/editor_views/DocumentEditorFrame.h"
#include "invoices/views/InvoicePaymentsSection.h"
#include "model/Client.h"
#include "payments/views/EditorPaymentRow.h"
#include "ui/ChipFlowLayout.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/CustomLayout.h"
#include "ui/views/DateBinding.h"
#include "ui/views/DayCountPicker.h"
#include "ui/views/ModernDateRow.h"
#include "ui/views/ModernInfoRow.h"
#include "ui/views/ModernStepper.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/OptionalFieldSection.h"
#include "ui/views/PercentFieldRow.h"
#include "ui/views/StyledLabel.h"

#include <QFrame>
#include <QVBoxLayout>

// Edits the payment terms of an invoice in both directions: the controls are connected once to
// setters of the view model, and refresh() writes the model's values back and decides what is
// visible. Nothing here listens to the model, so refresh() has to be called after a change made
// there. The widgets are built once and then shown or hidden, except the due-date row, which is
// replaced when the invoice date moves. The constructor ends with refresh(), since that touches
// the widgets built before it.
InvoicePaymentTermsCard::InvoicePaymentTermsCard(InvoiceEditorViewModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    m_term = new DayCountPicker(QStringLiteral("Zahlungsziel"), m_model.paymentTermDays(), 0, 365, { 7, 14, 30, 60 }, this);
    connect(m_term, &DayCountPicker::daysChanged, &m_model, &InvoiceEditorViewModel::setPaymentTermDays);
    m_layout->addWidget(m_term);
    // The binding belongs to the card and not to the date row, so the row can be replaced without
    // losing the due date or its connection to the model.
    m_due = new DateBinding(m_model.dueDate(), this);
    connect(m_due, &DateBinding::valueChanged, &m_model, &InvoiceEditorViewModel::setDueDate);
    // Needs the term picker in the layout already, because the first row is inserted at index 1,
    // right below it.
    rebuildDueRow();

    // Holds what ordinary invoices alone offer, so refresh() can hide all of it with one call.
    m_ordinary = new QWidget(this);
    auto* ordinary = new QVBoxLayout(m_ordinary);
    ordinary->setContentsMargins(0, 0, 0, 0);
    ordinary->setSpacing(12);

    auto* skonto = new QWidget;
    auto* skontoLayout = new QVBoxLayout(skonto);
    skontoLayout->setContentsMargins(0, 0, 0, 0);
    skontoLayout->setSpacing(10);
    m_percent = new PercentFieldRow(QStringLiteral("Skontosatz"), m_model.skontoPercent(), skonto);
    connect(m_percent, &PercentFieldRow::valueChanged, &m_model, &InvoiceEditorViewModel::setSkontoPercent);
    m_days = new ModernStepper(QStringLiteral("Skonto-Frist"), m_model.skontoDays(), 1, 120, QStringLiteral("Tage"), skonto);
    connect(m_days, &ModernStepper::valueChanged, &m_model, &InvoiceEditorViewModel::setSkontoDays);
    m_deadline = new ModernInfoRow(QStringLiteral("Skonto bis"), QString(), false, skonto);
    m_secondTier = new ModernToggle(QStringLiteral("Zweite Skonto-Staffel"),
        QStringLiteral("Kleinerer Nachlass bei einer späteren Frist, z. B. 1 % nach 2 %."), QString(),
        m_model.skonto2Enabled(), skonto);
    connect(m_secondTier, &ModernToggle::isOnChanged, &m_model, &InvoiceEditorViewModel::setSkonto2Enabled);
    // The second tier's fields share a widget of their own, so they can disappear while the toggle
    // that brings them back stays.
    m_secondFields = new QWidget(skonto);
    auto* second = new QVBoxLayout(m_secondFields);
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(10);
    m_percent2 = new PercentFieldRow(QStringLiteral("Skontosatz 2"), m_model.skonto2Percent(), m_secondFields);
    connect(m_percent2, &PercentFieldRow::valueChanged, &m_model, &InvoiceEditorViewModel::setSkonto2Percent);
    m_days2 = new ModernStepper(
        QStringLiteral("Skonto-Frist 2"), m_model.skonto2Days(), 1, 120, QStringLiteral("Tage"), m_secondFields);
    connect(m_days2, &ModernStepper::valueChanged, &m_model, &InvoiceEditorViewModel::setSkonto2Days);
    m_deadline2 = new ModernInfoRow(QStringLiteral("Skonto 2 bis"), QString(), false, m_secondFields);
    second->addWidget(m_percent2);
    second->addWidget(m_days2);
    second->addWidget(m_deadline2);
    skontoLayout->addWidget(m_percent);
    skontoLayout->addWidget(m_days);
    skontoLayout->addWidget(m_deadline);
    skontoLayout->addWidget(m_secondTier);
    skontoLayout->addWidget(m_secondFields);
    m_skontoSection = new OptionalFieldSection(QStringLiteral("Skonto"),
        QStringLiteral("Preisnachlass bei vorzeitiger Zahlung – erscheint bei den Zahlungshinweisen und in der E-Rechnung."),
        skonto, m_ordinary);
    // Removing hides the discount only: rates, periods and the second tier come back with it.
    connect(m_skontoSection, &OptionalFieldSection::removeRequested, this, [this] { m_model.setSkontoEnabled(false); });
    ordinary->addWidget(m_skontoSection);

    m_payments = new InvoicePaymentsSection(m_model, m_ordinary);
    ordinary->addWidget(m_payments);

    m_directDebitDivider = DocumentEditorFrame::divider(m_ordinary);
    ordinary->addWidget(m_directDebitDivider);
    m_directDebit = new ModernToggle(QStringLiteral("Per SEPA-Lastschrift einziehen"),
        QStringLiteral("Standard für diesen Kunden. Abschalten macht diese Rechnung zu einer normalen Überweisungsrechnung."),
        QString(), m_model.useDirectDebit(), m_ordinary);
    connect(m_directDebit, &ModernToggle::isOnChanged, &m_model, &InvoiceEditorViewModel::setUseDirectDebit);
    ordinary->addWidget(m_directDebit);

    m_chips = new QWidget(m_ordinary);
    // Handing over m_chips installs the layout on it, which is why no pointer is kept and
    // m_chips->layout() finds it below.
    new CustomLayout(ChipFlowLayout(8), m_chips);
    m_skontoChip = new AddFieldChip(QStringLiteral("Skonto"), m_chips);
    connect(m_skontoChip, &QAbstractButton::clicked, this, [this] { m_model.setSkontoEnabled(true); });
    m_skontoChip->setReveals(this, [this] { return m_skontoSection; });
    m_paidChip = new AddFieldChip(QStringLiteral("Bereits bezahlt"), m_chips);
    connect(m_paidChip, &QAbstractButton::clicked, &m_model, &InvoiceEditorViewModel::addPayment);
    // A function and not a fixed pointer: payment rows come and go, and before the first payment
    // there is none. lastRow() finds the current one when it is called.
    m_paidChip->setReveals(this, [this] { return m_payments->lastRow(); });
    m_chips->layout()->addWidget(m_skontoChip);
    m_chips->layout()->addWidget(m_paidChip);
    ordinary->addWidget(m_chips);
    m_layout->addWidget(m_ordinary);
    refresh();
}

void InvoicePaymentTermsCard::rebuildDueRow()
{
    // Partner and shortcuts count from the invoice date as it is now.
    const Date base = m_model.invoiceDate();
    // Remembers the invoice date this row was built with; refresh() compares against it and
    // rebuilds on a difference.
    m_dueShortcutBase = base;
    auto* row = new ModernDateRow(QStringLiteral("Fällig am"), m_due, QStringLiteral("calendar.badge.clock"), base,
        { DateShortcut::daysAfter(14, base), DateShortcut::daysAfter(30, base), DateShortcut::endOfMonth() }, this);
    if (m_dueRow) {
        // replaceWidget() hands back the old layout item, which the caller owns, but leaves the
        // old widget alive. That one is hidden at once and deleted from the event loop, so a
        // handler of its own that is still running does not lose it.
        delete m_layout->replaceWidget(m_dueRow, row);
        m_dueRow->hide();
        m_dueRow->deleteLater();
    } else {
        m_layout->insertWidget(1, row);
    }
    m_dueRow = row;
}

void InvoicePaymentTermsCard::refresh()
{
    // Compares before writing, so a control that already shows the model's value is left alone,
    // for instance the one whose edit led to this refresh. The other fields below follow the same
    // pattern.
    if (m_term->days() != m_model.paymentTermDays())
        m_term->setDays(m_model.paymentTermDays());
    // A new due date alone keeps the row, since that value travels through m_due.
    if (m_dueShortcutBase != m_model.invoiceDate())
        rebuildDueRow();
    m_due->setValue(m_model.dueDate());

    const bool ordinary = m_model.documentType().isOrdinaryInvoice();
    m_ordinary->setVisible(ordinary);
    // The hidden controls keep the values of the last full refresh; they catch up on the next one
    // after the type is ordinary again.
    if (!ordinary)
        return;
    const bool directDebit = m_model.directDebitInEffect();
    // Counterpart of the discount chip below: without direct debit one of the two is on, depending
    // on skontoEnabled(); with direct debit in effect both are off.
    m_skontoSection->setVisible(!directDebit && m_model.skontoEnabled());
    if (m_percent->value() != m_model.skontoPercent())
        m_percent->setValue(m_model.skontoPercent());
    if (m_days->value() != m_model.skontoDays())
        m_days->setValue(m_model.skontoDays());
    m_deadline->value()->setText(DateFormatting::germanDate(m_model.skontoDeadline()));
    if (m_secondTier->isOn() != m_model.skonto2Enabled())
        m_secondTier->setOn(m_model.skonto2Enabled());
    m_secondFields->setVisible(m_model.skonto2Enabled());
    if (m_percent2->value() != m_model.skonto2Percent())
        m_percent2->setValue(m_model.skonto2Percent());
    if (m_days2->value() != m_model.skonto2Days())
        m_days2->setValue(m_model.skonto2Days());
    m_deadline2->value()->setText(DateFormatting::germanDate(m_model.skonto2Deadline()));

    m_payments->setVisible(!m_model.payments().isEmpty());
    // Runs for an empty list too, so that rows of removed payments are cleared away while the
    // section is hidden.
    m_payments->refresh();

    Client* client = m_model.selectedClient();
    // Rests on company and client, not on useDirectDebit(): switching the collection off for this
    // invoice leaves the toggle there to switch it on again. Without a selected client the test
    // stops before the pointer is used.
    const bool offersDirectDebit = m_model.companySupportsSEPADirectDebit() && client && client->usesDirectDebit();
    m_directDebitDivider->setVisible(offersDirectDebit);
    m_directDebit->setVisible(offersDirectDebit);
    if (m_directDebit->isOn() != m_model.useDirectDebit())
        m_directDebit->setOn(m_model.useDirectDebit());

    m_skontoChip->setVisible(!directDebit && !m_model.skontoEnabled());
    m_paidChip->setVisible(m_model.payments().isEmpty());
    // isHidden() asks for the chip's own flag. isVisible() would be false as long as a parent is
    // hidden, so a chip row hidden once would never come back.
    m_chips->setVisible(!m_skontoChip->isHidden() || !m_paidChip->isHidden());
    // Chips that came or went change the flow, so the geometry worked out before has to be
    // dropped.
    m_chips->layout()->invalidate();
}
