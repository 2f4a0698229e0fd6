// The payment method from its words and codes, the paid state and date, and the payment reference.
#include "Murello/PaymentAnalyzer.h"

#include "Murello/DocumentRules.h"
#include "Murello/Lexicon.h"

#include <QMap>

#include <array>

namespace Murello {

namespace {

// Adds up weighted payment words per method over the page's text segments, then picks one method
// by threshold and order of preference. The paid state comes from an explicit paid phrase first.
// Only without one is it inferred from the chosen method and the date analysis passed in, so the
// method has to be settled before the paid state. The reference is taken from the payment codes
// alone. A field of the result stays empty when nothing on the page supports it.
struct MethodWord
{
    ReceiptPaymentMethod method;
    Pattern pattern;
    int weight;
};

constexpr std::array<MethodWord, 5> methodWords { {
    { ReceiptPaymentMethod::card, Pattern::cardPaymentWord, PaymentWeight::card },
    { ReceiptPaymentMethod::paypal, Pattern::paypalWord, PaymentWeight::paypal },
    { ReceiptPaymentMethod::directDebit, Pattern::directDebitWord, PaymentWeight::directDebit },
    { ReceiptPaymentMethod::cash, Pattern::cashPaymentWord, PaymentWeight::cash },
    { ReceiptPaymentMethod::bankTransfer, Pattern::bankTransferWord, PaymentWeight::bankTransfer },
} };

// The order in which methods are preferred when several reach a threshold.
constexpr std::array<ReceiptPaymentMethod, 5> preferredMethods { ReceiptPaymentMethod::card,
    ReceiptPaymentMethod::paypal, ReceiptPaymentMethod::directDebit, ReceiptPaymentMethod::cash,
    ReceiptPaymentMethod::bankTransfer };

// Direct debit and bank transfer are left out because naming them does not show that the money has
// moved.
bool paysAtOnce(ReceiptPaymentMethod method)
{
    return method == ReceiptPaymentMethod::card || method == ReceiptPaymentMethod::paypal
        || method == ReceiptPaymentMethod::cash;
}

// The score sums all hits of one method, while the evidence stays that of the first hit.
struct Tally
{
    int score = 0;
    QList<ReceiptEvidence> evidence;
};

} // namespace

PaymentAnalysis PaymentAnalyzer::analyze(const DateAnalysis &dates) const
{
    QMap<ReceiptPaymentMethod, Tally> tally;
    const auto count = [&tally](ReceiptPaymentMethod method, int weight, const QList<ReceiptEvidence> &evidence) {
        auto entry = tally.find(method);
        if (entry == tally.end())
            tally.insert(method, Tally { weight, evidence });
        else
            entry->score += weight;
    };
    for (const TextSegment &segment : m_page.layout().segments) {
        // The recipient's block names the payer's card, but nothing else of how this document is paid.
        if (m_page.recipientSegments().contains(segment.id)
            && !Lexicon::regex(Pattern::cardPaymentWord).isMatchedIn(segment.folded))
            continue;
        for (const MethodWord &word : methodWords) {
            // A word repeated within one segment counts once; the same word in another segment
            // adds its weight again.
            if (const auto match = Lexicon::regex(word.pattern).firstMatch(segment.folded))
                count(word.method, word.weight, segment.foldedEvidence(match->range()));
        }
    }
    for (const ReceiptPaymentCode &code : m_page.codes()) {
        if (code.iban) {
            count(ReceiptPaymentMethod::bankTransfer, PaymentWeight::paymentCodeIBAN, m_page.codes().first().evidence);
            // Several codes with an IBAN add their weight only once.
            break;
        }
    }

    PaymentAnalysis analysis;
    // Every method is tried at the first threshold before any at the second, so a bank transfer
    // that reaches the first beats a card that reaches only the second. Within one threshold the
    // order of preference decides, not the higher score.
    for (const int threshold : { PaymentWeight::threeWords, PaymentWeight::twoWords }) {
        for (const ReceiptPaymentMethod method : preferredMethods) {
            const auto entry = tally.constFind(method);
            if (entry != tally.cend() && entry->score >= threshold) {
                analysis.method = ReceiptValue<ReceiptPaymentMethod> { method,
                    std::min(PaymentWeight::methodBase + PaymentWeight::methodPerWeight * double(entry->score),
                        PaymentWeight::methodMost),
                    entry->evidence };
                break;
            }
        }
        // Without this stop the second threshold could replace the method already found.
        if (analysis.method)
            break;
    }

    bool hasPaidPhrase = false;
    for (const TextSegment &segment : m_page.layout().segments) {
        if (m_page.recipientSegments().contains(segment.id))
            continue;
        const auto match = Lexicon::regex(Pattern::alreadyPaidWord).firstMatch(segment.folded);
        if (!match)
            continue;
        hasPaidPhrase = true;
        analysis.isPaid = ReceiptValue<bool> { true, PaymentWeight::paidWords, segment.foldedEvidence(match->range()) };
        for (const DateToken &date : m_page.values().value(segment.id).dates) {
            // Measured from the start of the phrase: with the phrase at 10 and dates at 2 and 25,
            // the date at 2 is passed over and the one at 25 taken.
            if (date.range.location >= match->range().location) {
                analysis.paidDate
                    = ReceiptValue<ReceiptDay> { date.day, PaymentWeight::paidDateAfterWords, segment.foldedEvidence(date.range) };
                break;
            }
        }
        if (!analysis.paidDate) {
            const QList<TextSegment> right = m_page.layout().segmentsRight(segment);
            if (!right.isEmpty() && !m_page.values().value(right.first().id).dates.isEmpty()) {
                const DateToken &date = m_page.values().value(right.first().id).dates.first();
                analysis.paidDate = ReceiptValue<ReceiptDay> { date.day, PaymentWeight::paidDateRight,
                    right.first().foldedEvidence(date.range) };
            }
        }
        // The first segment with a paid phrase settles the matter, even when no date was found for
        // it.
        break;
    }
    // A card, PayPal or cash word marks a till receipt as paid; an invoice that asks to be paid by a written
    // due date or within a term of a day or more only lists the ways it may be paid.
    const bool asksForLaterPayment
        = dates.dueDateIsWritten || (dates.paymentTermDays && dates.paymentTermDays->value >= 1);
    // A term of 0 days still lets the method mark the document as paid, a term of 1 day does not.
    // A paid phrase found above keeps its own weight and evidence.
    if (!hasPaidPhrase && analysis.method && paysAtOnce(analysis.method->value) && !asksForLaterPayment)
        analysis.isPaid = ReceiptValue<bool> { true, PaymentWeight::paidByMethod, analysis.method->evidence };

    if (!m_page.codes().isEmpty()) {
        const ReceiptPaymentCode &first = m_page.codes().first();
        // The message stands in only when the first code has no reference; later codes are not
        // consulted.
        if (const std::optional<QString> reference = first.reference ? first.reference : first.message)
            analysis.reference = ReceiptValue<QString> { *reference, PaymentWeight::reference, first.evidence };
    }
    return analysis;
}

} // namespace Murello
