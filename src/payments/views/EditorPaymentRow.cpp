// The editor's payment row.
#include "payments/views/EditorPaymentRow.h"

#include "payments/views/PaymentMethodMenu.h"

#include "store/LocalizedStrings.h"
#include "ui/DateShortcut.h"
#include "ui/views/DateBinding.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/ModernDateRow.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// Edits its own copy of a payment draft through a date, an amount and a method input. Each input
// writes its one field into the copy and then emits the whole draft, so a receiver can store what
// arrives without merging fields. The remove button leaves the copy as it is and passes the click
// on as removeRequested(); taking the row away is up to the receiver.
EditorPaymentRow::EditorPaymentRow(const PaymentDraft& payment, QWidget* parent)
    : QWidget(parent)
    , m_payment(payment)
    , m_date(new DateBinding(payment.date, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new ModernDateRow(QStringLiteral("Zahlungsdatum"), m_date, std::nullopt, std::nullopt,
        { DateShortcut::today(), DateShortcut::yesterday() }));
    m_amount = new ModernCurrencyField(QStringLiteral("Betrag"), payment.amount, {});
    column->addWidget(m_amount);

    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(new StyledLabel(LocalizedStrings::text(QStringLiteral("Zahlungsart")), { TextStyle::Subheadline },
        DesignTokens::secondary()));
    line->addStretch(1);
    // The stretch can shrink to nothing, so this fixed gap keeps the label and the menu apart in a
    // narrow editor.
    line->addSpacing(8);
    m_method = new PaymentMethodMenu(payment.method);
    line->addWidget(m_method);
    m_remove = new SymbolButton(QStringLiteral("minus.circle"), { TextStyle::Body });
    m_remove->setColors(DesignTokens::red(), DesignTokens::tertiary());
    m_remove->setAccessibleName(LocalizedStrings::text(QStringLiteral("Zahlung entfernen")));
    line->addWidget(m_remove);
    column->addLayout(line);

    connect(m_date, &DateBinding::valueChanged, this, [this](const Date& date) {
        m_payment.date = date;
        Q_EMIT paymentChanged(m_payment);
    });
    // Clearing the field leaves the amount as it was.
    connect(m_amount, &ModernCurrencyField::valueChanged, this, [this](std::optional<double> value) {
        if (!value)
            return;
        m_payment.amount = *value;
        Q_EMIT paymentChanged(m_payment);
    });
    // Unlike an empty amount, an empty method is taken over and reported: a draft may have no
    // payment method.
    connect(m_method, &PaymentMethodMenu::methodChosen, this, [this](std::optional<PaymentMethod> method) {
        m_payment.method = method;
        Q_EMIT paymentChanged(m_payment);
    });
    // Signal to signal: the row neither hides nor deletes itself on the click.
    connect(m_remove, &QAbstractButton::clicked, this, &EditorPaymentRow::removeRequested);
}
