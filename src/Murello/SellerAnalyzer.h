// Who issued the document and how that party is paid: the seller's VAT identifier, tax number, IBAN and BIC,
// e-mail addresses and country, and the seller's name from the ordered list of its rules. Values of the
// receiving company (its own identifiers and names, its address block, words that put a value on the customer's
// side) are never the seller's.
#pragma once

#include "Murello/ReceiptPage.h"
#include "Murello/ReceiptValue.h"

#include <QList>
#include <QString>

#include <optional>

namespace Murello {

struct PartyAnalysis
{
    std::optional<ReceiptValue<QString>> sellerName;
    QList<ReceiptValue<QString>> sellerNameCandidates;
    std::optional<ReceiptValue<QString>> sellerVATID;
    // Every identifier found, the seller's first.
    QList<QString> vatIDs;
    std::optional<ReceiptValue<QString>> sellerTaxNumber;
    std::optional<ReceiptValue<QString>> iban;
    QList<QString> ibans;
    std::optional<ReceiptValue<QString>> bic;
    // Lower case, each once, in ascending order.
    QList<QString> emails;
    std::optional<QString> sellerCountryCode;
    // The segment the seller's VAT identifier was read from.
    std::optional<int64_t> sellerVATSegment;
};

// The country names of the guess, folded, "|" between the names of one country, with its code.
struct CountryNames
{
    const char16_t *names;
    const char16_t *code;
};
extern const QList<CountryNames> countryNameTable;

class SellerAnalyzer
{
public:
    explicit SellerAnalyzer(const ReceiptPage &page)
        : m_page(page)
    {
    }

    PartyAnalysis analyze() const;

    // A candidate's text as a name: its prefix, its cut markers, mail addresses and a lone quotation mark gone,
    // ended at its legal form.
    static std::optional<QString> cleanedSellerName(const QString &text);
    static bool isPlausibleSellerName(const QString &name);
    // The name up to and including its legal form ("Tannfeld GmbH" of "Tannfeld GmbH · Hauptstr. 5").
    static std::optional<QString> nameBeforeLegalForm(const QString &text);

private:
    std::optional<QString> guessSellerCountry() const;
    void findVATIDs(PartyAnalysis &party) const;
    void findIBANs(PartyAnalysis &party) const;
    void findTaxNumber(PartyAnalysis &party) const;
    void findSellerName(PartyAnalysis &party) const;
    // The top line of the left-aligned block above the segment that holds the seller's VAT identifier.
    std::optional<TextSegment> vatBlockHead(const TextSegment &segment) const;

    const ReceiptPage &m_page;
};

} // namespace Murello
