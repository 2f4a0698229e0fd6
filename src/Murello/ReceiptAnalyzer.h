// The working record of one reading: the layout, the values the parsers found in each segment, the
// document-wide reading choices and the recipient's block, and the analyses that read them in a fixed order.
#pragma once

#include "Murello/AmountCandidate.h"
#include "Murello/AmountParser.h"
#include "Murello/MurelloContext.h"
#include "Murello/ReceiptAmounts.h"
#include "Murello/ReceiptDay.h"
#include "Murello/ReceiptKinds.h"
#include "Murello/ReceiptPaymentCode.h"
#include "Murello/ReceiptReading.h"
#include "Murello/TextLayout.h"
#include "Murello/ValueParsers.h"

#include <QList>
#include <QSet>

namespace Murello {

// What the value parsers found in one segment: amounts and percentages in its text, days and periods in its
// folded text. After preparation every day has one reading.
struct SegmentValues
{
    QList<AmountToken> amounts;
    QList<PercentToken> percents;
    QList<DateToken> dates;
    QList<PeriodToken> periods;
};

// The label found for an amount and whether it names the base a tax was computed on.
struct AmountLabel
{
    QString text;
    bool isBase = false;
};

// What the amount analysis decided: the total with its VAT lines, its currency, the same total in a second
// currency, and whether the document's total was negative (a credit). Empty when nothing could be decided.
struct AmountAnalysis
{
    std::optional<ReceiptAmounts> amounts;
    std::optional<ReceiptValue<QString>> currency;
    std::optional<ReceiptMoney> otherCurrency;
    bool isNegative = false;
};

// A document number found in one place, with its score.
struct NumberCandidate
{
    QString number;
    int score = 0;
    QList<ReceiptEvidence> evidence;
};

// A document number read from a text: the number and where it stands, in UTF-16 code units.
struct DocumentNumberMatch
{
    QString number;
    qsizetype location = 0;
    qsizetype length = 0;
};

// A date found near its label: the day, its place, and how far from the label (0 in the label's segment, 1
// right of it, 2 in the row under it).
struct LabelledDate
{
    ReceiptDay day;
    QList<ReceiptEvidence> evidence;
    int distance = 0;
};

struct DateCandidate
{
    ReceiptDay day;
    int score = 0;
    QList<ReceiptEvidence> evidence;
};

struct PeriodCandidate
{
    ReceiptDay start;
    ReceiptDay end;
    int score = 0;
    QList<ReceiptEvidence> evidence;
};

// The dates found near their labels, of each kind, and the service periods.
struct DateCandidates
{
    QList<DateCandidate> invoiceDates;
    QList<DateCandidate> dueDates;
    QList<DateCandidate> serviceDates;
    QList<PeriodCandidate> periods;
};

// What the dates analysis decided.
struct DateAnalysis
{
    std::optional<ReceiptValue<ReceiptDay>> invoiceDate;
    std::optional<ReceiptValue<ReceiptDay>> dueDate;
    std::optional<ReceiptValue<int64_t>> paymentTermDays;
    std::optional<ReceiptValue<ReceiptDay>> serviceDate;
    std::optional<ReceiptValue<ReceiptDayRange>> servicePeriod;
    // Whether the due date was written under its own label rather than counted from the term.
    bool dueDateIsWritten = false;
};

// What the payment analysis decided; a document is never reported as unpaid.
struct PaymentAnalysis
{
    std::optional<ReceiptValue<ReceiptPaymentMethod>> method;
    std::optional<ReceiptValue<bool>> isPaid;
    std::optional<ReceiptValue<ReceiptDay>> paidDate;
    std::optional<ReceiptValue<QString>> reference;
};

// Who issued the document and how that party is paid. Values of the receiving company (its own identifiers
// and names, its address block, words that put a value on the customer's side) are never the seller's.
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

class ReceiptAnalyzer
{
public:
    ReceiptAnalyzer(TextLayout layout, QList<ReceiptPaymentCode> codes, MurelloContext context);

    // Chooses the amount style and the slash order for the whole document, then reads every segment's values.
    void prepare();
    // Prepares, then runs the analyses in their fixed order; each fills its fields of the reading.
    ReceiptReading analyze(ReceiptTextSource source, int64_t pageCount);

    // ---- Amounts ----------------------------------------------------------------------------------
    // Every amount outside the recipient's block, in layout order, with its label, role and currency.
    QList<AmountCandidate> amountCandidates() const;
    AmountLabel amountLabel(const AmountToken &token, qsizetype index, const TextSegment &segment,
        const QList<AmountToken> &amounts) const;
    // The letter-bearing segment nearest in height to the left of the segment on its page.
    std::optional<TextSegment> nearestLeftSegment(const TextSegment &segment) const;
    // The words of the row just above that stand over the amount, when they hold a letter.
    std::optional<QString> columnHeader(const TextSegment &segment, const AmountToken &token) const;
    // The document currency named in words ("Währung: CHF").
    std::optional<QString> statedCurrency() const;
    std::optional<QString> currency(const AmountCandidate &candidate, const std::optional<QString> &fallback) const;
    // A fraction: 0.19 for "inkl. 19 % MwSt".
    std::optional<Decimal> statedInclusiveRate() const;
    // The gross total, its VAT lines and its currency; the tax hint, when one was found, shapes the VAT lines.
    AmountAnalysis analyzeAmounts(const std::optional<ReceiptTaxHint> &taxHint) const;

    // ---- Document number and kind --------------------------------------------------------------------
    std::optional<ReceiptValue<QString>> analyzeInvoiceNumber() const;
    // The number right of a label, or in the next row under it; appends at most one candidate.
    void numberNearLabel(const TextSegment &segment, TextRange label, int rightBase, int underBase,
        QList<NumberCandidate> &candidates) const;
    // The number at the start of the text; strict refuses a text of four or more words.
    std::optional<DocumentNumberMatch> documentNumber(const QString &text, bool strict) const;
    // The highest score; among equal ones the number that sorts first.
    static std::optional<NumberCandidate> bestNumberCandidate(const QList<NumberCandidate> &tally);
    // The candidate's score from its base and the place of its segment.
    int numberScore(const TextSegment &segment, int base) const;
    std::pair<std::optional<ReceiptValue<ReceiptDocumentKind>>, std::optional<ReceiptValue<ReceiptTaxHint>>>
    analyzeKindAndTaxHint() const;
    bool isOnFirstPage(const TextSegment &segment) const;

    // ---- The seller -------------------------------------------------------------------------------------
    PartyAnalysis analyzeParty() const;
    std::optional<QString> guessSellerCountry() const;
    void findVATIDs(PartyAnalysis &party) const;
    void findIBANs(PartyAnalysis &party) const;
    void findTaxNumber(PartyAnalysis &party) const;
    void findSellerName(PartyAnalysis &party) const;
    // Whether the segment holds the label of a total, full ("Gesamtbetrag") or bare ("SUMME").
    static bool labelsATotal(const TextSegment &segment);
    static std::optional<QString> cleanedSellerName(const QString &text);
    static bool isPlausibleSellerName(const QString &name);
    // The name up to and including its legal form ("Tannfeld GmbH" of "Tannfeld GmbH · Hauptstr. 5").
    static std::optional<QString> nameBeforeLegalForm(const QString &text);
    // The top line of the left-aligned block above the segment that holds the seller's VAT identifier.
    std::optional<TextSegment> vatBlockHead(const TextSegment &segment) const;

    // ---- Dates and payment terms -----------------------------------------------------------------------
    DateAnalysis analyzeDates() const;
    // The dates a segment's labels name, of each kind, into the candidates; whether it named any.
    bool labelledDates(const TextSegment &segment, ReceiptDay latestDay, DateCandidates &candidates) const;
    // An invoice date without its own label: after a place and a comma, after a bare "Datum", or high on the
    // first page.
    std::optional<DateCandidate> unlabelledInvoiceDate(const TextSegment &segment, ReceiptDay latestDay) const;
    // The only date of the document, or the only one no word makes another kind of date.
    std::optional<DateCandidate> onlyDateOfDocument(ReceiptDay latestDay) const;
    // The labelled service period, or else the document's only period.
    std::optional<ReceiptValue<ReceiptDayRange>> servicePeriodOf(const QList<PeriodCandidate> &labelled) const;
    std::optional<LabelledDate> dateNearLabel(const TextSegment &segment, TextRange label, ReceiptDay latestDay) const;
    std::optional<PeriodCandidate> periodNearLabel(const TextSegment &segment, TextRange label) const;
    // Whether a segment left of it in its row speaks of another date (due, delivery, order …).
    bool hasDateContextLeft(const TextSegment &segment) const;
    std::optional<ReceiptValue<int64_t>> paymentTerms() const;

    // ---- Payment ---------------------------------------------------------------------------------------
    // The dates tell whether the document asks for payment later, which a method word alone cannot override.
    PaymentAnalysis analyzePayment(const DateAnalysis &dates) const;

    const TextLayout &layout() const { return m_layout; }
    const QList<ReceiptPaymentCode> &codes() const { return m_codes; }
    const MurelloContext &context() const { return m_context; }
    ReceiptDay referenceDay() const { return m_referenceDay; }
    // One entry per segment, at the segment's id; empty before prepare.
    const QList<SegmentValues> &values() const { return m_values; }
    AmountParser::Style amountStyle() const { return m_amountStyle; }
    bool slashDayFirst() const { return m_slashDayFirst; }
    const QSet<int64_t> &recipientSegments() const { return m_recipientSegments; }
    double medianHeight() const { return m_medianHeight; }
    // Where the segment's top and foot stand on its paper, from 0 at the paper's top to 1 at its foot: a till
    // receipt lying on a scan larger than itself has a head and a foot of its own, not the scan's.
    double topOnPage(const TextSegment &segment) const;
    double footOnPage(const TextSegment &segment) const;
    // The segment's height against the median, a median of 0.001 or less counting as 0.001.
    double heightRatio(const TextSegment &segment) const
    {
        return segment.height / (m_medianHeight > 0.001 ? m_medianHeight : 0.001);
    }
    // The context's own names as name keys, its VAT IDs and IBANs compact and upper-case, its tax numbers as
    // digits (only those of six digits or more).
    const QSet<QString> &ownNames() const { return m_ownNames; }
    const QSet<QString> &ownVATIDs() const { return m_ownVATIDs; }
    const QSet<QString> &ownIBANs() const { return m_ownIBANs; }
    const QSet<QString> &ownTaxNumbers() const { return m_ownTaxNumbers; }

    // ---- The recipient's block and the predicates the analyses share --------------------------------
    // The one-line sender address above a window envelope's address field.
    bool isReturnAddressLine(const TextSegment &segment) const;
    // The name before the first separator of "Name · Street 1 · 12345 Town".
    static std::optional<QString> returnAddressName(const QString &text);
    // The segments under the segment that continue its block, at most rowLimit rows; the wide first gap lets
    // the block start further down (the address field below a return address line).
    QSet<int64_t> blockBelow(const TextSegment &segment, int rowLimit, bool wideFirstGap) const;
    // Whether a bill-to label in the folded text is really followed by a customer number.
    bool labelIntroducesNumber(const TextSegment &segment, TextRange label) const;
    bool mentionsOwnVATID(const TextSegment &segment) const;
    // The key names are compared under: folded, letters and digits, legal forms after the first word dropped.
    static std::optional<QString> normalizedName(const std::optional<QString> &text);

private:
    QSet<int64_t> findRecipientSegments() const;
    // A height on the page as a height on its paper.
    double onPaper(int64_t page, double y) const;

    TextLayout m_layout;
    QList<ReceiptPaymentCode> m_codes;
    MurelloContext m_context;
    ReceiptDay m_referenceDay;
    QList<SegmentValues> m_values;
    AmountParser::Style m_amountStyle;
    bool m_slashDayFirst = true;
    QSet<int64_t> m_recipientSegments;
    double m_medianHeight = 0.01;
    // By page index, where the paper starts on a page it does not fill, and how tall it is there.
    QHash<int64_t, std::pair<double, double>> m_paperExtents;
    QSet<QString> m_ownNames;
    QSet<QString> m_ownVATIDs;
    QSet<QString> m_ownIBANs;
    QSet<QString> m_ownTaxNumbers;
};

} // namespace Murello
