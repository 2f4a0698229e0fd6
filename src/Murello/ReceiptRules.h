// Every rule the receipt analysis weighs by, reached from here: the look-alike table of what the recogniser reads
// for what was printed (label words included), and the weight tables of the totals, VAT rows and explanations,
// the confidences, the dates and terms, the number, kind and payment, the seller's identifiers and the seller's
// name rules, each row with its name, its weight and why.
#pragma once

#include "Murello/AmountRules.h"
#include "Murello/DateRules.h"
#include "Murello/DocumentRules.h"
#include "Murello/Lookalikes.h"
#include "Murello/RuleWeight.h"
#include "Murello/SellerRules.h"

#include <array>
#include <iterator>

namespace Murello::ReceiptRules {

// Every weight table, in the order the analyses run.
inline constexpr std::array tables {
    RuleTable { "NameWeight", NameWeight::rows, int(std::size(NameWeight::rows)) },
    RuleTable { "IdentifierWeight", IdentifierWeight::rows, int(std::size(IdentifierWeight::rows)) },
    RuleTable { "KindWeight", KindWeight::rows, int(std::size(KindWeight::rows)) },
    RuleTable { "GrossWeight", GrossWeight::rows, int(std::size(GrossWeight::rows)) },
    RuleTable { "TaxLineWeight", TaxLineWeight::rows, int(std::size(TaxLineWeight::rows)) },
    RuleTable { "HypothesisWeight", HypothesisWeight::rows, int(std::size(HypothesisWeight::rows)) },
    RuleTable { "AmountConfidence", AmountConfidence::rows, int(std::size(AmountConfidence::rows)) },
    RuleTable { "NumberWeight", NumberWeight::rows, int(std::size(NumberWeight::rows)) },
    RuleTable { "DateWeight", DateWeight::rows, int(std::size(DateWeight::rows)) },
    RuleTable { "TermWeight", TermWeight::rows, int(std::size(TermWeight::rows)) },
    RuleTable { "PaymentWeight", PaymentWeight::rows, int(std::size(PaymentWeight::rows)) },
};

} // namespace Murello::ReceiptRules
