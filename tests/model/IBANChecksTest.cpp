// The IBAN checks against the example IBAN of every country in the IBAN registry, and the checks
// made while an IBAN is still being typed.
#include "model/IBANChecks.h"

#include <gtest/gtest.h>

namespace {

// The example IBANs of the ISO 13616 registry in their electronic form.
const char* const registryExamples[] = {
    "AD1200012030200359100100",
    "AE070331234567890123456",
    "AL47212110090000000235698741",
    "AT611904300234573201",
    "AZ21NABZ00000000137010001944",
    "BA391290079401028494",
    "BE68539007547034",
    "BG80BNBG96611020345678",
    "BH67BMAG00001299123456",
    "BR1800360305000010009795493C1",
    "BY13NBRB3600900000002Z00AB00",
    "CH9300762011623852957",
    "CR05015202001026284066",
    "CY17002001280000001200527600",
    "CZ6508000000192000145399",
    "DE89370400440532013000",
    "DK5000400440116243",
    "DO28BAGR00000001212453611324",
    "EE382200221020145685",
    "EG380019000500000000263180002",
    "ES9121000418450200051332",
    "FI2112345600000785",
    "FO6264600001631634",
    "FR1420041010050500013M02606",
    "GB29NWBK60161331926819",
    "GE29NB0000000101904917",
    "GI75NWBK000000007099453",
    "GL8964710001000206",
    "GR1601101250000000012300695",
    "GT82TRAJ01020000001210029690",
    "HR1210010051863000160",
    "HU42117730161111101800000000",
    "IE29AIBK93115212345678",
    "IL620108000000099999999",
    "IQ98NBIQ850123456789012",
    "IS140159260076545510730339",
    "IT60X0542811101000000123456",
    "JO94CBJO0010000000000131000302",
    "KW81CBKU0000000000001234560101",
    "KZ86125KZT5004100100",
    "LB62099900000001001901229114",
    "LC55HEMM000100010012001200023015",
    "LI21088100002324013AA",
    "LT121000011101001000",
    "LU280019400644750000",
    "LV80BANK0000435195001",
    "MC5811222000010123456789030",
    "MD24AG000225100013104168",
    "ME25505000012345678951",
    "MK07250120000058984",
    "MR1300020001010000123456753",
    "MT84MALT011000012345MTLCAST001S",
    "MU17BOMM0101101030300200000MUR",
    "NL91ABNA0417164300",
    "NO9386011117947",
    "PK36SCBL0000001123456702",
    "PL61109010140000071219812874",
    "PS92PALS000000000400123456702",
    "PT50000201231234567890154",
    "QA58DOHB00001234567890ABCDEFG",
    "RO49AAAA1B31007593840000",
    "RS35260005601001611379",
    "SA0380000000608010167519",
    "SC18SSCB11010000000000001497USD",
    "SE4550000000058398257466",
    "SI56263300012039086",
    "SK3112000000198742637541",
    "SM86U0322509800000000270100",
    "ST23000100010051845310146",
    "SV62CENR00000000000000700025",
    "TL380080012345678910157",
    "TN5910006035183598478831",
    "TR330006100519786457841326",
    "UA213223130000026007233566001",
    "VA59001123000012345678",
    "VG96VPVG0000012345678901",
    "XK051212012345678906",
    // Registry countries outside the length table: checked by form and check digits alone.
    "LY83002048000020100120361",
    "BI4210000100010000332045181",
    "DJ2100010000000154000100186",
    "SD2129010501234001",
    "RU0204452560040702810412345678901",
    "MN121234123456789123",
    "NI45BAPR00000013000003558124",
    "SO211000001001000100141",
    "FK88SC123456789012",
    "OM810180000001299123456",
};

} // namespace

// Runs each registry example through five steps: form, full check, full check of the printed form,
// full check with a spoilt last character and, where the length table knows the country, length
// and typed beginnings. Expectations carry on after a failure, and the IBAN streamed behind each
// one names the example that failed.
TEST(IBANChecks, EveryRegistryExamplePasses)
{
    for (const char* example : registryExamples) {
        const QString iban = QString::fromLatin1(example);
        EXPECT_TRUE(isValidIBAN(iban)) << example;
        EXPECT_TRUE(isValidIBANWithChecksum(iban)) << example;
        // Printed in groups of four, as on paper.
        QString grouped;
        // The last group may be shorter, and every group ends in a blank. DE89370400440532013000
        // becomes "de89 3704 0044 0532 0130 00 ", so the full check has to accept lower case,
        // inner blanks and a trailing one.
        for (qsizetype i = 0; i < iban.size(); i += 4)
            grouped += iban.mid(i, 4).toLower() + u' ';
        EXPECT_TRUE(isValidIBANWithChecksum(grouped)) << qPrintable(grouped);
        // One digit changed breaks the check digits.
        QString changed = iban;
        const qsizetype last = changed.size() - 1;
        // The replacement keeps the kind of character, so the form stays right and only the check
        // digits can refuse it. A digit goes up by one and 9 wraps to 0: DE89370400440532013000
        // ends in 1 afterwards. An A becomes B and any other letter becomes A, so the character
        // always differs from the one before.
        changed[last] = changed.at(last).isDigit() ? QChar(u'0' + (changed.at(last).digitValue() + 1) % 10)
                                                   : (changed.at(last) == u'A' ? u'B' : u'A');
        EXPECT_FALSE(isValidIBANWithChecksum(changed)) << qPrintable(changed);

        // A country missing from the table gives 0, which skips the length and beginning checks
        // below; the checks above still hold for it.
        const int length = ibanLengthByCountry().value(iban.left(2), 0);
        if (length > 0) {
            EXPECT_EQ(length, iban.size()) << example;
            // Every beginning can still grow into the IBAN; the whole IBAN is no beginning.
            for (qsizetype size = 0; size < iban.size(); ++size)
                EXPECT_TRUE(isPlausibleIBANPrefix(QStringView(iban).left(size))) << example << " " << size;
            EXPECT_FALSE(isPlausibleIBANPrefix(iban)) << example;
        }
    }
    // Pins the size of the table apart from the examples. The loop takes a country without an
    // entry as a reason to skip, so a lost entry would otherwise go unnoticed. Adding a country
    // means raising this number and adding its example above.
    EXPECT_EQ(ibanLengthByCountry().size(), 77);
}

// Keeps the two checks apart: isValidIBAN looks at the form alone, isValidIBANWithChecksum also at
// the check digits. Each text carries both expected verdicts.
TEST(IBANChecks, FormWithoutCheckDigits)
{
    struct Case
    {
        QString text;
        bool form;
        bool withChecksum;
    };
    // The form asks for two letters, two digits and a total of 15 to 34 characters.
    // "AB12CDEFGHIJKLM" has 15 and passes, one fewer fails; DE89 with 30 zeros has 34 and passes,
    // with 31 it fails. Country lengths play no part in the form, as a German IBAN has 22
    // characters. The tab and line feed rows pass the full check while failing the form, so the
    // full check can't simply call the form check on the raw text.
    const Case cases[] = {
        { u"AB12CDEFGHIJKLM"_qs, true, false },
        { u"AB12CDEFGHIJKL"_qs, false, false },
        { u"DE89"_qs + QString(31, u'0'), false, false },
        { u"DE89"_qs + QString(30, u'0'), true, false },
        { u"de89 3704 0044 0532 0130 00"_qs, true, true },
        // Only blanks are removed before the form is looked at; the full check removes all white space.
        { u"DE\t89370400440532013000"_qs, false, true },
        { u"D\nE89 3704 0044 0532 0130 00"_qs, false, true },
        { u"1E89370400440532013000"_qs, false, false },
        { u"DEX9370400440532013000"_qs, false, false },
        { QString(), false, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isValidIBAN(c.text), c.form) << qPrintable(c.text);
        EXPECT_EQ(isValidIBANWithChecksum(c.text), c.withChecksum) << qPrintable(c.text);
    }
}

// A beginning is plausible while at least one more character may follow and what is there fits
// letters, then digits, at the front. Empty text is therefore plausible and a complete IBAN is
// not.
TEST(IBANChecks, PlausibleBeginnings)
{
    struct Case
    {
        QString text;
        bool plausible;
    };
    // The German rows sit at the limit of 22: 21 characters pass, 22 fail. ZZ has no length of its
    // own, so the general maximum of 34 applies: 33 characters pass, 34 fail. Unlike the other
    // checks, this one refuses lower case and blanks, so a caller has to turn typed text into
    // upper case without blanks first.
    const Case cases[] = {
        { QString(), true },
        { u"D"_qs, true },
        { u"DE"_qs, true },
        { u"DE8"_qs, true },
        { u"DE89370400440532013"_qs + u"00"_qs, true },
        { u"DE893704004405320130000"_qs.left(22), false },
        { u"ZZ"_qs + QString(31, u'1'), true },
        { u"ZZ"_qs + QString(32, u'1'), false },
        { u"de89"_qs, false },
        { u"DE89 3704"_qs, false },
        { u"DEX"_qs, false },
        { u"1"_qs, false },
        { u"DE89-3704"_qs, false },
        { u"DE89ÄB"_qs, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(isPlausibleIBANPrefix(c.text), c.plausible) << qPrintable(c.text);
}

// Grouping also normalises: letters become upper case and blanks already there are dropped first,
// so grouping a grouped IBAN changes nothing. No blank follows the last group, whether it is
// short, as the single 7 of the 21 Swiss characters, or not. Empty text stays empty.
TEST(IBANChecks, PrintedInGroupsOfFour)
{
    EXPECT_EQ(ibanInGroupsOfFour(u"ch9300762011623852957"_qs), u"CH93 0076 2011 6238 5295 7"_qs);
    EXPECT_EQ(ibanInGroupsOfFour(u"DE89 3704 0044 0532 0130 00"_qs), u"DE89 3704 0044 0532 0130 00"_qs);
    EXPECT_EQ(ibanInGroupsOfFour(u"NL91ABNA0417164300"_qs), u"NL91 ABNA 0417 1643 00"_qs);
    EXPECT_EQ(ibanInGroupsOfFour(QString()), QString());
}
