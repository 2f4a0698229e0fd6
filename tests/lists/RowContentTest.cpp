// What the row cards show and what the cancellation prompt says, from real invoices and quotes:
// colours, badges, payment hints, dates, the outcome badges of quotes, and the prompt by payment state.
#include "lists/CancellationPrompt.h"
#include "lists/InvoiceRowCardContent.h"
#include "lists/QuoteRowCardContent.h"

#include "ListsFixture.h"

#include "model/Reminder.h"

namespace {

// Builds the card and prompt contents straight from stored documents, without a widget. The
// documents come from the helpers of ListsTest, and the moment of viewing is passed in, so no
// result depends on today's date.
class RowContentTest : public ListsTest
{
protected:
    // The default moment, 30 April 2024, lies after the 24 March on which invoices of the helper
    // fall due. An empty result fails the expectation but yields a blank card, so the checks that
    // follow still run without reading an empty optional.
    InvoiceRowCardContent card(Invoice* invoice, const Date& now = localDay(2024, 4, 30))
    {
        const std::optional<InvoiceRowCardContent> content = InvoiceRowCardContent::of(*invoice, now);
        EXPECT_TRUE(content.has_value());
        return content.value_or(InvoiceRowCardContent {});
    }
};

TEST_F(RowContentTest, InvoiceCardsByStatusAndPayments)
{
    Invoice* overdue = invoice(QStringLiteral("RE-1"), 100, QStringLiteral("sent"));
    Invoice* storedOverdue = invoice(QStringLiteral("RE-2"), 100, QStringLiteral("overdue"));
    Invoice* partial = invoice(QStringLiteral("RE-3"), 100, QStringLiteral("sent"));
    payment(partial, 30);
    // Status, payment and paid date are three separate facts, and the card reads from more than
    // one of them, so all three are set.
    Invoice* paid = invoice(QStringLiteral("RE-4"), 100, QStringLiteral("paid"));
    payment(paid, 100);
    paid->setPaidDate(localDay(2024, 3, 20));
    // A status the application does not know, together with an empty client name, drives the
    // fallbacks checked below.
    Invoice* unknown = invoice(QStringLiteral("RE-5"), 100, QStringLiteral("archived?"));
    unknown->setClientNameSnapshot(QString());
    // The level doubles as the day, which gives reminders on 1 and 2 April, both before the moment
    // of viewing.
    for (int level = 1; level <= 2; ++level) {
        auto* reminder = view().insert<Reminder>();
        reminder->setLevel(level);
        reminder->setReminderDate(localDay(2024, 4, level));
        reminder->setInvoice(overdue);
    }
    ASSERT_SAVED(view());

    const InvoiceRowCardContent late = card(overdue);
    // Lateness shows in the tint and in a badge of its own, while the status badge keeps the
    // stored status.
    EXPECT_EQ(late.statusTint, RowTint::red);
    EXPECT_EQ(late.statusBadge.text, QStringLiteral("Versendet"));
    ASSERT_TRUE(late.overdueBadge.has_value());
    EXPECT_EQ(late.overdueBadge->text, QStringLiteral("ÜBERFÄLLIG"));
    EXPECT_EQ(late.overdueBadge->style, InvoiceRowCardContent::Badge::Style::solid);
    ASSERT_TRUE(late.remindedBadge.has_value());
    EXPECT_EQ(late.remindedBadge->text, QStringLiteral("2× gemahnt"));
    // Issued on 10 March plus the helper's 14 days.
    EXPECT_EQ(late.dueLine, QStringLiteral("fällig 24.03.2024"));
    EXPECT_TRUE(late.dueLineIsOverdue);
    // The same stored invoice seen on 20 March, four days before it is due: the tint follows the
    // moment passed in, not something saved.
    EXPECT_EQ(card(overdue, localDay(2024, 3, 20)).statusTint, RowTint::blue) << "before the due day";

    const InvoiceRowCardContent stored = card(storedOverdue);
    EXPECT_EQ(stored.statusBadge.text, QStringLiteral("Überfällig"));
    // The status badge already says it is overdue, so neither a second badge nor the due line
    // repeats it, although the invoice has a due date.
    EXPECT_FALSE(stored.overdueBadge.has_value());
    EXPECT_FALSE(stored.dueLine.has_value());

    const InvoiceRowCardContent part = card(partial);
    ASSERT_TRUE(part.partialBadge.has_value());
    EXPECT_EQ(part.partialBadge->text, QStringLiteral("Teilweise bezahlt"));
    // 100 gross less the payment of 30. The text is compared through the same formatter, so the
    // check holds whatever the currency format looks like.
    EXPECT_DOUBLE_EQ(part.openAmount, 70);
    EXPECT_EQ(part.remainingAmount, QStringLiteral("Restbetrag: ") + CurrencyStore::format(70));

    const InvoiceRowCardContent done = card(paid);
    EXPECT_EQ(done.statusTint, RowTint::green);
    EXPECT_FALSE(done.partialBadge.has_value());
    EXPECT_DOUBLE_EQ(done.openAmount, 0);
    EXPECT_EQ(done.paidLine, QStringLiteral("Bezahlt 20.03.2024"));
    EXPECT_EQ(done.paidDate, QStringLiteral("20.03.2024"));

    const InvoiceRowCardContent odd = card(unknown);
    // An unknown status is shown as a draft, and like a draft it has no due line even though the
    // helper set a due date.
    EXPECT_EQ(odd.statusBadge.text, QStringLiteral("Entwurf"));
    EXPECT_EQ(odd.statusTint, RowTint::gray);
    EXPECT_EQ(odd.client, QStringLiteral("Kein Kunde"));
    EXPECT_FALSE(odd.dueLine.has_value());

    // The deletion is not saved yet, so the pointer can still be passed in. The content has to
    // notice the deleted state itself and answer with nothing.
    view().deleteObject(unknown);
    EXPECT_FALSE(InvoiceRowCardContent::of(*unknown, localDay(2024, 4, 30)).has_value());
}

TEST_F(RowContentTest, CancellationAndItsCorrectionFollowTheOriginal)
{
    Invoice* original = invoice(QStringLiteral("RE-1"), 100, QStringLiteral("sent"));
    // The part payment comes before the cancellation: without it the missing partial badge and
    // remaining amount would prove nothing.
    payment(original, 30);
    Invoice* storno = cancel(original, QStringLiteral("ST-1"));
    ASSERT_SAVED(view());
    // A cancelled invoice asks for nothing more, whatever was paid on it before.
    const InvoiceRowCardContent cancelled = card(original);
    EXPECT_EQ(cancelled.statusBadge.text, QStringLiteral("Storniert"));
    EXPECT_FALSE(cancelled.partialBadge.has_value());
    EXPECT_FALSE(cancelled.remainingAmount.has_value());
    const InvoiceRowCardContent content = card(storno);
    ASSERT_TRUE(content.typeBadge.has_value());
    EXPECT_EQ(content.typeBadge->text, QStringLiteral("Storno"));
    EXPECT_EQ(content.typeBadge->tint, RowTint::orange);
    // The cancellation's own stored status is "sent", yet its card reads as cancelled: here the
    // document type decides, not the status.
    EXPECT_EQ(content.statusBadge.text, QStringLiteral("Storniert"));
    EXPECT_EQ(content.statusTint, RowTint::orange);
}

TEST_F(RowContentTest, PromptByPaymentStateWithCorrectionAndListNotes)
{
    Invoice* unpaid = invoice(QStringLiteral("RE-1"), 100, QStringLiteral("sent"));
    Invoice* partial = invoice(QStringLiteral("RE-2"), 100, QStringLiteral("sent"));
    payment(partial, 30);
    Invoice* paid = invoice(QStringLiteral("RE-3"), 100, QStringLiteral("paid"));
    payment(paid, 100);
    Invoice* corrected = invoice(QStringLiteral("KR-1"), 100, QStringLiteral("sent"), QStringLiteral("correction"));
    // Two corrections point to the same invoice, and the second lies in the trash. The message
    // checked below may name KR-1 only.
    corrected->setOriginalInvoiceID(unpaid->id());
    Invoice* trashedCorrection = invoice(QStringLiteral("KR-2"), 100, QStringLiteral("sent"), QStringLiteral("correction"));
    trashedCorrection->setOriginalInvoiceID(unpaid->id());
    trashedCorrection->setTrashedAt(localDay(2024, 3, 30));
    ASSERT_SAVED(view());

    EXPECT_EQ(CancellationPrompt::title(*unpaid), QStringLiteral("Stornorechnung erstellen?"));
    EXPECT_EQ(CancellationPrompt::title(*partial), QStringLiteral("Teilweise bezahlte Rechnung stornieren?"));
    EXPECT_EQ(CancellationPrompt::title(*paid), QStringLiteral("Bezahlte Rechnung stornieren?"));
    // The amount named is what was paid, 30, not the 70 still open.
    EXPECT_EQ(CancellationPrompt::message(*partial, true),
        LocalizedStrings::format(QStringLiteral("cancellation.prompt.messagePartial %@"), { CurrencyStore::format(30) }));
    const QString listNote = LocalizedStrings::text(QStringLiteral("invoiceList.cancel.listNote"));
    // The second argument decides about the list note: false appends it after a space, true leaves
    // it out.
    EXPECT_TRUE(CancellationPrompt::message(*paid, false).endsWith(QLatin1Char(' ') + listNote));
    EXPECT_FALSE(CancellationPrompt::message(*paid, true).contains(listNote));
    // The sentence about the correction comes first, then the usual message, joined by one space.
    EXPECT_EQ(CancellationPrompt::message(*unpaid, true),
        LocalizedStrings::format(QStringLiteral("cancellation.prompt.corrected %@"), { QStringLiteral("KR-1") })
            + QLatin1Char(' ') + LocalizedStrings::text(QStringLiteral("cancellation.prompt.message")));
    // The flag chooses between two causes of doubt: false names the counter store, true the full
    // storage.
    EXPECT_EQ(CancellationPrompt::uncertaintyMessage(false), LocalizedStrings::text(QStringLiteral("issue.uncertainty.counterStore")));
    EXPECT_TRUE(CancellationPrompt::uncertaintyMessage(false).contains(QStringLiteral("Nummernspeicher")));
    EXPECT_EQ(CancellationPrompt::uncertaintyMessage(true), LocalizedStrings::text(QStringLiteral("issue.uncertainty.storageFull")));
}

TEST_F(RowContentTest, QuoteCardsShowValidityAndOutcome)
{
    Quote* late = quote(QStringLiteral("AN-1"), 500, QStringLiteral("sent"), localDay(2024, 3, 1));
    late->setValidUntilDate(localDay(2024, 3, 31));
    // Keeps the helper's validity, 10 March plus 30 days, so on 1 May it has run out as well as
    // being stored as expired.
    Quote* expired = quote(QStringLiteral("AN-2"), 500, QStringLiteral("expired"));
    Quote* converted = quote(QStringLiteral("AN-3"), 500, QStringLiteral("accepted"));
    converted->setConvertedToInvoiceID(QUuid::createUuid());
    // This quote has both an invoice and an order confirmation, the next one only the
    // confirmation. That shows which badge wins: the invoice.
    converted->setOrderConfirmationNumber(QStringLiteral("AB-1"));
    Quote* ordered = quote(QStringLiteral("AN-4"), 500, QStringLiteral("accepted"));
    ordered->setOrderConfirmationNumber(QStringLiteral("AB-2"));
    Quote* unknown = quote(QStringLiteral("AN-5"), 500, QStringLiteral("?"));
    ASSERT_SAVED(view());

    // The optional is dereferenced unchecked, which is valid only while a content exists for the
    // quote. None of the quotes here is deleted.
    auto content = [](Quote* q, const Date& now) { return *QuoteRowCardContent::of(*q, now); };
    EXPECT_EQ(content(late, localDay(2024, 3, 31)).statusTint, RowTint::blue) << "on its last valid day";
    // One day after 31 March the tint changes from blue to orange while the label stays
    // "Versendet", because the stored status is not touched.
    const QuoteRowCardContent past = content(late, localDay(2024, 4, 1));
    EXPECT_EQ(past.statusTint, RowTint::orange);
    EXPECT_TRUE(past.isPastValidity);
    EXPECT_EQ(past.statusLabel, QStringLiteral("Versendet"));
    EXPECT_EQ(past.validUntil, QStringLiteral("31.03.2024"));
    const QuoteRowCardContent gone = content(expired, localDay(2024, 5, 1));
    EXPECT_EQ(gone.statusTint, RowTint::orange);
    // Same orange as above, but the flag stays false: it marks quotes whose stored status does not
    // yet tell that they ran out.
    EXPECT_FALSE(gone.isPastValidity);
    EXPECT_EQ(content(converted, localDay(2024, 5, 1)).secondBadge, QStringLiteral("RECHNUNG"));
    EXPECT_EQ(content(ordered, localDay(2024, 5, 1)).secondBadge, QStringLiteral("AUFTRAG"));
    EXPECT_EQ(content(unknown, localDay(2024, 5, 1)).statusLabel, QStringLiteral("Entwurf"));
}

} // namespace
