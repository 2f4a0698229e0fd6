// The pattern table: every pattern compiles, first requests from several threads share one object, and the
// patterns recognise (or pass over) the texts they are written for.
#include "Murello/Lexicon.h"

#include <gtest/gtest.h>

#include <QSet>

#include <thread>
#include <vector>

using namespace Murello;

// Tests the table of patterns in three steps: who gets which object, what text each object was
// built from, and what it matches. First, eight threads ask for the whole table at once and record
// the addresses they get, which have to agree for each entry. Then each entry's pattern is
// compared with its source and the names are checked for duplicates. Last, a table of examples is
// run through the patterns. The thread test has to stay first in the file, since a pattern
// requested earlier would already be built and its first request would no longer be contested.
TEST(LexiconTest, ConcurrentFirstRequestsGetOneObjectPerPattern)
{
    // Runs before any other test of this file asks for a pattern, so most entries are built here.
    constexpr int threadCount = 8;
    // Each thread writes only to its own inner vector, and the outer one has its full size before
    // the first thread starts, so no lock is needed.
    std::vector<std::vector<const MurelloRegex*>> seen(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // The number t is captured by value because the loop changes it while the threads run;
        // seen is shared by reference and outlives them through the joins below.
        threads.emplace_back([&seen, t] {
            // Half the threads walk the table backwards so that they meet on every entry.
            for (int i = 0; i < Lexicon::patternCount; ++i) {
                // With 100 entries, thread 0 would ask for 0, 1, 2 and thread 1 for 99, 98, 97,
                // meeting in the middle. The cast to Pattern relies on the enumerators running
                // from 0 to patternCount - 1 without gaps.
                const int index = t % 2 ? Lexicon::patternCount - 1 - i : i;
                // The address is kept, not a copy, since the test is about the identity of the
                // object.
                seen[t].push_back(&Lexicon::regex(Pattern(index)));
            }
        });
    }
    // The lists may be read only after every thread has ended; the joins also make their writes
    // visible here.
    for (std::thread &thread : threads)
        thread.join();
    for (int i = 0; i < Lexicon::patternCount; ++i) {
        const MurelloRegex *first = &Lexicon::regex(Pattern(i));
        for (int t = 0; t < threadCount; ++t) {
            // The same formula leads back from entry to position: what thread 1 stored for entry i
            // lies at patternCount - 1 - i in its list.
            const int position = t % 2 ? Lexicon::patternCount - 1 - i : i;
            EXPECT_EQ(seen[t][position], first) << Lexicon::name(Pattern(i)).toStdString();
        }
    }
}

TEST(LexiconTest, EveryPatternCompilesUnderItsOwnName)
{
    // Collects the names so that two patterns sharing one show up as a set smaller than the table.
    QSet<QString> names;
    for (int i = 0; i < Lexicon::patternCount; ++i) {
        const MurelloRegex &regex = Lexicon::regex(Pattern(i));
        // The object has to carry exactly the text that source gives, so an entry built from
        // another pattern's text is noticed.
        EXPECT_EQ(regex.pattern(), Lexicon::source(Pattern(i)));
        // The placeholder {months} has to be replaced by the time a source is handed out; left in,
        // it would be part of the expression.
        EXPECT_FALSE(Lexicon::source(Pattern(i)).contains(u"{months}")) << Lexicon::name(Pattern(i)).toStdString();
        names.insert(Lexicon::name(Pattern(i)));
    }
    EXPECT_EQ(names.size(), Lexicon::patternCount);
}

namespace {

// One row of the example table: a pattern, a text to search and the expected outcome. The strings
// are literals ending in a zero, so the pointers stay valid for the whole run.
struct PatternExample
{
    Pattern pattern;
    // Written as the pattern will meet it: folded to small letters without accents for many
    // patterns, as printed for those that depend on capitals.
    const char16_t *text;
    // The first match's text, or nullptr for no match.
    const char16_t *match;
    // A capture group and its expected text, checked when group > 0.
    int group = 0;
    // Needed as soon as group is above 0. The group number depends on the branch that matched: in
    // paymentTermDays the days are in group 1 for "innerhalb von 14 tagen", in group 2 for "30
    // days net" and in group 3 for "net 30".
    const char16_t *groupText = nullptr;
};

// Rows often come in pairs, a hit and a near miss: "bar" is cash but "barcode 123" is not, and
// "paid" matches while "unpaid" does not. The nullptr rows show when a changed pattern has become
// too wide. The expected text is the exact extent of the match, which may be part of a word:
// paypalWord takes "paypal" out of "paypalcheckout", and twoDecimals takes "2,50" out of "12,50".
// An empty string is not the same as nullptr: vatID matches with no length of its own and delivers
// the number through group 1.
const PatternExample patternExamples[] = {
    // Label patterns meet folded text only: capitals are not folded away by the pattern.
    { Pattern::invoiceNumberLabel, u"rechnungsnummer: 4711", u"rechnungsnummer" },
    { Pattern::invoiceNumberLabel, u"Rechnungsnummer: 4711", nullptr },
    { Pattern::invoiceNumberLabel, u"rechnung nr. 12", u"rechnung nr." },
    { Pattern::invoiceNumberLabel, u"n° facture 2024-1", u"n° facture" },
    { Pattern::invoiceNumberLabel, u"faktura vat nr 7/2024", u"faktura vat nr" },
    { Pattern::bareNumberLabel, u"rechnung nr.", nullptr },
    { Pattern::bareNumberLabel, u"nr.:", u"nr.:" },
    { Pattern::bareNumberLabel, u"rechnung", u"rechnung" },
    { Pattern::documentTitle, u"rechnung / lieferschein 12", u"rechnung / lieferschein" },
    { Pattern::documentTitle, u"bonus", nullptr },
    { Pattern::otherNumberContext, u"kundennummer 123", u"kunden" },
    { Pattern::otherDateContext, u"lieferdatum", u"liefer" },
    { Pattern::paypalWord, u"bezahlt mit paypalcheckout", u"paypal" },
    { Pattern::cashPaymentWord, u"bar", u"bar" },
    { Pattern::cashPaymentWord, u"barcode 123", nullptr },
    { Pattern::cashPaymentWord, u"bar eur 20,00", u"bar eur" },
    { Pattern::paymentTermDays, u"zahlbar innerhalb von 14 tagen", u"zahlbar innerhalb von 14 tage", 1, u"14" },
    { Pattern::paymentTermDays, u"30 days net", u"30 days net", 2, u"30" },
    { Pattern::paymentTermDays, u"net 30", u"net 30", 3, u"30" },
    { Pattern::paymentTermDays, u"net 3000", nullptr },
    { Pattern::cardPaymentWord, u"visa", u"visa" },
    { Pattern::cardPaymentWord, u"ec-karte", u"ec-karte" },
    { Pattern::cardPaymentWord, u"visakarte", nullptr },
    { Pattern::reverseChargeNote, u"steuerschuldnerschaft des leistungsempfangers",
        u"steuerschuldnerschaft des leistungsempfangers" },
    { Pattern::smallBusinessNote, u"gemass § 19 ustg", u"§ 19 ustg" },
    { Pattern::grossTotalLabel, u"gesamtbetrag", u"gesamtbetrag" },
    { Pattern::grossTotalLabel, u"zu zahlender betrag", u"zu zahlender betrag" },
    { Pattern::grossTotalLabel, u"montant ttc", u"montant ttc" },
    { Pattern::grossTotalLabel, u"razem do zaplaty", u"razem do zaplaty" },
    { Pattern::bareTotalLabel, u"summe eur", u"summe" },
    { Pattern::bareTotalLabel, u"zwischensumme", nullptr },
    { Pattern::nonTotalAmountWord, u"zwischensumme", u"zwischensumme" },
    { Pattern::netTotalLabel, u"total ht", u"total ht" },
    { Pattern::taxWord, u"mwst 19 %", u"mwst" },
    { Pattern::taxWord, u"mwstnr", nullptr },
    { Pattern::taxIdentifierContext, u"ust-idnr de123", u"ust-id" },
    { Pattern::inclusiveWord, u"inkl. 19 % mwst", u"inkl" },
    { Pattern::currencyStatement, u"wahrung: chf", u"wahrung: chf", 1, u"chf" },
    { Pattern::currencyStatement, u"all amounts are in usd", u"all amounts are in usd", 3, u"usd" },
    { Pattern::billToLabel, u"rechnungsempfanger: max", u"rechnungsempfanger:" },
    { Pattern::sellerLabel, u"verkaufer", u"verkaufer" },
    { Pattern::headerNoiseLine, u"seite 1 von 2", u"seite" },
    { Pattern::vatIDLabel, u"ust-1d", u"ust-1d" },
    { Pattern::vatIDLabel, u"nip 123", u"nip" },
    { Pattern::customerSideWord, u"ihre ust-id", u"ihre" },
    { Pattern::taxNumberLabel, u"steuernummer", u"steuernummer" },
    { Pattern::bicLabel, u"bic:", u"bic" },
    { Pattern::bicLabel, u"bicycle", nullptr },
    { Pattern::customerAccountWord, u"wird von ihrem konto abgebucht", u"von ihrem konto" },
    { Pattern::invoiceDateLabel, u"rechnungsdatum", u"rechnungsdatum" },
    { Pattern::dueDateLabel, u"zahlbar bis", u"zahlbar bis" },
    { Pattern::servicePeriodLabel, u"leistungszeitraum", u"leistungszeitraum" },
    { Pattern::immediatePayment, u"zahlbar sofort", u"zahlbar sofort" },
    { Pattern::bankTransferWord, u"bitte zahlbar bis 1.1. auf unser konto", u"zahlbar bis 1.1. auf unser" },
    { Pattern::alreadyPaidWord, u"paid", u"paid" },
    { Pattern::alreadyPaidWord, u"unpaid", nullptr },
    { Pattern::tillReceiptWord, u"tse-signatur", u"tse" },
    { Pattern::intraCommunityNote, u"steuerfreie innergemeinschaftliche lieferung",
        u"steuerfreie innergemeinschaftliche" },
    { Pattern::creditNoteTitle, u"gutschrift", u"gutschrift" },
    { Pattern::orderNumberLabel, u"bestellnummer", u"bestellnummer" },
    { Pattern::bareDateLabel, u"datum: 1.1.2024", u"datum" },
    { Pattern::serviceDateLabel, u"lieferdatum", u"lieferdatum" },
    { Pattern::directDebitWord, u"sepa-lastschrift", u"lastschrift" },
    // Unfolded text, capitals required.
    { Pattern::amount, u"Summe 1.234,56 €", u"1.234,56 €" },
    { Pattern::amount, u"19,00 %", nullptr },
    { Pattern::spaceGroupedAmount, u"1 234,56", u"1 234,56" },
    { Pattern::wholeAmount, u"$5", u"$5" },
    { Pattern::twoDecimals, u"12,50", u"2,50" },
    { Pattern::prefixedNumber, u": RE 815", u": RE 815", 1, u"RE" },
    { Pattern::prefixedNumber, u"re 815", nullptr },
    { Pattern::prefixedNumber, u"RE 815-2", nullptr },
    { Pattern::numberAfterLabel, u"NR. 2024-0815.", u"NR. 2024-0815", 1, u"2024-0815" },
    { Pattern::numberAfterLabel, u"# A-17/", u"# A-17", 1, u"A-17" },
    { Pattern::amountShape, u"1.234,56", u"1.234,56" },
    { Pattern::amountShape, u"1234.56", nullptr },
    { Pattern::countryName, u"10115 berlin, deutschland", u"deutschland", 1, u"deutschland" },
    { Pattern::countryName, u"usage", nullptr },
    { Pattern::taxNumberForm, u"12/345/67890 finanzamt", u"12/345/67890" },
    { Pattern::legalForm, u"Muster GmbH & Co. KG", u"GmbH & Co. KG" },
    { Pattern::legalForm, u"Magnus", nullptr },
    { Pattern::sellerNamePrefix, u"© 2024 verkauft von muster", u"© 2024 verkauft von " },
    { Pattern::addressLine, u"hauptstrasse 5", u"strasse 5" },
    { Pattern::percent, u"7,5 %", u"7,5 %", 1, u"7,5" },
    { Pattern::isoDate, u"am 2024-03-15", u"2024-03-15" },
    { Pattern::dottedDate, u"15. 03. 24", u"15. 03. 24" },
    { Pattern::dashedDate, u"15-03-24", nullptr },
    { Pattern::slashDate, u"03/04/2024", u"03/04/2024" },
    { Pattern::dayMonthYear, u"1er mars 2024", u"1er mars 2024", 2, u"mars" },
    { Pattern::dayMonthYear, u"3 marzo 2024", u"3 marzo 2024", 2, u"marzo" },
    { Pattern::monthDayYear, u"march 3rd, 2024", u"march 3rd, 2024" },
    { Pattern::monthRange, u"march 3 - april 5, 2024", u"march 3 - april 5, 2024", 3, u"april" },
    { Pattern::monthYear, u"marz 2024", u"marz 2024" },
    { Pattern::iban, u"DE89 3704 0044 0532 0130 00", u"DE89 3704 0044 0532 0130 00" },
    { Pattern::bic, u"BIC COBADEFFXXX", u"COBADEFFXXX" },
    { Pattern::email, u"mail an rechnung@example.de.", u"rechnung@example.de" },
    { Pattern::vatID, u"USt-IdNr. DE 123456789", u"", 1, u"DE 123456789" },
    { Pattern::vatIDFormatBE, u"BE2123456789", nullptr },
    { Pattern::vatIDFormatBE, u"BE0123456789", u"BE0123456789" },
    { Pattern::vatIDFormatNO, u"NO123456789MVA", u"NO123456789MVA" },
    { Pattern::vatIDFormatIE, u"IE1234567WA", u"IE1234567WA" },
    { Pattern::spaceGroupingHint, u"montant ttc", u"montant" },
    { Pattern::spaceGroupingHint, u"che-123.456.789", u"che-1" },
    { Pattern::usAddressHint, u"new york, ny 10001", u", ny 10001" },
    { Pattern::usAddressHint, u"usage", nullptr },
    { Pattern::slashDatePrefix, u"03/04/2024", u"03/04/", 2, u"04" },
    { Pattern::postalCodeCity, u"D-10115 Berlin", u"D-10115 B" },
    { Pattern::postalCodeCityStrict, u"101155 Berlin", nullptr },
    { Pattern::addressSeparator, u"Musterstr. 1 • 10115 Berlin", u" • " },
    { Pattern::streetAddress, u"hauptstrasse 5", u"strasse 5" },
    { Pattern::currencyColumnHeader, u"betrag (eur)", u"(eur)", 1, u"eur" },
    { Pattern::currencyCodeWord, u"summe eur", u"eur", 1, u"eur" },
    { Pattern::currencyCodeWord, u"europa", nullptr },
    { Pattern::baseAmountSuffix, u"19 % mwst auf", u"auf" },
    { Pattern::baseAmountSuffix, u"aufschlag", nullptr },
    { Pattern::totalRowWord, u"zwischensumme", u"zwischensumme" },
    // A compound names a kind of business; the common word alone names none.
    { Pattern::businessKind, u"muller drogeriemarkt", u"drogeriemarkt" },
    { Pattern::businessKind, u"media markt", nullptr },
    { Pattern::businessKind, u"aral tankstelle", nullptr },
    { Pattern::businessKind, u"shell station", nullptr },
    { Pattern::commonKindWord, u"aral tankstelle", u"tankstelle" },
    { Pattern::commonKindWord, u"carrefour marche", u"marche" },
    { Pattern::commonKindWord, u"getrankemarkt", nullptr },
    { Pattern::commonKindWord, u"tankstellenbetrieb peters", nullptr },
};

} // namespace

// Searches each text with its pattern and compares the match, and the group if one is given, with
// the row.
TEST(LexiconTest, PatternsMatchTheirExamples)
{
    for (const PatternExample &example : patternExamples) {
        const QString text = QString::fromUtf16(example.text);
        // Names the pattern and the text in each failure message, because the line number is the
        // same for every row.
        const std::string context = Lexicon::name(example.pattern).toStdString() + " on " + text.toStdString();
        const auto match = Lexicon::regex(example.pattern).firstMatch(text);
        // Tests the pointer and not the length, so a row expecting an empty match goes on to the
        // comparison below. The continue is needed because there is no match to look into.
        if (!example.match) {
            EXPECT_FALSE(match.has_value()) << context;
            continue;
        }
        // ASSERT and not EXPECT, since the lines below read the match. A failure ends the test,
        // and the rows after it are not tried.
        ASSERT_TRUE(match.has_value()) << context;
        // Location and length count the units of the QString, so the match is cut out of the
        // searched text. Both sides become std::string so that a failure prints readable text.
        EXPECT_EQ(text.mid(match->range().location, match->range().length).toStdString(),
            QString::fromUtf16(example.match).toStdString())
            << context;
        // Rows that name no group keep the default 0 and are done after the whole match.
        if (example.group > 0) {
            // The group's range counts from the start of the text, not of the match: in ": RE 815"
            // group 1 lies at 2 with length 2, which gives "RE".
            const TextRange group = match->group(example.group);
            EXPECT_EQ(text.mid(group.location, group.length).toStdString(),
                QString::fromUtf16(example.groupText).toStdString())
                << context;
        }
    }
}
