// The weights of the dates and the payment term: where a date was found says which kind it is and how sure; the
// confidence is the score over DateWeight::certainScore.
#pragma once

#include "Murello/RuleWeight.h"

namespace Murello {

// Holds the numbers behind reading dates and payment terms as two macro tables, each row handing X
// a name, a value and its reason. Each table is expanded in a namespace of its own. The values
// share no single scale: next to scores stand parts of a page or line (0.42, 0.45), spans of days
// (367, 400) and finished confidences (0.6 to 0.95). By the reasons given, a lone high date in the
// right part of a short line scores 42 + 5 + 3 = 50, and 50 / 85 is about 0.59, while a labelled
// 90 / 85 is held to 0.95.
#define MURELLO_DATE_WEIGHTS(X)                                                                                        \
    X(invoiceDateLabel, 90, "a date after an invoice date's label (\"Rechnungsdatum\", \"Belegdatum\")")               \
    X(dueDateLabel, 85, "a date after a due date's label (\"Fällig am\", \"Zahlbar bis\")")                            \
    X(serviceDateLabel, 80, "a date after a service date's label (\"Lieferdatum\", \"Leistungsdatum\")")               \
    X(firstPage, 3, "an invoice date stands on the first page")                                                        \
    X(perStepFromLabel, 4, "taken for each step the date stands from its label: right of it, then under it")           \
    X(datedPlace, 72, "a place and a comma before the day (\"Paderborn, 11.03.2020\"): a bill dated where it was "     \
                      "signed")                                                                                        \
    X(bareDateLabel, 72, "a date after a bare \"Datum\", which as often dates something else")                         \
    X(loneHighDate, 42, "a date high on the first page without a word for it: most likely the invoice date")           \
    X(highOnPage, 0.42, "a date above this part of the first page stands high")                                        \
    X(loneHighDateRight, 5, "such a date in the right part of the line (from rightPart), where letters print theirs")  \
    X(rightPart, 0.45, "where the right part of a line begins")                                                        \
    X(loneHighDateShort, 3, "such a date with fewer than shortLine other characters on its line")                      \
    X(shortLine, 30, "a line with fewer characters than this besides its date says little else")                       \
    X(onlyDate, 48, "the only date of the document, or the only one no word makes another kind of date")               \
    X(paymentCodeDate, 88, "a payment code's invoice date: read without guessing")                                     \
    X(certainScore, 85, "a date's confidence is its score over this")                                                  \
    X(mostConfidence, 0.95, "no date is surer than this")                                                              \
    X(labelledPeriod, 80, "a period after a service period's label")                                                   \
    X(labelledPeriodConfidence, 0.8, "the confidence of a labelled period")                                            \
    X(onlyPeriodConfidence, 0.6, "the confidence of the document's only period, unlabelled")                           \
    X(dueFromTermConfidence, 0.75, "a due date counted from the invoice date and the term")                            \
    X(earliestYear, 1990, "a day before this year is a misread or someone's birthday")                                 \
    X(latestDaysAhead, 400, "a day further than this after the reference day is misread or another date")              \
    X(dueWithinDays, 367, "a due date this many days or more after the invoice date belongs to something else")        \
    X(longestPeriodDays, 400, "an unlabelled period longer than this is a contract's, not a service period")

namespace DateWeight {
// The table goes in by its bare name, without arguments, so the rows are expanded with an X chosen
// by MURELLO_RULE_TABLE. In the table each row but the last must end in a backslash with nothing
// after it: a row added at the end needs one on the row before, and a // comment between the rows
// would swallow those that follow.
MURELLO_RULE_TABLE(MURELLO_DATE_WEIGHTS)
} // namespace DateWeight

// Scores here are measured against 90, not the 85 of the dates: 60 / 90 is about 0.67, 70 / 90
// about 0.78 and 85 / 90 about 0.94. There is no row for a highest confidence as in the dates'
// table, so a score raised above 90 would come out over 1 by this division.
#define MURELLO_TERM_WEIGHTS(X)                                                                                        \
    X(immediate, 60, "\"zahlbar sofort\": no days to wait, but only where no term in days is written")                 \
    X(inDays, 70, "a term in days (\"zahlbar innerhalb von 14 Tagen\"); of several the longest")                       \
    X(paymentCode, 85, "a payment code's term: read without guessing, it overrides the words")                         \
    X(certainScore, 90, "a term's confidence is its score over this")                                                  \
    X(mostDays, 180, "more days than this are no payment term")

namespace TermWeight {
// Both tables have a row named certainScore, with different values, so the two expansions must
// stay in separate namespaces.
MURELLO_RULE_TABLE(MURELLO_TERM_WEIGHTS)
} // namespace TermWeight

} // namespace Murello
