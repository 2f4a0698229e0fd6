// The booking batch of fixture stores byte for byte, and the findings of a period in their order.
#include "DatevTestSupport.h"

#include "datev/DatevExportService.h"
#include "datev/DatevRateMappingEntry.h"

namespace {

// One line for a finding: severity, tab, message. The fixtures hold the same form as UTF-8 bytes,
// so wording, severity and order are all compared.
QByteArray findingsText(const DatevExportService::Preparation& preparation)
{
    QString text;
    for (const DatevValidationIssue& issue : preparation.issues) {
        text += (issue.severity == DatevValidationIssue::Severity::block ? QStringLiteral("block\t")
                                                                         : QStringLiteral("warning\t"))
            + issue.message + QLatin1Char('\n');
    }
    return text.toUtf8();
}

class DatevExportServiceTest : public DatevStoreTest
{
protected:
    // A fixed moment, because the file's header record carries the time of generation down to the
    // millisecond. With the current time no fixture could match byte for byte.
    const Date generatedAt = datevDay(2025, 7, 10, 9, 30).addingSeconds(12.345);

    // Prepares, exports and compares the file and the findings with their fixtures.
    DatevExportService::Preparation expectBatch(const Date& from, const Date& to, bool corrections, const QString& name)
    {
        // A failed assertion in the helper leaves the helper alone, so the lines below still run
        // and the save failure is reported first.
        ASSERT_SAVED_OR_FAIL();
        const DatevExportService::Preparation preparation
            = DatevExportService::prepare(from, to, corrections, CompanyScope::main(), view());
        // The findings are compared before the export, so a difference there is reported even when
        // no file can be made.
        expectMatchesFixture(findingsText(preparation), name + QStringLiteral(".findings.txt"));
        const auto exported = DatevExportService::exportBatch(preparation, generatedAt);
        EXPECT_TRUE(exported.ok());
        // The value may be read only after success. This is a plain condition because ASSERT
        // macros cannot be used in a function with a return value.
        if (exported.ok()) {
            expectMatchesFixture(exported.value().data, name + QStringLiteral(".csv"));
            // The name is built from the dates of the preparation, which have been set to whole
            // days, and not from the arguments.
            EXPECT_EQ(exported.value().fileName, DatevCSVWriter::fileName(preparation.dateFrom, preparation.dateTo));
        }
        return preparation;
    }

    // A method of its own because ASSERT_TRUE returns from the enclosing function without a value
    // and so needs void. It prints the full error of the save.
    void ASSERT_SAVED_OR_FAIL()
    {
        const Status saved = view().saveIfChanged();
        ASSERT_TRUE(saved.ok()) << qPrintable(saved.error().fullDescription());
    }
};

TEST_F(DatevExportServiceTest, RegularRatesCancellationAndCreditNote)
{
    company();
    // The blanks around the number are part of the case: debtor numbers may be entered like this.
    Client* mueller = client(QStringLiteral("Müller & Söhne GmbH"), QStringLiteral(" 10001 "));
    // A client without a debtor number; the batch has to be exported all the same.
    Client* baeckerei = client(QStringLiteral("Bäckerei \"Zum Korn\""), std::nullopt);
    invoice(QStringLiteral("RE-2025-001"), datevDay(2025, 1, 15), { { 1000, 0.19 }, { 250, 0.07 } }, mueller);
    // The cancelled invoice stays in the batch, and the cancellation below reverses it with a
    // booking of its own.
    Invoice* cancelled = invoice(QStringLiteral("RE-2025-002"), datevDay(2025, 2, 3), { { 500, 0.19 } }, baeckerei);
    cancelled->setStatusRaw(QStringLiteral("cancelled"));
    cancellation(QStringLiteral("ST-2025-001"), datevDay(2025, 2, 10), cancelled, { { 500, 0.19 } });
    // Dated in the last minute of the period, so it is still included.
    invoice(QStringLiteral("GS-2025-001"), datevDay(2025, 3, 31, 23, 59), { { -100, 0.19 } }, mueller,
        QStringLiteral("creditNote"));
    // Dated at midnight after the period's last day: not in the batch.
    invoice(QStringLiteral("RE-2025-003"), datevDay(2025, 4, 1, 0, 0), { { 80, 0.19 } }, mueller);

    const auto preparation = expectBatch(
        datevDay(2025, 1, 1), datevDay(2025, 3, 31), true, QStringLiteral("Buchungsstapel_Regelbesteuerung"));
    EXPECT_EQ(preparation.invoiceCount, 4);
    // Four documents but five bookings, because RE-2025-001 has two tax rates and gets one booking
    // for each.
    EXPECT_EQ(preparation.bookings.size(), 5);
    // The net of both sides in cents: 1000 at 19 % is 119000, 250 at 7 % is 26750 and the credit
    // note takes off 11900. The 59500 of RE-2025-002 and of its cancellation stand on opposite
    // sides and cancel out.
    EXPECT_EQ(preparation.sollCents() - preparation.habenCents(), 119000 + 26750 - 11900);
}

TEST_F(DatevExportServiceTest, DepositsClearingAndDepositCancellation)
{
    company();
    Client* bauherr = client(QStringLiteral("Bauherrengemeinschaft Lindenweg"), QStringLiteral("10010"));
    // Paid twice inside the period although dated before it.
    Invoice* first = invoice(
        QStringLiteral("AR-2025-001"), datevDay(2025, 3, 20), { { 1000, 0.19 } }, bauherr, QStringLiteral("deposit"));
    // The two payments add up to 1190, the gross of 1000 at 19 %, and both fall into the quarter
    // although the document is from March.
    payment(first, 500, datevDay(2025, 4, 10));
    payment(first, 690, datevDay(2025, 5, 5));
    // One payment inside, one after the period.
    Invoice* second = invoice(
        QStringLiteral("AR-2025-002"), datevDay(2025, 4, 2), { { 2000, 0.19 } }, bauherr, QStringLiteral("deposit"));
    // Of the gross of 2380 the 1000 received in April lies in the period; the rest follows on 3
    // July.
    payment(second, 1000, datevDay(2025, 4, 20));
    payment(second, 1380, datevDay(2025, 7, 3));
    // Paid before the period: not in this batch.
    Invoice* earlier = invoice(
        QStringLiteral("AR-2025-000"), datevDay(2025, 2, 1), { { 1000, 0.19 } }, bauherr, QStringLiteral("deposit"));
    payment(earlier, 1190, datevDay(2025, 2, 15));
    Invoice* final = invoice(QStringLiteral("SR-2025-001"), datevDay(2025, 6, 15), { { 5000, 0.19 } }, bauherr,
        QStringLiteral("finalInvoice"));
    // The final invoice deducts a deposit paid before the period as well. Being booked in an
    // earlier batch does not take AR-2025-000 out of the clearing.
    final->setDepositDeductions({ deduction(earlier, 1000, 0.19), deduction(first, 1000, 0.19) });
    // A paid 7 % deposit, cancelled: every receipt is reversed.
    Invoice* reversed = invoice(
        QStringLiteral("AR-2025-004"), datevDay(2025, 4, 8), { { 300, 0.07 } }, bauherr, QStringLiteral("deposit"));
    // Paid in full: 300 at 7 % is 321 gross.
    payment(reversed, 321, datevDay(2025, 4, 9));
    reversed->setStatusRaw(QStringLiteral("cancelled"));
    // The cancellation names the deposit it reverses, which is how the receipt above is found
    // again.
    cancellation(QStringLiteral("ST-2025-010"), datevDay(2025, 5, 20), reversed, { { 300, 0.07 } });
    // Never paid, then cancelled: nothing to reverse.
    Invoice* unpaidCancelled = invoice(
        QStringLiteral("AR-2025-005"), datevDay(2025, 5, 1), { { 400, 0.19 } }, bauherr, QStringLiteral("deposit"));
    unpaidCancelled->setStatusRaw(QStringLiteral("cancelled"));
    cancellation(QStringLiteral("ST-2025-011"), datevDay(2025, 5, 2), unpaidCancelled, { { 400, 0.19 } });
    // An open deposit. Without a receipt it is not booked, and so it does not count below.
    invoice(QStringLiteral("AR-2025-006"), datevDay(2025, 6, 1), { { 700, 0.19 } }, bauherr, QStringLiteral("deposit"));

    const auto preparation
        = expectBatch(datevDay(2025, 4, 1), datevDay(2025, 6, 30), true, QStringLiteral("Buchungsstapel_Abschlaege"));
    // AR-2025-001, AR-2025-002, AR-2025-004, ST-2025-010, SR-2025-001; ST-2025-011 books nothing.
    EXPECT_EQ(preparation.invoiceCount, 5);
}

TEST_F(DatevExportServiceTest, MarginReverseChargeAndIntraCommunitySupply)
{
    company();
    Client* private1 = client(QStringLiteral("Antiquitäten Weber"), QStringLiteral("10020"));
    Client* dupont = client(QStringLiteral("Dupont SARL"), QStringLiteral("10021"), QStringLiteral("FR"));
    // Entered in lower case and with blanks. The form that reaches the file is settled by the
    // fixture.
    dupont->setVatID(QStringLiteral("fr 12 345678901"));
    Client* alpen = client(QStringLiteral("Alpenblick AG"), QStringLiteral("10022"), QStringLiteral("CH"));
    // A Swiss number with dots and a suffix, for a client outside the EU. The next client has an
    // Austrian number without any separators.
    alpen->setVatID(QStringLiteral("CHE-123.456.789 MWST"));
    Client* wien = client(QStringLiteral("Wiener Gartenbau GmbH"), QStringLiteral("10023"), QStringLiteral("AT"));
    wien->setVatID(QStringLiteral("ATU12345678"));

    invoice(QStringLiteral("DB-2025-001"), datevDay(2025, 7, 3), { { 300, 0, 1, 250.0 } }, private1,
        QStringLiteral("standard"), QStringLiteral("marginSecondHand"));
    // The same tax scheme is used for a client in France and, below, for one in Switzerland, so
    // the fixture covers reverse charge inside and outside the EU.
    invoice(QStringLiteral("RC-2025-001"), datevDay(2025, 7, 8), { { 800, 0 } }, dupont, QStringLiteral("standard"),
        QStringLiteral("reverseCharge"));
    invoice(QStringLiteral("RC-2025-002"), datevDay(2025, 8, 12), { { 1200, 0 } }, alpen, QStringLiteral("standard"),
        QStringLiteral("reverseCharge"));
    // Dated on the last day of the quarter.
    invoice(QStringLiteral("IG-2025-001"), datevDay(2025, 9, 30), { { 2500, 0 } }, wien, QStringLiteral("standard"),
        QStringLiteral("intraCommunitySupply"));

    expectBatch(datevDay(2025, 7, 1), datevDay(2025, 9, 30), true, QStringLiteral("Buchungsstapel_Sonderfaelle"));
}

TEST_F(DatevExportServiceTest, FlatRateWithBeverageAccountOnSKR04Locked)
{
    CompanyProfile* profile = company();
    // The other chart of accounts and the lock flag are tested together here; the remaining
    // batches of this file leave both as company() sets them.
    profile->setDatevKontenrahmenRaw(QStringLiteral("SKR04"));
    profile->setDatevFestschreibung(true);
    // The blanks around the account must not make it invalid, unlike a letter inside it.
    profile->setDatevFlatRateBeverageAccount(QStringLiteral(" 4185 "));
    Client* hof = client(QStringLiteral("Hofladen Ährenfeld"), QStringLiteral("10030"));
    // Two lines with different rates on one flat-rate invoice. The second, at 19 %, is the one for
    // which the beverage account is set.
    Invoice* document
        = invoice(QStringLiteral("LW-2025-001"), datevDay(2025, 2, 14), { { 1000, 0.078 }, { 200, 0.19 } }, hof);
    document->setFlatRateSchemeRaw(QStringLiteral("de.24"));

    expectBatch(
        datevDay(2025, 2, 1), datevDay(2025, 2, 28), true, QStringLiteral("Buchungsstapel_Durchschnittssaetze"));
}

TEST_F(DatevExportServiceTest, FindingsInTheirOrder)
{
    CompanyProfile* profile = company();
    // Four digits are below even the smallest debtor range, which starts at 10000, so this cannot
    // serve as the start of numbering.
    profile->setDatevSammeldebitorAccount(QStringLiteral("1400"));
    profile->setDatevBeraterNumber(QStringLiteral("1000"));
    // Not a number at all. Two invoices use this client, so the fixture also shows how a finding
    // that concerns several documents is reported.
    Client* bad = client(QStringLiteral("Kunde mit Tippfehler"), QStringLiteral("1234x"));
    // One above the end of the smallest range, 69999, reached by adding 2.
    Client* far = client(QStringLiteral("Fernkunde"), QStringLiteral("70001"));
    // Seventy characters, more than the sixty a booking text may hold.
    Client* longName = client(QString(70, QLatin1Char('L')), QStringLiteral("10040"));
    // The number is changed by the rule of Belegfeld 1: it becomes RE-2025/001-Kopie.
    invoice(QStringLiteral("RE 2025/001 (Kopie)"), datevDay(2025, 1, 5), { { 100, 0.19 } }, bad);
    invoice(QStringLiteral("RE-2025-002"), datevDay(2025, 1, 6), { { 100, 0.19 } }, bad);
    invoice(QStringLiteral("RE-2025-003"), datevDay(2025, 1, 7), { { 100, 0.19 } }, far);
    // The rate of 16 % comes back two invoices later with 5 % in between, so the order of the
    // findings depends on how repeated rates are gathered.
    invoice(QStringLiteral("RE-2025-004"), datevDay(2025, 1, 8), { { 100, 0.16 } }, far);
    invoice(QStringLiteral("RE-2025-005"), datevDay(2025, 1, 9), { { 100, 0.05 } }, far);
    invoice(QStringLiteral("RE-2025-006"), datevDay(2025, 1, 10), { { 100, 0.16 } }, far);
    invoice(QStringLiteral("RE-2025-007"), datevDay(2025, 1, 11), { { 0, 0.19 } }, far);
    // An intra-community supply that carries 19 % tax and whose client gets no VAT ID here.
    invoice(QStringLiteral("RE-2025-008"), datevDay(2025, 1, 12), { { 100, 0.19 } }, longName,
        QStringLiteral("standard"), QStringLiteral("intraCommunitySupply"));
    invoice(QStringLiteral("RE-2025-009"), datevDay(2025, 1, 13), { { 100, 0 } }, far, QStringLiteral("standard"),
        QStringLiteral("kleinunternehmer"));
    invoice(QStringLiteral("RE-2025-010"), datevDay(2025, 1, 14), { { 100, 0 } }, far, QStringLiteral("standard"),
        QStringLiteral("reverseCharge"));
    // A line without tax that has a category code of its own, while the invoice keeps the standard
    // scheme.
    invoice(QStringLiteral("RE-2025-011"), datevDay(2025, 1, 15), { { 100, 0, 1, std::nullopt, QStringLiteral("Z") } },
        far);
    // Shares its number with an invoice of the period but is dated in the year before and is
    // trashed, so it is not among the selected documents.
    Invoice* duplicate = invoice(QStringLiteral("RE-2025-002"), datevDay(2024, 11, 2), { { 10, 0.19 } }, far);
    duplicate->setTrashedAt(datevDay(2024, 11, 3));
    // The cancelled original lies before the period, and its status is left unchanged. The
    // cancellation itself is dated in January.
    Invoice* original = invoice(QStringLiteral("RE-2024-099"), datevDay(2024, 12, 20), { { 100, 0.19 } }, far);
    cancellation(QStringLiteral("ST-2025-001"), datevDay(2025, 1, 20), original, { { 100, 0.19 } });
    invoice(QStringLiteral("AR-2025-001"), datevDay(2025, 1, 21), { { 100, 0.19 } }, far, QStringLiteral("deposit"));
    // A margin scheme whose line has no fourth value, unlike the margin invoice in the test of
    // special cases.
    invoice(QStringLiteral("RE-2025-012"), datevDay(2025, 1, 22), { { 100, 0 } }, far, QStringLiteral("standard"),
        QStringLiteral("marginArt"));
    invoice(QStringLiteral("RE-2025-013"), datevDay(2025, 1, 23), { { 100, 0.19 } }, longName);

    ASSERT_SAVED(view());
    // Prepared directly and not through expectBatch, which expects the export to succeed.
    const auto preparation
        = DatevExportService::prepare(datevDay(2025, 1, 1), datevDay(2025, 1, 31), false, CompanyScope::main(), view());
    expectMatchesFixture(findingsText(preparation), QStringLiteral("Befunde.findings.txt"));
    EXPECT_TRUE(preparation.hasBlockingIssues());
    // Thirteen selected; RE-2025-004 to RE-2025-006 fail on their rates and still count, RE-2025-007
    // books nothing and does not.
    EXPECT_EQ(preparation.invoiceCount, 12);
    // The thirteen are RE-2025-001 to RE-2025-013. The cancellation is left out because
    // corrections are switched off, and AR-2025-001 because it is an unpaid deposit.
    const auto exported = DatevExportService::exportBatch(preparation, generatedAt);
    ASSERT_FALSE(exported.ok());
    // The error is a variant, and std::get would throw if it held another alternative. A blocked
    // preparation is reported as such and not as an encoding or other failure.
    EXPECT_EQ(std::get<DatevExportService::ExportError>(exported.error()), DatevExportService::ExportError::blocked);
}

TEST_F(DatevExportServiceTest, EveryNumberBelegfeldOneRefusesIsListedBeforeWriting)
{
    company();
    Client* mueller = client(QStringLiteral("Müller & Söhne GmbH"), QStringLiteral("10001"));
    // Counts the invoice days up from 10 January, so the documents have distinct dates and a
    // definite order in the message.
    int day = 10;
    // Five of the six numbers need a change, four for underscores and one for blanks. RE-2025-002
    // already fits and must not be listed.
    for (const char* number :
        { "RE_2025_001", "RE-2025-002", "RE_2025_003", "RE 2025 004", "RE_2025_005", "RE_2025_006" })
        invoice(QString::fromLatin1(number), datevDay(2025, 1, day++), { { 100, 0.19 } }, mueller);
    ASSERT_SAVED(view());
    const auto preparation
        = DatevExportService::prepare(datevDay(2025, 1, 1), datevDay(2025, 1, 31), false, CompanyScope::main(), view());
    QStringList adjusted;
    // Picks out the findings on this field, so other findings of the period do not disturb the
    // test.
    for (const DatevValidationIssue& issue : preparation.issues) {
        if (issue.message.contains(QStringLiteral("Belegfeld 1")))
            adjusted.append(issue.message);
    }
    // One message for all numbers together. The check is fatal because first() needs an element.
    ASSERT_EQ(adjusted.size(), 1) << qPrintable(adjusted.join(u'\n'));
    // Lists all five pairs of old and new number in date order, without shortening the list.
    EXPECT_EQ(adjusted.first(),
        QStringLiteral("5 Rechnungsnummern enthalten Zeichen, die DATEV in Belegfeld 1 nicht zulässt (erlaubt sind "
                       "Buchstaben, Ziffern und $ & % * + - /), und werden dafür angepasst: RE_2025_001 → RE-2025-001, "
                       "RE_2025_003 → RE-2025-003, RE 2025 004 → RE-2025-004, RE_2025_005 → RE-2025-005, "
                       "RE_2025_006 → RE-2025-006. Die Zuordnung offener Posten beim Steuerberater bitte prüfen."));
    // The file then holds the numbers as listed.
    const auto exported = DatevExportService::exportBatch(preparation, generatedAt);
    // The adjustment is a warning, so the file can still be written.
    ASSERT_TRUE(exported.ok());
    // The file is Windows-1252, which differs from Latin-1 in the bytes 0x80 to 0x9F. The searches
    // below use plain ASCII, so this reading is enough.
    const QString file = QString::fromLatin1(exported.value().data);
    EXPECT_FALSE(file.contains(QStringLiteral("RE_2025"))) << "an underscore reached Belegfeld 1";
    EXPECT_TRUE(file.contains(QStringLiteral("\"RE-2025-006\"")));
}

// Number, cents and side of every booking, in the order of the file.
QStringList bookingLines(const DatevExportService::Preparation& preparation)
{
    // Short lines such as "RE-1 11900 S", made for checking single bookings by hand.
    QStringList lines;
    for (const DatevBooking& booking : preparation.bookings)
        lines.append(QStringLiteral("%1 %2 %3").arg(booking.belegfeld1).arg(booking.umsatzCents).arg(rawValue(booking.sollHaben)));
    return lines;
}

// Every field of every booking, for comparing two batches.
QStringList bookingRecords(const DatevExportService::Preparation& preparation)
{
    // A missing tax key or VAT ID is shown as "-", so it can be told apart from one that is
    // present but empty.
    QStringList lines;
    for (const DatevBooking& booking : preparation.bookings)
        lines.append(QStringList({ booking.belegfeld1, QString::number(booking.umsatzCents),
            rawValue(booking.sollHaben), booking.konto, booking.gegenkonto, booking.buKey.value_or(QStringLiteral("-")),
            booking.belegdatumTTMM, booking.buchungstext, booking.euVATID.value_or(QStringLiteral("-")) })
                .join(u'|'));
    return lines;
}

// A document, a payment or a deduction changed after one preparation is booked as it now stands by
// the next, unsaved or saved, and the store read afresh gives the same batch as the edited objects.
TEST_F(DatevExportServiceTest, EditsBetweenTwoPreparationsAreBookedAsTheyNowStand)
{
    company();
    Client* bauherr = client(QStringLiteral("Bauherrengemeinschaft Lindenweg"), QStringLiteral("10010"));
    Invoice* deposit = invoice(
        QStringLiteral("AR-1"), datevDay(2025, 2, 1), { { 1000, 0.19 } }, bauherr, QStringLiteral("deposit"));
    // Half of the gross of 1190, so a second receipt can follow later in the test.
    payment(deposit, 595, datevDay(2025, 3, 10));
    Invoice* final = invoice(QStringLiteral("SR-1"), datevDay(2025, 3, 20), { { 3000, 0.19 } }, bauherr,
        QStringLiteral("finalInvoice"));
    final->setDepositDeductions({ deduction(deposit, 1000, 0.19) });
    Invoice* standard = invoice(QStringLiteral("RE-1"), datevDay(2025, 3, 5), { { 100, 0.19 } }, bauherr);
    Invoice* cancelled = invoice(QStringLiteral("RE-2"), datevDay(2025, 3, 6), { { 200, 0.07 } }, bauherr);
    cancelled->setStatusRaw(QStringLiteral("cancelled"));
    Invoice* storno = cancellation(QStringLiteral("ST-1"), datevDay(2025, 3, 8), cancelled, { { 200, 0.07 } });
    ASSERT_SAVED(view());
    // The IDs are kept because the view is reset below and the documents are then fetched again by
    // them.
    const QUuid depositID = deposit->id();
    const QUuid finalID = final->id();
    const QUuid standardID = standard->id();
    const QUuid stornoID = storno->id();
    // Drops the objects used for the setup, so the first preparation starts from what was saved.
    view().reset();
    const Date from = datevDay(2025, 3, 1);
    const Date to = datevDay(2025, 3, 31);
    const auto first = DatevExportService::prepare(from, to, true, CompanyScope::main(), view());
    const QStringList before = bookingLines(first);
    // The amounts follow from the setup: 595 received is 59500 cents, 100 at 19 % is 11900 and 200
    // at 7 % is 21400. The deduction of 1000 at 19 % is cleared with 119000 on the other side.
    EXPECT_TRUE(before.contains(QStringLiteral("AR-1 59500 S"))) << qPrintable(before.join(u'\n'));
    EXPECT_TRUE(before.contains(QStringLiteral("RE-1 11900 S")));
    EXPECT_TRUE(before.contains(QStringLiteral("ST-1 21400 H")));
    EXPECT_TRUE(before.contains(QStringLiteral("SR-1 119000 H")));

    // Edits have to be made on objects of the view after its reset, so the pointers from the setup
    // are replaced.
    deposit = Invoice::fetch(depositID, view());
    final = Invoice::fetch(finalID, view());
    standard = Invoice::fetch(standardID, view());
    storno = Invoice::fetch(stornoID, view());
    // Fatal, because a fetch that finds nothing would leave a null pointer for the edits below.
    ASSERT_TRUE(deposit && final && standard && storno);
    bauherr = deposit->client();
    ASSERT_TRUE(bauherr);
    // From here on, one edit for each kind of source: a line item, a payment, a deduction, a
    // document date and a new document.
    standard->sortedLineItems().first()->setUnitPrice(150);
    payment(deposit, 200, datevDay(2025, 3, 25));
    final->setDepositDeductions({ deduction(deposit, 500, 0.19) });
    // Moves the cancellation out of March, so its booking has to disappear.
    storno->setInvoiceDate(datevDay(2025, 4, 2));
    // Repeats the number of an existing invoice on purpose, which should bring up the finding on
    // duplicates.
    invoice(QStringLiteral("RE-1"), datevDay(2025, 3, 7), { { 10, 0.19 } }, bauherr);
    // Guards the point of this part: the second preparation has to work on edits that are not yet
    // saved.
    ASSERT_TRUE(view().hasChanges());
    const auto edited = DatevExportService::prepare(from, to, true, CompanyScope::main(), view());
    const QStringList after = bookingLines(edited);
    // The blank in the filter ends the number, so AR-1 would not match AR-10. Both receipts are
    // expected, in the order of their dates.
    EXPECT_EQ(after.filter(QStringLiteral("AR-1 ")),
        QStringList({ QStringLiteral("AR-1 59500 S"), QStringLiteral("AR-1 20000 S") }));
    // 150 at 19 % is 17850 cents and the new invoice over 10 is 1190. The one of 5 March comes
    // before the one of 7 March.
    EXPECT_EQ(after.filter(QStringLiteral("RE-1 ")),
        QStringList({ QStringLiteral("RE-1 17850 S"), QStringLiteral("RE-1 1190 S") }));
    EXPECT_TRUE(after.filter(QStringLiteral("ST-1")).isEmpty()) << qPrintable(after.join(u'\n'));
    // The deduction is now 500 at 19 %, which is 59500. The next check makes sure the old amount
    // has not stayed beside the new one.
    EXPECT_TRUE(after.contains(QStringLiteral("SR-1 59500 H")));
    EXPECT_FALSE(after.contains(QStringLiteral("SR-1 119000 H")));
    EXPECT_TRUE(findingsText(edited).contains("Doppelte Rechnungsnummern im Zeitraum: RE-1"));

    ASSERT_SAVED(view());
    // After saving, the objects are dropped once more, so the third preparation reads the stored
    // data and not the edited objects.
    view().reset();
    const auto reread = DatevExportService::prepare(from, to, true, CompanyScope::main(), view());
    // Compared through bookingRecords and not bookingLines, so a difference in an account, a date,
    // a text or a tax key would show as well.
    EXPECT_EQ(bookingRecords(reread), bookingRecords(edited));
    EXPECT_EQ(findingsText(reread), findingsText(edited));
    EXPECT_EQ(reread.invoiceCount, edited.invoiceCount);
}

} // namespace
