// The seller's identifiers and name, told apart from the receiving company's own wherever the document
// prints them, over small typed pages.
#include "GridPageSupport.h"

#include "Murello/Lexicon.h"
#include "Murello/ReceiptPage.h"
#include "Murello/SellerAnalyzer.h"


#include <gtest/gtest.h>

using namespace Murello;
using namespace MurelloTest;

namespace {

// The receiving company.
const QString ownName = u"Tannfeld GmbH"_qs;
const QString ownVATID = u"DE136695976"_qs;
const QString ownIBAN = u"DE02120300000000202051"_qs;
const QString ownTaxNumber = u"21/815/08150"_qs;

// The seller.
const QString sellerVATID = u"DE811569869"_qs;
const QString sellerIBAN = u"DE89370400440532013000"_qs;

MurelloContext ownContext(std::optional<QString> country = u"DE"_qs)
{
    return MurelloContext({ ownName }, { ownVATID }, { ownTaxNumber }, { u"DE02 1203 0000 0000 2020 51"_qs },
        QDateTime(QDate(2024, 3, 10), QTime(12, 0)), QCalendar(), std::move(country), {}, false, 0, false);
}

PartyAnalysis partyOf(const QStringList &lines, QList<ReceiptPaymentCode> codes = {},
    MurelloContext context = ownContext())
{
    ReceiptPage view(gridLayout({ lines }), std::move(codes), std::move(context));
    return SellerAnalyzer(view).analyze();
}

// A page of 40 rows: the seller's head, the bill-to block, a body and a footer from row 37 on.
QStringList invoicePage(const QStringList &recipientExtra, const QStringList &footer)
{
    QStringList lines { u"Muster Handel GmbH"_qs, u"Hauptstraße 5, 10115 Berlin"_qs, QString(), u"Rechnung an:"_qs,
        ownName, u"Bahnhofstr. 1"_qs, u"80331 München"_qs };
    lines += recipientExtra;
    while (lines.size() < 14)
        lines.append(QString());
    lines += { u"Rechnungsnummer: RE-2024-17"_qs, u"Rechnungsdatum: 12.03.2024"_qs, u"Gesamtbetrag 119,00 EUR"_qs };
    while (lines.size() < 37)
        lines.append(QString());
    return lines + footer;
}

} // namespace

// However the document writes the receiving company's identity, in its address block or in the footer,
// none of it is taken for the seller's.
TEST(SellerPartyTest, OwnIdentityIsNeverTheSeller)
{
    struct Writing
    {
        const char *vatID;
        const char *iban;
        const char *taxNumber;
    };
    const Writing writings[] = {
        { "DE136695976", "DE02120300000000202051", "21/815/08150" },
        { "DE 136 695 976", "DE02 1203 0000 0000 2020 51", "21 815 08150" },
        { "DE136695976", "DE02 1203 0000 0000 2020 51", "2181508150" },
    };
    const QString sellerFooter = u"Muster Handel GmbH · USt-IdNr.: DE811569869 · Steuernummer: 12/345/67890"_qs;
    const QString sellerBank = u"Bankverbindung: IBAN DE89 3704 0044 0532 0130 00"_qs;
    for (const Writing &w : writings) {
        const QString vat = QString::fromUtf8(w.vatID), iban = QString::fromUtf8(w.iban), tax = QString::fromUtf8(w.taxNumber);
        const QList<std::pair<const char *, QStringList>> pages {
            { "in the address block",
                invoicePage({ u"USt-IdNr.: "_qs + vat, u"IBAN: "_qs + iban, u"Steuernummer: "_qs + tax },
                    { sellerFooter, sellerBank }) },
            { "in the footer",
                invoicePage({}, { ownName + u" · USt-IdNr.: "_qs + vat + u" · Steuernummer: "_qs + tax,
                    u"Konto "_qs + ownName + u" IBAN: "_qs + iban, sellerFooter, sellerBank }) },
            // Without the company's name beside them only the values themselves tell.
            { "alone in the footer",
                invoicePage({}, { u"USt-IdNr.: "_qs + vat, u"IBAN: "_qs + iban + u"    Steuernummer: "_qs + tax,
                    sellerFooter, sellerBank }) },
        };
        for (const auto &[where, lines] : pages) {
            const PartyAnalysis party = partyOf(lines);
            const std::string what = std::string(where) + " " + w.vatID + " / " + w.iban + " / " + w.taxNumber;
            ASSERT_TRUE(party.sellerVATID.has_value()) << what;
            EXPECT_EQ(party.sellerVATID->value, sellerVATID) << what;
            ASSERT_TRUE(party.iban.has_value()) << what;
            EXPECT_EQ(party.iban->value, sellerIBAN) << what;
            EXPECT_FALSE(party.ibans.contains(ownIBAN)) << what;
            ASSERT_TRUE(party.sellerTaxNumber.has_value()) << what;
            EXPECT_EQ(party.sellerTaxNumber->value, u"12/345/67890"_qs) << what;
            ASSERT_TRUE(party.sellerName.has_value()) << what;
            EXPECT_EQ(party.sellerName->value, u"Muster Handel GmbH"_qs) << what;
            for (const ReceiptValue<QString> &candidate : party.sellerNameCandidates)
                EXPECT_NE(ReceiptPage::normalizedName(candidate.value), u"tannfeld"_qs) << what;
        }
    }
}

TEST(SellerPartyTest, VATIdentifiers)
{
    // In an IBAN of the same segment a run that looks like an identifier is neither listed nor taken.
    const PartyAnalysis insideIBAN = partyOf({ u"IBAN DE89370400440532013000"_qs });
    EXPECT_TRUE(insideIBAN.vatIDs.isEmpty());
    EXPECT_FALSE(insideIBAN.sellerVATID.has_value());

    // The customer's identifier is listed, never chosen.
    const PartyAnalysis customer = partyOf({ u"Ihre USt-IdNr.: DE123456788"_qs });
    EXPECT_EQ(customer.vatIDs, QList<QString> { u"DE123456788"_qs });
    EXPECT_FALSE(customer.sellerVATID.has_value());

    // The label in the neighbouring segment counts: 65 + 5 (top) + 5 (DE) = 75.
    const PartyAnalysis neighbour = partyOf({ u"USt-IdNr.:    DE811569869"_qs });
    ASSERT_TRUE(neighbour.sellerVATID.has_value());
    EXPECT_NEAR(neighbour.sellerVATID->confidence, 75.0 / 80, 1e-9);
    EXPECT_TRUE(neighbour.sellerVATSegment.has_value());

    // A bare number after the label with the country guessed from the document: 55.
    const QStringList bare { u"Deutschland"_qs, QString(), QString(), QString(), QString(), QString(), QString(),
        QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), u"USt-ID: 811569869"_qs };
    const PartyAnalysis numberOnly = partyOf(bare);
    ASSERT_TRUE(numberOnly.sellerVATID.has_value());
    EXPECT_EQ(numberOnly.sellerVATID->value, sellerVATID);
    EXPECT_NEAR(numberOnly.sellerVATID->confidence, 55.0 / 80, 1e-9);
    EXPECT_FALSE(partyOf(bare.mid(1)).sellerVATID.has_value());

    // A payment code's identifier outranks any in the text; an invalid one is ignored.
    ReceiptPaymentCode code(ReceiptPaymentCodeKind::swissQRBill);
    code.vatID = u"CHE106017086"_qs;
    const PartyAnalysis coded = partyOf({ u"USt-IdNr.: DE811569869"_qs }, { code });
    EXPECT_EQ(coded.sellerVATID->value, u"CHE106017086"_qs);
    EXPECT_NEAR(coded.sellerVATID->confidence, 0.95, 1e-9);
    EXPECT_EQ(coded.vatIDs, (QList<QString> { u"CHE106017086"_qs, sellerVATID }));
    code.vatID = u"DE811569868"_qs;
    EXPECT_EQ(partyOf({ u"USt-IdNr.: DE811569869"_qs }, { code }).sellerVATID->value, sellerVATID);
}

TEST(SellerPartyTest, IBANsAndBICs)
{
    // Three places push a text IBAN up: the word "iban", a bank word in the row, the lower quarter.
    const PartyAnalysis plain = partyOf({ u"DE89 3704 0044 0532 0130 00"_qs });
    EXPECT_NEAR(plain.iban->confidence, 50.0 / 70, 1e-9);
    const PartyAnalysis labelled = partyOf({ u"Bank: Musterbank    IBAN: DE89 3704 0044 0532 0130 00"_qs });
    EXPECT_NEAR(labelled.iban->confidence, 0.95, 1e-9);

    // The payer's own account in a debit note is not even listed.
    const PartyAnalysis debited = partyOf({ u"Wir buchen von Ihrem Konto DE89 3704 0044 0532 0130 00 ab"_qs });
    EXPECT_TRUE(debited.ibans.isEmpty());
    EXPECT_FALSE(debited.iban.has_value());

    // A code's IBAN and its BIC.
    ReceiptPaymentCode code(ReceiptPaymentCodeKind::epc);
    code.iban = u"AT611904300234573201"_qs;
    code.bic = u"BKAUATWW"_qs;
    const PartyAnalysis coded = partyOf({ u"IBAN DE89 3704 0044 0532 0130 00"_qs }, { code });
    EXPECT_EQ(coded.iban->value, u"AT611904300234573201"_qs);
    EXPECT_EQ(coded.ibans, (QList<QString> { u"AT611904300234573201"_qs, sellerIBAN }));
    ASSERT_TRUE(coded.bic.has_value());
    EXPECT_EQ(coded.bic->value, u"BKAUATWW"_qs);
    EXPECT_DOUBLE_EQ(coded.bic->confidence, 0.9);

    // A malformed BIC in the code ends the codes' search; the text's is taken on a text page.
    code.bic = u"BK-AU"_qs;
    QList<TextPage> pages { gridPage({ u"IBAN DE89 3704 0044 0532 0130 00"_qs, u"BIC: COBADEFFXXX"_qs }) };
    pages.first().source = ReceiptTextSource::pdfText;
    code.iban = sellerIBAN;
    ReceiptPage textPage(TextLayout::build(pages), { code }, ownContext());
    const PartyAnalysis fromText = SellerAnalyzer(textPage).analyze();
    ASSERT_TRUE(fromText.bic.has_value());
    EXPECT_EQ(fromText.bic->value, u"COBADEFFXXX"_qs);
    EXPECT_DOUBLE_EQ(fromText.bic->confidence, 0.8);
    pages.first().source = ReceiptTextSource::ocr;
    ReceiptPage recognized(TextLayout::build(pages), { code }, ownContext());
    EXPECT_FALSE(SellerAnalyzer(recognized).analyze().bic.has_value());
}

TEST(SellerPartyTest, TaxNumberEmailsAndCountry)
{
    EXPECT_FALSE(partyOf({ u"St.-Nr.: 12/345/6789"_qs }).sellerTaxNumber.has_value());
    const PartyAnalysis taxed = partyOf({ u"Steuernummer: 12/345/67890"_qs });
    ASSERT_TRUE(taxed.sellerTaxNumber.has_value());
    EXPECT_EQ(taxed.sellerTaxNumber->value, u"12/345/67890"_qs);
    EXPECT_DOUBLE_EQ(taxed.sellerTaxNumber->confidence, 0.8);

    EXPECT_EQ(partyOf({ u"Mail: Info@Muster.de"_qs, u"info@muster.de    buchhaltung@muster.de"_qs }).emails,
        (QList<QString> { u"buchhaltung@muster.de"_qs, u"info@muster.de"_qs }));

    EXPECT_EQ(partyOf({ u"Deutschland"_qs, u"Berlin, Deutschland"_qs, u"Österreich"_qs }).sellerCountryCode, u"DE"_qs);
    EXPECT_EQ(partyOf({ u"France"_qs, u"Belgique"_qs }).sellerCountryCode, u"FR"_qs);
    EXPECT_FALSE(partyOf({ u"Wir liefern in ganz Europa und in die Schweiz, fragen Sie nach unseren Konditionen!!"_qs })
                     .sellerCountryCode.has_value());
    // The pattern's names are the table's, in its order.
    QStringList names;
    for (const CountryNames &row : countryNameTable)
        names.append(QString::fromUtf16(row.names));
    EXPECT_EQ(Lexicon::source(Pattern::countryName), u"(?<![\\p{L}])("_qs + names.join(u'|') + u")(?![\\p{L}])"_qs);
}

TEST(SellerPartyTest, SellerNameCleaningAndPlausibility)
{
    struct Case
    {
        const char *text;
        const char *name;
    };
    const Case cases[] = {
        { "Verkauft von Tannfeld GmbH", "Tannfeld GmbH" },
        { "Tannfeld Inc. doing business as Tannfeld Shop", "Tannfeld Inc." },
        { "Tannfeld Trading dba Tannfeld Shop", "Tannfeld Trading" },
        { "Tannfeld Trading info@tannfeld.de", "Tannfeld Trading" },
        { "– Tannfeld Trading |", "Tannfeld Trading" },
        { "© 2024 Muster Shop", "Muster Shop" },
        { "DELPHIN \"APOTHEKE", "DELPHIN APOTHEKE" },
        { "Gasthaus \u201EZur Linde\u201C", "Gasthaus \u201EZur Linde\u201C" },
        { "Franchisenehmer: Sandwich Paderborn GmbH", "Sandwich Paderborn GmbH" },
        { "Betreiberin: Tankstellen Muster GmbH", "Tankstellen Muster GmbH" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(SellerAnalyzer::cleanedSellerName(QString::fromUtf8(c.text)), QString::fromUtf8(c.name)) << c.text;

    EXPECT_FALSE(SellerAnalyzer::nameBeforeLegalForm(u"GmbH Tannfeld"_qs).has_value());
    EXPECT_FALSE(SellerAnalyzer::nameBeforeLegalForm(u"a b c d e f g h i j k l Muster GmbH"_qs).has_value());
    EXPECT_EQ(SellerAnalyzer::nameBeforeLegalForm(u"Muster GmbH & Co. KG · Hauptstr. 5"_qs), u"Muster GmbH & Co. KG"_qs);
    // An ampersand joins names: what follows it is none of the company's forms.
    EXPECT_FALSE(SellerAnalyzer::nameBeforeLegalForm(u"WUNSCHLOS & SE"_qs).has_value());
    EXPECT_EQ(SellerAnalyzer::nameBeforeLegalForm(u"Muster & Partner SE"_qs), u"Muster & Partner SE"_qs);
    // The letters of a Dutch postal code are no Swedish company's form.
    EXPECT_FALSE(SellerAnalyzer::nameBeforeLegalForm(u"1012 AB Amsterdam"_qs).has_value());
    EXPECT_FALSE(SellerAnalyzer::nameBeforeLegalForm(u"Stationsplein 5, 1012AB Amsterdam"_qs).has_value());
    EXPECT_EQ(SellerAnalyzer::nameBeforeLegalForm(u"Nordic Trade AB"_qs), u"Nordic Trade AB"_qs);
    // "KG" after a quantity is its unit.
    EXPECT_FALSE(SellerAnalyzer::nameBeforeLegalForm(u"POMMES 1KG"_qs).has_value());
    EXPECT_FALSE(SellerAnalyzer::nameBeforeLegalForm(u"Rinderhack 0,5 KG"_qs).has_value());
    EXPECT_EQ(SellerAnalyzer::nameBeforeLegalForm(u"Kiosk 24 KG"_qs), u"Kiosk 24 KG"_qs);

    EXPECT_TRUE(SellerAnalyzer::isPlausibleSellerName(u"Muster Shop"_qs));
    for (const QString &name : { u"Rechnung"_qs, u"12345 Berlin"_qs, u"M"_qs, QString(81, u'x'), u"www.muster.de"_qs })
        EXPECT_FALSE(SellerAnalyzer::isPlausibleSellerName(name)) << name.toStdString();
}

TEST(SellerPartyTest, SellerNameCandidatesMergeAndRank)
{
    // The code's creditor (60) and the legal-form line (42) name one company: 60 + 12 = 72.
    ReceiptPaymentCode code(ReceiptPaymentCodeKind::epc);
    code.creditorName = u"MUSTER HANDEL GMBH"_qs;
    const PartyAnalysis merged = partyOf({ QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                             QString(), QString(), QString(), QString(), QString(), QString(),
                                             QString(), QString(), u"Muster Handel GmbH"_qs },
        { code });
    ASSERT_EQ(merged.sellerNameCandidates.size(), 1);
    EXPECT_EQ(merged.sellerName->value, u"MUSTER HANDEL GMBH"_qs);
    EXPECT_NEAR(merged.sellerName->confidence, 0.95, 1e-9);

    // A name that holds the own company's key of more than five characters is dropped.
    code.creditorName = u"Tannfeld Service"_qs;
    EXPECT_TRUE(partyOf({ u"Rechnung"_qs }, { code }).sellerNameCandidates.isEmpty());

    // After a seller label, and under it.
    const PartyAnalysis labelled = partyOf({ u"Verkäufer: Muster Shop"_qs });
    ASSERT_TRUE(labelled.sellerName.has_value());
    EXPECT_EQ(labelled.sellerName->value, u"Muster Shop"_qs);
    EXPECT_NEAR(labelled.sellerName->confidence, 58.0 / 75, 1e-9);
    const PartyAnalysis under = partyOf({ u"Seller:"_qs, u"Muster Shop"_qs });
    ASSERT_TRUE(under.sellerName.has_value());
    EXPECT_EQ(under.sellerName->value, u"Muster Shop"_qs);

    // Legal-form lines: 54 at the top of the first page, 42 further down.
    EXPECT_NEAR(partyOf({ u"Muster Handel GmbH"_qs }).sellerName->confidence, 54.0 / 75, 1e-9);
    QStringList lower(20, QString());
    lower.append(u"Muster Handel GmbH"_qs);
    EXPECT_NEAR(partyOf(lower).sellerName->confidence, 42.0 / 75, 1e-9);
}

// Till receipts as the recogniser reads them from real photos (softmatic/vision-data, 2D/Receipts, CC-BY-4.0):
// a logo read as noise at low confidence, slogans and opening hours near the top, the shop's name right
// above its address, the company's legal name far down.
namespace {

PartyAnalysis receiptParty(const QStringList &lines, const QStringList &noiseLines)
{
    Murello::TextPage page = gridPage(lines);
    page.source = ReceiptTextSource::ocr;
    for (TextWord &word : page.words) {
        const bool noise = std::any_of(noiseLines.cbegin(), noiseLines.cend(),
            [&word](const QString &line) { return line.split(u' ').contains(word.text.trimmed()); });
        word.confidence = noise ? 0.3f : 0.9f;
    }
    ReceiptPage view(TextLayout::build({ page }), {}, ownContext());
    return SellerAnalyzer(view).analyze();
}

// A receipt's lines read with confidence, and the seller they must give.
struct SellerCase
{
    const char *what;
    QStringList lines;
    QString seller;
};

// Each case's lines with the lines of a body after them.
void expectSellers(const QList<SellerCase> &cases, const QStringList &body = {})
{
    for (const SellerCase &c : cases) {
        const PartyAnalysis party = receiptParty(c.lines + body, {});
        ASSERT_TRUE(party.sellerName.has_value()) << c.what;
        EXPECT_EQ(party.sellerName->value, c.seller) << c.what;
    }
}

} // namespace

TEST(SellerPartyTest, ALogosFrameOpeningHoursSlogansAndThanksAreNoShopName)
{
    // A logo's frame read with confidence is still no name.
    const PartyAnalysis framed = receiptParty({ u"[=]: iF [=]"_qs, u"Grüner Weg 41"_qs, u"33098 Paderborn"_qs }, {});
    EXPECT_FALSE(framed.sellerName.has_value()) << framed.sellerName->value.toStdString();

    // Opening hours, also with their full stop read as a comma and their "SA" taken for a legal form, and
    // slogans are no name: the one under a drugstore's faded logo speaks to its customer. Nor is a thank-you,
    // also with its first letter misread and without its exclamation mark (the reference reading of a
    // drugstore's receipt, whose thank-you stands above the address in its foot).
    for (const QString &line : { u"MO.-SA"_qs, u"MO MO,-SA"_qs, u"Mo - Fr 7:30 Uhr"_qs,
             u"Respekt, wer's selber macht."_qs, u"WUNSCHLOS GLÜCKLICH?"_qs, u"Unsere Öffnungszeiten"_qs,
             u"Mein Drogeriemarkt"_qs, u"IHR BAUMARKT"_qs, u"UIELEN DANK FUR IHREN EINKAUF"_qs,
             u"Herzlichen Dank für Ihren Besuch"_qs })
        EXPECT_FALSE(SellerAnalyzer::isPlausibleSellerName(line)) << line.toStdString();
    for (const QString &name : { u"real,-"_qs, u"Müller, Schmidt & Partner"_qs, u"Marktkauf Lehr"_qs,
             u"Meinhardt Bau"_qs, u"Ihrig Optik"_qs, u"Danker Fürst"_qs })
        EXPECT_TRUE(SellerAnalyzer::isPlausibleSellerName(name)) << name.toStdString();
}

TEST(SellerPartyTest, ANameReadLetterSpacedOrBrokenIsWrittenAsTheShopPrintsIt)
{
    // Lines as the recogniser read them from real receipts (softmatic/vision-data, 2D/Receipts, CC-BY-4.0).
    expectSellers({
        { "a letter-spaced name, set apart into segments",
            { u"Respekt, wer's selber macht."_qs, u"toom      Baumarkt      GmbH"_qs, u"Grüner Weg 41"_qs,
                u"33098 Paderborn"_qs, u"SUMME EUR  48,77"_qs },
            u"toom Baumarkt GmbH"_qs },
        { "a space read into the name, the shop's domain below",
            { u"Mark tkauf Lehr"_qs, u"Detmolder Str. 4"_qs, u"33102 Paderborn"_qs, u"www .marktkauf-lehr.de"_qs,
                u"SUMME EUR  28,81"_qs },
            u"Marktkauf Lehr"_qs },
        { "the domain's own spaced",
            { u"Mark tkauf Lehr"_qs, u"Detmolder Str. 4"_qs, u"33102 Paderborn"_qs, u"www. mark tkauf-lehr.de"_qs },
            u"Marktkauf Lehr"_qs },
        { "a letter misread in the domain leaves the name as read",
            { u"Marktkauf Lehr"_qs, u"Detmolder Str. 4"_qs, u"33102 Paderborn"_qs, u"www.tarktkauf-lehr.de"_qs },
            u"Marktkauf Lehr"_qs },
        { "a name already broken where its domain is keeps its own case",
            { u"toom"_qs, u"Grüner Weg 41"_qs, u"33098 Paderborn"_qs, u"www.toom.de"_qs }, u"toom"_qs },
        { "another company's domain leaves the name alone",
            { u"real GmbH"_qs, u"Husener Str. 121"_qs, u"33100 Paderborn"_qs, u"Services www.ingenico.de"_qs },
            u"real GmbH"_qs },
    });
}

// A name's first word in small letters alone ("toom") is boxed at their height, well below the capitals of the
// rest of the line, yet set in the same type: read as a segment of its own, it still opens the name. A word
// of smaller print, or one raised off the line, is no part of it.
TEST(SellerPartyTest, AWordInSmallLettersSetApartStillOpensTheName)
{
    struct Case
    {
        const char *what;
        QString first;
        // The first word's height against the line's and how far its foot stands above the line's, in rows.
        double height;
        double raised;
        QString seller;
    };
    const QList<Case> cases {
        { "small letters on the line's baseline", u"toom"_qs, 0.57, 0, u"toom Baumarkt GmbH"_qs },
        { "small letters a little taller", u"toom"_qs, 0.75, 0, u"toom Baumarkt GmbH"_qs },
        { "small letters raised off the baseline", u"toom"_qs, 0.57, 0.5, u"Baumarkt GmbH"_qs },
        { "small letters of far smaller print", u"toom"_qs, 0.35, 0, u"Baumarkt GmbH"_qs },
        { "a word with ascenders printed smaller", u"filiale"_qs, 0.57, 0, u"Baumarkt GmbH"_qs },
    };
    for (const Case &c : cases) {
        TextPage page = gridPage({ u"Respekt, wer's selber macht."_qs, c.first + u"      Baumarkt GmbH"_qs,
            u"Grüner Weg 41"_qs, u"33098 Paderborn"_qs, u"SUMME EUR  48,77"_qs });
        page.source = ReceiptTextSource::ocr;
        for (TextWord &word : page.words) {
            word.confidence = 0.9f;
            if (word.text.trimmed() != c.first)
                continue;
            const double foot = word.box.maxY() - c.raised * word.box.height;
            word.box.height *= c.height;
            word.box.y = foot - word.box.height;
        }
        ReceiptPage view(TextLayout::build({ page }), {}, ownContext());
        const PartyAnalysis party = SellerAnalyzer(view).analyze();
        ASSERT_TRUE(party.sellerName.has_value()) << c.what;
        EXPECT_EQ(party.sellerName->value, c.seller) << c.what;
    }
}

// A name read amiss at the head is mended from the receipt's second spelling of it, in the name's own case;
// a name read right, a street and a single reading as unsure as the name's own leave it as it is.
TEST(SellerPartyTest, ANameReadAmissTakesTheSpellingTheReceiptPrintsAgain)
{
    struct Case
    {
        const char *what;
        QStringList head;
        QStringList foot;
        QString seller;
        // Lines read less sure than the rest, with their confidence.
        QList<std::pair<QString, float>> unsure = {};
    };
    const QString street = u"Detmolder Str. 4"_qs;
    const QString town = u"33102 Paderborn"_qs;
    const QString total = u"SUMME EUR  28,81"_qs;
    const QList<Case> cases {
        { "a digit read before the name, its mail address below",
            { u"7 Thalia"_qs, u"Westernstraße 2"_qs, u"33098 Paderborn"_qs, u"thalia.paderborn@thalia.de"_qs, total },
            {}, u"Thalia"_qs },
        { "a sign glued to the name, the closing line naming it",
            { u"»Thalia"_qs, u"Westernstraße 2"_qs, u"33098 Paderborn"_qs, total },
            { u"Ihr Thalia Team"_qs }, u"Thalia"_qs },
        { "a space inside the word, the domain read a letter amiss but as one word",
            { u"Mark tkauf Lehr"_qs, street, town, u"www. mark tkaut .de"_qs, total }, {}, u"Marktkauf Lehr"_qs },
        { "a letter misread, the domain and the closing line printing it right",
            { u"Marktkaut Lehr"_qs, street, town, u"www.marktkauf-lehr.de"_qs, total },
            { u"Vielen Dank für Ihren Einkauf bei Marktkauf"_qs }, u"Marktkauf Lehr"_qs },
        { "a letter misread in capitals, the domain read surer than the name",
            { u"MARKTKAUT LEHR"_qs, street, town, u"www.marktkauf-lehr.de"_qs, total }, {}, u"MARKTKAUF LEHR"_qs,
            { { u"MARKTKAUT LEHR"_qs, 0.62f } } },
        { "a diacritic read into the name, the domain without it",
            { u"Marktkäuf Lehr"_qs, street, town, u"www.marktkauf-lehr.de"_qs, total }, {}, u"Marktkauf Lehr"_qs },
        { "a single reading as sure as the name's leaves the name as read",
            { u"Marktkaut Lehr"_qs, street, town, u"www.marktkauf-lehr.de"_qs, total }, {}, u"Marktkaut Lehr"_qs },
        { "an umlaut the domain writes as two letters is no misread",
            { u"Bäckerei Kröger"_qs, street, town, u"www.baeckerei-kroeger.de"_qs, total }, {},
            u"Bäckerei Kröger"_qs, { { u"Bäckerei Kröger"_qs, 0.62f } } },
        { "a name the receipt prints elsewhere as read is kept over a near miss printed twice",
            { u"Thalia"_qs, u"Westernstraße 2"_qs, u"33098 Paderborn"_qs, u"www.thalia.de"_qs, total },
            { u"THALTA BUCHHANDLUNG"_qs, u"THALTA KUNDENSERVICE"_qs }, u"Thalia"_qs },
        { "a street that sounds like the name is no spelling of it",
            { u"Markt Lehnen"_qs, u"Lehner Weg 4"_qs, town, total }, { u"Lehner Weg 4, 33102 Paderborn"_qs },
            u"Markt Lehnen"_qs },
        { "two words in capitals stay apart where a domain writes them as one",
            { u"MEDIA MARKT"_qs, street, town, total }, { u"www.mediamarkt-club.de"_qs }, u"MEDIA MARKT"_qs },
    };
    for (const Case &c : cases) {
        QStringList lines = c.head;
        lines += lowOnPage(c.foot);
        Murello::TextPage page = gridPage(lines);
        page.source = ReceiptTextSource::ocr;
        for (TextWord &word : page.words) {
            word.confidence = 0.9f;
            for (const auto &[line, confidence] : c.unsure) {
                if (line.split(u' ').contains(word.text.trimmed()))
                    word.confidence = confidence;
            }
        }
        ReceiptPage view(TextLayout::build({ page }), {}, ownContext());
        const PartyAnalysis party = SellerAnalyzer(view).analyze();
        ASSERT_TRUE(party.sellerName.has_value()) << c.what;
        EXPECT_EQ(party.sellerName->value, c.seller) << c.what;
    }
}

TEST(SellerPartyTest, TheShopIsNamedOverItsOwnerAndByTheNameItRepeatsOverALegalNamePrintedOnce)
{
    // Lines as the recogniser read them from real receipts (softmatic/vision-data, 2D/Receipts, CC-BY-4.0).
    expectSellers({
        { "a pharmacy's owner under its faint logo",
            { u"Y 7 DELPHIN"_qs, u"_"_qs, u"y~ APOTHEKE"_qs, u": PADERBORN"_qs, u"Alina Schunk"_qs,
                u"Detmolder Straße 8"_qs, u"33102 Paderborn"_qs, u"Tel.: 05251/56877"_qs, u"Summe EUR  19,90"_qs },
            u"DELPHIN APOTHEKE"_qs },
        { "a person's name with no shop above it is the seller",
            { u"Alina Schunk"_qs, u"Detmolder Straße 8"_qs, u"33102 Paderborn"_qs, u"Summe EUR  19,90"_qs },
            u"Alina Schunk"_qs },
        { "a shop whose name says its kind stays itself",
            { u"Backstube"_qs, u"Bäckerei Krume"_qs, u"Marienplatz 3"_qs, u"33098 Paderborn"_qs,
                u"Summe EUR  4,10"_qs },
            u"Bäckerei Krume"_qs },
        { "a brand printed again below over the legal name under it",
            { u"MEDIA MARKT"_qs, u"TV-Hifi-Elektro GmbH Paderborn"_qs, u"Pohlweg 110"_qs, u"33100 PADERBORN"_qs,
                u"Total EUR  39,00"_qs, u"MEDIA MARKT"_qs, u"PADERBORN"_qs, u"Datum: 14.05.2020"_qs,
                u"Entdecken Sie den Media Markt Club &"_qs, u"MediaMarkt Service"_qs },
            u"MEDIA MARKT"_qs },
        { "a town repeated in the addresses is no name",
            { u"Krume GmbH"_qs, u"PADERBORN"_qs, u"Marienplatz 3"_qs, u"33098 Paderborn"_qs,
                u"Filiale 33098 Paderborn"_qs, u"Summe EUR  4,10"_qs },
            u"Krume GmbH"_qs },
    });
}

TEST(SellerPartyTest, ALegalFormThatSaysOnlyTheKindOfCompanyEndsTheNameAboveIt)
{
    // A chain's legal name broken over two lines: the second alone says no one's name.
    expectSellers(
        {
            { "a market company",
                { u"PENNY"_qs, u"Markt GmbH"_qs, u"Paderborner Str. 15"_qs, u"33104 Paderborn"_qs },
                u"PENNY Markt GmbH"_qs },
            { "a foundation and partnership",
                { u"Netto Marken-Discount"_qs, u"Stiftung & Co. KG"_qs, u"Detmolder Str. 222"_qs,
                    u"33100 Paderborn"_qs },
                u"Netto Marken-Discount Stiftung & Co. KG"_qs },
            { "a trading company, its name shortened",
                { u"Saturn Paderborn"_qs, u"Electro-Handelsges. mbH"_qs, u"Westernstraße 33"_qs,
                    u"33098 Paderborn"_qs },
                u"Saturn Paderborn Electro-Handelsges. mbH"_qs },
            { "a name of its own in legal form stays itself",
                { u"Backstube"_qs, u"Krume GmbH"_qs, u"Marienplatz 3"_qs, u"33098 Paderborn"_qs }, u"Krume GmbH"_qs },
            { "an address above is no part of the name",
                { u"Marienplatz 3"_qs, u"Markt GmbH"_qs, u"33098 Paderborn"_qs }, u"Markt GmbH"_qs },
            { "the name centred over the legal form printed from the left",
                { u"                 PENNY"_qs, u"Markt GmbH"_qs, u"Paderborner Str. 15"_qs, u"33104 Paderborn"_qs },
                u"PENNY Markt GmbH"_qs },
            { "the kind and the town of the address",
                { u"expert"_qs, u"Technikmarkt Paderborn GmbH"_qs, u"Pohlweg 120"_qs, u"33100 Paderborn"_qs },
                u"expert Technikmarkt Paderborn GmbH"_qs },
            { "the form alone on its line, under the kind, under the name",
                { u"GLOBUS"_qs, u"SB-Warenhaus Holding"_qs, u"GmbH & Co. KG"_qs, u"Marienloher Str. 2"_qs,
                    u"33104 Paderborn"_qs },
                u"GLOBUS SB-Warenhaus Holding GmbH & Co. KG"_qs },
            { "the form alone on its line under a name",
                { u"Krume Backwaren"_qs, u"GmbH"_qs, u"Marienplatz 3"_qs, u"33098 Paderborn"_qs },
                u"Krume Backwaren GmbH"_qs },
            { "a town that is not the address's is a name",
                { u"Saturn"_qs, u"Lippstadt GmbH"_qs, u"Westernstraße 33"_qs, u"33098 Paderborn"_qs },
                u"Lippstadt GmbH"_qs },
        },
        { QString(), u"Summe EUR  12,70"_qs });
}

TEST(SellerPartyTest, BetweenTheNameAndTheAddressAThankYouTheOwnerTheBranchOrTheKindOfShopIsNoName)
{
    // Heads as tills print them: the line right above the address is not the shop's name in each of them.
    expectSellers(
        {
            { "a thank-you under the name",
                { u"ALDI SÜD"_qs, u"dankt für Ihren Einkauf"_qs, u"Detmolder Str. 85"_qs, u"33100 Paderborn"_qs },
                u"ALDI SÜD"_qs },
            { "the owner under the shop's name",
                { u"Burger Treff"_qs, u"Inh. Ahmet Yilmaz"_qs, u"Marienplatz 2"_qs, u"33098 Paderborn"_qs },
                u"Burger Treff"_qs },
            { "the owner's label read apart from the name",
                { u"Shell Station"_qs, u"Inh.    Peter Wagner"_qs, u"Warburger Str. 100"_qs, u"33098 Paderborn"_qs },
                u"Shell Station"_qs },
            { "the owner in legal form under the shop's name",
                { u"Dom-Apotheke"_qs, u"Inh. Apotheker Max Muster e.K."_qs, u"Domplatz 1"_qs, u"33098 Paderborn"_qs },
                u"Dom-Apotheke"_qs },
            { "the owner in legal form read in pieces apart",
                { u"Linden-Apotheke"_qs, u"Inh.   Dr.   Petra Hahn e.K."_qs, u"Kasseler Straße 14"_qs,
                    u"33098 Paderborn"_qs },
                u"Linden-Apotheke"_qs },
            { "the owner under the kind of shop over the rest of its name",
                { u"Apotheke"_qs, u"am Rathaus"_qs, u"Inh. Dr. K. Müller e.K."_qs, u"Rathausplatz 2"_qs,
                    u"33098 Paderborn"_qs },
                u"Apotheke am Rathaus"_qs },
            { "the owner under the kind of shop under its name",
                { u"ESSO"_qs, u"Tankstelle"_qs, u"Inh. Klaus Berg"_qs, u"Bahnhofstr. 44"_qs, u"33102 Paderborn"_qs },
                u"ESSO Tankstelle"_qs },
            { "the company that runs the shop under its name",
                { u"Aral Tankstelle"_qs, u"Hans Müller GmbH & Co. KG"_qs, u"Detmolder Straße 112"_qs,
                    u"33100 Paderborn"_qs },
                u"Aral Tankstelle"_qs },
            { "the company that runs a station under its name",
                { u"Shell Station"_qs, u"Tankstellenbetrieb Peters e.K."_qs, u"Warburger Str. 100"_qs,
                    u"33098 Paderborn"_qs },
                u"Shell Station"_qs },
            { "a company that names a kind of shop itself under another",
                { u"Bäckerei Krume"_qs, u"Café Krume GmbH"_qs, u"Marienplatz 3"_qs, u"33098 Paderborn"_qs },
                u"Café Krume GmbH"_qs },
            { "what the shop offers under its name",
                { u"Zweirad Kemper"_qs, u"Fahrräder - Ersatzteile - Service"_qs, u"Neuhäuser Str. 40"_qs,
                    u"33102 Paderborn"_qs },
                u"Zweirad Kemper"_qs },
            { "a copy shop's name is no copy's mark",
                { u"Copy Center Uni"_qs, u"Warburger Str. 98"_qs, u"33098 Paderborn"_qs }, u"Copy Center Uni"_qs },
            { "a copy's mark over the name",
                { u"KOPIE - Kundenbeleg"_qs, u"Bäckerei Krume"_qs, u"Marienplatz 3"_qs, u"33098 Paderborn"_qs },
                u"Bäckerei Krume"_qs },
            { "a name that ends in a number",
                { u"Casino 21"_qs, u"Marienplatz 3"_qs, u"33098 Paderborn"_qs }, u"Casino 21"_qs },
            { "a licence number under the name",
                { u"Taxi Schneider"_qs, u"Konzessions-Nr. 117"_qs, u"Bahnhofstr. 5"_qs, u"33102 Paderborn"_qs },
                u"Taxi Schneider"_qs },
            { "the owner with no shop's name above",
                { u"Inhaber: Murat Demir"_qs, u"Bahnhofstr. 1"_qs, u"33102 Paderborn"_qs }, u"Murat Demir"_qs },
            { "the branch under the chain's name",
                { u"Kaufland"_qs, u"Filiale Paderborn-Schloß Neuhaus"_qs, u"Bielefelder Str. 40"_qs,
                    u"33104 Paderborn"_qs },
                u"Kaufland"_qs },
            { "the shopping centre under the chain's name",
                { u"Fressnapf"_qs, u"Pader-Center"_qs, u"Am Hoppenhof 33"_qs, u"33104 Paderborn"_qs }, u"Fressnapf"_qs },
            { "the town and its part under the chain's name",
                { u"Kaufland"_qs, u"Paderborn-Mitte"_qs, u"Stettiner Str. 45"_qs, u"33106 Paderborn"_qs },
                u"Kaufland"_qs },
            { "the kind of shop under its name",
                { u"Müller"_qs, u"Drogeriemarkt"_qs, u"Westernstraße 31"_qs, u"33098 Paderborn"_qs },
                u"Müller Drogeriemarkt"_qs },
            { "a department store's kind under its name",
                { u"famila"_qs, u"Warenhaus"_qs, u"Pohlweg 100"_qs, u"33100 Paderborn"_qs }, u"famila Warenhaus"_qs },
            { "two kinds joined under the name",
                { u"HORNBACH"_qs, u"Bau- und Gartenmarkt"_qs, u"Frankfurter Weg 40"_qs, u"33106 Paderborn"_qs },
                u"HORNBACH Bau- und Gartenmarkt"_qs },
            { "the kind and the town under the name, over a street after a centre's name",
                { u"Fressnapf"_qs, u"Tierfachmarkt Paderborn"_qs, u"Pader-Center, Am Hoppenhof 33"_qs,
                    u"33104 Paderborn"_qs },
                u"Fressnapf Tierfachmarkt Paderborn"_qs },
            { "a kind of shop alone over the rest of its name",
                { u"Restaurant"_qs, u"Zur Linde"_qs, u"Kamp 5"_qs, u"33098 Paderborn"_qs },
                u"Restaurant Zur Linde"_qs },
            { "the kind of shop in two words under its name",
                { u"Müller"_qs, u"Drogerie Markt"_qs, u"Westernstraße 56"_qs, u"33098 Paderborn"_qs },
                u"Müller Drogerie Markt"_qs },
            { "the goods the shop sells under its name",
                { u"DEICHMANN"_qs, u"Schuhe"_qs, u"Westernstraße 20"_qs, u"33098 Paderborn"_qs },
                u"DEICHMANN Schuhe"_qs },
            { "the wares the shop sells under its name",
                { u"Schmidt & Söhne"_qs, u"Eisenwaren"_qs, u"Kamp 10"_qs, u"33098 Paderborn"_qs },
                u"Schmidt & Söhne Eisenwaren"_qs },
            { "the kind of store and its town under the name",
                { u"BAUHAUS"_qs, u"Fachcentrum Paderborn"_qs, u"Dubelohstraße 141"_qs, u"33104 Paderborn"_qs },
                u"BAUHAUS Fachcentrum Paderborn"_qs },
            { "a slogan between the centred name and its address",
                { u"                 ROSSMANN"_qs, u"Mein Drogeriemarkt"_qs, u"Westernstr. 30"_qs, u"33098 Paderborn"_qs },
                u"ROSSMANN"_qs },
            { "a French street with its number first",
                { u"Carrefour Market"_qs, u"12 Rue de la République"_qs, u"67000 Strasbourg"_qs },
                u"Carrefour Market"_qs },
            { "the company that runs a French market under its name",
                { u"Carrefour Market"_qs, u"SAS Lorraine Distribution"_qs, u"12 Rue de la République"_qs,
                    u"67000 Strasbourg"_qs },
                u"Carrefour Market"_qs },
            { "the name centred over its kind printed from the left",
                { u"                 Müller"_qs, u"Drogerie Markt"_qs, u"Westernstraße 56"_qs, u"33098 Paderborn"_qs },
                u"Müller Drogerie Markt"_qs },
            { "the trade under a name that says its own kind",
                { u"Metzgerei Brinkmann"_qs, u"Fleisch- und Wurstwaren"_qs, u"Hauptstr. 44"_qs, u"33178 Borchen"_qs },
                u"Metzgerei Brinkmann"_qs },
            { "two trades joined under a florist's name",
                { u"Blumen Lange"_qs, u"Gärtnerei & Floristik"_qs, u"Am Rothoborn 3"_qs, u"33098 Paderborn"_qs },
                u"Blumen Lange"_qs },
            { "the dishes under a snack bar's name",
                { u"Imbiss Anatolia"_qs, u"Döner & Pizza"_qs, u"Rathausplatz 1"_qs, u"33098 Paderborn"_qs },
                u"Imbiss Anatolia"_qs },
            { "the shop calling itself the reader's, over its slogan",
                { u"Ihr toom Baumarkt"_qs, u"Respekt, wer's selber macht."_qs, u"Pohlweg 99"_qs, u"33100 Paderborn"_qs },
                u"toom Baumarkt"_qs },
            { "a street read with a digit for its letter",
                { u"ALDI SÜD"_qs, u"Mühlheimer 5tr. 7"_qs, u"33098 Paderborn"_qs }, u"ALDI SÜD"_qs },
            { "the town's part read with a digit, over a town read amiss",
                { u"Kaufland"_qs, u"Paderborn-Sch1oß Neuhaus"_qs, u"Dubelohstraße 141"_qs, u"33104 Padetborn"_qs },
                u"Kaufland"_qs },
            { "the owner's label read with a small l",
                { u"Asia Wok"_qs, u"lnh. Nguyen Van Minh"_qs, u"Marienplatz 7"_qs, u"33098 Paderborn"_qs },
                u"Asia Wok"_qs },
            { "the goods under a merchant's name",
                { u"Weinhandlung Kemper"_qs, u"Weine & Spirituosen"_qs, u"Liboristr. 7"_qs, u"33098 Paderborn"_qs },
                u"Weinhandlung Kemper"_qs },
        },
        { QString(), u"Summe EUR  12,70"_qs });
}

TEST(SellerPartyTest, AStreetReadAmissIsAnAddressAndNoName)
{
    // Heads of receipts as recognisers read them (softmatic/vision-data, 2D/Receipts, CC-BY-4.0): the street
    // above the town was taken for the name the shop prints above its address.
    struct Case
    {
        const char *what;
        QStringList lines;
        QString seller;
        QString street;
        QStringList noise {};
    };
    const QList<Case> cases {
        { "a bookshop's street with its sharp s read as B",
            { u"7 Thalia"_qs, u"Thalia Bücher"_qs, u"WesternstraBe 2"_qs, u"33098 Paderborn __"_qs,
                u"Tel. +49 5251 873060"_qs, u"Quittung"_qs, u"SUMME € 49,90"_qs },
            u"Thalia Bücher"_qs, u"Western"_qs },
        { "a street whose house number stands apart",
            { u"Marktkauf Lehr"_qs, u"Detmolder Str.            4"_qs, u"33102 Paderborn"_qs,
                u"Tel. 05251 / 180420"_qs, u"EUR"_qs, u"SUPER SANDWICH VK  1,79 B"_qs },
            u"Marktkauf Lehr"_qs, u"Detmolder"_qs },
        { "a street whose abbreviation's full stop was read as a comma, on faded paper laid askew",
            { u"www.iehr.hornestiy.de @ Honestly"_qs, u"Marktkauf Lehr"_qs, u"Detmolder Str, 4"_qs,
                u"d 33102 Paderborn"_qs, u"Tel. 05251 / 180420"_qs, u"EUR"_qs, u"SUPER SANDWICH VK  1,79 B"_qs },
            u"Marktkauf Lehr"_qs, u"Detmolder"_qs },
        { "a street whose kind of way was misread, under a logo read unsure",
            QStringList { u"ALDI"_qs, u"Pohlueg 110"_qs, u"33100 Paderborn"_qs, u"UNSERE ÖFFNUNGSZEITEN"_qs,
                u"MO.-SA. 9.00 Uhr - 20.00 Uhr"_qs, QString(), u"WURFELZUCKER  0,89 C"_qs, u"ZU ZAHLEN EURO  18,01"_qs }
                + lowOnPage({ u"Vielen Dank für Ihren Einkauf!"_qs, u"Aldi GmbH & Co. KG, Schloß Holte"_qs }),
            u"Aldi GmbH & Co. KG"_qs, u"Pohlueg"_qs, { u"ALDI"_qs } },
    };
    for (const Case &c : cases) {
        const PartyAnalysis party = receiptParty(c.lines, c.noise);
        ASSERT_TRUE(party.sellerName.has_value()) << c.what;
        EXPECT_EQ(party.sellerName->value.toStdString(), c.seller.toStdString()) << c.what;
        for (const ReceiptValue<QString> &candidate : party.sellerNameCandidates)
            EXPECT_FALSE(candidate.value.contains(c.street)) << c.what << ": " << candidate.value.toStdString();
    }
}

// A speck between two lines read as a mark of its own stands between them like an empty row: the line above
// is still right above (the same receipt as before, faded on a white lid).
TEST(SellerPartyTest, AMarkReadBetweenTheNameAndItsStreetLeavesTheNameRightAboveIt)
{
    for (const bool mark : { false, true }) {
        QStringList lines { u"www.iehr.honestiy.de"_qs, u"Marktkauf Lehr"_qs, u"Detmolder Str. 4"_qs,
            u"33102 Paderborn"_qs, u"Tel. 05251 / 180420"_qs, u"EUR"_qs, u"SUPER SANDWICH VK  1,79 B"_qs };
        TextPage page = gridPage(lines);
        page.source = ReceiptTextSource::ocr;
        for (TextWord &word : page.words)
            word.confidence = 0.9f;
        const Rect name = page.words[1].box;
        if (mark) {
            // Small, in the gap under the name, as read off the scan.
            page.words.insert(3, TextWord { u"+"_qs, Rect { name.x + 0.02, name.maxY() + 0.002, 0.006, 0.006 }, 0.6f, std::nullopt });
        }
        ReceiptPage view(TextLayout::build({ page }), {}, ownContext());
        const PartyAnalysis party = SellerAnalyzer(view).analyze();
        ASSERT_TRUE(party.sellerName.has_value()) << mark;
        EXPECT_EQ(party.sellerName->value, u"Marktkauf Lehr"_qs) << mark;
    }
}

TEST(SellerPartyTest, AShortNameReadWithOneLetterWrongIsTheNameTheReceiptPrintsElsewhere)
{
    // A discounter's receipt as the recogniser read it after a preparation that opened the print's dots
    // (softmatic/vision-data, 2D/Receipts, CC-BY-4.0): its logo above the address read with a letter too many.
    QStringList aldi { u"ALDTI"_qs, u"Pohlweg 110"_qs, u"33100 Paderborn"_qs, u"UNSERE ÖFFNUNGSZEITEN"_qs,
        u"MO.-SA. 9.00 Uhr - 20.00 Uhr"_qs, u"ECHTER ÜBERSEERUM 40%VOL.  5,69 D"_qs, u"BIO HONIG  3,29 C"_qs };
    // Its legal name in the footer, where the receipt prints it: the brand of the head, spelled as the company's
    // name is.
    aldi += QStringList(30, QString());
    aldi.append(u"Aldi GmbH & Co. KG, Schloß Holte"_qs);
    const PartyAnalysis party = receiptParty(aldi, {});
    ASSERT_TRUE(party.sellerName.has_value());
    EXPECT_EQ(party.sellerName->value.toStdString(), "ALDI");
    EXPECT_EQ(party.sellerNameCandidates.size(), 1);

    // Short names two letters apart are two names.
    const PartyAnalysis two = receiptParty(
        { u"Lidl"_qs, u"Pohlweg 110"_qs, u"33100 Paderborn"_qs, u"BIO HONIG  3,29 C"_qs, u"Aldi GmbH"_qs }, {});
    EXPECT_EQ(two.sellerNameCandidates.size(), 2);
}

TEST(SellerPartyTest, TheHeadOfAReceiptLyingOnALargerScanIsItsPapersHead)
{
    // A line's place on its paper, and on a page the paper fills (or where none was found) on the page: a
    // receipt in the right half of a scan, its head a quarter of the way down.
    TextPage page = gridPage({ u"MEDIA MARKT"_qs, u"Pohlweg 110"_qs, u"33100 PADERBORN"_qs });
    page.source = ReceiptTextSource::ocr;
    for (TextWord &word : page.words)
        word.box = Rect { 0.45 + word.box.x * 0.5, 0.25 + word.box.y * 0.6, word.box.width * 0.5, word.box.height * 0.6 };
    page.paper = Rect { 0.43, 0.13, 0.57, 0.86 };
    TextPage whole = page;
    whole.paper = Rect { 0, 0, 1, 1 };
    for (const TextPage &on : { page, whole }) {
        ReceiptPage view(TextLayout::build({ on }), {}, ownContext());
        const TextSegment &first = view.layout().segments.first();
        EXPECT_NEAR(view.topOnPage(first), (first.box.minY() - on.paper.y) / on.paper.height, 1e-9);
        EXPECT_NEAR(view.footOnPage(first), (first.box.maxY() - on.paper.y) / on.paper.height, 1e-9);
    }
}

TEST(SellerPartyTest, TheNameAboveTheAddressIsTheShopsEvenWhereTheAddressIsReadWithASpeckOrNotAtAll)
{
    // An electronics store's receipt, faded and laid askew on the scanner, as the recogniser read it
    // (softmatic/vision-data, 2D/Receipts, CC-BY-4.0): the street, read "_Pohlweg" without its number, joined the
    // row of the postal code and town; the item's number and name below the first price look like a postal
    // code and a town.
    const QStringList head { u"MEDIA MARKT"_qs, u"TVHIFI-Elekiro GmbH Paderborn"_qs };
    const QStringList items { u"2121161   39,00 b"_qs, u"APPLE"_qs, u"Hoe LABHTNING To USB-C"_qs, u"3957 LADEKABEL"_qs,
        QString(), u"Total FUR ee er   39.00"_qs };
    const struct
    {
        const char *what;
        QStringList address;
        std::optional<QString> seller;
    } cases[] = {
        { "the street with a speck in the town's row", { u"33100 _Pohlweg PADERBORN"_qs, u"TEL.: 05251 6913-0 FAX: -129"_qs },
            u"MEDIA MARKT"_qs },
        { "no address read", { u"TEL.: 05251 6913-0 FAX: -129"_qs }, std::nullopt },
    };
    for (const auto &c : cases) {
        const PartyAnalysis party = partyOf(head + c.address + QStringList { QString() } + items);
        if (c.seller) {
            ASSERT_TRUE(party.sellerName.has_value()) << c.what;
            EXPECT_EQ(party.sellerName->value.toStdString(), c.seller->toStdString()) << c.what;
        }
        for (const ReceiptValue<QString> &candidate : party.sellerNameCandidates)
            EXPECT_FALSE(candidate.value.contains(u"USB-C"_qs)) << c.what;
    }

    // Opening hours above the name hold amounts, but they are no price: the name above the address counts as
    // it does without them.
    const QStringList bakery { u"Backhaus Krume"_qs, u"Filiale Mitte"_qs, u"Hauptstr. 5"_qs, u"33100 Paderborn"_qs, QString(),
        u"Brot   3,50"_qs, u"SUMME   3,50"_qs };
    const PartyAnalysis plain = partyOf(bakery);
    ASSERT_TRUE(plain.sellerName.has_value());
    for (const QString &hours : { u"Mo-Sa 7.00-20.00 Uhr"_qs, u"MO.-SA.   7.00 - 20.00"_qs }) {
        const PartyAnalysis party = partyOf(QStringList { hours } + bakery);
        ASSERT_TRUE(party.sellerName.has_value()) << hours.toStdString();
        EXPECT_EQ(party.sellerName->value.toStdString(), "Backhaus Krume") << hours.toStdString();
        EXPECT_DOUBLE_EQ(party.sellerName->confidence, plain.sellerName->confidence) << hours.toStdString();
    }
}

// The name a customer knows: the brand the head prints, large or spelled by the shop's own domain, over the
// company that runs the shop; the foot's operator only where nothing else names the seller.
TEST(SellerPartyTest, TheBrandOfTheHeadOverTheCompanyThatRunsTheShop)
{
    const QStringList address { u"Senefelder Str. 2"_qs, u"33100 Paderborn"_qs, u"Summe  59,96"_qs };
    const struct
    {
        const char *what;
        QStringList lines;
        const char *seller;
    } cases[] = {
        { "the legal name under the brand", QStringList { u"ROLLER"_qs, u"Roller GmbH & Co. KG"_qs } + address,
            "Roller GmbH & Co. KG" },
        { "the brand the shop's domain spells",
            QStringList { u"ROLLER"_qs, u"Roller GmbH & Co. KG"_qs } + address + QStringList { u"www.roller.de"_qs },
            "ROLLER" },
        { "the operator at the foot, a last resort",
            QStringList { u"Bäckerei Kuhn"_qs } + address + QStringList(30, QString())
                + QStringList { u"Kuhn Backwaren GmbH, Paderborn"_qs },
            "Bäckerei Kuhn" },
        { "the operator at the foot where nothing else names the seller",
            QStringList { u"Summe  59,96"_qs } + QStringList(30, QString())
                + QStringList { u"Kuhn Backwaren GmbH, Paderborn"_qs },
            "Kuhn Backwaren GmbH" },
        { "a brand printed letter-spaced", QStringList { u"A L D I"_qs } + address, "ALDI" },
    };
    for (const auto &c : cases) {
        const PartyAnalysis party = partyOf(c.lines);
        ASSERT_TRUE(party.sellerName.has_value()) << c.what;
        EXPECT_EQ(party.sellerName->value.toStdString(), c.seller) << c.what;
    }

    // The brand printed large over the company in small print under it.
    TextPage page = gridPage({ u"SATURN"_qs, u"Saturn Electro-Handelsgesellschaft mbH"_qs, u"Pohlweg 120"_qs,
                                 u"33100 Paderborn"_qs, u"Summe  19,99"_qs, u"Vielen Dank"_qs },
        0);
    for (TextWord &word : page.words) {
        if (word.text == u"SATURN"_qs)
            word.box = Rect { word.box.x, word.box.y - word.box.height, word.box.width * 2, word.box.height * 2 };
    }
    ReceiptPage view(TextLayout::build({ page }), {}, ownContext());
    const PartyAnalysis saturn = SellerAnalyzer(view).analyze();
    ASSERT_TRUE(saturn.sellerName.has_value());
    EXPECT_EQ(saturn.sellerName->value, u"SATURN"_qs);
}
