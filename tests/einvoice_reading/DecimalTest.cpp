// The exact decimal: strict parsing, equality by value, both roundings, and agreement with Python's
// decimal module at 38 digits on random operands.
#include "einvoice_reading/Decimal.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryFile>

namespace {

// Turns a literal into a Decimal for the tests. A text that does not parse is recorded as a
// failure and replaced by the default value, so the test carries on. ASSERT_TRUE cannot be used
// here because it needs a function that returns void.
Decimal number(const char* text)
{
    const auto value = Decimal::parse(QString::fromLatin1(text));
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(Decimal());
}

struct ParseCase
{
    const char* text;
    const char* expected; // nullptr: absent
};

class DecimalParsing : public ::testing::TestWithParam<ParseCase>
{
};

// The result is compared as text because equality ignores trailing zeros: 1234.5 would pass for
// "1234.50". Input is decoded as UTF-8 since some rows hold characters outside ASCII.
TEST_P(DecimalParsing, ReadsOnlyPlainDecimalTexts)
{
    const auto value = parseDecimal(QString::fromUtf8(GetParam().text));
    if (!GetParam().expected) {
        EXPECT_FALSE(value.has_value()) << GetParam().text;
    } else {
        // Must be fatal, as the next line dereferences the value.
        ASSERT_TRUE(value.has_value()) << GetParam().text;
        EXPECT_EQ(value->toString(), QString::fromLatin1(GetParam().expected));
    }
}

// Outer whitespace is dropped, including the no-break space and the em space, but a blank between
// digits is refused. Leading zeros vanish while trailing fraction zeros stay, so "007.10" becomes
// "7.10". Exponents, commas and digits of other scripts are refused. Surplus zeros at the end of a
// fraction are cut to fit the precision and do not cause a refusal.
INSTANTIATE_TEST_SUITE_P(Table, DecimalParsing,
    ::testing::Values(ParseCase { " 1234.50 \n", "1234.50" }, ParseCase { "\t-0.5", "-0.5" }, ParseCase { "+19", "19" },
        ParseCase { ".5", "0.5" }, ParseCase { "5.", "5" }, ParseCase { "007.10", "7.10" },
        ParseCase { "\u00A012.00\u2003", "12.00" }, ParseCase { "1234,50", nullptr }, ParseCase { "1 234.50", nullptr },
        ParseCase { "1e3", nullptr }, ParseCase { "1E3", nullptr }, ParseCase { "--1", nullptr },
        ParseCase { "+-1", nullptr }, ParseCase { "1-", nullptr }, ParseCase { "1.2.3", nullptr },
        ParseCase { "EUR 12.00", nullptr }, ParseCase { "12.00 EUR", nullptr }, ParseCase { "", nullptr },
        ParseCase { "   ", nullptr }, ParseCase { "-", nullptr }, ParseCase { ".", nullptr },
        ParseCase { "-.", nullptr }, ParseCase { "1,190.00", nullptr }, ParseCase { "\u0661\u0662", nullptr },
        ParseCase { "NaN", nullptr }, ParseCase { "Infinity", nullptr },
        // 38 significant digits are held exactly; a 39th that is not a trailing zero is too many.
        ParseCase { "12345678901234567890123456789012345678", "12345678901234567890123456789012345678" },
        ParseCase { "0.00000000000000000000000000000000000012345678901234567890123456789012345678",
            "0.00000000000000000000000000000000000012345678901234567890123456789012345678" },
        ParseCase { "123456789012345678901234567890123456789", nullptr },
        ParseCase { "1.23456789012345678901234567890123456789", nullptr },
        ParseCase { "1234567890123456789012345678901234567800", "1234567890123456789012345678901234567800" },
        ParseCase { "1.00000000000000000000000000000000000000000", "1.0000000000000000000000000000000000000" }));

TEST(DecimalTest, TextsLongerThanTheLimitAreAbsent)
{
    // "1." plus these zeros is exactly maxTextLength characters long, and "1.0" plus the same
    // zeros is one more. Both stand for 1, so the length alone decides.
    const QString zeros(Decimal::maxTextLength - 2, u'0');
    EXPECT_TRUE(parseDecimal(QStringLiteral("1.") + zeros).has_value());
    EXPECT_FALSE(parseDecimal(QStringLiteral("1.0") + zeros).has_value());
}

TEST(DecimalTest, EqualityAndHashGoByValue)
{
    // Equal values need equal hashes, or a QSet could keep 19 and 19.00 as two entries.
    EXPECT_EQ(number("19"), number("19.00"));
    EXPECT_EQ(number("19").hash(), number("19.00").hash());
    EXPECT_EQ(number("-0"), number("0.000"));
    EXPECT_EQ(number("-0").hash(), number("0.000").hash());
    EXPECT_EQ(number("1200"), number("1200.0"));
    EXPECT_NE(number("19"), number("19.01"));
    EXPECT_NE(number("19"), number("-19"));
    EXPECT_LT(number("-2"), number("-1.5"));
    // Comparing has to bring both numbers to the same scale first. The bare digits, 99 against 1,
    // would give the wrong order.
    EXPECT_LT(number("0.099"), number("0.1"));
    EXPECT_GT(number("100"), number("99.999999999"));
    QSet<Decimal> rates { number("19"), number("19.0"), number("19.00"), number("7") };
    EXPECT_EQ(rates.size(), 2);
}

struct RoundingCase
{
    // The expected results are texts so that the sign and the number of fraction digits are
    // checked too.
    const char* value;
    const char* awayFromZero;
    const char* toEven;
};

class DecimalRounding : public ::testing::TestWithParam<RoundingCase>
{
};

TEST_P(DecimalRounding, ToTwoFractionDigits)
{
    const Decimal value = number(GetParam().value);
    EXPECT_EQ(
        value.rounded(2, Decimal::Rounding::halfAwayFromZero).toString(), QString::fromLatin1(GetParam().awayFromZero));
    EXPECT_EQ(value.rounded(2, Decimal::Rounding::halfEven).toString(), QString::fromLatin1(GetParam().toEven));
    // roundedToCents has to agree with rounding half away from zero, not with half-even.
    EXPECT_EQ(roundedToCents(value).toString(), QString::fromLatin1(GetParam().awayFromZero));
}

INSTANTIATE_TEST_SUITE_P(Table, DecimalRounding,
    ::testing::Values(RoundingCase { "0.005", "0.01", "0.00" }, RoundingCase { "-0.005", "-0.01", "-0.00" },
        RoundingCase { "0.015", "0.02", "0.02" }, RoundingCase { "2.675", "2.68", "2.68" },
        RoundingCase { "2.665", "2.67", "2.66" }, RoundingCase { "2.6650001", "2.67", "2.67" },
        RoundingCase { "2.6649999", "2.66", "2.66" }, RoundingCase { "19", "19.00", "19.00" },
        RoundingCase { "0.0049", "0.00", "0.00" }, RoundingCase { "0.0001", "0.00", "0.00" },
        RoundingCase { "999.995", "1000.00", "1000.00" }, RoundingCase { "-999.995", "-1000.00", "-1000.00" }));

TEST(DecimalTest, ArithmeticIsExactWithinThePrecision)
{
    EXPECT_EQ((number("0.1") + number("0.2")).toString(), u"0.3");
    // The scale follows the operands: 150.00 × 19 is 2850.00, and divided by 100 it gives 28.50
    // with both fraction digits kept.
    EXPECT_EQ((number("150.00") * number("19")).dividedBy(number("100"))->toString(), u"28.50");
    // A difference takes the finer scale of its operands, even when it is zero.
    EXPECT_EQ((number("10") - number("10.00")).toString(), u"0.00");
    EXPECT_EQ(number("1").dividedBy(number("3"))->toString(), u"0.33333333333333333333333333333333333333");
    // Dividing by zero gives no value, also when the zero is written with fraction digits.
    EXPECT_FALSE(number("1").dividedBy(number("0.00")).has_value());
    EXPECT_EQ((-number("5")).abs(), number("5"));
}

// Random operands against Python's decimal module with 38 digits and ties to even, compared digit
// for digit and exponent for exponent.
TEST(DecimalTest, AgreesWithPythonDecimalOnRandomValues)
{
    // The fixed seed keeps the random sequence the same, so a failure can be repeated.
    QRandomGenerator random(20261217);
    const auto operand = [&random]() {
        // The upper bound is exclusive: 1 to 38 digits, so each operand fits the precision and is
        // held exactly.
        const int digits = static_cast<int>(random.bounded(1, 39));
        const int scale = static_cast<int>(random.bounded(0, std::min(digits, 20) + 1));
        QString text = random.bounded(2) ? QStringLiteral("-") : QString();
        QString body;
        for (int i = 0; i < digits; ++i)
            body.append(QChar(u'0' + static_cast<char16_t>(random.bounded(10))));
        // Many short values end in 5 so that the roundings meet their ties.
        if (digits > 2 && random.bounded(3) == 0)
            body[digits - 1] = u'5';
        // Five digits with scale 2 get the point at position 3, as in 123.45. When the scale
        // equals the digit count, the text starts with the point.
        if (scale > 0)
            body.insert(digits - scale, u'.');
        return text + body;
    };
    QStringList pairs;
    for (int i = 0; i < 1500; ++i)
        pairs.append(operand() + u' ' + operand());

    QTemporaryFile input;
    ASSERT_TRUE(input.open());
    input.write(pairs.join(u'\n').toLatin1());
    // Python opens the file by its name, so buffered data must be written out first. The file is
    // removed along with this object, which therefore has to outlive the process.
    input.flush();
    // Each input line yields eight fields: both operands, sum, difference, product, quotient and
    // the two roundings. Their order must match the list of actual values below. quantize raises
    // InvalidOperation if the result needs more than 38 digits, as 38 integer digits plus two
    // decimals would.
    const char* script = R"(
import sys
from decimal import Decimal, getcontext, ROUND_HALF_EVEN, ROUND_HALF_UP, InvalidOperation
getcontext().prec = 38
getcontext().rounding = ROUND_HALF_EVEN
def show(d):
    t = d.as_tuple()
    return '%d %s %d' % (t.sign, ''.join(map(str, t.digits)), t.exponent)
for line in open(sys.argv[1]):
    a, b = (Decimal(x) for x in line.split())
    out = [show(a), show(b), show(a + b), show(a - b), show(a * b)]
    out.append(show(a / b) if b != 0 else 'none')
    for mode in (ROUND_HALF_UP, ROUND_HALF_EVEN):
        try:
            out.append(show(a.quantize(Decimal('0.01'), rounding=mode)))
        except InvalidOperation:
            out.append('invalid')
    print(';'.join(out))
)";
    QProcess python;
    python.start(QStringLiteral("python3"), { QStringLiteral("-c"), QString::fromLatin1(script), input.fileName() });
    // Also false if python3 cannot be started, so the test needs it on the path.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList results = QString::fromLatin1(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // One output line for each pair keeps the shared index below aligned.
    ASSERT_EQ(results.size(), pairs.size());

    // The sign is read from the text because a negative zero equals zero by value, while Python
    // reports its sign as 1.
    const auto show = [](const Decimal& value) {
        return QStringLiteral("%1 %2 %3")
            .arg(value.toString().startsWith(u'-') ? 1 : 0)
            .arg(value.coefficientDigits())
            .arg(value.exponent());
    };
    int compared = 0;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const QStringList operands = pairs.at(i).split(u' ');
        const Decimal a = number(operands.at(0).toLatin1().constData());
        const Decimal b = number(operands.at(1).toLatin1().constData());
        const QStringList expected = results.at(i).split(u';');
        ASSERT_EQ(expected.size(), 8);
        const auto quotient = a.dividedBy(b);
        const QStringList actual = { show(a), show(b), show(a + b), show(a - b), show(a * b),
            quotient ? show(*quotient) : QStringLiteral("none"),
            show(a.rounded(2, Decimal::Rounding::halfAwayFromZero)), show(a.rounded(2, Decimal::Rounding::halfEven)) };
        for (int k = 0; k < 8; ++k) {
            // Python has no result to compare with here, so the pair's other fields still count
            // but this one is left out.
            if (expected.at(k) == u"invalid")
                continue;
            EXPECT_EQ(actual.at(k), expected.at(k)) << "operation " << k << " of " << qPrintable(pairs.at(i));
            ++compared;
        }
    }
    // Of 1500 × 8 = 12000 possible comparisons more than 10500 must have taken place, so skipped
    // roundings cannot hollow out the test.
    EXPECT_GT(compared, 1500 * 7);
}

} // namespace
