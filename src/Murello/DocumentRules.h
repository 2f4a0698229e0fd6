// The weights of the document's own data: its number, its kind and tax hint, and how it is paid.
#pragma once

#include "Murello/RuleWeight.h"

namespace Murello {

// A number's score is its base plus its place, scaled by how sure its line was read; the confidence is the score
// over NumberWeight::certainScore.
#define MURELLO_NUMBER_WEIGHTS(X)                                                                                      \
    X(afterLabel, 90, "the number after an invoice number's label in its line (\"Rechnungsnummer 815\")")              \
    X(rightOfLabel, 85, "the number in the segment right of such a label")                                             \
    X(underLabel, 80, "the number under such a label, as a table's head prints it")                                    \
    X(afterTitle, 72, "the number after the document's title (\"Rechnung 2024-17\")")                                  \
    X(rightOfTitle, 62, "the number right of a title alone on its line")                                               \
    X(underTitle, 50, "the number under such a title")                                                                 \
    X(bareLabel, 58, "the number near a bare \"Nr.\" that names no other number")                                      \
    X(orderLabel, 30, "an order number: the document's only where nothing else is")                                    \
    X(paymentCode, 88, "a payment code's invoice number: read without guessing")                                       \
    X(metAgain, 3, "a number met in another place too")                                                                \
    X(firstPage, 3, "a number on the first page")                                                                      \
    X(highOnPage, 2, "a number above highPart of its page, where a document's data stand")                             \
    X(highPart, 0.45, "where the upper part of a page ends")                                                           \
    X(unsureLine, 0.7, "the part of its score a number read with no confidence keeps")                                 \
    X(sureLineAdds, 0.3, "the part a number read for sure keeps besides: it keeps its whole score")                    \
    X(certainScore, 90, "a number's confidence is its score over this")                                                \
    X(mostConfidence, 0.95, "no number is surer than this")

namespace NumberWeight {
// The bases are points and the place bonuses are added before the scaling, so the gaps between
// rows decide which number wins. A number after its label, high on the first page, has 90 + 3 + 2
// = 95; its line read at 0.5 keeps 0.7 + 0.3 * 0.5 = 0.85 of that, 80.75, a confidence of about
// 0.90. unsureLine and sureLineAdds must sum to 1, or a surely read number would not keep its
// whole score. An order number with both place bonuses has 35, no more than underTitle's 50 read
// with no confidence (50 * 0.7).
MURELLO_RULE_TABLE(MURELLO_NUMBER_WEIGHTS)
} // namespace NumberWeight

// The rows mix units: creditNoteTitle, tillWords and taxHint are confidences, narrowRoll is height
// over width, titlePart a share of the page's height and titleWords a count. A page 80 wide and
// 200 tall has a ratio of 2.5, so one till word is enough; at 100 by 200 the ratio is 2.0 and two
// are needed. A line of six words can still be a title, one of seven cannot.
#define MURELLO_KIND_WEIGHTS(X)                                                                                        \
    X(creditNoteTitle, 0.85, "a credit note's title at the head of the first page (\"Gutschrift\")")                   \
    X(tillWords, 0.75, "two till words (\"Kassenbon\", \"Rückgeld\", \"TSE\"), or one on a long narrow roll")          \
    X(narrowRoll, 2.1, "a page this many times taller than wide is a till's roll")                                     \
    X(titlePart, 0.45, "a title stands above this part of the first page")                                             \
    X(titleWords, 6, "a line of more words than this is no title")                                                     \
    X(taxHint, 0.85, "a note that explains why no VAT is charged (reverse charge, a small business)")

namespace KindWeight {
// A row added to the list needs a backslash at its end unless it is the last. A // comment between
// the rows would swallow those after it, since the preprocessor joins the lines before it strips
// comments.
MURELLO_RULE_TABLE(MURELLO_KIND_WEIGHTS)
} // namespace KindWeight

// Each method's words add their weight; the first method, in the order of preference, that reaches threeWords and
// else twoWords is the document's.
#define MURELLO_PAYMENT_WEIGHTS(X)                                                                                     \
    X(card, 4, "a card's words (\"girocard\", \"Kartenzahlung\", \"VISA\") are printed only where a card paid")        \
    X(paypal, 4, "PayPal is named only where it paid or is to pay")                                                    \
    X(directDebit, 3, "a debit's words (\"Lastschrift\", \"Mandatsreferenz\")")                                        \
    X(cash, 2, "cash words (\"Bar\", \"Rückgeld\"): \"bar\" stands in other words' places too")                        \
    X(bankTransfer, 1, "a transfer's words, which many invoices print beside other ways to pay")                       \
    X(paymentCodeIBAN, 3, "a payment code with an account asks for a transfer")                                        \
    X(threeWords, 3, "the weight a method reaches with a strong word")                                                 \
    X(twoWords, 2, "the weight enough where no method reaches threeWords")                                             \
    X(methodBase, 0.55, "a method's confidence starts here")                                                           \
    X(methodPerWeight, 0.08, "and grows by this for each point of its weight")                                         \
    X(methodMost, 0.9, "to at most this")                                                                              \
    X(paidWords, 0.85, "words that say it is paid (\"Betrag dankend erhalten\")")                                      \
    X(paidDateAfterWords, 0.8, "the day after such words")                                                             \
    X(paidDateRight, 0.75, "the day right of such words")                                                              \
    X(paidByMethod, 0.7, "a card, PayPal or cash paid on the spot, where the document asks for no later payment")      \
    X(reference, 0.85, "a payment code's reference")

namespace PaymentWeight {
// A card's words alone weigh 4 and give 0.55 + 4 * 0.08 = 0.87; a weight of 5 would give 0.95 and
// is held at 0.9. A transfer's words alone weigh 1, below twoWords, and decide nothing, but with a
// payment code's account they reach 4. Cash words alone weigh 2, so they count only where no
// method reaches 3, and then give 0.71. A debit's words sit exactly at threeWords: raising that
// limit or lowering directDebit would drop them to the second choice beside cash.
MURELLO_RULE_TABLE(MURELLO_PAYMENT_WEIGHTS)
} // namespace PaymentWeight

} // namespace Murello
