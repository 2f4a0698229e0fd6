// The one booking path of a payment: booked and saved, refused without a change, or rolled back
// and reported once when the save fails, for the entry sheet's values and the list's "mark paid".
#include "PaymentsTestSupport.h"

#include "model/Invoice.h"
#include "model/InvoicePayment.h"
#include "payments/PaymentBooking.h"
#include "payments/PaymentEntryState.h"
#include "store/SaveFailure.h"

#include <QLoggingCategory>

namespace {

// The messages of the save log while a test runs.
QStringList* capturedSaveLog = nullptr;

// Qt takes a plain function pointer here, so the handler reaches the running test through
// `capturedSaveLog` instead of a capture. Messages of other categories are dropped, because
// nothing is forwarded to the handler it replaces.
void captureSaveLog(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (capturedSaveLog && context.category && QByteArray(context.category) == "com.vorlix.Tallwick.Speichern")
        capturedSaveLog->append(message);
}

class PaymentBookingTest : public PaymentsTest
{
protected:
    // The base fixture comes first. The list pointer is set before the handler is installed, so
    // the first message already has a place to go. Only the alert's title is kept, so tests count
    // alerts and do not check their text.
    void SetUp() override
    {
        PaymentsTest::SetUp();
        setSaveFailureAlertPresenter([this](const QString& title, const QString&) { m_alerts.append(title); });
        capturedSaveLog = &m_log;
        m_previousHandler = qInstallMessageHandler(&captureSaveLog);
    }
    // Undoes SetUp in reverse: the handler goes before the list it writes to, and the presenter is
    // emptied because its lambda holds `this`, which ends with the test.
    void TearDown() override
    {
        qInstallMessageHandler(m_previousHandler);
        capturedSaveLog = nullptr;
        setSaveFailureAlertPresenter({});
        PaymentsTest::TearDown();
    }

    // While `m_refusing`, every save of the view context fails: an issued invoice's attachments
    // may not change.
    void installRefusal()
    {
        // This invoice must be saved before the hook exists. It then serves only as the object
        // whose forbidden change makes a later save fail, so the booked invoice itself stays
        // valid.
        Invoice* frozen = invoice(10);
        ASSERT_TRUE(view().saveIfChanged().ok());
        // The hook reads `m_refusing` at save time, so one installation lets a test switch
        // failures on and off between saves.
        view().addWillSaveHook([this, frozen](ObjectContext&) {
            if (m_refusing)
                frozen->setAttachmentsData(QByteArray("x"));
        });
    }

    bool m_refusing = false;
    QStringList m_alerts;
    QStringList m_log;
    QtMessageHandler m_previousHandler = nullptr;
};

// One way to book a payment. Tests loop over these so that both ways are held to the same
// outcomes.
struct BookingEntry
{
    const char* name;
    std::function<PaymentBooking::Outcome(Invoice&)> book;
    // What a successful booking leaves in the ledger of an invoice of 100 €.
    double booked;
};

const QList<BookingEntry>& bookingEntries()
{
    static const QList<BookingEntry> all {
        { "sheet",
            [](Invoice& invoice) {
                // The state starts from the invoice's own values and only the amount is replaced:
                // 40 of 100 is a part payment, which leaves 60 open.
                PaymentEntryState state = PaymentEntryState::forRecording(invoice, day(2024, 3, 5));
                state.amount = 40;
                return PaymentBooking::record(invoice, state);
            },
            40 },
        { "openAmount", [](Invoice& invoice) { return PaymentBooking::recordOpenAmount(invoice, day(2024, 3, 5)); }, 100 },
    };
    return all;
}

// Adds up the rows of either kind, so an unexpected settlement row would show up in the sum too.
double bookedSum(const Invoice& invoice)
{
    double sum = 0;
    for (const InvoicePayment* row : invoice.paymentRows())
        sum += row->amount();
    return sum;
}

TEST_F(PaymentBookingTest, BooksAndSavesTheEntry)
{
    // Each entry gets a fresh invoice, since the payment of the first would change what is open
    // for the second.
    for (const BookingEntry& entry : bookingEntries()) {
        SCOPED_TRACE(entry.name);
        Invoice* sent = invoice(100);
        ASSERT_TRUE(view().saveIfChanged().ok());
        EXPECT_EQ(entry.book(*sent), PaymentBooking::Outcome::recorded);
        EXPECT_DOUBLE_EQ(bookedSum(*sent), entry.booked);
        EXPECT_FALSE(view().hasChanges()) << "saved";
        EXPECT_EQ(sent->statusRaw(), entry.booked == 100 ? QStringLiteral("paid") : QStringLiteral("sent"));
    }
    // Alerts can arrive through the event queue, so it is emptied before the list is judged;
    // otherwise a late alert would go unnoticed.
    TestSupport::deliverQueued();
    EXPECT_TRUE(m_alerts.isEmpty());
}

TEST_F(PaymentBookingTest, ARefusedBookingChangesNothingAndReportsNoSaveFailure)
{
    for (const BookingEntry& entry : bookingEntries()) {
        SCOPED_TRACE(entry.name);
        Invoice* cancelled = invoice(100, 0, QStringLiteral("cancelled"));
        ASSERT_TRUE(view().saveIfChanged().ok());
        EXPECT_EQ(entry.book(*cancelled), PaymentBooking::Outcome::refused);
        EXPECT_TRUE(cancelled->paymentRows().isEmpty());
        EXPECT_EQ(cancelled->statusRaw(), QStringLiteral("cancelled"));
        EXPECT_FALSE(view().hasChanges());
    }
    TestSupport::deliverQueued();
    EXPECT_TRUE(m_alerts.isEmpty());
    EXPECT_TRUE(m_log.isEmpty());
}

TEST_F(PaymentBookingTest, AFailedSaveRollsBackAndReportsOnceUnderThePaymentLabel)
{
    installRefusal();
    for (const BookingEntry& entry : bookingEntries()) {
        SCOPED_TRACE(entry.name);
        m_alerts.clear();
        m_log.clear();
        Invoice* sent = invoice(100);
        // The invoice has to reach the store before refusal is switched on, or this save would
        // fail instead of the booking's.
        ASSERT_TRUE(view().saveIfChanged().ok());
        m_refusing = true;
        EXPECT_EQ(entry.book(*sent), PaymentBooking::Outcome::saveFailed);
        EXPECT_TRUE(sent->paymentRows().isEmpty()) << "rolled back";
        EXPECT_EQ(sent->statusRaw(), QStringLiteral("sent"));
        // The wait ends at the first alert. The queue is then drained once more, so that a second
        // report would raise the count above 1.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_alerts.isEmpty(); }));
        TestSupport::deliverQueued();
        EXPECT_EQ(m_alerts.size(), 1);
        ASSERT_EQ(m_log.size(), 1);
        EXPECT_TRUE(m_log.first().startsWith(QStringLiteral("Zahlung nicht gespeichert"))) << qPrintable(m_log.first());
        // Saves must work again for the next entry, whose invoice is saved at the top of the loop.
        m_refusing = false;
    }
}

TEST_F(PaymentBookingTest, ADeletedInvoiceIsNotBooked)
{
    Invoice* sent = invoice(100);
    ASSERT_TRUE(view().saveIfChanged().ok());
    // The deletion stays unsaved, and the booking is tried on the same object while its removal is
    // pending.
    view().deleteObject(sent);
    for (const BookingEntry& entry : bookingEntries()) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.book(*sent), PaymentBooking::Outcome::refused);
        EXPECT_TRUE(sent->paymentRows().isEmpty());
    }
}

} // namespace
