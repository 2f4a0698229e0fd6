// Payment QR codes: the SEPA credit-transfer code and the Swiss QR bill with its billing information, as
// tables over payloads, then as codes made by an independent encoder and by the project's own bill writer,
// drawn on a page and read back through the whole reading.
#include "TestDocumentsSupport.h"

#include "Murello/Murello.h"
#include "Murello/ReceiptPaymentCode.h"
#include "pdf/blocks/SwissQRBillComponent.h"
#include "pdf/design/PDFPageLayout.h"
#include "pdf/render/PDFCanvas.h"

#include <QFile>
#include <QImage>

#include <cairo-pdf.h>
#include <cairo.h>

#include <gtest/gtest.h>

using namespace Murello;
using namespace TestDocuments;

namespace {

// Stays optional so that it compares directly with the optional amounts of a code; where a plain
// `Decimal` is needed, as in the lists of VAT rates, callers dereference it.
std::optional<Decimal> codeDecimal(const char *text)
{
    return Decimal::parse(QString::fromLatin1(text));
}

// Eleven lines with the IBAN at index 6 and the amount at index 7. The BIC is in lower case and
// the IBAN is grouped with spaces on purpose, so a parser that copied them unchanged would fail
// the tests.
QStringList epcLines(const QString &amountLine, const QString &identification = u"SCT"_qs)
{
    return { u"BCD"_qs, u"002"_qs, u"1"_qs, identification, u"genodef1s04"_qs, u"Muster GmbH"_qs,
        u"DE02 1203 0000 0000 2020 51"_qs, amountLine, u""_qs, u"RF18539007547034"_qs, u"Rechnung 4711"_qs };
}

// A QR bill of 31 lines (trailer included); the line numbers of `changes` count from 1.
QStringList swissLines(const QList<std::pair<int, QString>> &changes = {})
{
    QStringList lines(31);
    lines[0] = u"SPC"_qs;
    lines[1] = u"0200"_qs;
    lines[2] = u"1"_qs;
    lines[3] = u"CH44 3199 9123 0008 8901 2"_qs;
    lines[4] = u"S"_qs;
    lines[5] = u"Robert Schneider AG"_qs;
    lines[18] = u"1949.75"_qs;
    // Lower case on purpose: the parsed currency is expected as "CHF".
    lines[19] = u"chf"_qs;
    lines[27] = u"QRR"_qs;
    lines[28] = u"210000000003139471430009017"_qs;
    lines[29] = u"Auftrag vom 15.06.2020"_qs;
    lines[30] = u"EPD"_qs;
    for (const auto &[number, text] : changes) {
        while (lines.size() < number)
            lines.append(QString());
        lines[number - 1] = text;
    }
    return lines;
}

// Applies the billing text to an otherwise empty code, so a field found set afterwards can only
// come from that text.
ReceiptPaymentCode billed(const QString &billing)
{
    ReceiptPaymentCode code(ReceiptPaymentCodeKind::swissQRBill);
    ReceiptPaymentCode::applySwicoBilling(billing, code);
    return code;
}

// The clock is fixed at noon on 10 March 2024, so a reading does not depend on the day the tests
// run.
MurelloContext readingContext()
{
    return MurelloContext({}, {}, {}, {}, QDateTime(QDate(2024, 3, 10), QTime(12, 0)), QCalendar(), u"DE"_qs,
        { u"de-DE"_qs }, true, 4, false);
}

// Cairo calls this repeatedly, with one piece of the PDF each time, so it has to append. `closure`
// is the byte array given when the surface was created, and any status other than success would
// put the surface into an error state.
cairo_status_t appendTo(void *closure, const unsigned char *data, unsigned int length)
{
    static_cast<QByteArray *>(closure)->append(reinterpret_cast<const char *>(data), qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

// An invoice page whose foot is the bill the project's writer draws.
QByteArray billPage(const SwissQRPayload &payload)
{
    const SwissQRBillComponent bill(payload, DocumentLanguage::german);
    QByteArray pdf;
    // The surface keeps the address of `pdf` and writes to it until it is finished, so the array
    // has to outlive that.
    cairo_surface_t *surface
        = cairo_pdf_surface_create_for_stream(&appendTo, &pdf, PDFPageLayout::a4Width, PDFPageLayout::a4Height);
    {
        // The canvas takes the new cairo context, which nothing else here releases. The inner
        // block ends the canvas's life before the surface is finished.
        PDFCanvas canvas = PDFCanvas::adopt(cairo_create(surface), PDFPageLayout::a4Height);
        bill.drawSeparation(canvas, PDFPageLayout::a4Width);
        bill.drawReceipt(canvas);
        bill.drawPaymentPart(canvas);
    }
    // Finishing writes out what is left of the PDF through `appendTo`; before this call `pdf` is
    // not a complete document.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return pdf;
}

// An empty string stands for an absent value: the script turns an empty text, reference or BIC
// into `None`, and the test expects the matching field to be missing.
struct EPCCase
{
    const char *name;
    const char *iban;
    const char *amount;
    const char *text;
    const char *reference;
    const char *bic;
};

// The code python3-segno makes for the case, as a PNG.
QImage segnoCode(const EPCCase &c, const QString &fileName)
{
    // The file is created first, with empty content, so that its path can be handed to the script,
    // which saves the picture over it.
    const QString path = writeTemporary(fileName, {});
    // With `-c`, `sys.argv[0]` is "-c" itself, so `a[0]` is the first argument appended below. The
    // script reads by position: name, IBAN, amount, text, reference, BIC, path. A change in the
    // order has to be made in both places.
    QStringList arguments { u"-c"_qs,
        u"import sys, segno.helpers as h\n"
        "a = sys.argv[1:]\n"
        "q = h.make_epc_qr(name=a[0], iban=a[1], amount=a[2], text=a[3] or None, reference=a[4] or None, "
        "bic=a[5] or None)\n"
        "q.save(a[6], scale=6, border=4)\n"_qs };
    arguments << QString::fromUtf8(c.name) << QString::fromUtf8(c.iban) << QString::fromUtf8(c.amount)
              << QString::fromUtf8(c.text) << QString::fromUtf8(c.reference) << QString::fromUtf8(c.bic) << path;
    run(u"/usr/bin/python3"_qs, arguments);
    QImage image(path);
    // `EXPECT` rather than `ASSERT`, because GoogleTest's fatal checks return without a value and
    // so do not compile in a function that returns an image.
    EXPECT_FALSE(image.isNull()) << c.name;
    return image;
}

} // namespace

TEST(PaymentCodeTest, EPCPayloads)
{
    const std::optional<ReceiptPaymentCode> full = ReceiptPaymentCode::parseEPC(epcLines(u"EUR12.30"_qs));
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->kind, ReceiptPaymentCodeKind::epc);
    // The payload has "genodef1s04" and a spaced IBAN; both are expected in upper case without
    // spaces, while the creditor's name keeps its letters as written.
    EXPECT_EQ(full->bic, u"GENODEF1S04"_qs);
    EXPECT_EQ(full->creditorName, u"Muster GmbH"_qs);
    EXPECT_EQ(full->iban, u"DE02120300000000202051"_qs);
    EXPECT_EQ(full->amount, codeDecimal("12.30"));
    EXPECT_EQ(full->currencyCode, u"EUR"_qs);
    EXPECT_EQ(full->reference, u"RF18539007547034"_qs);
    EXPECT_EQ(full->message, u"Rechnung 4711"_qs);
    EXPECT_FALSE(full->invoiceNumber.has_value());

    // Amount and currency are expected separately because one can be lost without the other:
    // "EURabc" keeps the currency and drops the amount, whereas "12.30" and a bare "EUR" give
    // neither.
    struct AmountCase
    {
        const char *line;
        std::optional<Decimal> amount;
        std::optional<QString> currency;
    };
    const AmountCase amounts[] = {
        { "EUR12.30", codeDecimal("12.30"), u"EUR"_qs },
        { "eur12.30", codeDecimal("12.30"), u"EUR"_qs },
        { "  EUR1999.99  ", codeDecimal("1999.99"), u"EUR"_qs },
        { "12.30", std::nullopt, std::nullopt },
        { "EURabc", std::nullopt, u"EUR"_qs },
        { "EUR", std::nullopt, std::nullopt },
        { "E1R12.30", std::nullopt, std::nullopt },
        { "", std::nullopt, std::nullopt },
    };
    for (const AmountCase &c : amounts) {
        const auto code = ReceiptPaymentCode::parseEPC(epcLines(QString::fromUtf8(c.line)));
        // An unreadable amount line must not cost the whole code, so a code is required even for
        // the empty line.
        ASSERT_TRUE(code.has_value()) << c.line;
        EXPECT_EQ(code->amount, c.amount) << c.line;
        EXPECT_EQ(code->currencyCode, c.currency) << c.line;
    }

    // Six lines are too few; seven with "SCT" are enough, the rest absent.
    EXPECT_FALSE(ReceiptPaymentCode::parseEPC(epcLines(u"EUR1"_qs).mid(0, 6)).has_value());
    // The seven lines end with the IBAN, so "EUR1" at index 7 is cut off and the amount is missing
    // for lack of a line, not because of its text.
    const auto seven = ReceiptPaymentCode::parseEPC(epcLines(u"EUR1"_qs).mid(0, 7));
    ASSERT_TRUE(seven.has_value());
    EXPECT_EQ(seven->iban, u"DE02120300000000202051"_qs);
    EXPECT_FALSE(seven->amount.has_value());
    EXPECT_FALSE(seven->reference.has_value());
    EXPECT_FALSE(seven->message.has_value());
    // Only a credit transfer is one: an instant transfer's code is not read.
    EXPECT_FALSE(ReceiptPaymentCode::parseEPC(epcLines(u"EUR1"_qs, u"INST"_qs)).has_value());
    // Spaces around the identification are ignored.
    EXPECT_TRUE(ReceiptPaymentCode::parseEPC(epcLines(u"EUR1"_qs, u" SCT "_qs)).has_value());
}

TEST(PaymentCodeTest, SwissQRBillPayloads)
{
    const auto plain = ReceiptPaymentCode::parseSwissQRBill(swissLines());
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->kind, ReceiptPaymentCodeKind::swissQRBill);
    EXPECT_EQ(plain->iban, u"CH4431999123000889012"_qs);
    EXPECT_EQ(plain->creditorName, u"Robert Schneider AG"_qs);
    EXPECT_EQ(plain->amount, codeDecimal("1949.75"));
    EXPECT_EQ(plain->currencyCode, u"CHF"_qs);
    EXPECT_EQ(plain->reference, u"210000000003139471430009017"_qs);
    EXPECT_EQ(plain->message, u"Auftrag vom 15.06.2020"_qs);
    EXPECT_FALSE(plain->bic.has_value());
    // The default bill stops at the trailer, so it has no billing line from which an invoice
    // number or VAT rates could come.
    EXPECT_FALSE(plain->invoiceNumber.has_value());
    EXPECT_TRUE(plain->vatRates.isEmpty());

    // The trailer line must exist.
    EXPECT_FALSE(ReceiptPaymentCode::parseSwissQRBill(swissLines().mid(0, 30)).has_value());
    // "NON" means no reference, whatever line 29 holds; a missing type keeps it.
    EXPECT_FALSE(ReceiptPaymentCode::parseSwissQRBill(swissLines({ { 28, u"NON"_qs } }))->reference.has_value());
    EXPECT_EQ(ReceiptPaymentCode::parseSwissQRBill(swissLines({ { 28, u""_qs } }))->reference,
        u"210000000003139471430009017"_qs);
    // An apostrophe between thousands makes the amount unreadable, but the bill itself is still
    // accepted.
    EXPECT_FALSE(ReceiptPaymentCode::parseSwissQRBill(swissLines({ { 19, u"1'949.75"_qs } }))->amount.has_value());

    // Tag 10 gives the number, 11 the day as two digits each of year, month and day, 30 the VAT ID
    // without its "CHE", 32 the rate. In tag 40, "2:10" is a 2 percent discount within 10 days, so
    // the term comes from "0:30". The spaces at both ends are ignored.
    const auto billedCode = ReceiptPaymentCode::parseSwissQRBill(
        swissLines({ { 32, u" //S1/10/R-77/11/240315/30/106017086/32/8.1/40/2:10;0:30 "_qs } }));
    ASSERT_TRUE(billedCode.has_value());
    EXPECT_EQ(billedCode->invoiceNumber, u"R-77"_qs);
    EXPECT_EQ(billedCode->invoiceDate, (ReceiptDay { 2024, 3, 15 }));
    EXPECT_EQ(billedCode->vatID, u"CHE106017086"_qs);
    EXPECT_EQ(billedCode->vatRates, (QList<Decimal> { *codeDecimal("8.1") }));
    EXPECT_EQ(billedCode->paymentTermDays, 30);
    // Billing information in another syntax is not read.
    EXPECT_FALSE(ReceiptPaymentCode::parseSwissQRBill(swissLines({ { 32, u"//S2/10/R-77"_qs } }))
                     ->invoiceNumber.has_value());
}

TEST(PaymentCodeTest, SwicoBillingInformation)
{
    // In the text itself this is one backslash before the slash. The escaped slash stays in the
    // value, so "12" is not taken for a tag and the number becomes "AB/12".
    EXPECT_EQ(billed(u"//S1/10/AB\\/12/11/240315"_qs).invoiceNumber, u"AB/12"_qs);
    EXPECT_EQ(billed(u"//S1/10/AB\\/12/11/240315"_qs).invoiceDate, (ReceiptDay { 2024, 3, 15 }));
    // A slash that does not start a tag belongs to the value.
    EXPECT_EQ(billed(u"//S1/10/2024/A/7/11/240315"_qs).invoiceNumber, u"2024/A/7"_qs);
    // Two digits between slashes start the next tag.
    EXPECT_EQ(billed(u"//S1/10/X/1/20/ABC/11/240315"_qs).invoiceNumber, u"X/1"_qs);
    // "1" has a single digit and stays in the number, while "20" starts a tag and takes "ABC" with
    // it. The date behind that tag must still be found.
    EXPECT_EQ(billed(u"//S1/10/X/1/20/ABC/11/240315"_qs).invoiceDate, (ReceiptDay { 2024, 3, 15 }));
    // A trailing backslash stays; a tag without a value's slash is dropped.
    EXPECT_EQ(billed(u"//S1/10/R-1\\"_qs).invoiceNumber, u"R-1\\"_qs);
    EXPECT_FALSE(billed(u"//S1/10"_qs).invoiceNumber.has_value());
    // A later tag replaces an earlier one.
    EXPECT_EQ(billed(u"//S1/10/A/10/B"_qs).invoiceNumber, u"B"_qs);

    // Six digits are not enough, the day must exist: 31 February is refused, and 29 February
    // passes for 2024 but not for 2023.
    EXPECT_FALSE(billed(u"//S1/11/240231"_qs).invoiceDate.has_value());
    EXPECT_EQ(billed(u"//S1/11/240229"_qs).invoiceDate, (ReceiptDay { 2024, 2, 29 }));
    EXPECT_FALSE(billed(u"//S1/11/230229"_qs).invoiceDate.has_value());
    // Twelve digits hold two days, of which the first is taken.
    EXPECT_EQ(billed(u"//S1/11/240315240331"_qs).invoiceDate, (ReceiptDay { 2024, 3, 15 }));
    EXPECT_FALSE(billed(u"//S1/11/2403"_qs).invoiceDate.has_value());
    // Too short with eight digits, and the next one has nine characters but ends in a letter;
    // neither gives a VAT ID.
    EXPECT_FALSE(billed(u"//S1/30/10601708"_qs).vatID.has_value());
    EXPECT_FALSE(billed(u"//S1/30/10601708X"_qs).vatID.has_value());

    // Entries are split at semicolons and only the part before a colon is kept, so "8:1000" gives
    // the rate 8.
    EXPECT_EQ(billed(u"//S1/32/8:1000;2.5:51.8"_qs).vatRates, (QList<Decimal> { *codeDecimal("8"), *codeDecimal("2.5") }));
    // Empty and unreadable entries are skipped without losing the others, and 0 counts as a rate.
    EXPECT_EQ(billed(u"//S1/32/7.7;;x:10;0"_qs).vatRates, (QList<Decimal> { *codeDecimal("7.7"), *codeDecimal("0") }));
    // Only entries with 0 before the colon give a term, so "3:20" is passed over. Of the 10 and 45
    // days left, 45 is expected.
    EXPECT_EQ(billed(u"//S1/40/0:10;3:20;0:45"_qs).paymentTermDays, 45);
    // A discount alone sets no term, and neither does an entry with three parts, even if it starts
    // with 0.
    EXPECT_FALSE(billed(u"//S1/40/2:10"_qs).paymentTermDays.has_value());
    EXPECT_FALSE(billed(u"//S1/40/0:10:5"_qs).paymentTermDays.has_value());

    // Two-digit years count from 2000, so 99 means 2099 and not 1999.
    EXPECT_EQ(ReceiptPaymentCode::swicoDay(u"991231"_qs), (ReceiptDay { 2099, 12, 31 }));
    EXPECT_FALSE(ReceiptPaymentCode::swicoDay(u"24x315"_qs).has_value());
    EXPECT_FALSE(ReceiptPaymentCode::swicoDay(u"241301"_qs).has_value());
}

// Codes made by an independent encoder on a printed page come back with the values given to it.
TEST(PaymentCodeTest, EncodedEPCCodesReadBack)
{
    // Each row fills either the text or the reference, since segno's helper accepts just one of
    // them. The second row takes umlauts and an ampersand through the encoder and back.
    const EPCCase cases[] = {
        { "Muster GmbH", "DE02120300000000202051", "12.30", "Rechnung 4711", "", "BYLADEM1001" },
        { "Bäckerei Süß & Söhne", "AT611904300234573201", "1999.99", "", "RF18539007547034", "" },
        { "Stichting Voorbeeld", "NL91ABNA0417164300", "0.01", "Factuur 2024-17", "", "ABNANL2A" },
    };
    int index = 0;
    for (const EPCCase &c : cases) {
        // The counter gives each row a picture file of its own, from "epc-0.png" on.
        const QImage code = segnoCode(c, u"epc-%1.png"_qs.arg(index++));
        // The printed text names no creditor, IBAN or amount, so the values checked below can only
        // come from the picture. At 140 points a side it ends at 540 by 780, inside the A4 page.
        const QByteArray pdf = textPDF({ { u"Rechnung"_qs, 60, 80, 18 }, { u"Bitte überweisen Sie den Betrag."_qs, 60, 120, 11 } },
            1, 595.28, 841.89, { { code, 400, 640, 140, 140 } });
        const std::optional<ReceiptReading> reading = read(pdf, readingContext(), AnalysisSteps::standard(),
            TextExtraction::inProcess());
        ASSERT_TRUE(reading.has_value()) << c.name;
        ASSERT_TRUE(reading->paymentCode.has_value()) << c.name;
        // From here to the end of the pass, `read` is this code and hides the function called
        // above. It refers into `reading`, which lives as long.
        const ReceiptPaymentCode &read = *reading->paymentCode;
        EXPECT_EQ(read.kind, ReceiptPaymentCodeKind::epc);
        EXPECT_EQ(read.creditorName, QString::fromUtf8(c.name));
        EXPECT_EQ(read.iban, QString::fromUtf8(c.iban));
        EXPECT_EQ(read.amount, codeDecimal(c.amount)) << c.name;
        EXPECT_EQ(read.currencyCode, u"EUR"_qs);
        const auto orAbsent = [](const char *text) {
            return *text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
        };
        EXPECT_EQ(read.message, orAbsent(c.text)) << c.name;
        EXPECT_EQ(read.reference, orAbsent(c.reference)) << c.name;
        EXPECT_EQ(read.bic, orAbsent(c.bic)) << c.name;
        // Has to be fatal, because `first()` needs a list that is not empty. Pages count from 0.
        ASSERT_EQ(read.evidence.size(), 1);
        EXPECT_EQ(read.evidence.first().page, 0);
    }
}

// Bills drawn by the project's own writer come back with their data and billing information.
TEST(PaymentCodeTest, DrawnSwissQRBillsReadBack)
{
    SwissQRPayload payload;
    payload.iban = u"CH44 3199 9123 0008 8901 2"_qs;
    payload.creditorName = u"Robert Schneider AG"_qs;
    payload.creditorStreet = u"Rue du Lac"_qs;
    payload.creditorBuildingNumber = u"1268"_qs;
    payload.creditorPostalCode = u"2501"_qs;
    payload.creditorCity = u"Biel"_qs;
    payload.creditorCountry = u"CH"_qs;
    // Given as a `double` here but read back as a `Decimal`, which is why the check below uses the
    // literal text rather than this field.
    payload.amount = 1949.75;
    payload.currency = u"CHF"_qs;
    payload.referenceType = SwissQRPayload::ReferenceType::qrr;
    payload.reference = u"210000000003139471430009017"_qs;
    payload.message = u"Auftrag vom 15.06.2020"_qs;
    // Tags 20 and 31 stand between the ones checked, so the reader has to step over them and still
    // find the VAT ID, the rate and the term.
    payload.billingInfo = u"//S1/10/10201409/11/200701/20/140.000-53/30/106017086/31/210122/32/7.7/40/0:30"_qs;

    // A second bill without its optional parts. The reference type changes together with the
    // reference, and the currency becomes EUR, so a reader that simply assumed CHF would fail.
    SwissQRPayload plain = payload;
    plain.amount.reset();
    plain.referenceType = SwissQRPayload::ReferenceType::non;
    plain.reference.reset();
    plain.message.reset();
    plain.billingInfo.reset();
    plain.currency = u"EUR"_qs;

    for (const SwissQRPayload &bill : { payload, plain }) {
        const std::optional<ReceiptReading> reading
            = read(billPage(bill), readingContext(), AnalysisSteps::standard(), TextExtraction::inProcess());
        ASSERT_TRUE(reading.has_value());
        // The bills have no names, so the payload text shows which of the two failed.
        ASSERT_TRUE(reading->paymentCode.has_value()) << bill.payloadText().toStdString();
        const ReceiptPaymentCode &code = *reading->paymentCode;
        EXPECT_EQ(code.kind, ReceiptPaymentCodeKind::swissQRBill);
        EXPECT_EQ(code.iban, u"CH4431999123000889012"_qs);
        EXPECT_EQ(code.creditorName, u"Robert Schneider AG"_qs);
        EXPECT_EQ(code.currencyCode, bill.currency);
        if (bill.amount) {
            EXPECT_EQ(code.amount, codeDecimal("1949.75"));
        } else {
            EXPECT_FALSE(code.amount.has_value());
        }
        // Both sides are optional, so one comparison covers the bill with a reference and the one
        // without; the same goes for the message.
        EXPECT_EQ(code.reference, bill.reference);
        EXPECT_EQ(code.message, bill.message);
        if (bill.billingInfo) {
            EXPECT_EQ(code.invoiceNumber, u"10201409"_qs);
            EXPECT_EQ(code.invoiceDate, (ReceiptDay { 2020, 7, 1 }));
            EXPECT_EQ(code.vatID, u"CHE106017086"_qs);
            EXPECT_EQ(code.vatRates, (QList<Decimal> { *codeDecimal("7.7") }));
            EXPECT_EQ(code.paymentTermDays, 30);
        } else {
            // Without billing information these fields must stay empty rather than be filled from
            // elsewhere on the page.
            EXPECT_FALSE(code.invoiceNumber.has_value());
            EXPECT_FALSE(code.paymentTermDays.has_value());
        }
    }
}
