// The journal as the export writes it, byte for byte against the files checked in under golden/:
// a German quarter on the document basis, the same company on the payment basis and a Swiss
// company. Each run's file also lands in the build folder, where Python and LibreOffice read it back.
#include "ReportsTestSupport.h"

#include "export/accountant/AccountingExporter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Each test fills the store with one company's month, has journal() run the export over January
// 2026 and compares the returned bytes with the golden file of the same name. The copy for the
// build folder is written before that comparison, so after a mismatch the new file is there to be
// looked at. Dates, numbers and texts are fixed, because a value that changed from run to run
// would change the bytes. The comparison of the whole arrays decides; firstDifference() only words
// the failure.
class JournalGoldenTest : public ReportsTest
{
protected:
    // A German company's month: numbers that sort numerically, a formula in a client name, a
    // separator in a supplier name, a margin-scheme sale, an expense credit note, a zero-rate line,
    // a foreign-currency expense split over two rates, an unreviewed one and an original on file.
    void germanMonth()
    {
        // R-10 goes in before R-9 on the same invoice date. Insertion order and text order would
        // both put R-10 first, so only a numeric comparison of the numbers gives R-9 before R-10.
        Invoice* ten = invoice(1000, 0.19, QStringLiteral("paid"), at(2026, 1, 20));
        ten->setInvoiceNumber(QStringLiteral("R-10"));
        ten->setPaidMethodRaw(QStringLiteral("bankTransfer"));
        pay(ten, 1190, at(2026, 1, 25));
        Invoice* nine = invoice(200, 0.07, QStringLiteral("paid"), at(2026, 1, 20));
        nine->setInvoiceNumber(QStringLiteral("R-9"));
        nine->setClientNameSnapshot(QStringLiteral("=HYPERLINK(\"http://x\")"));
        // The leading blank and the line feed belong to the input: a raw line feed in a cell would
        // break the row in two.
        nine->setClientVATIDSnapshot(QStringLiteral(" DE123456789\n"));
        nine->setDeliveryDate(at(2026, 1, 19));
        // 214 is the full gross of 200 at 7 %, but it arrives on 3 February. The invoice therefore
        // belongs to January by its document date and not by its payment.
        pay(nine, 214, at(2026, 2, 3));

        // Set up field by field, because this sale needs a purchase price on its line and a gross
        // equal to its net. Selling at 1000 what was bought at 800 leaves a margin of 200.
        auto* margin = view().insert<Invoice>();
        margin->setStatusRaw(QStringLiteral("paid"));
        margin->setDocumentTypeRaw(QStringLiteral("standard"));
        margin->setTaxModeRaw(QStringLiteral("marginSecondHand"));
        margin->setInvoiceNumber(QStringLiteral("R-11"));
        margin->setInvoiceDate(at(2026, 1, 22));
        margin->setDueDate(at(2026, 2, 5));
        margin->setClientNameSnapshot(QStringLiteral("Antiquitäten Vogel"));
        auto* sold = view().insert<InvoiceLineItem>();
        sold->setQuantity(1);
        sold->setUnitPrice(1000);
        sold->setVatRate(0.19);
        sold->setPurchasePriceValue(800);
        sold->setInvoice(margin);
        margin->setNetTotal(1000);
        margin->setGrossTotal(1000);
        pay(margin, 1000, at(2026, 1, 22));

        // Paid in two parts; the January part splits by rate on the payment basis.
        Invoice* split = invoice(100, 0.19, QStringLiteral("paid"), at(2026, 1, 26));
        split->setInvoiceNumber(QStringLiteral("R-12"));
        auto* reduced = view().insert<InvoiceLineItem>();
        reduced->setQuantity(1);
        reduced->setUnitPrice(100);
        reduced->setVatRate(0.07);
        reduced->setPosition(1);
        reduced->setInvoice(split);
        // The stored totals have to cover both lines: 100 + 100 net, 19 + 7 VAT, 226 gross.
        split->setNetTotal(200);
        split->setVatTotal(26);
        split->setGrossTotal(226);
        // Half of 226. Shared in proportion to the gross amounts 119 and 107, the January part is
        // 59.50 at 19 % and 53.50 at 7 %; the second half falls outside the exported month.
        pay(split, 113, at(2026, 1, 28));
        pay(split, 113, at(2026, 2, 10));

        Expense* office = costs({ ExpenseVATLine { 0.19, 100, 19 } }, at(2026, 1, 8));
        office->setInternalNumber(QStringLiteral("ER-2"));
        // A text that starts with a minus sign is subject to the formula rule, unlike a negative
        // amount, which has to stay a number.
        office->setSupplierInvoiceNumber(QStringLiteral("-2026/17"));
        office->setSellerName(QStringLiteral("Müller; Söhne GmbH"));
        office->setSellerVATID(QStringLiteral("DE987654321"));
        office->setCategoryKey(QStringLiteral("office"));
        office->setPaymentMethodRaw(QStringLiteral("card"));
        office->setPaymentStatusRaw(QStringLiteral("paid"));
        office->setPaidDate(at(2026, 1, 9));
        // Line break, comma and quotation marks in one text: under the cell rule the break becomes
        // a blank, the quotes are doubled and the whole is enclosed in quotes.
        office->setNotes(QStringLiteral("Toner\r\nund Papier, \"A4\""));
        original(office);

        // The amounts of a credit note are entered as positive numbers; the document kind is what
        // turns them negative in the journal. ER-10 shares its date with ER-9 and is inserted
        // first, so the numeric order is tested for expenses too.
        Expense* refund = costs({ ExpenseVATLine { 0.19, 100, 19 } }, at(2026, 1, 12), QStringLiteral("creditNote"));
        refund->setInternalNumber(QStringLiteral("ER-10"));
        refund->setSellerName(QStringLiteral("Müller; Söhne GmbH"));
        refund->setPrecedingInvoiceNumber(QStringLiteral("2026/17"));

        Expense* postage = costs({ ExpenseVATLine { 0, 8.5, 0 } }, at(2026, 1, 12));
        postage->setInternalNumber(QStringLiteral("ER-9"));
        postage->setSellerName(QStringLiteral("Deutsche Post"));

        Expense* travel = costs({ ExpenseVATLine { 0.19, 100, 19 }, ExpenseVATLine { 0.07, 50, 3.5 } }, at(2026, 1, 15));
        travel->setInternalNumber(QStringLiteral("ER-11"));
        travel->setSellerName(QStringLiteral("Hotel Zürichsee"));
        // Written in lower case on purpose, as the journal shows currency codes in capitals.
        travel->setCurrencyCode(QStringLiteral("usd"));
        // 172.50 in dollars is 150.01 in euros. Split 119 : 53.50, the lines get 103.49 and 46.52,
        // which add up to the cent.
        travel->setGrossInBaseCurrencyValue(150.01);
        travel->setCategoryKey(QStringLiteral("travel"));

        Expense* lucerne = costs({ ExpenseVATLine { 0.077, 100, 7.7 } }, at(2026, 1, 16));
        lucerne->setInternalNumber(QStringLiteral("ER-13"));
        lucerne->setSellerName(QStringLiteral("Seminarhotel Luzern"));
        lucerne->setCurrencyCode(QStringLiteral("CHF"));
        // 107.70 francs at 7.7 % stand for 104.23 euros, a single line that takes the whole
        // converted amount.
        lucerne->setGrossInBaseCurrencyValue(104.23);
        lucerne->setTaxTreatmentRaw(QStringLiteral("foreignVAT"));

        Expense* open = costs({ ExpenseVATLine { 0.19, 40, 7.6 } }, at(2026, 1, 30));
        open->setInternalNumber(QStringLiteral("ER-12"));
        open->setSellerName(QStringLiteral("+Plus Werbung"));
        // costs() marks what it creates as reviewed, so the date has to be taken away again.
        open->setReviewedAt(std::nullopt);
        open->setDueDate(at(2026, 2, 14));
        ASSERT_SAVED(view());
    }

    // A Swiss company's month in francs: 8.1 %, 2.6 % and a euro expense converted to francs.
    void swissMonth()
    {
        Invoice* standard = invoice(1000, 0.081, QStringLiteral("paid"), at(2026, 1, 14));
        // Both invoices carry the same date, which leaves their order to the numbers.
        standard->setInvoiceNumber(QStringLiteral("2026-001"));
        standard->setClientNameSnapshot(QStringLiteral("Bäckerei Brunner AG"));
        Invoice* reduced = invoice(250, 0.026, QStringLiteral("paid"), at(2026, 1, 14));
        reduced->setInvoiceNumber(QStringLiteral("2026-002"));
        Expense* rent = costs({ ExpenseVATLine { 0.081, 2000, 162 } }, at(2026, 1, 2));
        // costs() creates expenses in euros, so one in the company's own currency has to say so.
        // The trade fair below stays at 357 euros and brings its value of 333.33 francs along.
        rent->setCurrencyCode(QStringLiteral("CHF"));
        rent->setSellerName(QStringLiteral("Immobilien Keller"));
        Expense* fair = costs({ ExpenseVATLine { 0.19, 300, 57 } }, at(2026, 1, 21));
        fair->setSellerName(QStringLiteral("Messe München"));
        fair->setGrossInBaseCurrencyValue(333.33);
        fair->setTaxTreatmentRaw(QStringLiteral("foreignVAT"));
        ASSERT_SAVED(view());
    }

    // Creates a reviewed euro expense whose amounts come from its VAT lines; callers change what
    // differs before they save. A failed applyVATLines() is reported with EXPECT, since
    // GoogleTest's ASSERT macros cannot be used in a method that returns a value.
    Expense* costs(const QList<ExpenseVATLine>& lines, const Date& date, const QString& kind = QStringLiteral("invoice"))
    {
        auto* expense = view().insert<Expense>();
        expense->setDocumentKindRaw(kind);
        expense->setInvoiceDate(date);
        expense->setCurrencyCode(QStringLiteral("EUR"));
        expense->setReviewedAt(date);
        // Received on the invoice date rather than today, so the file stays the same.
        expense->setReceivedDate(date);
        EXPECT_TRUE(expense->applyVATLines(lines).ok());
        return expense;
    }

    // Attaches an original to the expense. The byte size matches the 16 bytes of data, and the
    // import date is taken from the invoice so that it does not depend on the day of the run.
    void original(Expense* expense)
    {
        auto* document = view().insert<ExpenseDocument>();
        document->setRoleRaw(QStringLiteral("original"));
        document->setFileData(QByteArray("%PDF-1.7 receipt"));
        document->setByteSize(16);
        document->setContentType(QStringLiteral("com.adobe.pdf"));
        document->setSha256(QStringLiteral("3fa9c2d1e0"));
        document->setImportedAt(expense->invoiceDate());
        document->setExpense(expense);
    }

    // The journal the export writes for January 2026, also copied into the build folder.
    QByteArray journal(ReportDateBasis basis, const QString& currency, CompanyCountry country, const QString& copyName)
    {
        // The end is the first moment after the period, so 31 January is included in full. The
        // present is fixed as well, to keep the clock out of the result.
        AccountingExportRequest request;
        request.start = at(2026, 1, 1, 0);
        request.end = at(2026, 2, 1, 0);
        request.basis = basis;
        request.format = AccountingExportRequest::Format::journal;
        request.currencyCode = currency;
        request.country = country;
        request.now = at(2026, 2, 10);
        // The folder is deleted with its contents when the method returns, which is why the file
        // is read into memory and copied before that.
        QTemporaryDir folder;
        // The fetch requests name no order, so the order of the rows in the file has to come from
        // the export itself.
        const Result<AccountingExportResult> result = AccountingExporter::run(request,
            view().fetch<Invoice>(FetchRequest(Invoice::entityDescription())).value(),
            view().fetch<Expense>(FetchRequest(Expense::entityDescription())).value(), folder.path());
        EXPECT_TRUE(result.ok());
        if (!result)
            return {};
        // Declared after the folder and so destroyed before it: the file is closed by the time the
        // folder is removed, which Windows requires.
        QFile written(result.value().filePath);
        EXPECT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray data = written.readAll();
        // The macro has to expand to a string literal, as it is joined with the slash at compile
        // time. Opening for writing empties a copy left by an earlier run.
        QFile copy(QStringLiteral(TALLWICK_OUTPUT_DIR "/") + copyName);
        EXPECT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(data);
        return data;
    }

    // If the file cannot be opened, the failure names it and the empty result makes the comparison
    // fail too.
    static QByteArray golden(const QString& name)
    {
        QFile file(QStringLiteral(TALLWICK_GOLDEN_DIR "/") + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }

    // The first line that differs, for a readable failure.
    static std::string firstDifference(const QByteArray& actual, const QByteArray& expected)
    {
        // Splitting at the line feed leaves a carriage return at the end of its line, so a
        // differing line end counts as a difference.
        const QList<QByteArray> a = actual.split('\n');
        const QList<QByteArray> e = expected.split('\n');
        for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
            // value() gives an empty array past the end, which lets the longer file be walked to
            // its last line without a range check.
            if (a.value(i) != e.value(i))
                return "line " + std::to_string(i + 1) + "\n  written:  " + a.value(i).toStdString() + "\n  expected: "
                    + e.value(i).toStdString();
        }
        // Reached with unequal files when they differ only in empty lines at the end: "a" and
        // "a\n" give the same values at each index.
        return "same lines";
    }
};

// The document date selects here, so R-9 is part of January although its money came in February,
// and R-12 counts with its full 226.
TEST_F(JournalGoldenTest, GermanMonthOnTheDocumentBasis)
{
    germanMonth();
    const QByteArray written = journal(ReportDateBasis::document, QStringLiteral("EUR"), CompanyCountry::germany,
        QStringLiteral("journal-de-document.csv"));
    const QByteArray expected = golden(QStringLiteral("journal-de-document.csv"));
    EXPECT_EQ(written, expected) << firstDifference(written, expected);
}

// The same month selected by payment: R-9 drops out, and R-12 contributes the 113 received on 28
// January.
TEST_F(JournalGoldenTest, GermanMonthOnThePaymentBasis)
{
    germanMonth();
    const QByteArray written = journal(ReportDateBasis::payment, QStringLiteral("EUR"), CompanyCountry::germany,
        QStringLiteral("journal-de-payment.csv"));
    const QByteArray expected = golden(QStringLiteral("journal-de-payment.csv"));
    EXPECT_EQ(written, expected) << firstDifference(written, expected);
}

// Francs bring the decimal point in place of the comma, and the converted column now holds franc
// amounts.
TEST_F(JournalGoldenTest, SwissMonthInFrancs)
{
    swissMonth();
    const QByteArray written = journal(ReportDateBasis::document, QStringLiteral("CHF"), CompanyCountry::switzerland,
        QStringLiteral("journal-ch-document.csv"));
    const QByteArray expected = golden(QStringLiteral("journal-ch-document.csv"));
    EXPECT_EQ(written, expected) << firstDifference(written, expected);
}

} // namespace
