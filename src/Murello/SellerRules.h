// The weights of the seller: the rules that name it, and those that tell its identifiers from others'.
#pragma once

#include "Murello/RuleWeight.h"

namespace Murello {

// The weights of the rules that name the seller, strongest first. A candidate scores its rule's weight times
// its line's factor (from lineFactorBase for a line read with no confidence to 1 for one read sure; a payment
// code's creditor is not scaled). The candidates of one name add up: the best score in full and, of every other
// ground, at most agreeingScore, so that rules agreeing on a name settle between names of like weight but two
// weak rules never outweigh a strong one (46 + 12 < 60). The confidence is total / certainScore, at most
// mostConfidence.
#define MURELLO_NAME_WEIGHTS(X)                                                                                        \
    X(returnAddressLine, 62.0, "the one-line sender address above a window envelope's address field: the seller "      \
                               "names itself for the post")                                                            \
    X(paymentCodeCreditor, 60.0, "a payment code's creditor: the one the money goes to, in a field of its own and "    \
                                 "read without guessing")                                                              \
    X(sellerLabel, 58.0, "the text after a seller label (\"Verkäufer:\"), or the line under it: the document says "    \
                         "whose name it is")                                                                           \
    X(brandInDomain, 56.0, "a line of the head that the document's own web or mail domain spells: the brand the "      \
                           "shop goes by")                                                                             \
    X(legalFormAtHead, 54.0, "a name in legal form (\"Tannfeld GmbH\") at the head of the page (its top 30 %): the "   \
                             "seller's own")                                                                           \
    X(repeatedName, 50.0, "a name at the head printed again on at least two other lines, none of them an address")     \
    X(repeatedNamePerLine, 8.0, "for each line that prints it again, up to repeatedNameMostLines: they attest its "    \
                                "letters")                                                                             \
    X(repeatedNameMostLines, 3, "the most lines that count")                                                           \
    X(returnAddressAtFoot, 50.0, "a sender's name in the form of a return address at the foot of the page, where "     \
                                 "letters print their imprint")                                                        \
    X(nameOverAddress, 46.0, "the line right above the shop's address, past its slogan, branch, kind and owner: "      \
                             "where a till receipt prints the shop's name, in whatever type")                          \
    X(topLeftOverAddress, 45.0, "the head's top-left line over an address: the same place, found from above")          \
    X(largestTypeInHead, 44.0, "the tallest line of the head where it stands in large type (largeType): a shop "       \
                               "prints its name so")                                                                   \
    X(largerThanItsOperator, 1.4, "a brand's line this many times taller than the name in legal form right under it "  \
                                  "makes that the company running the shop, weighed as the foot's operator")           \
    X(largeType, 1.5, "a line this many times taller than the page's median stands in large type")                     \
    X(legalFormElsewhere, 42.0, "a name in legal form in the middle of the page: as likely a supplier's or a bank's")  \
    X(kindOfCompanyAlone, 39.0, "a name in legal form that says only its kind of company (\"Baumarkt GmbH\") with "    \
                                "no name above it: the end of a name not read")                                        \
    X(vatBlockHead, 40.0, "the top of the block that holds the seller's VAT identifier: a name by its place alone")    \
    X(legalFormAtFoot, 40.0, "a name in legal form at the foot (below 82 %): the imprint's, the operator of a "        \
                             "chain's shop: a last resort")                                                            \
    X(agreeingScore, 12.0, "what each further ground that names the same seller adds, at most")                        \
    X(certainScore, 75.0, "a name's confidence is its total over this")                                                \
    X(mostConfidence, 0.95, "no name is surer than this")                                                              \
    X(lineFactorBase, 0.8, "a candidate's line read with no confidence keeps this part of its weight")                 \
    X(lineFactorSure, 0.2, "and one read for sure the rest")

namespace NameWeight {
MURELLO_RULE_TABLE(MURELLO_NAME_WEIGHTS)
} // namespace NameWeight

// The seller's identifiers: of several, the best score wins; the confidence is the score over the certain score.
#define MURELLO_IDENTIFIER_WEIGHTS(X)                                                                                  \
    X(vatIDLabelled, 65, "a VAT identifier after its label (\"USt-IdNr.\")")                                           \
    X(vatIDUnlabelled, 40, "a VAT identifier's shape alone")                                                           \
    X(vatIDAtEdge, 5, "at the head or the foot of the page, where a seller prints it")                                 \
    X(vatIDHomeCountry, 5, "a German or an Austrian identifier, the intake's home")                                    \
    X(vatIDWithoutPrefix, 55, "a label followed by the number without its country's prefix, in the seller's country")  \
    X(vatIDPaymentCode, 80, "a payment code's identifier, checked")                                                    \
    X(vatIDCertain, 80, "a VAT identifier's confidence is its score over this")                                        \
    X(ibanLabelled, 65, "an IBAN with \"IBAN\" in its line")                                                           \
    X(ibanUnlabelled, 50, "an IBAN's shape and check digits alone")                                                    \
    X(ibanBankWord, 5, "a bank or an account named in its line")                                                       \
    X(ibanAtFoot, 5, "at the foot of the page, where a seller prints its account")                                     \
    X(ibanPaymentCode, 90, "a payment code's IBAN, checked: where the money goes")                                     \
    X(ibanCertain, 70, "an IBAN's confidence is its score over this")                                                  \
    X(mostConfidence, 0.95, "no identifier is surer than this")                                                        \
    X(bicPaymentCode, 0.9, "the BIC of the payment code of the chosen account")                                        \
    X(bicLabelled, 0.8, "a BIC after its label in a PDF's text")                                                       \
    X(taxNumber, 0.8, "a tax number after its label, in one of its written forms")

namespace IdentifierWeight {
MURELLO_RULE_TABLE(MURELLO_IDENTIFIER_WEIGHTS)
} // namespace IdentifierWeight

} // namespace Murello
