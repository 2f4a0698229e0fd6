// Preparing a reading: the amount style and slash order chosen for the whole document and the values of each
// segment, over small pages laid out from lines of text.
#include "GridPageSupport.h"

#include "Murello/AmountAnalyzer.h"
#include "Murello/ReceiptPage.h"
#include "Murello/TaxLineCandidates.h"

#include <gtest/gtest.h>

using namespace Murello;

namespace {

// Each line becomes a row of words set in a fixed-pitch grid, so the words of a line form one segment.
TextLayout layoutOf(const QStringList &lines)
{
    TextPage page;
    for (qsizetype row = 0; row < lines.size(); ++row) {
        double x = 0.05;
        for (const QString &word : lines[row].split(u' ', Qt::SkipEmptyParts)) {
            const double width = 0.008 * double(word.size());
            page.words.append({ word, Rect { x, 0.05 + 0.03 * double(row), width, 0.012 }, 1.0f, std::nullopt });
            x += width + 0.006;
        }
    }
    return TextLayout::build({ page });
}

MurelloContext contextIn(std::optional<QString> country)
{
    return MurelloContext({}, {}, {}, {}, QDateTime(QDate(2024, 3, 10), QTime(12, 0)), QCalendar(),
        std::move(country), {}, false, 0, false);
}

QList<AmountToken> allAmounts(const ReceiptPage &view)
{
    QList<AmountToken> amounts;
    for (const SegmentValues &values : view.values())
        amounts += values.amounts;
    return amounts;
}

} // namespace

TEST(ReceiptPageTest, SpaceGroupingFollowsTheCountryOrTheWording)
{
    const QStringList german { u"Gesamtbetrag 1 234,56"_qs };
    const std::tuple<QStringList, std::optional<QString>, bool> cases[] = {
        { german, u"DE"_qs, false },
        { german, std::nullopt, false },
        { german, u"fr"_qs, true },
        { german, u"CH"_qs, true },
        { german, u"LI"_qs, true },
        { german, u"AT"_qs, false },
        { { u"Montant TTC 1 234,56"_qs }, u"DE"_qs, true },
        { { u"Total 1 234,56 CHF"_qs }, std::nullopt, true },
    };
    for (const auto &[lines, country, grouped] : cases) {
        ReceiptPage view(layoutOf(lines), {}, contextIn(country));
        EXPECT_EQ(view.amountStyle().allowsSpaceGrouping, grouped) << lines.join(u'|').toStdString();
        const QList<AmountToken> amounts = allAmounts(view);
        ASSERT_FALSE(amounts.isEmpty());
        EXPECT_EQ(amounts.last().value, *Decimal::parse(grouped ? u"1234.56"_qs : u"234.56"_qs));
    }
}

TEST(ReceiptPageTest, OneSlashOrderForTheWholeDocument)
{
    const auto firstDay = [](const QStringList &lines) {
        ReceiptPage view(layoutOf(lines), {}, contextIn(u"DE"_qs));
        for (const SegmentValues &values : view.values()) {
            for (const DateToken &date : values.dates)
                EXPECT_EQ(date.order, DateToken::Order::fixed);
        }
        return view.values().first().dates.value(0).day;
    };
    // A date that can only be day first decides for the ambiguous one.
    EXPECT_EQ(firstDay({ u"Datum 03/04/2024"_qs, u"Lieferung 25/03/2024"_qs }), (ReceiptDay { 2024, 4, 3 }));
    EXPECT_EQ(firstDay({ u"Date 03/04/2024"_qs, u"Shipped 03/25/2024"_qs }), (ReceiptDay { 2024, 3, 4 }));
    // No vote: day first unless the document has a US address.
    EXPECT_EQ(firstDay({ u"Date 03/04/2024"_qs }), (ReceiptDay { 2024, 4, 3 }));
    EXPECT_EQ(firstDay({ u"Date 03/04/2024"_qs, u"Springfield, IL 62701"_qs }), (ReceiptDay { 2024, 3, 4 }));
}

TEST(ReceiptPageTest, SegmentValuesAndReferenceDay)
{
    ReceiptPage view(layoutOf({ u"MwSt 19 % 19,00"_qs, u"Leistungszeitraum 01.03.2024 - 31.03.2024"_qs }), {},
        contextIn(u"DE"_qs));
    EXPECT_EQ(view.referenceDay(), (ReceiptDay { 2024, 3, 10 }));
    ASSERT_EQ(view.values().size(), view.layout().segments.size());
    ASSERT_EQ(view.values().size(), 2);
    EXPECT_EQ(view.values()[0].percents.value(0).value, Decimal(19));
    EXPECT_EQ(view.values()[0].amounts.value(0).value, Decimal(19));
    ASSERT_EQ(view.values()[1].periods.size(), 1);
    EXPECT_EQ(view.values()[1].periods[0].end, (ReceiptDay { 2024, 3, 31 }));
    EXPECT_NEAR(view.medianHeight(), 0.012, 1e-9);
}

namespace {

TaxLineCandidates taxLinesOf(const QStringList &lines)
{
    ReceiptPage view(layoutOf(lines), {}, contextIn(u"DE"_qs));
    return TaxLineCandidates::read(view);
}

std::string describe(const TaxLineCandidates &found)
{
    std::string out;
    for (const LineCandidate &line : found.lines) {
        out += line.rate.toString().toStdString() + "/" + line.net.toString().toStdString() + "/"
            + line.tax.toString().toStdString() + " score " + std::to_string(line.score) + "; ";
    }
    return out;
}

struct ExpectedLine
{
    const char16_t *rate;
    const char16_t *net;
    const char16_t *tax;
    int score;
};

struct TaxLineCase
{
    QStringList lines;
    std::vector<ExpectedLine> expected;
};

} // namespace

TEST(TaxLineCandidatesTest, LinesOfStatementsAndRows)
{
    const TaxLineCase cases[] = {
        { { u"Gesamt 119,00 EUR inkl. 19 % MwSt"_qs }, { { u"0.19", u"100", u"19", 16 } } },
        { { u"inkl. 19 % MwSt 119,00"_qs }, {} },
        { { u"Summe 119,00 inkl. 19 % MwSt"_qs, u"238,00 inkl. 19 % MwSt"_qs }, { { u"0.19", u"300", u"57", 16 } } },
        { { u"MwSt 19 % 100,00 19,00"_qs }, { { u"0.19", u"100", u"19", 28 } } },
        { { u"19 % MwSt 100,00 19,00 119,00"_qs }, { { u"0.19", u"100", u"19", 28 } } },
        { { u"MwSt 100,00 19,00"_qs }, { { u"0.19", u"100", u"19", 20 } } },
        { { u"Nettobetrag 19 % 100,00"_qs, u"MwSt 19 % 19,00"_qs }, { { u"0.19", u"100", u"19", 32 } } },
        // 0.02 fits as the tax of 0.00 but exceeds 30 % of that net plus a cent: no line, and the reverse
        // reading (0.00 as the tax of 0.02) is not tried.
        { { u"MwSt 19 % 0,00 0,02"_qs }, {} },
        // A receipt's VAT row read with its 5s as 6s: the printed 7 % fits no two of the amounts, and the
        // 5.5 % they suggest is no German rate. The net one digit apart whose tax at 7 % is the row's tax, and
        // whose gross is one digit apart from the one read, is the line, less sure than one read right; the
        // misread 6.47 it explains no more. The printed 19 % leaves no such net. The 19 % a misread "10 %"
        // stands for is a rate of the country.
        { { u"Mehrwertst. ohne MwSt mit MwSt"_qs, u"E 7,0% 0,36 6,11 6,47"_qs },
            { { u"0.07", u"5.11", u"0.36", 12 } } },
        { { u"Mehrwertst. ohne MwSt mit MwSt"_qs, u"E 19% 0,36 6,11 6,47"_qs }, {} },
        // The same row with only the net misread: its tax before its gross fits to the cent, where the gross
        // taken for a net would fit its tax only two cents off.
        { { u"Mehrwertst. ohne MwSt mit MwSt"_qs, u"E 7,0% 0,36 6,11 5,47"_qs },
            { { u"0.07", u"5.11", u"0.36", 14 } } },
        { { u"Mehrwertst. ohne MwSt mit MwSt"_qs, u"A 10% 3,80 20,00 23,80"_qs }, { { u"0.19", u"20", u"3.8", 18 } } },
        // A receipt scanned upside down and read turned upright, with blanks read after the rate's and the
        // net's decimal points.
        { { u"MWST-CODE NETTO-Entgelt MHST-Betrag"_qs, u"19. 00 % 16. 80 3.19"_qs }, { { u"0.19", u"16.8", u"3.19", 18 } } },
        // A Marktkauf table's 19 % row with its tax read apart ("2 98") and its gross with a 6 read as 5: the tax
        // the rate makes of the net adds up to one digit apart from the gross read. Two digits apart, no line.
        { { u"Mast NETTO MwSt UMSATZ"_qs, u"u 19% 15,68 2 98 18,56"_qs }, { { u"0.19", u"15.68", u"2.98", 12 } } },
        { { u"Mast NETTO MwSt UMSATZ"_qs, u"u 19% 15,68 2 98 18,21"_qs }, {} },
    };
    for (const TaxLineCase &example : cases) {
        const TaxLineCandidates found = taxLinesOf(example.lines);
        const std::string context = example.lines.join(u" | "_qs).toStdString() + " gave " + describe(found);
        ASSERT_EQ(size_t(found.lines.size()), example.expected.size()) << context;
        for (size_t i = 0; i < example.expected.size(); ++i) {
            const LineCandidate &line = found.lines[qsizetype(i)];
            EXPECT_EQ(line.rate, *Decimal::parse(QString::fromUtf16(example.expected[i].rate))) << context;
            EXPECT_EQ(line.net, *Decimal::parse(QString::fromUtf16(example.expected[i].net))) << context;
            EXPECT_EQ(line.tax, *Decimal::parse(QString::fromUtf16(example.expected[i].tax))) << context;
            EXPECT_EQ(line.score, example.expected[i].score) << context;
        }
    }
}

TEST(TaxLineCandidatesTest, PartialLinesAndBaseAmounts)
{
    const TaxLineCandidates one = taxLinesOf({ u"MwSt 19 % 19,00"_qs });
    ASSERT_EQ(one.partials.size(), 1);
    EXPECT_EQ(one.partials[0].tax, Decimal(19));
    EXPECT_EQ(one.partials[0].score, 26);
    // The amount after "auf" is the base: only the tax stays for a partial line.
    const TaxLineCandidates based = taxLinesOf({ u"19 % MwSt auf 100,00 = 19,00"_qs });
    ASSERT_EQ(based.partials.size(), 1);
    EXPECT_EQ(based.partials[0].tax, Decimal(19));
    // A tax identifier makes the row no tax row.
    EXPECT_TRUE(taxLinesOf({ u"USt-IdNr. 19 % 19,00"_qs }).partials.isEmpty());
}

TEST(TaxLineCandidatesTest, ReadLinesExplainTheTotal)
{
    const TaxLineCandidates found = taxLinesOf({ u"19 % MwSt 100,00 19,00 119,00"_qs, u"7 % MwSt 50,00 3,50 53,50"_qs });
    TaxLines::HypothesisInput input;
    input.lines = found.lines;
    input.partials = found.partials;
    const Hypothesis fits = TaxLines::bestHypothesis(*Decimal::parse(u"172.52"_qs), input);
    ASSERT_EQ(fits.lines.size(), 2);
    EXPECT_TRUE(fits.consistent);
    EXPECT_NE(TaxLines::bestHypothesis(*Decimal::parse(u"172.55"_qs), input).lines.size(), 2);

    // The toom receipt's table as recognition read it on a scan cut off at the paper's top and bottom, its net
    // 16.80 read "16. 86": the total 19.99 less the tax 3.19 is the net, and 3.19 is 19 % of it.
    const TaxLineCandidates misread = taxLinesOf({ u"MWST-CODE NETTO-Entgelt MWST-Betrag"_qs, u"19.00 % 16. 86 3.19"_qs });
    TaxLines::HypothesisInput table;
    table.lines = misread.lines;
    table.partials = misread.partials;
    const Hypothesis toom = TaxLines::bestHypothesis(*Decimal::parse(u"19.99"_qs), table);
    ASSERT_EQ(toom.lines.size(), 1) << describe(misread);
    EXPECT_EQ(toom.lines[0].rate, *Decimal::parse(u"0.19"_qs));
    EXPECT_EQ(toom.lines[0].net, *Decimal::parse(u"16.80"_qs));
    EXPECT_EQ(toom.lines[0].tax, *Decimal::parse(u"3.19"_qs));
    EXPECT_TRUE(toom.consistent);
    EXPECT_FALSE(toom.derived);

    // The whole table of that Marktkauf receipt as read: its 7 % row without rate or tax, its 19 % row mended. The
    // two lines add up to the total 28,81 to the cent.
    const TaxLineCandidates marktkauf = taxLinesOf({ u"Mast NETTO MwSt UMSATZ"_qs, u"Bo 9,49 0.66 10,15"_qs,
        u"u 19% 15,68 2 98 18,56"_qs });
    TaxLines::HypothesisInput rows;
    rows.lines = marktkauf.lines;
    rows.partials = marktkauf.partials;
    const Hypothesis both = TaxLines::bestHypothesis(*Decimal::parse(u"28.81"_qs), rows);
    ASSERT_EQ(both.lines.size(), 2) << describe(marktkauf);
    Decimal sum;
    for (const LineCandidate &line : both.lines)
        sum += line.net + line.tax;
    EXPECT_EQ(sum, *Decimal::parse(u"28.81"_qs));
    EXPECT_TRUE(both.consistent);
    EXPECT_FALSE(both.derived);
}

namespace {

MurelloContext ownContext(QStringList names, QStringList vatIDs, QStringList taxNumbers = {})
{
    return MurelloContext(std::move(names), std::move(vatIDs), std::move(taxNumbers), {},
        QDateTime(QDate(2024, 3, 10), QTime(12, 0)), QCalendar(), u"DE"_qs, {}, false, 0, false);
}

QStringList recipientTexts(const ReceiptPage &view)
{
    QStringList texts;
    for (const TextSegment &segment : view.layout().segments) {
        if (view.recipientSegments().contains(segment.id))
            texts.append(segment.text);
    }
    return texts;
}

} // namespace

TEST(ReceiptPageTest, RecipientBlock)
{
    const QString ownVATID = u"DE136695976"_qs;
    ASSERT_TRUE(ValueParsers::isValidGermanVATID(ownVATID));
    const struct
    {
        const char *name;
        QStringList lines;
        QStringList ownNames;
        QStringList ownVATIDs;
        QStringList recipient;
    } cases[] = {
        { "a bill-to label alone marks its block up to the invoice number",
            { u"Rechnung an"_qs, u"Hans Meier"_qs, u"Lindenweg 3"_qs, u"12345 Musterstadt"_qs,
                u"Rechnungsnummer 4711"_qs, u"Gesamtbetrag 10,00 EUR"_qs },
            {}, {}, { u"Rechnung an"_qs, u"Hans Meier"_qs, u"Lindenweg 3"_qs, u"12345 Musterstadt"_qs } },
        { "a bill-to label before a customer number marks nothing",
            { u"Kunde 12345"_qs, u"Hans Meier"_qs, u"Lindenweg 3"_qs }, {}, {}, {} },
        { "the seven rows below the label at most",
            { u"Rechnung an"_qs, u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs, u"F"_qs, u"G"_qs, u"H"_qs }, {}, {},
            { u"Rechnung an"_qs, u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs, u"F"_qs, u"G"_qs } },
        { "a VAT-ID label ends the block",
            { u"Rechnung an"_qs, u"Kunde Nord AG"_qs, u"USt-IdNr. "_qs + ownVATID, u"Hafenweg 1"_qs }, {}, {},
            { u"Rechnung an"_qs, u"Kunde Nord AG"_qs } },
        { "unless it is the customer's",
            { u"Rechnung an"_qs, u"Kunde Nord AG"_qs, u"Ihre USt-IdNr. "_qs + ownVATID, u"Hafenweg 1"_qs }, {}, {},
            { u"Rechnung an"_qs, u"Kunde Nord AG"_qs, u"Ihre USt-IdNr. "_qs + ownVATID, u"Hafenweg 1"_qs } },
        { "or carries the company's own VAT ID",
            { u"Rechnung an"_qs, u"Kunde Nord AG"_qs, u"USt-IdNr. "_qs + ownVATID, u"Hafenweg 1"_qs }, {},
            { u"de 136 695 976"_qs },
            { u"Rechnung an"_qs, u"Kunde Nord AG"_qs, u"USt-IdNr. "_qs + ownVATID, u"Hafenweg 1"_qs } },
        { "the address under a return address line",
            { u"Berger GmbH · Lindenstraße 5 · 80331 München"_qs, u"Hans Meier"_qs, u"Lindenweg 3"_qs,
                u"12345 Musterstadt"_qs, QString(), QString(), u"Rechnung"_qs },
            {}, {}, { u"Hans Meier"_qs, u"Lindenweg 3"_qs, u"12345 Musterstadt"_qs } },
        { "\"An\" alone at the start of its line",
            { u"An"_qs, u"Hans Meier"_qs, u"Lindenweg 3"_qs, u"12345 Musterstadt"_qs, QString(), QString(),
                QString(), QString(), u"Rechnung"_qs },
            {}, {}, { u"An"_qs, u"Hans Meier"_qs, u"Lindenweg 3"_qs, u"12345 Musterstadt"_qs } },
        { "the company's own name and the lines below it",
            { u"Baumarkt Süd"_qs, QString(), QString(), u"Meier Bau GmbH"_qs, u"Lindenweg 3"_qs,
                u"12345 Musterstadt"_qs },
            { u"Meier Bau"_qs }, {}, { u"Meier Bau GmbH"_qs, u"Lindenweg 3"_qs, u"12345 Musterstadt"_qs } },
    };
    for (const auto &c : cases) {
        ReceiptPage view(MurelloTest::gridLayout({ c.lines }), {}, ownContext(c.ownNames, c.ownVATIDs));
        EXPECT_EQ(recipientTexts(view), c.recipient) << c.name;
    }
}

TEST(ReceiptPageTest, AmountsOfTheRecipientBlockAreNoCandidates)
{
    ReceiptPage view(MurelloTest::gridLayout({ { u"Rechnung an"_qs, u"Hans Meier"_qs,
                                 u"Guthaben 50,00 EUR"_qs, QString(), QString(), u"Gesamtbetrag 20,00 EUR"_qs } }),
        {}, ownContext({}, {}));
    const QList<AmountCandidate> candidates = AmountAnalyzer(view).candidates();
    ASSERT_EQ(candidates.size(), 1);
    EXPECT_EQ(candidates.first().value, *Decimal::parse(u"20"_qs));
}

TEST(ReceiptPageTest, TwoLettersReadOutOfABarcodeOpenNoAddress)
{
    // A till receipt lying on a dark lid (softmatic/vision-data, 2D/Receipts, CC-BY-4.0): the strokes of a
    // barcode's edge were read as "an" at the end of a row, whose block below, the total, the card payment and
    // the tax table, was taken for the buyer's address, and no total was found at all. Read alone in its line
    // but unsure, the two letters are no label either.
    const QStringList tail { u"SUMME EUR  26,90"_qs, u"Mastercard  EUR  26,90"_qs, u"MwSt  NETTO  MwSt  UMSATZ"_qs,
        u"B 7%  8,87  0,62  9,49"_qs, u"C 19%  14,63  2,78  17,41"_qs };
    const struct
    {
        const char *what;
        QStringList lines;
        float confidence;
    } cases[] = {
        { "at the end of a row, read for sure", QStringList { u"SALATBAR  2,42 B"_qs, u"Posten: 11  on mon me  an"_qs } + tail,
            0.95f },
        { "at the end of a row, unsure", QStringList { u"SALATBAR  2,42 B"_qs, u"Posten: 11  on mon me  an"_qs } + tail,
            0.45f },
        { "alone, unsure", QStringList { u"SALATBAR  2,42 B"_qs, u"Posten: 11"_qs, u"an"_qs } + tail, 0.45f },
        // Read out of the bars above the till's line of its number, day and time, which then went as well.
        { "beside a stroke, unsure", QStringList { u"SALATBAR  2,42 B"_qs, u"Posten: 11"_qs, u"AN ="_qs } + tail, 0.11f },
    };
    for (const auto &c : cases) {
        Murello::TextPage page = MurelloTest::gridPage(c.lines);
        page.source = ReceiptTextSource::ocr;
        for (TextWord &word : page.words)
            word.confidence = QStringList { u"an"_qs, u"AN"_qs, u"="_qs }.contains(word.text.trimmed()) ? c.confidence : 0.95f;
        ReceiptPage view(TextLayout::build({ page }), {}, ownContext({}, {}));
        EXPECT_TRUE(recipientTexts(view).isEmpty()) << c.what << ": " << recipientTexts(view).join(u" / "_qs).toStdString();
        const AmountAnalysis amounts = AmountAnalyzer(view).analyze(std::nullopt);
        ASSERT_TRUE(amounts.amounts.has_value()) << c.what;
        EXPECT_EQ(amounts.amounts->gross, *Decimal::parse(u"26.90"_qs)) << c.what;
    }

    // A sender and a recipient side by side: "To:" after "From:" in its row still opens the address.
    Murello::TextPage letter = MurelloTest::gridPage({ u"From:  To:"_qs, u"Tannfeld Ltd  Hans Meier"_qs,
        u"1 High Street  Lindenweg 3"_qs, u"London  12345 Musterstadt"_qs, QString(), QString(), QString(),
        QString(), u"Invoice 4711"_qs });
    ReceiptPage view(TextLayout::build({ letter }), {}, ownContext({}, {}));
    EXPECT_TRUE(recipientTexts(view).contains(u"Hans Meier"_qs)) << recipientTexts(view).join(u" / "_qs).toStdString();
}

TEST(ReceiptPageTest, NameKeysAndOwnIdentifiers)
{
    const std::pair<std::optional<QString>, std::optional<QString>> names[] = {
        { u"Müller GmbH & Co. KG"_qs, u"muller"_qs },
        { u"GmbH Müller"_qs, u"gmbh muller"_qs },
        { u"Berger G m b H"_qs, u"berger"_qs },
        { u"Straßenbau Süd e.K."_qs, u"strassenbau sud"_qs },
        { u"X"_qs, std::nullopt },
        { u"--"_qs, std::nullopt },
        { std::nullopt, std::nullopt },
    };
    for (const auto &[name, key] : names)
        EXPECT_EQ(ReceiptPage::normalizedName(name), key) << name.value_or(u"(none)"_qs).toStdString();

    const ReceiptPage view(TextLayout(), {},
        ownContext({ u"Meier Bau GmbH"_qs, u"&"_qs }, { u"de 136-695-976"_qs }, { u"12345"_qs, u"123/456"_qs }));
    EXPECT_EQ(view.ownNames(), QSet<QString> { u"meier bau"_qs });
    EXPECT_EQ(view.ownVATIDs(), QSet<QString> { u"DE136695976"_qs });
    EXPECT_EQ(view.ownTaxNumbers(), QSet<QString> { u"123456"_qs });
}

TEST(ReceiptPageTest, ATotalPrintedLargeKeepsItsCentsWhereItsTopWasReadOnceMoreAsAWord)
{
    // A supermarket's receipt lying askew on the scanner, as recognition read it: the top of the large
    // "36," of its total read once more as a line "ar" of its own, and the card's "36,20" below misread
    // as "55,20". The total's row and the tax table agree on 36,20.
    TextPage page = MurelloTest::gridPage({
        u"Marktkauf Lehr"_qs,
        u"Detmolder Str. 4"_qs,
        u"33102 Paderborn"_qs,
        u"                          EUR"_qs,
        u"SUPER SANDWICH VK         1,79 B"_qs,
        u"JACOBS KROENUNG           3,49 B"_qs,
        u"Zeitschriften            14,90 B"_qs,
        QString(),
        u"Mastercard       EUR     55,20"_qs,
        u"MwSt    NETTO   MwSt   UMSATZ"_qs,
        u"B 7%    27,45   1,92    29,37"_qs,
        u"C 19%    5,74   1,09     6,83"_qs,
        u"04.05.20 09:52"_qs,
    });
    page.source = ReceiptTextSource::ocr;
    for (TextWord &word : page.words)
        word.group = std::llround(word.box.y * 1000);
    // The total's row, in print twice as large: the euros, the word read over their top, the cents.
    page.words.append({ u"SUMME"_qs, Rect { 0.04, 0.190, 0.065, 0.022 }, 0.94f, 1 });
    page.words.append({ u"EUR"_qs, Rect { 0.12, 0.190, 0.039, 0.022 }, 0.94f, 1 });
    page.words.append({ u"36,"_qs, Rect { 0.248, 0.190, 0.039, 0.022 }, 0.94f, 1 });
    page.words.append({ u"ar"_qs, Rect { 0.249, 0.190, 0.027, 0.009 }, 0.93f, 2 });
    page.words.append({ u"20"_qs, Rect { 0.293, 0.192, 0.026, 0.020 }, 0.94f, 1 });
    ReceiptPage view(TextLayout::build({ page }), {}, MurelloTest::gridContext(u"DE"_qs));
    const AmountAnalysis analysis = AmountAnalyzer(view).analyze(std::nullopt);
    ASSERT_TRUE(analysis.amounts.has_value());
    EXPECT_EQ(analysis.amounts->gross, *Decimal::parse(u"36.20"_qs));
    // The card's line, misread, says otherwise: the draft asks the user to look.
    EXPECT_EQ(analysis.amounts->doubts, (QList<ReceiptAmountDoubt> { { ReceiptAmountDoubt::Kind::otherTotalPrinted,
                                            *Decimal::parse(u"55.20"_qs) } }));
}
