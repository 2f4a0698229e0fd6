// The weights of the amounts: what decides between the totals a document's gross may be, the VAT lines read
// from its rows, the explanations of one total by VAT lines, and the confidence a total is given.
#pragma once

#include "Murello/RuleWeight.h"

namespace Murello {

// Each option for the gross starts with the weight of where it was found; its best VAT lines add theirs
// (HypothesisWeight), and its place on the page adds or takes the last four. The option's own weight also gives
// the reading's confidence.
#define MURELLO_GROSS_WEIGHTS(X)                                                                                       \
    X(taxTableTotalStrong, 32, "the total of a VAT-table row whose net and tax add up to it, labelled as the gross "   \
                               "total: the table itself states it")                                                    \
    X(taxTableTotal, 20, "the same with a bare total word only")                                                       \
    X(labelledTotalStrong, 30, "a labelled total line outside the VAT table, labelled as the gross total: a little "   \
                               "below the table's row, which also shows what the total is made of")                    \
    X(labelledTotal, 15, "the same with a bare total word (\"Summe\", \"Betrag\")")                                    \
    X(cashLessChange, 12, "the cash handed over less the change given back: what was due, below every total line, "    \
                          "for a total line misread")                                                                  \
    X(paymentCode, 26, "a payment code's amount (GiroCode, Swiss QR bill): read without guessing, but it may ask "     \
                       "for less than the whole, so a strongly labelled total still wins")                             \
    X(workedOut, 15, "worked out rather than read (the VAT table added up, a cut total mended from its items): as "    \
                     "good as a weakly labelled line, never confirmed by its own making")                              \
    X(unlabelled, 0, "an unlabelled amount (the largest with a currency, or one the VAT table explains in full): "     \
                     "stands only where nothing labelled does")                                                        \
    X(onLastPage, 2, "totals stand at the end of a document")                                                          \
    X(belowHead, 1, "totals stand below a document's head")                                                            \
    X(withCurrency, 2, "totals are printed with their currency")                                                       \
    X(lookalikeTaken, 1, "paid for each point of look-alike cost the total's reading took: at equal evidence a "       \
                         "total read as printed is the surer")                                                         \
    X(sureOption, 25, "an option's own weight above this makes a sure reading")                                        \
    X(fairOption, 15, "from this an option's reading is fair")

namespace GrossWeight {
MURELLO_RULE_TABLE(MURELLO_GROSS_WEIGHTS)
} // namespace GrossWeight

// A row scores from its base; each way of reading a line from it adds its own weight to that score; a line read
// in two ways keeps the better. So a line printed whole beats one that a derived part completes, which beats one
// mended from a misread digit, whatever the row; and of two rows read alike, the one that names its tax and a
// total and prints few amounts wins.
#define MURELLO_TAX_LINE_WEIGHTS(X)                                                                                    \
    X(row, 12, "every row of amounts starts from this")                                                                \
    X(namesATotal, 5, "a row that names a total (\"Summe\", \"Gesamt\") sums up its taxes, as a VAT table's rows do")  \
    X(namesNoTax, -10, "a row that names no tax, or names a tax identifier (\"USt-IdNr.\"), holds a line by chance "   \
                       "alone")                                                                                        \
    X(fewAmounts, 8, "a row of fewer than fewAmountsBelow amounts reads as a VAT table's row")                         \
    X(fewAmountsBelow, 4, "more amounts than this less one are a row of items or a list of sums")                      \
    X(noPrintedRate, -4, "a row without a printed rate: its rate comes from its amounts, which other rates fit as "    \
                         "well")                                                                                       \
    X(netAndTax, 8, "the net and its tax at the printed rate, or adding up to the gross beside them: the line as "     \
                    "printed")                                                                                         \
    X(taxAlone, 6, "a row's tax beside its rate alone: printed, but on a row of its own")                              \
    X(netJoinsTax, 6, "a net that, with another row's rate and tax, makes a line: each part printed")                  \
    X(derivedPart, 4, "a line with one part derived: the tax of a net and its gross, or a rate the country's rates "   \
                      "or the amounts give where the printed one was misread")                                         \
    X(mendedDigit, 2, "a line mended from one misread digit of its tax, net or gross: less sure than any line read "   \
                      "right")                                                                                         \
    X(inclusiveTotal, 16, "a total that says it includes one rate (\"Gesamt 119,00 EUR inkl. 19 % MwSt\"): the "       \
                          "whole line, on its own")

namespace TaxLineWeight {
MURELLO_RULE_TABLE(MURELLO_TAX_LINE_WEIGHTS)
} // namespace TaxLineWeight

// How well a set of VAT lines explains one total; a later explanation wins only with a strictly higher score.
#define MURELLO_HYPOTHESIS_WEIGHTS(X)                                                                                  \
    X(nothing, 8, "no explanation at all")                                                                             \
    X(completeLines, 45, "complete lines of distinct rates that add up to the total: less one for each line used")     \
    X(completeLinesScoreShare, 3, "the lines' own scores add their sum over this")                                     \
    X(completeLinesMostShare, 20, "and at most this")                                                                  \
    X(oneRateAndTax, 42, "the one rate and tax read, its net the total less the tax where the rate makes that tax")    \
    X(misreadNet, 41, "a line whose rate and tax explain the total alone, its net read one digit wrong")               \
    X(partialShare, 3, "a rate-and-tax line or a mended one adds its score over this")                                 \
    X(partialMostShare, 10, "and at most this")                                                                        \
    X(ratesAndTaxes, 40, "two or three rates with their taxes, the nets taken from the taxes")                         \
    X(netAndTaxAmounts, 40, "a labelled net and a labelled tax that add up to the total, at a known rate")             \
    X(netAndTaxAmountsNoRate, 30, "a net and a tax that add up, at no known rate: the lines stay derived")             \
    X(netAtPrintedRate, 39, "a labelled net that the one printed rate makes the total of: the tax is what the total "  \
                            "leaves")                                                                                  \
    X(netIsTotalStated, 38, "a net equal to the total where the paper states no tax (a zero tax, a tax hint)")         \
    X(untaxedByHint, 24, "no tax by the paper's own note (reverse charge, a small business): a 0 % line as stated")    \
    X(statedRate, 18, "the rate a document states it includes (\"inkl. 19 % MwSt\"), its tax computed from the "       \
                      "total")                                                                                         \
    X(printedRate, 17, "the one rate the paper prints (\"MWST 19,00%\", \"A 19 %\") where its net and tax were not "   \
                       "read: its tax computed from the total, marked so")

namespace HypothesisWeight {
MURELLO_RULE_TABLE(MURELLO_HYPOTHESIS_WEIGHTS)
} // namespace HypothesisWeight

// The confidence of the amounts: from the chosen option's own weight (GrossWeight::sureOption, fairOption) and
// whether the draft is shown as consistent.
#define MURELLO_AMOUNT_CONFIDENCES(X)                                                                                  \
    X(sureConsistent, 0.95, "a sure option whose VAT lines and labelled totals all agree")                             \
    X(sure, 0.75, "a sure option with a doubt the card names")                                                         \
    X(fairConsistent, 0.85, "a fair option that all the paper's amounts agree with")                                   \
    X(fair, 0.6, "a fair option with a doubt")                                                                         \
    X(weakConsistent, 0.7, "an unlabelled total that the VAT table explains in full")                                  \
    X(weak, 0.5, "an unlabelled total that its VAT lines explain, with a doubt")                                       \
    X(currencyWritten, 0.9, "a currency printed with the total or stated for the document")                            \
    X(currencyElsewhere, 0.7, "a currency taken from other amounts of the document")                                   \
    X(creditNoteByTotal, 0.7, "a credit note known only from its negative total")

namespace AmountConfidence {
MURELLO_RULE_TABLE(MURELLO_AMOUNT_CONFIDENCES)
} // namespace AmountConfidence

} // namespace Murello
