// The reminder letter from the stored reminder: title by level, which lines appear, the interest
// periods, the partly paid wording, the EPC QR code, the notes and the Dutch fourteen-day notice.
#include "PDFDocumentTestSupport.h"

#include "model/Invoice.h"
#include "model/Reminder.h"
#include "payments/reminders/ReminderPaymentSnapshot.h"
#include "pdf/blocks/SwissQRBillData.h"

namespace {

// Builds reminder letters from stored values and checks the body the generator makes of them, then
// draws some of them and reads the text back. All letters of a test hang on one invoice, which in
// turn leads to the client, so details such as the customer number are reached through that chain.
// The interest periods and earlier payments are stored as JSON on the letter. Each body is built
// from the state at the time of the call, so a test changes the letter, company or client first
// and asks for a new body afterwards.
class PDFReminderTest : public PDFDocumentTest
{
protected:
    // The base set-up runs first because the lines after it already use the view and the client.
    // The invoice gets a client name but no address snapshot; the Swiss test depends on that gap.
    void SetUp() override
    {
        PDFDocumentTest::SetUp();
        document = view().insert<Invoice>();
        document->setInvoiceNumber(QStringLiteral("RE-2026-0042"));
        document->setInvoiceDate(day(2026, 1, 5));
        document->setDueDate(day(2026, 1, 19));
        document->setLanguageCodeSnapshot(QStringLiteral("de"));
        document->setClient(client);
        document->setClientNameSnapshot(QStringLiteral("Kunde & Söhne KG"));
    }

    // A plain letter without fee or interest, so the total equals the original amount. The amounts
    // are stored, not added up here: a test that adds a fee or interest and looks at the total has
    // to set the total as well. From 2 to 16 March the term is 14 days.
    Reminder* reminder(int level = 1)
    {
        auto* letter = view().insert<Reminder>();
        letter->setReminderNumber(QStringLiteral("MA-2026-0042-%1").arg(level));
        letter->setLevel(level);
        letter->setReminderDate(day(2026, 3, 2));
        letter->setNewDueDate(day(2026, 3, 16));
        letter->setInvoiceNumber(QStringLiteral("RE-2026-0042"));
        letter->setClientNameSnapshot(QStringLiteral("Kunde & Söhne KG"));
        letter->setClientAddressSnapshot(QStringLiteral("Kunde & Söhne KG\nHauptstraße 5\n80331 München"));
        letter->setOriginalAmount(1000);
        letter->setTotalAmount(1000);
        letter->setInterestRate(10.27);
        letter->setInvoice(document);
        return letter;
    }

    // Replaces whatever the letter had stored before. A segment lists its first day, last day,
    // base amount, interest and an optional rate of its own. The list may be empty when only the
    // earlier payments matter.
    static void storeSnapshot(Reminder* letter, double paidBefore, QList<ReminderPaymentSnapshot::Segment> segments)
    {
        ReminderPaymentSnapshot snapshot;
        snapshot.paidBefore = paidBefore;
        snapshot.segments = std::move(segments);
        letter->setInterestSegmentsJSON(snapshot.jsonData());
    }

    Invoice* document = nullptr;
};

// Joins position and name of each row, so one comparison covers the number of rows, their order
// and their numbering. The body must have a line item table.
QStringList rowNames(const PDFDocumentBody& body)
{
    QStringList names;
    for (const PDFLineItemData& row : body.lineItemTable->items)
        names.append(QStringLiteral("%1 %2").arg(row.position).arg(row.name));
    return names;
}

} // namespace

TEST_F(PDFReminderTest, TitleNumberAndDueDate)
{
    // The counting in the title lags one behind the level: level 1 is the friendly reminder, so
    // level 2 gives "1. MAHNUNG" and level 3 gives "2. MAHNUNG".
    const std::pair<int, const char*> cases[] = { { 1, "ZAHLUNGSERINNERUNG" }, { 2, "1. MAHNUNG" }, { 3, "2. MAHNUNG" } };
    for (const auto& [level, title] : cases) {
        const PDFMetadataBlock head = generator().reminderBody(*reminder(level)).metadata;
        EXPECT_EQ(head.title, QString::fromUtf8(title));
        EXPECT_EQ(head.documentNumber, QStringLiteral("MA-2026-0042-%1").arg(level));
        ASSERT_FALSE(head.rows().isEmpty());
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // argument in two.
        EXPECT_EQ(head.rows().first(),
            (PDFMetadataBlock::Row { QStringLiteral("Mahnungsnr.:"), QStringLiteral("MA-2026-0042-%1").arg(level) }));
        // The new date set by the letter, not the invoice's own due date of 19 January.
        EXPECT_EQ(head.dueDate, day(2026, 3, 16));
        EXPECT_EQ(head.customerNumber, QStringLiteral("K-1007"));
        EXPECT_FALSE(head.servicePeriod);
        EXPECT_FALSE(head.deliveryDate);
    }
}

TEST_F(PDFReminderTest, LinesFollowTheStoredAmounts)
{
    Reminder* letter = reminder();
    EXPECT_EQ(rowNames(generator().reminderBody(*letter)), QStringList({ "1 Offener Betrag aus Rechnung RE-2026-0042" }));

    letter->setInterestAmount(12.5);
    letter->setTotalAmount(1012.5);
    EXPECT_EQ(rowNames(generator().reminderBody(*letter)),
        QStringList({ "1 Offener Betrag aus Rechnung RE-2026-0042", "2 Verzugszinsen" }));

    // The fee is inserted before the interest although it was set later, so the interest moves
    // from position 2 to 3. The new total is 1000 + 12.5 + 5 = 1017.5.
    letter->setFeeAmount(5);
    letter->setTotalAmount(1017.5);
    const PDFDocumentBody body = generator().reminderBody(*letter);
    EXPECT_EQ(rowNames(body),
        QStringList({ "1 Offener Betrag aus Rechnung RE-2026-0042", "2 Mahngebühr", "3 Verzugszinsen" }));
    EXPECT_EQ(body.lineItemTable->items.at(1).lineTotal, 5);
    EXPECT_EQ(body.lineItemTable->items.at(1).unit, QStringLiteral("Pauschal"));
    EXPECT_FALSE(body.lineItemTable->showVATColumn);
    EXPECT_EQ(body.totals->grossTotal, 1017.5);
    // Net and gross are the same because the claim has no VAT part.
    EXPECT_EQ(body.totals->netTotal, 1017.5);
    EXPECT_TRUE(body.totals->vatBreakdown.isEmpty());

    // The company's country decides the name of the fee; the letter itself stays German.
    company->setCountry(QStringLiteral("NL"));
    EXPECT_EQ(generator().reminderBody(*letter).lineItemTable->items.at(1).name, QStringLiteral("Inkassokosten (WIK)"));
}

TEST_F(PDFReminderTest, InterestDescriptionByPeriods)
{
    Reminder* letter = reminder();
    // Without an amount of interest there would be no interest row, and the lambda below would
    // read the row of the open amount instead.
    letter->setInterestAmount(20);
    // Builds a new body on every call, so it sees the latest change to the letter. The interest is
    // the last row.
    const auto interestText = [&] { return generator().reminderBody(*letter).lineItemTable->items.last().description; };

    // Neither periods nor a start: the rate alone.
    EXPECT_EQ(interestText(), QStringLiteral("Zinssatz 10,27 % p. a."));

    letter->setInterestStartDate(day(2026, 2, 1));
    // Both end days count: 28 days from 1 to 28 February plus 2 in March make 30. The period ends
    // on the reminder date.
    EXPECT_EQ(interestText(), QStringLiteral("10,27 % auf 1.000,00 € vom 01.02.2026 bis 02.03.2026 (30 Tage)"));

    // One period at the reminder's own rate is the single period too.
    storeSnapshot(letter, 0, { { day(2026, 1, 20), day(2026, 3, 2), 1000, 20, std::nullopt } });
    // The text keeps the letter's start of 1 February and does not take over the period's 20
    // January.
    EXPECT_EQ(interestText(), QStringLiteral("10,27 % auf 1.000,00 € vom 01.02.2026 bis 02.03.2026 (30 Tage)"));

    // Two periods give one line each, with their own base and rate instead of the letter's 10.27.
    // Counting both ends, 20 to 31 December is 12 days, and 31 + 28 + 2 days make 61. The interest
    // of the single periods does not appear in the text.
    storeSnapshot(letter, 0,
        { { day(2025, 12, 20), day(2025, 12, 31), 1000, 1.54, 5.12 },
            { day(2026, 1, 1), day(2026, 3, 2), 600, 6.29, 6.27 } });
    EXPECT_EQ(interestText(),
        QStringLiteral("5,12 % auf 1.000,00 € vom 20.12.2025 bis 31.12.2025 (12 Tage)\n"
                       "6,27 % auf 600,00 € vom 01.01.2026 bis 02.03.2026 (61 Tage)"));

    // A period ending before it starts counts no days.
    storeSnapshot(letter, 0, { { day(2026, 3, 2), day(2026, 2, 1), 1000, 1, 7.5 } });
    EXPECT_TRUE(interestText()->endsWith(QStringLiteral("(0 Tage)"))) << qPrintable(*interestText());

    // An unreadable snapshot counts as none.
    letter->setInterestSegmentsJSON(QByteArray("{kaputt"));
    EXPECT_EQ(interestText(), QStringLiteral("10,27 % auf 1.000,00 € vom 01.02.2026 bis 02.03.2026 (30 Tage)"));
}

TEST_F(PDFReminderTest, PartlyPaidWordingAndTerms)
{
    Reminder* letter = reminder();
    PDFDocumentBody body = generator().reminderBody(*letter);
    EXPECT_TRUE(body.headerText.contains(QStringLiteral("RE-2026-0042")));
    EXPECT_FALSE(body.headerText.contains(QStringLiteral("Teilzahlungen")));
    EXPECT_FALSE(body.lineItemTable->items.first().description);
    // The term runs from the reminder date to the new due date: 2 to 16 March is 14 days.
    EXPECT_EQ(body.paymentInfo->paymentTermDays, 14);
    EXPECT_EQ(body.paymentInfo->dueDate, day(2026, 3, 16));

    // The earlier payment counts even without any interest period. It changes the wording of the
    // header and describes the first row.
    storeSnapshot(letter, 100, {});
    letter->setNewDueDate(day(2026, 3, 23));
    body = generator().reminderBody(*letter);
    EXPECT_TRUE(body.headerText.contains(QStringLiteral("Teilzahlungen"))) << qPrintable(body.headerText);
    EXPECT_TRUE(body.headerText.contains(QStringLiteral("100,00 €")));
    EXPECT_EQ(body.lineItemTable->items.first().description, QStringLiteral("Bereits gezahlt: 100,00 €"));
    // Moving the due date to 23 March lengthens the term to 21 days.
    EXPECT_EQ(body.paymentInfo->paymentTermDays, 21);
}

TEST_F(PDFReminderTest, EPCCodeOnlyWithSomethingToPay)
{
    company->setPaymentQRCodeEnabled(true);
    Reminder* letter = reminder();
    EXPECT_TRUE(generator().reminderBody(*letter).paymentInfo->epcQR);
    // Half a cent is above zero and still gives no code, so a check for a positive amount would
    // not be enough. The original amount is still 1000 here: the stored total decides.
    letter->setTotalAmount(0.005);
    EXPECT_FALSE(generator().reminderBody(*letter).paymentInfo->epcQR);

    // A Swiss company's reminder without its invoice has neither code nor bill.
    letter->setTotalAmount(1000);
    letter->setInvoice(nullptr);
    company->setCountry(QStringLiteral("CH"));
    const PDFDocumentBody body = generator().reminderBody(*letter);
    EXPECT_FALSE(body.paymentInfo->epcQR);
    EXPECT_FALSE(body.swissQRBill);
    // The customer number is reached through the invoice and goes missing with it.
    EXPECT_FALSE(body.metadata.customerNumber);
}

TEST_F(PDFReminderTest, NotesOnceWithPlaceholdersAndBlankNotesNotAtAll)
{
    Reminder* letter = reminder();
    letter->setNotes(QStringLiteral("Bitte geben Sie bei der Zahlung {nummer} an."));
    PDFDocumentBody body = generator().reminderBody(*letter);
    // The notes go into the closing text. If the payment block carried them as well, they would be
    // printed twice.
    EXPECT_FALSE(body.paymentInfo->notes);
    // The placeholder takes the number of the invoice, not the "MA-" number of the reminder.
    EXPECT_EQ(body.closingText, QStringLiteral("Bitte geben Sie bei der Zahlung RE-2026-0042 an."));
    const QString text = allText(bytes(generator().makeReminderPDF(*letter)));
    EXPECT_EQ(text.count(QStringLiteral("Bitte geben Sie")), 1) << qPrintable(text);

    // Blanks and line feeds alone count as no notes and leave no empty paragraph behind.
    letter->setNotes(QStringLiteral("  \n "));
    EXPECT_TRUE(generator().reminderBody(*letter).closingText.isEmpty());
}

TEST_F(PDFReminderTest, DutchConsumerNoticeAfterAnExpiredReminder)
{
    company->setCountry(QStringLiteral("NL"));
    client->setIsCompany(false);
    Reminder* first = reminder(1);
    first->setReminderDate(day(2026, 2, 1));
    // This term ended on 15 February, before the second letter of 2 March. Both letters belong to
    // the same invoice, and the first is never handed to the call that makes the notice.
    first->setNewDueDate(day(2026, 2, 15));
    Reminder* second = reminder(2);
    second->setReminderDate(day(2026, 3, 2));
    second->setNewDueDate(day(2026, 3, 17));
    second->setNotes(QStringLiteral("Dit is uw laatste herinnering."));

    // 15 % of 1,000.
    const std::optional<QString> notice = generator().fourteenDayNotice(*second, DocumentLanguage::german);
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->contains(QStringLiteral("150,00 €"))) << qPrintable(*notice);
    const PDFDocumentBody body = generator().reminderBody(*second);
    // The letter's own notes come first, then the notice after a blank line.
    EXPECT_EQ(body.closingText, QStringLiteral("Dit is uw laatste herinnering.\n\n") + *notice);
    // The first reminder is no notice, and a business client never gets one.
    EXPECT_FALSE(generator().fourteenDayNotice(*first, std::nullopt));
    // The client is changed in place: the same letter that gave a notice above gives none for a
    // business.
    client->setIsCompany(true);
    EXPECT_FALSE(generator().fourteenDayNotice(*second, std::nullopt));
}

TEST_F(PDFReminderTest, DrawnReminderReadsBack)
{
    company->setPaymentQRCodeEnabled(true);
    Reminder* letter = reminder(2);
    letter->setFeeAmount(5);
    letter->setInterestAmount(8.44);
    // 1000 + 5 + 8.44, matching the rows the letter will show.
    letter->setTotalAmount(1013.44);
    letter->setInterestStartDate(day(2026, 2, 1));
    letter->setNotes(QStringLiteral("Sollten Sie die Zahlung bereits veranlasst haben, betrachten Sie dieses Schreiben "
                                    "bitte als gegenstandslos."));
    const QByteArray pdf = bytes(generator().makeReminderPDF(*letter));
    keep(pdf, QStringLiteral("reminder-DE"));
    const QString text = allText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("1. MAHNUNG"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("1.013,44 €")));
    EXPECT_TRUE(text.contains(QStringLiteral("Mahngebühr")));
    EXPECT_TRUE(text.contains(QStringLiteral("16.03.2026")));
    // The claim carries no VAT of its own: its total is not a net amount.
    EXPECT_TRUE(text.contains(QStringLiteral("Gesamtbetrag"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Nettobetrag"))) << qPrintable(text);
}

TEST_F(PDFReminderTest, ASwissReminderEndsWithItsQRBillInFrancs)
{
    makeSwiss();
    company->setPaymentQRCodeEnabled(true);
    client->setStreet(QStringLiteral("Marktgasse 3"));
    client->setPostalCode(QStringLiteral("3011"));
    client->setCity(QStringLiteral("Bern"));
    client->setCountry(QStringLiteral("CH"));
    Reminder* letter = reminder(1);
    letter->setClientAddressSnapshot(QStringLiteral("Kunde & Söhne KG\nMarktgasse 3\n3011 Bern"));
    letter->setFeeAmount(20);
    letter->setTotalAmount(1020);

    // The invoice stored no address: the payer comes from the letter's own addressee.
    const auto bill = SwissQRBillData::forReminder(*letter, *company);
    // Two layers are checked before the payload is read: the outer one says whether making the
    // bill worked, the inner one whether there is a bill at all.
    ASSERT_TRUE(bill && *bill);
    const SwissQRPayload& payload = (*bill)->payload;
    EXPECT_EQ(payload.debtorName, QStringLiteral("Kunde & Söhne KG"));
    // The address lines of the letter are taken apart: "Marktgasse 3" into street and building
    // number, "3011 Bern" into postal code and town.
    EXPECT_EQ(payload.debtorStreet, QStringLiteral("Marktgasse"));
    EXPECT_EQ(payload.debtorBuildingNumber, QStringLiteral("3"));
    EXPECT_EQ(payload.debtorPostalCode, QStringLiteral("3011"));
    EXPECT_EQ(payload.debtorCity, QStringLiteral("Bern"));
    EXPECT_EQ(payload.debtorCountry, QStringLiteral("CH"));
    // Compared as one run of lines because their order is part of the format; "S" marks a
    // structured address.
    EXPECT_TRUE(payload.payloadText().contains(QStringLiteral("S\nKunde & Söhne KG\nMarktgasse\n3\n3011\nBern\nCH")))
        << qPrintable(payload.payloadText());

    const PDFDocumentBody body = generator().reminderBody(*letter);
    EXPECT_TRUE(body.swissQRBill);
    // Swiss companies pay through the bill, never through the EPC code.
    EXPECT_FALSE(body.paymentInfo->epcQR);

    const QByteArray pdf = bytes(generator().makeReminderPDF(*letter));
    keep(pdf, QStringLiteral("reminder-CH"));
    // A name that already ends with its legal form does not get it twice.
    const QString firstPage = PDFReadBack::text(pdf, 0);
    EXPECT_FALSE(firstPage.contains(QStringLiteral("Berg AG AG"))) << qPrintable(firstPage);
    EXPECT_TRUE(firstPage.contains(QStringLiteral("CHE-116.281.710"))) << qPrintable(firstPage);
    // The last line of text that is not empty has to hold both the title of the payment part and
    // the amount, so nothing may be printed after the bill.
    const QString last = allText(pdf).split(QLatin1Char('\n'), Qt::SkipEmptyParts).last();
    EXPECT_TRUE(last.contains(QStringLiteral("Zahlteil"))) << qPrintable(last);
    // Either separator for the thousands passes, an apostrophe or a blank.
    EXPECT_TRUE(last.contains(QStringLiteral("1’020.00")) || last.contains(QStringLiteral("1 020.00")))
        << qPrintable(last);
    // The payment part and the receipt name the payer as the code does.
    const QString text = allText(pdf);
    // This caption belongs to the empty field for a payer who is not known.
    EXPECT_FALSE(text.contains(QStringLiteral("Zahlbar durch (Name/Adresse)"))) << qPrintable(text);
    EXPECT_EQ(text.count(QStringLiteral("Zahlbar durch Kunde & Söhne KG Marktgasse 3 3011 Bern")), 2)
        << qPrintable(text);
}
