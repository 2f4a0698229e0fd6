// The payment method from its words and codes, the paid state and day, and the payment reference.
#include "GridPageSupport.h"

#include "Murello/DateAnalyzer.h"
#include "Murello/PaymentAnalyzer.h"
#include "Murello/ReceiptPage.h"

#include <gtest/gtest.h>

using namespace Murello;
using namespace MurelloTest;

namespace {

// Makes the code by hand rather than from a payload, so no parser takes part in these tests. The
// IBAN and the evidence are the same on each call, which lets a test compare against the evidence
// of a fresh `ibanCode()`.
ReceiptPaymentCode ibanCode(std::optional<QString> reference = std::nullopt, std::optional<QString> message = std::nullopt)
{
    ReceiptPaymentCode code(ReceiptPaymentCodeKind::epc);
    code.iban = u"DE02120300000000202051"_qs;
    code.reference = std::move(reference);
    code.message = std::move(message);
    code.evidence = { ReceiptEvidence { 0, Rect { 0.6, 0.7, 0.2, 0.2 } } };
    return code;
}

// Dates are analysed first because the payment analysis takes their result: a payment term or due
// date can keep a card word from counting as paid.
PaymentAnalysis paymentOf(const QStringList &lines, QList<ReceiptPaymentCode> codes = {})
{
    ReceiptPage view(gridLayout({ lines }), std::move(codes), gridContext());
    return PaymentAnalyzer(view).analyze(DateAnalyzer(view).analyze());
}

} // namespace

TEST(PaymentAnalysisTest, MethodAndPaidState)
{
    struct Case
    {
        const char *what;
        QStringList lines;
        QList<ReceiptPaymentCode> codes;
        // `nullopt` expects no method at all; the row's `confidence` is then not checked.
        std::optional<ReceiptPaymentMethod> method;
        double confidence;
        // The expected confidence of the paid state, not a flag. `nullopt` expects `isPaid` to be
        // absent, so an `isPaid` holding false would fail as well.
        std::optional<double> paid;
    };
    // A term holds back the paid state that a card word would give, but not one stated outright:
    // "Visa" with 14 days gives card at 0.87 and no paid state, while "Betrag dankend erhalten"
    // with the same term gives 0.85 and no method.
    const Case cases[] = {
        { "card twice", { u"Kartenzahlung"_qs, u"girocard"_qs }, {}, ReceiptPaymentMethod::card, 0.9, 0.7 },
        { "cash once", { u"Barzahlung"_qs }, {}, ReceiptPaymentMethod::cash, 0.71, 0.7 },
        { "transfer word alone", { u"Bitte per Überweisung"_qs }, {}, std::nullopt, 0, std::nullopt },
        { "transfer word and a code", { u"Bitte per Überweisung"_qs }, { ibanCode() }, ReceiptPaymentMethod::bankTransfer,
            0.87, std::nullopt },
        { "card before direct debit", { u"SEPA-Lastschrift"_qs, u"Visa"_qs }, {}, ReceiptPaymentMethod::card, 0.87, 0.7 },
        { "cash before transfer on the lower threshold", { u"Bar"_qs, u"Überweisung"_qs, u"Überweisung"_qs }, {},
            ReceiptPaymentMethod::cash, 0.71, 0.7 },
        // An invoice that lists the cards it takes beside its term or due date is not paid yet.
        { "card word with a term", { u"Rechnungsdatum: 12.03.2024"_qs, u"Zahlbar innerhalb von 14 Tagen"_qs,
              u"Wir akzeptieren Visa"_qs }, {}, ReceiptPaymentMethod::card, 0.87, std::nullopt },
        { "card word with a due date", { u"Rechnungsdatum: 12.03.2024"_qs, u"Fällig am: 26.03.2024"_qs,
              u"Wir akzeptieren Visa"_qs }, {}, ReceiptPaymentMethod::card, 0.87, std::nullopt },
        { "card word, due at once", { u"Rechnungsdatum: 12.03.2024"_qs, u"Zahlbar sofort"_qs, u"Kartenzahlung Visa"_qs },
            {}, ReceiptPaymentMethod::card, 0.87, 0.7 },
        { "paid phrase with a term", { u"Zahlbar innerhalb von 14 Tagen"_qs, u"Betrag dankend erhalten"_qs }, {},
            std::nullopt, 0, 0.85 },
    };
    for (const Case &c : cases) {
        const PaymentAnalysis payment = paymentOf(c.lines, c.codes);
        // Must end the test on a mismatch, since the checks below dereference `payment.method`
        // whenever the row expects one. The rows after a failing one are then not run.
        ASSERT_EQ(payment.method.has_value(), c.method.has_value()) << c.what;
        if (c.method) {
            EXPECT_EQ(payment.method->value, *c.method) << c.what;
            // The tolerance absorbs floating-point rounding in a computed confidence.
            EXPECT_NEAR(payment.method->confidence, c.confidence, 1e-9) << c.what;
            EXPECT_FALSE(payment.method->evidence.isEmpty()) << c.what;
        }
        ASSERT_EQ(payment.isPaid.has_value(), c.paid.has_value()) << c.what;
        if (c.paid) {
            EXPECT_TRUE(payment.isPaid->value) << c.what;
            EXPECT_NEAR(payment.isPaid->confidence, *c.paid, 1e-9) << c.what;
        }
    }
}

TEST(PaymentAnalysisTest, PaidDay)
{
    // A day joined to the phrase by "am" gets 0.8; the one further down, set apart by spaces only,
    // gets 0.75.
    const PaymentAnalysis same = paymentOf({ u"Bereits bezahlt am 12.03.2024"_qs });
    ASSERT_TRUE(same.paidDate.has_value());
    EXPECT_EQ(same.paidDate->value, (ReceiptDay { 2024, 3, 12 }));
    EXPECT_DOUBLE_EQ(same.paidDate->confidence, 0.8);

    const PaymentAnalysis beside = paymentOf({ u"Vollständig bezahlt    12.03.2024"_qs });
    ASSERT_TRUE(beside.paidDate.has_value());
    EXPECT_EQ(beside.paidDate->value, (ReceiptDay { 2024, 3, 12 }));
    EXPECT_DOUBLE_EQ(beside.paidDate->confidence, 0.75);

    // Only the first paid phrase counts, with or without its day.
    const PaymentAnalysis first = paymentOf({ u"Ist bezahlt"_qs, u"Bereits bezahlt am 12.03.2024"_qs });
    // The first phrase settles the paid state, and the day of the second line is not borrowed for
    // it.
    ASSERT_TRUE(first.isPaid.has_value());
    EXPECT_FALSE(first.paidDate.has_value());
}

TEST(PaymentAnalysisTest, ReferenceFromTheFirstCodeOnly)
{
    // With both present, the reference wins over the message.
    EXPECT_EQ(paymentOf({ u"Rechnung"_qs }, { ibanCode(u"RF18539007547034"_qs, u"Rechnung 4711"_qs) }).reference->value,
        u"RF18539007547034"_qs);
    // Without a reference the message takes its place and keeps the evidence of the code it came
    // from.
    const PaymentAnalysis message = paymentOf({ u"Rechnung"_qs }, { ibanCode(std::nullopt, u"Rechnung 4711"_qs) });
    ASSERT_TRUE(message.reference.has_value());
    EXPECT_EQ(message.reference->value, u"Rechnung 4711"_qs);
    EXPECT_DOUBLE_EQ(message.reference->confidence, 0.85);
    EXPECT_EQ(message.reference->evidence, ibanCode().evidence);
    // The first code has neither reference nor message, and the search ends there although the
    // second code has a reference.
    EXPECT_FALSE(paymentOf({ u"Rechnung"_qs }, { ibanCode(), ibanCode(u"RF18539007547034"_qs) }).reference.has_value());
}
