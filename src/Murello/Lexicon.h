// Every regular expression of the package in one table, each compiled once per process on its first use.
#pragma once

#include "Murello/MurelloRegex.h"

#include <QString>

namespace Murello {

// The names of the patterns, in table order. Label patterns are written in lower case for folded text;
// the amount, identifier and address patterns meet the unfolded text with its capitals.
enum class Pattern : int {
    invoiceNumberLabel,
    documentTitle,
    bareNumberLabel,
    otherNumberContext,
    orderNumberLabel,
    creditNoteTitle,
    tillReceiptWord,
    reverseChargeNote,
    intraCommunityNote,
    smallBusinessNote,
    invoiceDateLabel,
    bareDateLabel,
    otherDateContext,
    dueDateLabel,
    serviceDateLabel,
    servicePeriodLabel,
    paymentTermDays,
    immediatePayment,
    directDebitWord,
    cardPaymentWord,
    paypalWord,
    cashPaymentWord,
    bankTransferWord,
    alreadyPaidWord,
    grossTotalLabel,
    bareTotalLabel,
    nonTotalAmountWord,
    netTotalLabel,
    taxWord,
    taxIdentifierContext,
    inclusiveWord,
    currencyStatement,
    billToLabel,
    sellerLabel,
    headerNoiseLine,
    vatIDLabel,
    customerSideWord,
    taxNumberLabel,
    bicLabel,
    customerAccountWord,
    amount,
    spaceGroupedAmount,
    wholeAmount,
    isoDate,
    dottedDate,
    dashedDate,
    commaDate,
    timedCommaDate,
    gluedDayDate,
    looseYearDate,
    slashDate,
    percent,
    dayMonthYear,
    monthDayYear,
    monthRange,
    monthYear,
    iban,
    vatID,
    bic,
    email,
    vatIDFormatATU,
    vatIDFormatBE,
    vatIDFormatBG,
    vatIDFormatCY,
    vatIDFormatCZ,
    vatIDFormatDE,
    vatIDFormatDK,
    vatIDFormatEE,
    vatIDFormatEL,
    vatIDFormatES,
    vatIDFormatFI,
    vatIDFormatFR,
    vatIDFormatHR,
    vatIDFormatHU,
    vatIDFormatIE,
    vatIDFormatIT,
    vatIDFormatLT,
    vatIDFormatLU,
    vatIDFormatLV,
    vatIDFormatMT,
    vatIDFormatNL,
    vatIDFormatPL,
    vatIDFormatPT,
    vatIDFormatRO,
    vatIDFormatSE,
    vatIDFormatSI,
    vatIDFormatSK,
    vatIDFormatGB,
    vatIDFormatXI,
    vatIDFormatCHE,
    vatIDFormatEU,
    vatIDFormatNO,
    spaceGroupingHint,
    usAddressHint,
    slashDatePrefix,
    postalCodeCity,
    addressSeparator,
    postalCodeCityStrict,
    streetAddress,
    currencyColumnHeader,
    currencyCodeWord,
    baseAmountSuffix,
    totalRowWord,
    // Rows that hold two-decimal amounts, for joining amount rows to their labels.
    twoDecimals,
    // A document number after its label: "RE 815", or the first word that starts and ends with a letter or
    // digit; the second is matched without regard to case.
    prefixedNumber,
    numberAfterLabel,
    // A value that is an amount written with thousands grouping and two decimals.
    amountShape,
    // A country name in folded text (group 1), and a German tax number after its label.
    countryName,
    taxNumberForm,
    // A company's legal form (as written), the words before a seller's name (folded; always matches, maybe
    // empty), and a postal code with its town or a street with its number.
    legalForm,
    sellerNamePrefix,
    // Opening hours (a range of weekdays, a time of day with "Uhr", the word itself) and an advertising
    // sentence (a question, an exclamation, a comma followed by a word in lower case, or a line that opens
    // with a possessive: "Mein Drogeriemarkt", "Ihr Team"), in folded text but for the case of the slogan's
    // words.
    openingHours,
    sloganLine,
    addressLine,
    // A word naming a kind of business in folded text, alone or ending a compound ("Stadtapotheke",
    // "Drogeriemarkt"): a line holding one names a shop, not a person.
    businessKind,
    // A word too common to name a kind of business on its own ("Markt", "Tankstelle", "Station"), in folded text:
    // a brand carries it ("MEDIA MARKT", "Shell Station") as a company does, so it makes no line a shop; a line
    // of such words alone says the shop's kind and names no one.
    commonKindWord,
    // A company's name that says only what kind of company it is, in folded text without its legal form
    // ("markt", "stiftung &", "vertriebs-"): the name it belongs to stands above it.
    companyWordsOnly,
    // In folded text with its spaces removed: the name before a country or common top-level domain.
    domainName,
};

namespace Lexicon {

inline constexpr int patternCount = int(Pattern::domainName) + 1;

// The compiled pattern, built with no options on the first request under a once-only guard: concurrent first
// requests build it once and all get the same object, which is then matched from any thread without locks.
const MurelloRegex &regex(Pattern pattern);
// The name and the source text as compiled (the month-name patterns with the month names filled in).
QString name(Pattern pattern);
QString source(Pattern pattern);

} // namespace Lexicon

} // namespace Murello
