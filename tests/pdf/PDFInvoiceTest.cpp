// The invoice PDF read back with poppler: every type and language, the amounts of the amount engine,
// the pages of a long invoice and the blocks that belong to each type.
#include "PDFTestSupport.h"

#include "pdf/design/PDFPageLayout.h"
#include "pdf/render/PDFGenerator.h"
#include "pdf/render/PDFNumberFormat.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/Client.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "payments/InvoicePaymentLedger.h"
#include "tax/Money.h"

#include <poppler-qt6.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTimeZone>

namespace {

// Draws whole invoices through the generator and reads the finished PDF back as text and word
// positions. Each test builds an invoice in the fixture's store, adds lines, sets what it is about
// and only then renders, because the drawing shows the state of invoice and company at that
// moment. Expected totals come partly from fixed numbers and partly from the amount engine, so the
// document and the engine are held against each other. Many of the PDFs are also written to a
// folder for looking at.
Date invoiceDay(int year, int month, int dayOfMonth)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0), QTimeZone::systemTimeZone()));
}

int invoicePageCount(const QByteArray& pdf)
{
    // Bytes that do not load count as zero pages; a failed drawing then shows up as a wrong page
    // count or an empty text, not as a crash.
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    return document ? document->numPages() : 0;
}

// Joins the pages with a line break and leaves no-break blanks as they are. A test that compares
// amounts grouped with blanks has to replace them itself.
QString allText(const QByteArray& pdf)
{
    QString text;
    for (int page = 0; page < invoicePageCount(pdf); ++page)
        text += PDFReadBack::text(pdf, page) + QLatin1Char('\n');
    return text;
}

void keep(const QByteArray& pdf, const QString& name)
{
    const QString folder = QStringLiteral(PDF_TEST_OUTPUT_DIR) + QStringLiteral("/invoices");
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".pdf"));
    // A file that cannot be opened is skipped, since the kept PDFs play no part in the checks.
    if (file.open(QIODevice::WriteOnly))
        file.write(pdf);
}

} // namespace

class PDFInvoiceTest : public PDFCompanyTest
{
protected:
    void SetUp() override
    {
        PDFCompanyTest::SetUp();
        client = view().insert<Client>();
        client->setIsCompany(true);
        client->setCompanyName(QStringLiteral("Kunde & Söhne KG"));
        client->setCustomerNumber(QStringLiteral("K-1007"));
    }

    // A sent invoice that is complete but for its lines. The dates agree with the terms: 2 March
    // plus 14 days is the due date of 16 March. Name and address are set as snapshots beside the
    // link to the client. Every invoice made here has the same number, so a test with two of them
    // must tell them apart by their content.
    Invoice* invoice(const QString& type = QStringLiteral("standard"), const QString& language = QStringLiteral("de"))
    {
        auto* document = view().insert<Invoice>();
        document->setInvoiceNumber(QStringLiteral("RE-2026-0042"));
        document->setInvoiceDate(invoiceDay(2026, 3, 2));
        document->setDueDate(invoiceDay(2026, 3, 16));
        document->setPaymentTermDays(14);
        document->setDeliveryDate(invoiceDay(2026, 2, 27));
        document->setLanguageCodeSnapshot(language);
        document->setTaxModeRaw(QStringLiteral("regular"));
        document->setStatusRaw(QStringLiteral("sent"));
        document->setDocumentTypeRaw(type);
        document->setClient(client);
        document->setClientNameSnapshot(QStringLiteral("Kunde & Söhne KG"));
        document->setClientAddressSnapshot(QStringLiteral("Kunde & Söhne KG\nHauptstraße 5\n80331 München"));
        return document;
    }

    InvoiceLineItem* line(Invoice* document, const QString& name, double quantity, double unitPrice, double rate,
        const QString& unit = QStringLiteral("Stück"))
    {
        auto* item = view().insert<InvoiceLineItem>();
        // Taken before the item is attached to the invoice below, so the first line gets 1.
        // Headings, text rows and page breaks count here too, unlike in the printed numbering.
        item->setPosition(int(document->lineItems().size()) + 1);
        item->setName(name);
        item->setQuantity(quantity);
        item->setUnitPrice(unitPrice);
        item->setVatRate(rate);
        item->setUnit(unit);
        item->setItemType(QStringLiteral("standard"));
        item->setInvoice(document);
        return item;
    }

    void fill(Invoice* document, int lines)
    {
        for (int i = 1; i <= lines; ++i)
            line(document, QStringLiteral("Leistung %1").arg(i), i % 3 + 1, 12.5 * i + 0.99, i % 4 == 0 ? 0.07 : 0.19);
    }

    // Made anew on each call from the company as it is then, so a test can change country or IBAN
    // between two drawings. The country also decides whether the Swiss page layout is used.
    PDFGenerator generator() const
    {
        DesignSettings design;
        const bool swiss = CompanyCountry::fromStored(company->country()) == CompanyCountry::switzerland;
        return PDFGenerator(
            PDFPageLayout::make(design, swiss), PDFStyleConfiguration::make(*company, design), company, design);
    }

    // Reports a failed drawing with its full error and returns empty bytes. The test goes on, and
    // its own checks on the content fail after that.
    QByteArray render(const Invoice& document)
    {
        const Result<QByteArray> pdf = generator().makeInvoicePDF(document);
        EXPECT_TRUE(pdf.ok()) << (pdf.ok() ? "" : qPrintable(pdf.error().fullDescription()));
        return pdf.ok() ? *pdf : QByteArray();
    }

    // The gross the amount engine computes, as the document prints it.
    QString engineGross(const Invoice& document)
    {
        const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(document);
        return PDFNumberFormat::formatAmount(
            Money::roundedToCents(amounts.grandTotal()), document.documentLanguage(), generator().companyCountry());
    }

    Client* client = nullptr;
};

TEST_F(PDFInvoiceTest, EveryTypeShowsItsTitleNumberDatesAndTheEnginesTotal)
{
    // One document type with its title; paymentTerms tells whether the payment sentence and the
    // due date belong on it.
    struct Case
    {
        const char* type;
        const char* title;
        bool paymentTerms;
    };
    const Case cases[] = {
        { "standard", "RECHNUNG", true },
        { "deposit", "ABSCHLAGSRECHNUNG", true },
        { "finalInvoice", "SCHLUSSRECHNUNG", true },
        { "cancellation", "STORNORECHNUNG", false },
        { "creditNote", "GUTSCHRIFT", false },
        { "correction", "RECHNUNGSBERICHTIGUNG", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Invoice* document = invoice(QString::fromLatin1(c.type));
        line(document, QStringLiteral("Beratung"), 3, 95, 0.19, QStringLiteral("Stunden"));
        line(document, QStringLiteral("Fachbuch"), 2, 24.9, 0.07);
        // Set for every type on purpose. Only cancellation, credit note and correction may print
        // it, so the other three show that the type decides and not the stored value.
        document->setOriginalInvoiceNumberSnapshot(QStringLiteral("RE-2026-0007"));
        const QByteArray pdf = render(*document);
        keep(pdf, QStringLiteral("DE-%1-one-page").arg(QString::fromLatin1(c.type)));
        // Stops the test here on a wrong page count, since the searches below would only add
        // further failures.
        ASSERT_EQ(invoicePageCount(pdf), 1);
        const QString text = allText(pdf);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.title))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("RE-2026-0042")));
        EXPECT_TRUE(text.contains(QStringLiteral("02.03.2026")));
        EXPECT_TRUE(text.contains(QStringLiteral("27.02.2026")));
        // 285.00 + 49.80 net; 54.15 + 3.49 VAT; 392.44 gross.
        EXPECT_EQ(engineGross(*document), QStringLiteral("392,44 €"));
        EXPECT_TRUE(text.contains(QStringLiteral("392,44 €")));
        EXPECT_TRUE(text.contains(QStringLiteral("54,15 €")));
        EXPECT_TRUE(text.contains(QStringLiteral("3,49 €")));
        EXPECT_TRUE(text.contains(QStringLiteral("334,80 €")));
        // Compared with the flag instead of expected to be true, so the sentence has to be missing
        // where the type has no payment terms.
        EXPECT_EQ(text.contains(QStringLiteral("Zahlbar innerhalb von 14 Tagen")), c.paymentTerms);
        EXPECT_EQ(text.contains(QStringLiteral("Fällig am")), c.paymentTerms);
        // Wrapped in QByteArray so that the characters are compared; two plain char pointers would
        // be compared by address.
        const bool refers = QByteArray(c.type) == "cancellation" || QByteArray(c.type) == "creditNote"
            || QByteArray(c.type) == "correction";
        EXPECT_EQ(text.contains(QStringLiteral("RE-2026-0007")), refers);
    }
}

TEST_F(PDFInvoiceTest, TitlesAndLabelsFollowTheDocumentLanguage)
{
    // One language with its title, the label of the total and the total as that language writes
    // it.
    struct Case
    {
        const char* language;
        const char* title;
        const char* total;
        const char* amount;
    };
    // The amount is the same for all: 1000 plus 19 % is 1190. Only the notation changes: English
    // swaps point and comma, French groups with a blank, and Polish leaves four digits ungrouped.
    const Case cases[] = {
        { "de", "RECHNUNG", "Gesamtbetrag", "1.190,00 €" },
        { "en", "INVOICE", "Total amount", "1,190.00 €" },
        { "fr", "FACTURE", "Montant TTC", "1 190,00 €" },
        { "pl", "FAKTURA", "Kwota brutto", "1190,00 €" },
        { "nl", "FACTUUR", "Totaalbedrag", "1.190,00 €" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Only the language differs between the cases; the company stays German, which is why each
        // amount is in euros.
        Invoice* document = invoice(QStringLiteral("standard"), QString::fromLatin1(c.language));
        line(document, QStringLiteral("Wartung"), 1, 1000, 0.19);
        const QByteArray pdf = render(*document);
        keep(pdf, QStringLiteral("DE-standard-%1").arg(QString::fromLatin1(c.language)));
        QString text = allText(pdf);
        // Grouping blanks differ between locales (no-break, narrow no-break): compare with plain blanks.
        text.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' '));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.title))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.total))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.amount))) << qPrintable(text);
    }
}

TEST_F(PDFInvoiceTest, FortyLinesPageWithRepeatedHeadNumberedPagesAndNothingBelowTheBottom)
{
    Invoice* document = invoice();
    fill(document, 40);
    // Recorded before the drawing, so the payment and the remaining amount are part of the
    // document. The 500 cover only part of the total and the rest stays open.
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(
        *document, 500, false, invoiceDay(2026, 3, 5), PaymentMethod::bankTransfer, RemainderHandling::keepOpen()));
    const QByteArray pdf = render(*document);
    keep(pdf, QStringLiteral("DE-standard-40-lines"));
    const int pages = invoicePageCount(pdf);
    // With a single page the checks on repeated heads and page numbers would prove nothing.
    ASSERT_GE(pages, 2);

    const PDFGenerator made = generator();
    // The limit comes from a renderer made by the same generator settings as the drawing, so the
    // test does not carry a fixed number for it.
    const double bottom = made.makeRenderer(document->documentLanguage())->layout.contentBottomY();
    int found = 0;
    for (int page = 0; page < pages; ++page) {
        const QList<PDFWord> words = PDFReadBack::words(pdf, page);
        // Every page carries its number of the true total, from the second pass.
        EXPECT_TRUE(PDFReadBack::text(pdf, page).contains(QStringLiteral("Seite %1 von %2").arg(page + 1).arg(pages)));
        // A page that continues the table starts with its column header again.
        if (page > 0 && !PDFReadBack::find(words, QStringLiteral("Leistung")).text.isEmpty()) {
            EXPECT_FALSE(PDFReadBack::find(words, QStringLiteral("Beschreibung")).text.isEmpty()) << page;
        }
        for (const PDFWord& word : words) {
            // The read-back splits "Leistung 7" into two words, so the bare word occurs once per
            // line item and marks its row.
            if (word.text != QStringLiteral("Leistung"))
                continue;
            ++found;
            // Heights grow upwards, so a row above the limit has the larger value. Three points
            // below it are tolerated.
            EXPECT_GE(word.bottom, bottom - 3) << "page " << page;
        }
    }
    // Exactly one hit per line: a row lost at a page break would give fewer, a row drawn on both
    // pages more.
    EXPECT_EQ(found, 40);

    const QString text = allText(pdf);
    EXPECT_TRUE(text.contains(engineGross(*document)));
    EXPECT_TRUE(text.contains(QStringLiteral("Bereits bezahlt")));
    EXPECT_TRUE(text.contains(QStringLiteral("-500,00 €")));
    EXPECT_TRUE(text.contains(QStringLiteral("Zahlung vom 05.03.2026 (Überweisung)")));
    // The remaining amount is the engine's gross less the payment.
    const double gross = Money::roundedToCents(EInvoiceAmounts::forInvoice(*document).grandTotal());
    EXPECT_TRUE(
        text.contains(PDFNumberFormat::formatAmount(gross - 500, DocumentLanguage::german, CompanyCountry::germany)));
    EXPECT_TRUE(text.contains(QStringLiteral("Restbetrag")));
}

TEST_F(PDFInvoiceTest, DeductionsOnlyOnFinalInvoicesAndTheirCorrections)
{
    // An earlier deposit invoice of 100 net and 19 VAT. The breakdown entry holds the rate, the
    // net and the tax in this order and is printed as its own line under the deduction.
    DepositDeduction deduction;
    deduction.number = QStringLiteral("AR-2026-0003");
    deduction.date = invoiceDay(2026, 1, 15);
    deduction.netTotal = 100;
    deduction.grossTotal = 119;
    deduction.vatBreakdown = { { 0.19, 100, 19 } };

    Invoice* final = invoice(QStringLiteral("finalInvoice"));
    line(final, QStringLiteral("Gesamtleistung"), 1, 1000, 0.19);
    final->setDepositDeductions({ deduction });
    const QByteArray finalPDF = render(*final);
    keep(finalPDF, QStringLiteral("DE-finalInvoice-deductions"));
    const QString finalText = allText(finalPDF);
    EXPECT_TRUE(finalText.contains(QStringLiteral("Abschlagsrechnung AR-2026-0003 vom 15.01.2026")));
    EXPECT_TRUE(finalText.contains(QStringLiteral("-119,00 €")));
    EXPECT_TRUE(finalText.contains(QStringLiteral("netto 100,00 · MwSt. 19 %: 19,00")));
    // 1000 plus 19 % is 1190; less the deposit of 119 this leaves 1071.
    EXPECT_TRUE(finalText.contains(QStringLiteral("1.071,00 €"))) << qPrintable(finalText);

    Invoice* standard = invoice();
    line(standard, QStringLiteral("Gesamtleistung"), 1, 1000, 0.19);
    // The same deduction is stored on a standard invoice and must stay unprinted, so its presence
    // alone is not enough: the type has to allow it.
    standard->setDepositDeductions({ deduction });
    EXPECT_FALSE(allText(render(*standard)).contains(QStringLiteral("AR-2026-0003")));
}

TEST_F(PDFInvoiceTest, SettledInvoiceSaysPaidAndShowsNoTermsOrRest)
{
    Invoice* document = invoice();
    line(document, QStringLiteral("Wartung"), 1, 100, 0.19);
    // 100 plus 19 % is 119, so this payment covers the whole invoice.
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(
        *document, 119, true, invoiceDay(2026, 3, 4), PaymentMethod::bankTransfer, RemainderHandling::keepOpen()));
    const QString text = allText(render(*document));
    // The sentence takes the date of the payment, 4 March, and not the due date. It stands in
    // place of the payment terms, which are checked to be gone.
    EXPECT_TRUE(text.contains(QStringLiteral("Der Rechnungsbetrag wurde am 04.03.2026 bezahlt."))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Zahlbar innerhalb")));
    EXPECT_FALSE(text.contains(QStringLiteral("Restbetrag")));
}

TEST_F(PDFInvoiceTest, SwissCompanyPrintsFrancsInSwissFormat)
{
    company->setCountry(QStringLiteral("CH"));
    company->setIban(QStringLiteral("CH93 0076 2011 6238 5295 7"));
    Invoice* document = invoice(QStringLiteral("standard"), QString());
    // Takes away the language altogether; the empty string passed above would still be a stored
    // value. The document then has to settle its language without a snapshot.
    document->setLanguageCodeSnapshot(std::nullopt);
    // 10 × 150 is 1500, and 8.1 % of it is 121.50, which gives the 1621.50 searched for below.
    line(document, QStringLiteral("Beratung"), 10, 150, 0.081);
    const QByteArray pdf = render(*document);
    keep(pdf, QStringLiteral("CH-standard-one-page"));
    const QString text = allText(pdf);
    // Swiss notation: a typographic apostrophe between the thousands, a point before the cents and
    // the currency behind the amount.
    EXPECT_TRUE(text.contains(QStringLiteral("1’621.50 CHF"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("121.50 CHF")));
    EXPECT_FALSE(text.contains(QStringLiteral("€")));

    // Drawn for looking at a long Swiss document. The one thing checked is that the drawing
    // succeeds, inside render().
    Invoice* long_ = invoice(QStringLiteral("standard"), QStringLiteral("de"));
    fill(long_, 40);
    keep(render(*long_), QStringLiteral("CH-standard-40-lines"));
}

TEST_F(PDFInvoiceTest, SwissInvoiceEndsWithTheQRBillOrSaysWhyItCannot)
{
    company->setCountry(QStringLiteral("CH"));
    company->setIban(QStringLiteral("CH93 0076 2011 6238 5295 7"));
    // The bill names the company as the payee, so the address is made a Swiss one to match the
    // IBAN.
    company->setStreet(QStringLiteral("Bahnhofstrasse 1"));
    company->setPostalCode(QStringLiteral("8001"));
    company->setCity(QStringLiteral("Zürich"));
    Invoice* document = invoice(QStringLiteral("standard"), QStringLiteral("de"));
    line(document, QStringLiteral("Beratung"), 10, 150, 0.081);
    const QByteArray pdf = render(*document);
    keep(pdf, QStringLiteral("CH-standard-with-bill"));
    // The bill closes the document, so only the last page is searched, whatever the number of
    // pages before it.
    const QString lastPage = PDFReadBack::text(pdf, invoicePageCount(pdf) - 1);
    EXPECT_TRUE(lastPage.contains(QStringLiteral("Empfangsschein"))) << qPrintable(lastPage);
    EXPECT_TRUE(lastPage.contains(QStringLiteral("Zahlteil")));
    // The bill groups the amount with a blank, while the invoice above it writes the same sum with
    // an apostrophe.
    EXPECT_TRUE(lastPage.contains(QStringLiteral("1 621.50")));
    EXPECT_FALSE(lastPage.contains(QStringLiteral("QR-Zahlteil fehlt")));

    // A German IBAN cannot carry a Swiss bill: the document says so instead of leaving it off.
    company->setIban(QStringLiteral("DE89 3704 0044 0532 0130 00"));
    // The same invoice is drawn again. The generator reads the company anew, so the changed IBAN
    // is enough to make the difference.
    const QString withoutBill = allText(render(*document));
    EXPECT_TRUE(withoutBill.contains(QStringLiteral("Der QR-Zahlteil fehlt"))) << qPrintable(withoutBill);
    EXPECT_FALSE(withoutBill.contains(QStringLiteral("Empfangsschein")));

    // A settled invoice is due no bill and says nothing about one.
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(
        *document, 1621.5, true, invoiceDay(2026, 3, 4), PaymentMethod::bankTransfer, RemainderHandling::keepOpen()));
    EXPECT_FALSE(allText(render(*document)).contains(QStringLiteral("QR-Zahlteil")));
}

TEST_F(PDFInvoiceTest, HeaderAndClosingTextsGetTheirPlaceholdersFromTheEngine)
{
    Invoice* document = invoice();
    line(document, QStringLiteral("Wartung"), 1, 100, 0.19);
    // The first to the last day of February is a whole month, so the placeholder becomes "Februar
    // 2026" and not two dates.
    document->setServicePeriodStart(invoiceDay(2026, 2, 1));
    document->setServicePeriodEnd(invoiceDay(2026, 2, 28));
    // The placeholders are stored as typed and filled when the document is drawn: {betrag} becomes
    // the gross of 119,00, and {nummer} in the closing text becomes the invoice number.
    document->setHeaderNote(QStringLiteral("Für {leistungszeitraum} berechnen wir {betrag}."));
    document->setFooterNote(QStringLiteral("Danke für Auftrag {nummer}."));
    const QString text = allText(render(*document));
    EXPECT_TRUE(text.contains(QStringLiteral("Für Februar 2026 berechnen wir 119,00"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Danke für Auftrag RE-2026-0042.")));
}

TEST_F(PDFInvoiceTest, GrossPricesHeadingsTextRowsAndAPageBreak)
{
    Invoice* document = invoice();
    // Unit prices now contain the VAT. The 119 of the discounted line is a gross price, and the
    // column header says so.
    document->setPricesIncludeVat(true);
    auto* heading = line(document, QStringLiteral("Bauabschnitt Nord"), 0, 0, 0);
    heading->setItemType(QStringLiteral("groupHeading"));
    InvoiceLineItem* discounted = line(document, QStringLiteral("Fenster einbauen"), 1, 119, 0.19);
    // The value means percent only together with the flag in the next line: 10 % of 119 is 11.90,
    // which leaves the 107.10 expected on the first page.
    discounted->setDiscountValue(10);
    discounted->setDiscountIsPercentage(true);
    discounted->setItemDescription(QStringLiteral("Kunststofffenster, weiß\ninklusive Abdichtung"));
    auto* note = line(document, QStringLiteral("Die Arbeiten wurden an zwei Tagen ausgeführt."), 0, 0, 0);
    note->setItemType(QStringLiteral("text"));
    // The type makes this row a break; it has no name, quantity or price to print.
    auto* pageBreak = line(document, QString(), 0, 0, 0);
    pageBreak->setItemType(QStringLiteral("pageBreak"));
    line(document, QStringLiteral("Entsorgung"), 2.5, 40, 0.19, QStringLiteral("Stunden"));
    line(document, QStringLiteral("Anfahrt"), 1, 30, 0.19, QStringLiteral("Stunden"));

    const QByteArray pdf = render(*document);
    keep(pdf, QStringLiteral("DE-standard-gross-mixed-rows"));
    // The few rows would fit on one page, so the second page comes from the break row.
    ASSERT_EQ(invoicePageCount(pdf), 2);
    const QString first = PDFReadBack::text(pdf, 0);
    const QString second = PDFReadBack::text(pdf, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("Bauabschnitt Nord")));
    EXPECT_TRUE(first.contains(QStringLiteral("Einzelpreis brutto")));
    EXPECT_TRUE(first.contains(QStringLiteral("Rabatt (10 %): -11,90 €"))) << qPrintable(first);
    EXPECT_TRUE(first.contains(QStringLiteral("107,10 €")));
    EXPECT_TRUE(first.contains(QStringLiteral("Die Arbeiten wurden an zwei Tagen ausgeführt.")));
    // The row after the break must not appear before it.
    EXPECT_FALSE(first.contains(QStringLiteral("Entsorgung")));
    EXPECT_TRUE(second.contains(QStringLiteral("Entsorgung")));
    EXPECT_TRUE(second.contains(QStringLiteral("2,5 Stunden")));
    // The unit is stored as "Stunden" for both rows but follows the quantity in print. The blank
    // at the end of the search text keeps "1 Stunden" from matching.
    EXPECT_TRUE(second.contains(QStringLiteral("1 Stunde ")));
    // Gross order: the total first, the VAT contained, the net last; the engine's gross.
    EXPECT_TRUE(second.contains(engineGross(*document))) << qPrintable(second);
    EXPECT_TRUE(second.contains(QStringLiteral("enthaltene 19 % MwSt.")));
    // Page numbers from the second pass on the positions of the first page too.
    EXPECT_TRUE(first.contains(QStringLiteral("Seite 1 von 2")));
    // Text rows and headings take no number: the two priced rows after the break are 2 and 3.
    const QList<PDFWord> words = PDFReadBack::words(pdf, 1);
    // The item is sixth by its stored position but third among the priced rows. Its printed number
    // must stand to the left of its name.
    EXPECT_LT(PDFReadBack::find(words, QStringLiteral("3")).x, PDFReadBack::find(words, QStringLiteral("Anfahrt")).x);
}
