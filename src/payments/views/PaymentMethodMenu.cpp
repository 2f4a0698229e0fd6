// The payment method menu.
#include "payments/views/PaymentMethodMenu.h"

#include "store/LocalizedStrings.h"

namespace {

// Offers the payment methods as menu entries behind a first entry for no method, so a method's
// entry sits one place after its position in allCases(). A choice updates the held method before
// methodChosen() announces it.
QStringList itemTexts()
{
    QStringList texts { LocalizedStrings::text(QStringLiteral("nicht angegeben")) };
    for (const PaymentMethod& method : PaymentMethod::allCases())
        texts.append(method.displayName());
    return texts;
}

} // namespace

PaymentMethodMenu::PaymentMethodMenu(std::optional<PaymentMethod> method, QWidget* parent)
    : MenuChoiceButton(itemTexts(), {}, parent)
{
    setAccessibleName(LocalizedStrings::text(QStringLiteral("Zahlungsart")));
    setMethod(method);
    connect(this, &MenuChoiceButton::chosen, this, [this](int index) {
        // Index 0 must be caught first: value(-1) would return a default PaymentMethod, which is
        // bankTransfer.
        m_method = index == 0 ? std::nullopt : std::optional<PaymentMethod>(PaymentMethod::allCases().value(index - 1));
        Q_EMIT methodChosen(m_method);
    });
}

void PaymentMethodMenu::setMethod(std::optional<PaymentMethod> method)
{
    m_method = method;
    setCurrentIndex(method ? int(PaymentMethod::allCases().indexOf(*method)) + 1 : 0);
}
