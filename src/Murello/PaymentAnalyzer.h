// How a document was or is to be paid, whether it says it has been paid and when, and the reference to quote.
#pragma once

#include "Murello/DateAnalyzer.h"
#include "Murello/ReceiptKinds.h"
#include "Murello/ReceiptPage.h"
#include "Murello/ReceiptValue.h"

#include <optional>

namespace Murello {

// What the payment analysis decided; a document is never reported as unpaid.
struct PaymentAnalysis
{
    std::optional<ReceiptValue<ReceiptPaymentMethod>> method;
    std::optional<ReceiptValue<bool>> isPaid;
    std::optional<ReceiptValue<ReceiptDay>> paidDate;
    std::optional<ReceiptValue<QString>> reference;
};

class PaymentAnalyzer
{
public:
    explicit PaymentAnalyzer(const ReceiptPage &page)
        : m_page(page)
    {
    }

    // The dates tell whether the document asks for payment later, which a method word alone cannot override.
    PaymentAnalysis analyze(const DateAnalysis &dates) const;

private:
    const ReceiptPage &m_page;
};

} // namespace Murello
