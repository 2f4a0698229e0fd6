// The menu that picks an optional payment method: "nicht angegeben", then every method.
#pragma once

#include "payments/views/MenuChoiceButton.h"

#include "payments/vocabulary/PaymentMethod.h"

#include <optional>

class PaymentMethodMenu : public MenuChoiceButton
{
    Q_OBJECT

public:
    explicit PaymentMethodMenu(std::optional<PaymentMethod> method = std::nullopt, QWidget* parent = nullptr);

    std::optional<PaymentMethod> method() const { return m_method; }
    void setMethod(std::optional<PaymentMethod> method);

Q_SIGNALS:
    void methodChosen(std::optional<PaymentMethod> method);

private:
    std::optional<PaymentMethod> m_method;
};
