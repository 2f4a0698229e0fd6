// The journal for the tax adviser: the file's bytes, the cell rule, rates and amounts as written,
// credit notes, other taxes, the foreign-currency split and the order of the rows.
#include "ReportsTestSupport.h"

#include "export/accountant/JournalRow.h"

#include "csv_import/CSVCell.h"

#include <QFile>

namespace {

// The period the row tests share. It ends at the start of 1 February, so a payment of 5 February
// lies outside; the basis decides whether document or payment dates are held against it.
AccountingScope january(ReportDateBasis basis = ReportDateBasis::document)
{
    return AccountingScope::make(at(2026, 1, 1, 0), at(2026, 2, 1, 0), basis, at(2026, 3, 1));
}

// These tests work below the export: JournalRow::rows() turns stored documents into rows, file()
// turns rows into bytes, and lines() and cells() take the bytes apart again. Values are checked
// partly on the rows and partly on the written cells. Cells are found by column key, so moving a
// column does not break a test, while adding one changes the expected count of 26.
class JournalTest : public ReportsTest
{
protected:
    // Takes off the three bytes of the byte order mark, which would otherwise stick to the first
    // heading, and the final line end, which would otherwise yield an empty last entry. Entry 0 is
    // the header, so the first row is entry 1.
    static QStringList lines(const QByteArray& data)
    {
        EXPECT_TRUE(data.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(data.endsWith("\r\n"));
        QString text = QString::fromUtf8(data.mid(3));
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }

    // The separator is derived from the currency, so a test that passes CHF gets points in rates
    // and amounts alike. Days are written in the system's time zone.
    static QByteArray file(const QList<JournalRow>& rows, const QString& currency = QStringLiteral("EUR"))
    {
        return JournalRow::csvData(rows, currency, JournalRow::decimalSeparator(currency), QTimeZone::systemTimeZone());
    }

    // The cells of a row line; none of the cells used here are quoted.
    static QStringList cells(const QString& line)
    {
        return line.split(QLatin1Char(';'));
    }

    // The key has to exist: an unknown one gives -1, which is no valid index into the cells.
    static int column(const char* key)
    {
        return int(JournalRow::columnKeys().indexOf(QLatin1String(key)));
    }

    // Creates a reviewed euro expense without saving it. The fetches in these tests also return
    // unsaved objects, so a caller can still change currency or converted amount on the returned
    // expense before building rows.
    Expense* withLines(const QList<ExpenseVATLine>& vatLines, const Date& date, const QString& kind = QStringLiteral("invoice"))
    {
        auto* expense = view().insert<Expense>();
        expense->setDocumentKindRaw(kind);
        expense->setInvoiceDate(date);
        expense->setCurrencyCode(QStringLiteral("EUR"));
        expense->setReviewedAt(date);
        EXPECT_TRUE(expense->applyVATLines(vatLines).ok());
        return expense;
    }
};

TEST_F(JournalTest, EmptyJournalIsBomHeaderAndOneLineEnd)
{
    const QByteArray data = file({});
    const QStringList written = lines(data);
    ASSERT_EQ(written.size(), 1);
    // The number of columns is part of the format the tests hold fixed.
    EXPECT_EQ(cells(written[0]).size(), 26);
    // The heading names the company's currency, so it changes with the currency passed to
    // csvData().
    EXPECT_EQ(cells(written[0])[column("grossInBaseCurrency")], QStringLiteral("Brutto in EUR"));
    EXPECT_EQ(data.count("\r\n"), 1);
    // One line feed in total and one pair of carriage return and line feed: together they show
    // that no bare line feed is written.
    EXPECT_EQ(data.count('\n'), 1);
}

TEST_F(JournalTest, CellRuleDefusesFormulasAndQuotesSeparators)
{
    // An apostrophe goes before a text whose very first character is =, +, -, @ or a tab; a blank
    // in front is enough to leave the text alone. It is added before the quoting and so ends up
    // inside the quotes, as in "=a;b". Commas are quoted too, although the journal separates with
    // semicolons, and a carriage return with its line feed becomes one blank, not two.
    const QList<std::pair<QString, QString>> cases {
        { QStringLiteral("=SUMME(A1)"), QStringLiteral("'=SUMME(A1)") },
        { QStringLiteral("+49 30 1234"), QStringLiteral("'+49 30 1234") },
        { QStringLiteral("-5"), QStringLiteral("'-5") },
        { QStringLiteral("@home"), QStringLiteral("'@home") },
        { QStringLiteral("\tx"), QStringLiteral("'\tx") },
        { QStringLiteral(" =x"), QStringLiteral(" =x") },
        { QStringLiteral("Müller; Söhne"), QStringLiteral("\"Müller; Söhne\"") },
        { QStringLiteral("Meier, Anna"), QStringLiteral("\"Meier, Anna\"") },
        { QStringLiteral("Das \"Beste\""), QStringLiteral("\"Das \"\"Beste\"\"\"") },
        { QStringLiteral("Zeile 1\r\nZeile 2\rZeile 3\nZeile 4"), QStringLiteral("Zeile 1 Zeile 2 Zeile 3 Zeile 4") },
        { QStringLiteral("=a;b"), QStringLiteral("\"'=a;b\"") },
        { QString(), QString() },
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(CSVCell::escaped(input, false), expected) << input.toStdString();
}

TEST_F(JournalTest, RatesAndSeparators)
{
    EXPECT_EQ(JournalRow::decimalSeparator(QStringLiteral("EUR")), QStringLiteral(","));
    EXPECT_EQ(JournalRow::decimalSeparator(QStringLiteral("CHF")), QStringLiteral("."));
    // A rate is a fraction shown as a percentage without needless decimals. Whole numbers keep
    // their zeros, so 0.2 is 20 and not 2. Binary fractions make rounding necessary: 0.07 times
    // 100 is 7.000000000000001 in a double.
    const QList<std::tuple<double, QString, QString>> cases {
        { 0.19, QStringLiteral(","), QStringLiteral("19") },
        { 0.077, QStringLiteral(","), QStringLiteral("7,7") },
        { 0.081, QStringLiteral("."), QStringLiteral("8.1") },
        { 0.081, QStringLiteral(","), QStringLiteral("8,1") },
        { 0.2, QStringLiteral(","), QStringLiteral("20") },
        { 0.055, QStringLiteral(","), QStringLiteral("5,5") },
        { 0.0, QStringLiteral(","), QStringLiteral("0") },
    };
    for (const auto& [rate, separator, expected] : cases)
        EXPECT_EQ(JournalRow::rateText(rate, separator), expected) << rate;
}

TEST_F(JournalTest, CreditNoteIsNegativeWithoutApostrophe)
{
    withLines({ ExpenseVATLine { 0.19, 100, 19 } }, at(2026, 1, 12), QStringLiteral("creditNote"));
    const QList<JournalRow> rows = JournalRow::rows({}, view().fetch<Expense>(FetchRequest(Expense::entityDescription())).value(),
        january(), QStringLiteral("EUR"), CompanyCountry::germany);
    ASSERT_EQ(rows.size(), 1);
    const QStringList row = cells(lines(file(rows))[1]);
    // The minus sign would earn a text cell an apostrophe, and a spreadsheet would then read text
    // instead of a number; amounts must not pass through that rule.
    EXPECT_EQ(row[column("net")], QStringLiteral("-100,00"));
    EXPECT_EQ(row[column("tax")], QStringLiteral("-19,00"));
    EXPECT_EQ(row[column("gross")], QStringLiteral("-119,00"));
    EXPECT_EQ(row[column("inputTax")], QStringLiteral("-19,00"));
    // The sign belongs to the amounts, the rate stays positive.
    EXPECT_EQ(row[column("rate")], QStringLiteral("19"));
    EXPECT_EQ(row[column("kind")], QStringLiteral("Ausgabe"));
    EXPECT_EQ(row[column("documentDate")], QStringLiteral("2026-01-12"));
    // The expense is already in the company's currency, so there is nothing to convert and the
    // cell stays empty.
    EXPECT_TRUE(row[column("grossInBaseCurrency")].isEmpty());
}

TEST_F(JournalTest, OtherTaxTypeKeepsNoInputTaxAndLowerCaseVatCounts)
{
    // The last value of a line is its tax type. "vat" in lower case has to count as VAT with 19.00
    // of input tax, while the 1.00 of the other type must not be reclaimed.
    withLines({ ExpenseVATLine { 0.19, 100, 19, std::nullopt, QStringLiteral("vat") },
                  ExpenseVATLine { 0.05, 20, 1, std::nullopt, QStringLiteral("ENERGY") } },
        at(2026, 1, 12));
    const QList<JournalRow> rows = JournalRow::rows({}, view().fetch<Expense>(FetchRequest(Expense::entityDescription())).value(),
        january(), QStringLiteral("EUR"), CompanyCountry::germany);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(cents(*rows[0].inputTax), 1900);
    EXPECT_EQ(rows[1].taxTreatment, QStringLiteral("Andere Steuer: ENERGY"));
    EXPECT_EQ(cents(*rows[1].inputTax), 0);
    // Negative zero equals zero, so the comparison of cents cannot notice it, but it could be
    // written as "-0,00".
    EXPECT_FALSE(std::signbit(*rows[1].inputTax));
}

TEST_F(JournalTest, ForeignCurrencySplitAddsUpToTheBaseExactly)
{
    Expense* foreign = withLines({ ExpenseVATLine { 0.19, 100, 19 }, ExpenseVATLine { 0.07, 50, 3.5 } }, at(2026, 1, 15));
    foreign->setCurrencyCode(QStringLiteral("usd"));
    foreign->setGrossInBaseCurrencyValue(150.01);
    // No converted amount is set here. Its rows have to leave the value out, because a zero would
    // read as a real amount.
    Expense* unconverted = withLines({ ExpenseVATLine { 0.19, 10, 1.9 }, ExpenseVATLine { 0.07, 10, 0.7 } }, at(2026, 1, 16));
    unconverted->setCurrencyCode(QStringLiteral("USD"));
    const QList<JournalRow> rows = JournalRow::rows({}, view().fetch<Expense>(FetchRequest(Expense::entityDescription())).value(),
        january(), QStringLiteral("EUR"), CompanyCountry::germany);
    ASSERT_EQ(rows.size(), 4);
    // The expense was given "usd"; the row carries the code in capitals.
    EXPECT_EQ(rows[0].currency, QStringLiteral("USD"));
    // Both values are dereferenced next, so the test has to stop here if one is absent.
    ASSERT_TRUE(rows[0].grossInBaseCurrency && rows[1].grossInBaseCurrency);
    EXPECT_EQ(cents(*rows[0].grossInBaseCurrency) + cents(*rows[1].grossInBaseCurrency), 15001);
    // In proportion to 119 : 53.50.
    EXPECT_EQ(cents(*rows[0].grossInBaseCurrency), 10349);
    EXPECT_FALSE(rows[2].grossInBaseCurrency);
    EXPECT_FALSE(rows[3].grossInBaseCurrency);
}

TEST_F(JournalTest, NumbersInNumericOrderAndIncomeFirstOnADay)
{
    // Inserted in the opposite order of the expected rows, on one day, so neither insertion nor
    // date can produce the result by chance.
    Invoice* ten = invoice(100, 0.19, QStringLiteral("sent"), at(2026, 1, 20));
    ten->setInvoiceNumber(QStringLiteral("R-10"));
    Invoice* nine = invoice(100, 0.07, QStringLiteral("sent"), at(2026, 1, 20));
    nine->setInvoiceNumber(QStringLiteral("R-9"));
    withLines({ ExpenseVATLine { 0.19, 10, 1.9 } }, at(2026, 1, 20));
    const QList<JournalRow> rows = JournalRow::rows(view().fetch<Invoice>(FetchRequest(Invoice::entityDescription())).value(),
        view().fetch<Expense>(FetchRequest(Expense::entityDescription())).value(), january(), QStringLiteral("EUR"),
        CompanyCountry::germany);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].number, QStringLiteral("R-9"));
    EXPECT_EQ(rows[1].number, QStringLiteral("R-10"));
    // The expense has no number and shares the day with the invoices; its kind alone puts it last.
    EXPECT_EQ(rows[2].kind, JournalRow::Kind::expense);
    EXPECT_EQ(cents(rows[0].gross), 10700);
    // An exact comparison of doubles holds because the rate is passed on as stored and not
    // recalculated from the amounts.
    EXPECT_EQ(*rows[1].rate, 0.19);

    const QByteArray data = file(rows);
    const QStringList written = lines(data);
    // The header and three rows.
    ASSERT_EQ(written.size(), 4);
    const QStringList first = cells(written[1]);
    ASSERT_EQ(first.size(), 26);
    EXPECT_EQ(first[column("net")], QStringLiteral("100,00"));
    EXPECT_EQ(first[column("tax")], QStringLiteral("7,00"));
    EXPECT_EQ(first[column("rate")], QStringLiteral("7"));
    // The name comes from the invoice() helper; its umlaut also shows that the text survives the
    // way through UTF-8.
    EXPECT_EQ(first[column("partner")], QStringLiteral("Bäckerei Sommer"));
    EXPECT_EQ(first[column("currency")], QStringLiteral("EUR"));
    QFile out(QStringLiteral(TALLWICK_OUTPUT_DIR "/journal-eur.csv"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(data);
}

TEST_F(JournalTest, SwissRatesUseThePoint)
{
    invoice(100, 0.081, QStringLiteral("sent"), at(2026, 1, 20));
    const QList<JournalRow> rows = JournalRow::rows(view().fetch<Invoice>(FetchRequest(Invoice::entityDescription())).value(),
        {}, january(), QStringLiteral("CHF"), CompanyCountry::switzerland);
    ASSERT_EQ(rows.size(), 1);
    const QStringList row = cells(lines(file(rows, QStringLiteral("CHF")))[1]);
    EXPECT_EQ(row[column("rate")], QStringLiteral("8.1"));
    EXPECT_EQ(row[column("net")], QStringLiteral("100.00"));
    // Amounts keep two decimals, hence 108.10, whereas the rate above is cut to 8.1.
    EXPECT_EQ(row[column("gross")], QStringLiteral("108.10"));
    EXPECT_EQ(row[column("currency")], QStringLiteral("CHF"));
}

TEST_F(JournalTest, PaymentBasisGivesOneRowPerShareOfEachPayment)
{
    // Dated in December 2025 and so outside the period: on the document basis this invoice would
    // give no row at all.
    Invoice* document = invoice(100, 0.19, QStringLiteral("sent"), at(2025, 12, 10));
    // Half of the gross of 119. Its share is 50.00 net and 9.50 tax, and the equal payment in
    // February must not add a second row.
    pay(document, 59.5, at(2026, 1, 5));
    pay(document, 59.5, at(2026, 2, 5));
    const QList<JournalRow> rows = JournalRow::rows(view().fetch<Invoice>(FetchRequest(Invoice::entityDescription())).value(),
        {}, january(ReportDateBasis::payment), QStringLiteral("EUR"), CompanyCountry::germany);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].paidDate, at(2026, 1, 5));
    EXPECT_EQ(cents(rows[0].gross), 5950);
    EXPECT_EQ(cents(rows[0].tax), 950);
    EXPECT_EQ(cents(rows[0].net), 5000);
}

} // namespace
