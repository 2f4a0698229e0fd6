// What kind of document it is (an invoice, a till receipt, a credit note) and what it says of its VAT (reverse
// charge, an intra-community supply, a small business).
#pragma once

#include "Murello/ReceiptKinds.h"
#include "Murello/ReceiptPage.h"
#include "Murello/ReceiptValue.h"

#include <optional>

namespace Murello {

struct KindAnalysis
{
    std::optional<ReceiptValue<ReceiptDocumentKind>> kind;
    std::optional<ReceiptValue<ReceiptTaxHint>> taxHint;
};

class DocumentKindAnalyzer
{
public:
    explicit DocumentKindAnalyzer(const ReceiptPage &page)
        : m_page(page)
    {
    }

    KindAnalysis analyze() const;

private:
    const ReceiptPage &m_page;
};

} // namespace Murello
