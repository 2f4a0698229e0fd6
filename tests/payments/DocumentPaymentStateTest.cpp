// The payment state of documents: from the ledger or the status fields, sealed in the archive of an
// issued invoice, and its stored form as a binary property list.
#include "PaymentsTestSupport.h"

#include "model/DocumentArchive.h"
#include "model/InvoicePayment.h"
#include "payments/ArchivedPaymentState.h"
#include "payments/DocumentPaymentState.h"
#include "store/PropertyList.h"

namespace {

using Line = DocumentPaymentState::Line;

// An archive as the issuer writes it: the required keys, a further key of its own, and the state.
QByteArray archiveBytes(const std::optional<DocumentPaymentState>& state, plist_t payments = nullptr)
{
    // Builds the dictionary by hand so that a test can choose what stands under "payments". A
    // given state wins; otherwise the raw node is used, if there is one, and with neither the key
    // is missing. A raw node that is put in belongs to the dictionary from then on, so the caller
    // must not free it.
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "createdAt", PropertyList::newDate(Date(731073600.125)));
    plist_dict_set_item(root, "isBackfilled", plist_new_bool(0));
    // The lengths are given by hand because the data may hold any bytes: eight for the first text,
    // four for the second.
    plist_dict_set_item(root, "pdf", plist_new_data("%PDF-1.7", 8));
    plist_t xml = plist_new_dict();
    plist_dict_set_item(xml, "cii", plist_new_data("<x/>", 4));
    plist_dict_set_item(root, "eInvoices", xml);
    plist_dict_set_item(root, "client", plist_new_dict());
    if (state)
        plist_dict_set_item(root, "payments", state->toPropertyList());
    else if (payments)
        plist_dict_set_item(root, "payments", payments);
    // Takes over the finished tree and frees it with everything in it on return. The bytes handed
    // back are a separate buffer, so they outlive it.
    const PropertyList::Node owned(root);
    return PropertyList::toBinary(root);
}

DocumentPaymentState sampleState()
{
    // Chosen so that a round trip has something to lose: a date with half a second, an amount with
    // three decimals, and two lines that each leave out an optional field the other one has.
    DocumentPaymentState state;
    state.lines = { Line { Date(731073600), 95, QStringLiteral("payment"), QStringLiteral("cash"), std::nullopt },
        Line { Date(731073600.5), 4.995, QStringLiteral("settlement"), std::nullopt, QStringLiteral("skonto") } };
    state.isSettled = true;
    state.settledDate = Date(731073600);
    state.methodRaw = QStringLiteral("cash");
    state.showsList = true;
    return state;
}

// Adds nothing to its base; it gives the tests that need documents and a store a suite name of
// their own. The coding tests further down work on plain values and do without a fixture.
class PaymentStateTest : public PaymentsTest
{
};

// Checks how rows become a state. A method is named only when the invoice is settled and its
// payments agree on one: 40 and 60 in cash give cash, 40 in cash and 60 by paypal give none, and
// 40 alone gives none because 60 is still open. The list is left out for a single payment of the
// whole amount.
TEST_F(PaymentStateTest, FromTheLedger)
{
    struct Case
    {
        const char* name;
        QList<std::pair<double, std::optional<QString>>> payments;
        std::optional<QString> settlementReason;
        bool settled;
        std::optional<QString> method;
        bool showsList;
    };
    const QList<Case> cases = {
        { "single full payment", { { 100, QStringLiteral("cash") } }, std::nullopt, true, QStringLiteral("cash"),
            false },
        { "one part payment", { { 40, QStringLiteral("cash") } }, std::nullopt, false, std::nullopt, true },
        { "two payments, same method", { { 40, QStringLiteral("cash") }, { 60, QStringLiteral("cash") } }, std::nullopt,
            true, QStringLiteral("cash"), true },
        { "two payments, mixed", { { 40, QStringLiteral("cash") }, { 60, QStringLiteral("paypal") } }, std::nullopt,
            true, std::nullopt, true },
        { "payment and Skonto", { { 98, QStringLiteral("creditCard") } }, QStringLiteral("skonto"), true,
            QStringLiteral("creditCard"), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Invoice* document = invoice(100, 0, QStringLiteral("draft"));
        // Each payment gets a day of its own, starting with the second of March, so the order of
        // the lines is clear.
        int dayOfMonth = 2;
        for (const auto& [amount, method] : c.payments) {
            row(document, amount, day(2024, 3, dayOfMonth), day(2024, 3, dayOfMonth), method);
            ++dayOfMonth;
        }
        // The counter has already moved on, so one is taken off to land on the day of the last
        // payment. The settlement is always 2, so a case that has one needs payments of 98 to
        // reach 100.
        if (c.settlementReason)
            settlement(document, 2, day(2024, 3, dayOfMonth - 1), day(2024, 3, dayOfMonth - 1), c.settlementReason);
        const DocumentPaymentState state
            = DocumentPaymentState::forInvoice(*document, EInvoiceAmounts::forInvoice(*document));
        EXPECT_EQ(state.lines.size(), c.payments.size() + (c.settlementReason ? 1 : 0));
        EXPECT_EQ(state.isSettled, c.settled);
        EXPECT_EQ(state.methodRaw, c.method);
        EXPECT_EQ(state.showsList, c.showsList);
        // A settled date is there exactly when the state is settled; a part payment has none.
        EXPECT_EQ(state.settledDate.has_value(), c.settled);
        if (c.settlementReason) {
            // The settlement comes after the payment of the same day. It has a reason but no
            // method, and it does not keep the state from naming the method of the payment.
            EXPECT_EQ(state.lines.last().kindRaw, QStringLiteral("settlement"));
            EXPECT_EQ(state.lines.last().reasonRaw, c.settlementReason);
            EXPECT_EQ(state.lines.last().methodRaw, std::nullopt);
        }
    }

    // Known only from old paid fields: lines, but no list.
    Invoice* old = invoice(100, 0, QStringLiteral("paid"));
    // The invoice is marked paid with 60 stored of 100 and has no rows. Two lines come out of
    // that, and the state counts as settled all the same.
    old->setPaidAmountValue(60);
    const DocumentPaymentState state = DocumentPaymentState::forInvoice(*old, EInvoiceAmounts::forInvoice(*old));
    EXPECT_EQ(state.lines.size(), 2);
    EXPECT_TRUE(state.isSettled);
    EXPECT_FALSE(state.showsList);
}

// For a credit note the status and the paid date decide, not the rows. Paid is settled with or
// without a date. Draft and an unknown status are settled when there is a paid date. Sent, overdue
// and cancelled are not, even with one.
TEST_F(PaymentStateTest, CreditDocumentsReadTheirStatus)
{
    struct Case
    {
        QString status;
        bool withPaidDate;
        bool settled;
    };
    const QList<Case> cases = {
        { QStringLiteral("paid"), false, true },
        { QStringLiteral("paid"), true, true },
        { QStringLiteral("draft"), true, true },
        { QStringLiteral("draft"), false, false },
        { QStringLiteral("bogus"), true, true },
        { QStringLiteral("sent"), true, false },
        { QStringLiteral("overdue"), true, false },
        { QStringLiteral("cancelled"), true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        Invoice* credit = invoice(100, 0, c.status, QStringLiteral("creditNote"));
        if (c.withPaidDate)
            credit->setPaidDate(day(2024, 3, 9));
        credit->setPaidMethodRaw(QStringLiteral("cheque"));
        // A row for the full amount is added in every case to show that it has no effect: the
        // settled cases still come out without lines.
        row(credit, 100, day(2024, 3, 9), day(2024, 3, 9));
        const DocumentPaymentState state
            = DocumentPaymentState::forInvoice(*credit, EInvoiceAmounts::forInvoice(*credit));
        if (!c.settled) {
            // An unsettled credit note gives the empty state as a whole, so the stored method
            // "cheque" is dropped as well.
            EXPECT_EQ(state, DocumentPaymentState::empty());
            continue;
        }
        EXPECT_TRUE(state.lines.isEmpty());
        EXPECT_TRUE(state.isSettled);
        // A paid credit note without a paid date stays without a settled date; none is made up
        // from the row, which has one.
        EXPECT_EQ(state.settledDate, c.withPaidDate ? std::optional<Date>(day(2024, 3, 9)) : std::nullopt);
        EXPECT_EQ(state.methodRaw, QStringLiteral("cheque")) << "the stored text as it stands";
        EXPECT_FALSE(state.showsList);
    }
}

// Covers the sums drawn from a state: the total of its lines, what is still open, and the amounts
// with payments worked in.
TEST_F(PaymentStateTest, PaidTotalRoundsTheSumOnceAndOpenAmount)
{
    DocumentPaymentState state;
    state.lines = { Line { Date(0), 10.005, QStringLiteral("payment"), std::nullopt, std::nullopt },
        Line { Date(0), 0.005, QStringLiteral("payment"), std::nullopt, std::nullopt } };
    // 10.005 and 0.005 add up to 10.01, which is 1001 cents. Rounding each line up first would
    // give 10.01 and 0.01, one cent too many.
    EXPECT_EQ(cents(state.paidTotal()), 1001);

    Invoice* over = invoice(100, 0, QStringLiteral("draft"));
    row(over, 60, day(2024, 3, 2), day(2024, 3, 2));
    // 100 due less 60 paid leaves 40.00.
    EXPECT_EQ(cents(DocumentPaymentState::openAmount(100, *over)), 4000);
    // The second 60 brings the payments to 120 against 100, so the invoice is settled and
    // overpaid.
    row(over, 60, day(2024, 3, 3), day(2024, 3, 3));
    // Settled: the due comes back unchanged.
    EXPECT_EQ(cents(DocumentPaymentState::openAmount(100, *over)), 10000);
    // Not settled but overpaid against a larger due: never negative.
    EXPECT_EQ(DocumentPaymentState::openAmount(100, *invoice(200, 0, QStringLiteral("draft"))), 100);

    // The same invoice is read twice, first with 30 paid and then with the missing 70 added, to
    // see how the amounts change once it is settled.
    Invoice* partly = invoice(100, 0, QStringLiteral("draft"));
    row(partly, 30, day(2024, 3, 2), day(2024, 3, 2));
    const EInvoiceAmounts amounts = DocumentPaymentState::amountsWithPayments(*partly);
    EXPECT_FALSE(amounts.isSettled);
    EXPECT_EQ(cents(amounts.prepaidAmount()), 3000);
    row(partly, 70, day(2024, 3, 3), day(2024, 3, 3));
    EXPECT_EQ(cents(DocumentPaymentState::amountsWithPayments(*partly).prepaidAmount()), 10000);
    // For the settled invoice the payments are not carried in this field, which stays at 0,
    // although the prepaid amount just above reports the whole 100.00.
    EXPECT_EQ(DocumentPaymentState::amountsWithPayments(*partly).paymentsTotal, 0);
}

// Writing, reading and writing again must give the same bytes, not merely an equal state. The
// archive tests below compare stored bytes directly and rely on that.
TEST(PaymentStateCoding, BinaryPropertyListRoundTripIsByteStable)
{
    const DocumentPaymentState state = sampleState();
    const QByteArray bytes = state.toBinaryPropertyList();
    // The fixed start of a binary property list, which tells it from the XML form.
    ASSERT_TRUE(bytes.startsWith("bplist00"));
    const std::optional<DocumentPaymentState> read = DocumentPaymentState::fromBinaryPropertyList(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, state);
    // Half a second can be held exactly in a double, so the comparison needs no tolerance.
    EXPECT_EQ(read->lines[1].date.secondsSinceReference(), 731073600.5);
    EXPECT_EQ(read->toBinaryPropertyList(), bytes);

    // Optional fields are left out, not written empty.
    DocumentPaymentState bare;
    // A date before the reference point, with a fraction, and a negative amount: both signs have
    // to survive the round trip.
    bare.lines = { Line { Date(-86400.25), -3, QStringLiteral("payment"), std::nullopt, std::nullopt } };
    const QByteArray bareBytes = bare.toBinaryPropertyList();
    // The binary form stores plain ASCII keys as they are, so a missing key can be shown by
    // searching the bytes.
    EXPECT_FALSE(bareBytes.contains("settledDate"));
    EXPECT_FALSE(bareBytes.contains("methodRaw"));
    EXPECT_FALSE(bareBytes.contains("reasonRaw"));
    const std::optional<DocumentPaymentState> bareRead = DocumentPaymentState::fromBinaryPropertyList(bareBytes);
    ASSERT_TRUE(bareRead);
    EXPECT_EQ(*bareRead, bare);
    EXPECT_EQ(bareRead->toBinaryPropertyList(), bareBytes);
}

// Pins the names and types of the stored keys. Archives that have been written once are read by
// these names, so a renamed field would make their state unreadable or lose an optional value.
TEST(PaymentStateCoding, StoredFormKeepsTheFieldNamesAndTypes)
{
    // The node owns the whole tree. The items fetched from it below are borrowed and must not be
    // freed.
    const PropertyList::Node node(sampleState().toPropertyList());
    ASSERT_EQ(plist_dict_get_size(node.get()), 5u);
    EXPECT_EQ(plist_get_node_type(plist_dict_get_item(node.get(), "lines")), PLIST_ARRAY);
    EXPECT_EQ(plist_get_node_type(plist_dict_get_item(node.get(), "isSettled")), PLIST_BOOLEAN);
    EXPECT_EQ(plist_get_node_type(plist_dict_get_item(node.get(), "settledDate")), PLIST_DATE);
    EXPECT_EQ(plist_get_node_type(plist_dict_get_item(node.get(), "methodRaw")), PLIST_STRING);
    EXPECT_EQ(plist_get_node_type(plist_dict_get_item(node.get(), "showsList")), PLIST_BOOLEAN);
    const plist_t line = plist_array_get_item(plist_dict_get_item(node.get(), "lines"), 0);
    EXPECT_EQ(plist_get_node_type(plist_dict_get_item(line, "date")), PLIST_DATE);
    // The first amount is the whole number 95 and must still be stored as a real, not as an
    // integer.
    EXPECT_EQ(plist_get_node_type(plist_dict_get_item(line, "amount")), PLIST_REAL);
    EXPECT_EQ(plist_get_node_type(plist_dict_get_item(line, "kindRaw")), PLIST_STRING);
    // Dates count seconds from 2001-01-01 UTC: libplist's own reading agrees on the whole seconds.
    int32_t seconds = 0;
    int32_t microseconds = 0;
    plist_get_date_val(plist_dict_get_item(node.get(), "settledDate"), &seconds, &microseconds);
    EXPECT_EQ(seconds, 731073600);
    EXPECT_EQ(microseconds, 0);
}

// Takes the stored form apart key by key: a missing required key rejects the state, while a
// missing or unusable optional key costs no more than its own value.
TEST(PaymentStateCoding, RequiredKeysAndUnreadableOptionalKeys)
{
    // Each call starts from a fresh sample, removes one key from the top level or from the first
    // line, and reads the result back through the bytes, so the calls do not affect each other.
    const auto without = [](const char* key, bool inLine) {
        const PropertyList::Node node(sampleState().toPropertyList());
        plist_t target = inLine ? plist_array_get_item(plist_dict_get_item(node.get(), "lines"), 0) : node.get();
        plist_dict_remove_item(target, key);
        return DocumentPaymentState::fromBinaryPropertyList(PropertyList::toBinary(node.get()));
    };
    for (const char* key : { "lines", "isSettled", "showsList" })
        EXPECT_FALSE(without(key, false)) << key;
    // A line that lacks a required key makes the whole state unreadable. It is not skipped, since
    // the totals would then be wrong without a sign of it.
    for (const char* key : { "date", "amount", "kindRaw" })
        EXPECT_FALSE(without(key, true)) << key;

    const std::optional<DocumentPaymentState> noDate = without("settledDate", false);
    ASSERT_TRUE(noDate);
    EXPECT_FALSE(noDate->settledDate);
    EXPECT_EQ(noDate->lines, sampleState().lines);
    EXPECT_TRUE(without("methodRaw", false));
    EXPECT_TRUE(without("reasonRaw", true));

    // An optional key of the wrong type reads as absent; everything else still reads.
    const PropertyList::Node node(sampleState().toPropertyList());
    // Setting a key that is already there replaces its value, and the tree takes over the new
    // node. A string now stands where a date belongs, and a number where a string belongs.
    plist_dict_set_item(node.get(), "settledDate", plist_new_string("yesterday"));
    plist_dict_set_item(node.get(), "methodRaw", plist_new_uint(7));
    // A key that the reader does not know must not make it refuse the state.
    plist_dict_set_item(node.get(), "unknownKey", plist_new_string("ignored"));
    const std::optional<DocumentPaymentState> lenient = DocumentPaymentState::fromPropertyList(node.get());
    ASSERT_TRUE(lenient);
    EXPECT_FALSE(lenient->settledDate);
    EXPECT_FALSE(lenient->methodRaw);
    EXPECT_EQ(lenient->lines, sampleState().lines);
    EXPECT_TRUE(lenient->isSettled);

    EXPECT_FALSE(DocumentPaymentState::fromBinaryPropertyList("not a property list"));
    // The start is right but the rest is not, so a check of the first bytes alone would let this
    // through; the parsing itself has to fail.
    EXPECT_FALSE(DocumentPaymentState::fromBinaryPropertyList(QByteArray("bplist00") + QByteArray(40, '\xff')));
}

// An issued invoice answers with the state sealed in its archive. The payment of 100 moves the
// status to paid, but the state read for the document stays the empty one it was issued with.
TEST_F(PaymentStateTest, SealedStateOfAnIssuedInvoiceStaysAfterAPayment)
{
    DocumentPaymentState open;
    Invoice* issued = invoice(100);
    issued->setDocumentArchiveData(archiveBytes(open));
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(
        *issued, 100, false, day(2024, 3, 5), PaymentMethod::cash, RemainderHandling::keepOpen()));
    EXPECT_EQ(issued->statusRaw(), QStringLiteral("paid"));
    EXPECT_EQ(DocumentPaymentState::forInvoice(*issued, EInvoiceAmounts::forInvoice(*issued)), open);

    // A draft shows the payment at once.
    Invoice* draft = invoice(100, 0, QStringLiteral("draft"));
    draft->setDocumentArchiveData(archiveBytes(open));
    // The draft carries the same sealed state and still reports the payment: for a draft the
    // archive is passed over and the rows are read.
    row(draft, 100, day(2024, 3, 5), day(2024, 3, 5));
    EXPECT_TRUE(DocumentPaymentState::forInvoice(*draft, EInvoiceAmounts::forInvoice(*draft)).isSettled);
}

// An issued invoice has 30 paid and an archive with no state in it. Recording the other 70 first
// seals what was true until then, one line and not settled, and only then changes the rows.
TEST_F(PaymentStateTest, ArchiveWithoutStateReceivesTheStateFromBeforeTheChange)
{
    Invoice* issued = invoice(100);
    row(issued, 30, day(2024, 3, 2), day(2024, 3, 2), QStringLiteral("cash"));
    const QByteArray before = archiveBytes(std::nullopt);
    issued->setDocumentArchiveData(before);
    // Worked out before the payment is recorded; afterwards the ledger would already hold both
    // rows.
    const DocumentPaymentState stateBefore
        = DocumentPaymentState::fromLedger(InvoicePaymentLedger(*issued, EInvoiceAmounts::forInvoice(*issued)));

    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(
        *issued, 70, false, day(2024, 3, 5), PaymentMethod::cash, RemainderHandling::keepOpen()));
    ASSERT_SAVED(view());
    const std::optional<DocumentPaymentState> sealed = ArchivedPaymentState::load(*issued);
    ASSERT_TRUE(sealed);
    EXPECT_EQ(*sealed, stateBefore);
    EXPECT_EQ(sealed->lines.size(), 1);
    EXPECT_FALSE(sealed->isSettled);

    // Later changes leave it as it is.
    const QByteArray sealedBytes = *issued->documentArchiveData();
    ASSERT_TRUE(InvoicePaymentLedger::revertPayments(*issued));
    EXPECT_EQ(*issued->documentArchiveData(), sealedBytes);

    // Everything else in the archive passed through: the archive without "payments" is what it was.
    const PropertyList::Node root = PropertyList::fromBinary(sealedBytes);
    ASSERT_TRUE(root);
    // With the one added key taken out again, the archive must equal the earlier one byte for
    // byte. That includes the creation date with its fraction and the key that the payment code
    // has no use for.
    plist_dict_remove_item(root.get(), "payments");
    EXPECT_EQ(PropertyList::toBinary(root.get()), before);
}

// A state that cannot be read is treated as absent when reading but as present when writing: the
// rows answer in its place, and the archive is not overwritten.
TEST_F(PaymentStateTest, AnUnreadableStateIsNeitherUsedNorReplaced)
{
    // Has one of the three required keys, so it is a proper dictionary but not a readable state.
    // archiveBytes() takes the node over.
    plist_t broken = plist_new_dict();
    plist_dict_set_item(broken, "isSettled", plist_new_bool(1));
    Invoice* issued = invoice(100);
    const QByteArray archive = archiveBytes(std::nullopt, broken);
    issued->setDocumentArchiveData(archive);
    EXPECT_TRUE(DocumentArchive::isArchive(archive)) << "the rest of the archive still reads";
    EXPECT_FALSE(ArchivedPaymentState::load(*issued));
    // The live ledger answers.
    row(issued, 100, day(2024, 3, 2), day(2024, 3, 2));
    EXPECT_TRUE(DocumentPaymentState::forInvoice(*issued, EInvoiceAmounts::forInvoice(*issued)).isSettled);
    // The same call does write when the key is missing altogether, as the next test shows. Here
    // the key is there, so the stored bytes must stay as they are.
    EXPECT_FALSE(ArchivedPaymentState::refresh(*issued));
    EXPECT_EQ(*issued->documentArchiveData(), archive);

    // Not an archive at all: nothing read, nothing written.
    for (const QByteArray& bytes : { QByteArray("garbage"), DocumentPaymentState().toBinaryPropertyList() }) {
        issued->setDocumentArchiveData(bytes);
        EXPECT_FALSE(ArchivedPaymentState::load(*issued));
        EXPECT_FALSE(ArchivedPaymentState::refresh(*issued));
        EXPECT_EQ(*issued->documentArchiveData(), bytes);
    }
}

// Sealing is refused for a draft, which can still change, and for a credit note even when it is
// sent. In both cases the archive must stay byte for byte the same.
TEST_F(PaymentStateTest, RefreshOnlyForIssuedOrdinaryInvoices)
{
    for (const auto& [status, type] :
        QList<std::pair<QString, QString>> { { QStringLiteral("draft"), QStringLiteral("standard") },
            { QStringLiteral("sent"), QStringLiteral("creditNote") } }) {
        Invoice* document = invoice(100, 0, status, type);
        const QByteArray archive = archiveBytes(std::nullopt);
        document->setDocumentArchiveData(archive);
        EXPECT_FALSE(ArchivedPaymentState::refresh(*document));
        EXPECT_EQ(*document->documentArchiveData(), archive);
    }
    // Overdue counts as issued too, so this archive does receive a state.
    Invoice* issued = invoice(100, 0, QStringLiteral("overdue"));
    issued->setDocumentArchiveData(archiveBytes(std::nullopt));
    EXPECT_TRUE(ArchivedPaymentState::refresh(*issued));
    // The invoice has no payments, so what is sealed is the empty state. That differs from no
    // state: load() returns a value, and later payments will not change it.
    EXPECT_EQ(ArchivedPaymentState::load(*issued), DocumentPaymentState());
}

} // namespace
