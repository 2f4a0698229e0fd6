// The invoice, due and service dates, the service period and the payment term: dates near their labels, a
// dated place, a lone date high on the page or the only one of the document, and the days a term gives.
#pragma once

#include "Murello/ReceiptDay.h"
#include "Murello/ReceiptPage.h"
#include "Murello/ReceiptReading.h"
#include "Murello/ReceiptValue.h"

#include <QList>

#include <optional>

namespace Murello {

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

class DateAnalyzer
{
public:
    explicit DateAnalyzer(const ReceiptPage &page)
        : m_page(page)
    {
    }

    DateAnalysis analyze() const;
    // The days to pay in: a term in words, "sofort", or a payment code's.
    std::optional<ReceiptValue<int64_t>> paymentTerms() const;

private:
    // The dates a segment's labels name, of each kind, into the candidates; whether it named any.
    bool labelledDates(const TextSegment &segment, ReceiptDay latestDay, DateCandidates &candidates) const;
    // An invoice date without its own label: after a place and a comma, after a bare "Datum", or high on the
    // first page.
    std::optional<DateCandidate> unlabelledInvoiceDate(const TextSegment &segment, ReceiptDay latestDay) const;
    // The only date of the document, or the only one no word makes another kind of date.
    std::optional<DateCandidate> onlyDateOfDocument(ReceiptDay latestDay) const;
    // The labelled service period, or else the document's only period.
    std::optional<ReceiptValue<ReceiptDayRange>> servicePeriodOf(
        const QList<PeriodCandidate> &labelled) const;
    std::optional<LabelledDate> dateNearLabel(const TextSegment &segment, TextRange label, ReceiptDay latestDay) const;
    std::optional<PeriodCandidate> periodNearLabel(const TextSegment &segment, TextRange label) const;
    // Whether a segment left of it in its row speaks of another date (due, delivery, order …).
    bool hasDateContextLeft(const TextSegment &segment) const;

    const ReceiptPage &m_page;
};

} // namespace Murello
