// Where a CII and a UBL example file state the same invoice, the two readings agree term by term;
// decimals compare by value (4675 and 4675.00 are one amount).
#include "EInvoiceJSON.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

namespace {

QMap<QString, QString> flattened(const QJsonValue& value, const QString& prefix = QString())
{
    QMap<QString, QString> result;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            result.insert(flattened(it.value(), prefix.isEmpty() ? it.key() : prefix + u'.' + it.key()));
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            result.insert(flattened(array.at(i), QStringLiteral("%1[%2]").arg(prefix).arg(i)));
    } else {
        result.insert(prefix, value.isString() ? value.toString() : QString::number(value.toInteger()));
    }
    return result;
}

QMap<QString, QString> reading(const char* name)
{
    QFile file(QStringLiteral(EN16931_EXAMPLES_DIR "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const auto result = EInvoiceJSON::read(file.readAll());
    if (!std::holds_alternative<EInvoiceDocument>(result)) {
        ADD_FAILURE() << name;
        return {};
    }
    return flattened(EInvoiceJSON::toJson(std::get<EInvoiceDocument>(result)));
}

bool sameValue(const std::optional<QString>& a, const std::optional<QString>& b)
{
    if (!a || !b)
        return a == b;
    const auto da = parseDecimal(*a);
    const auto db = parseDecimal(*b);
    if (da && db)
        return *da == *db;
    return *a == *b;
}

struct Pair
{
    const char* cii;
    const char* ubl;
    // Terms compared; every other term is left aside.
    const char* compared;
    // Terms the two files write differently (each side is checked against its own file by the
    // reference test), and those only one syntax names.
    const char* differing;
};

class CIIUBLAgreement : public ::testing::TestWithParam<Pair>
{
};

TEST_P(CIIUBLAgreement, ReadingsAgreeTermByTerm)
{
    const auto cii = reading(GetParam().cii);
    const auto ubl = reading(GetParam().ubl);
    const QRegularExpression compared(QStringLiteral("^(%1)$").arg(QLatin1String(GetParam().compared)));
    const QRegularExpression differing(
        QStringLiteral("^(syntax|formatSummary|%1)$").arg(QLatin1String(GetParam().differing)));
    QStringList keys = cii.keys() + ubl.keys();
    keys.removeDuplicates();
    int agreed = 0;
    for (const QString& key : keys) {
        if (!compared.match(key).hasMatch() || differing.match(key).hasMatch())
            continue;
        const auto a = cii.contains(key) ? std::optional<QString>(cii.value(key)) : std::nullopt;
        const auto b = ubl.contains(key) ? std::optional<QString>(ubl.value(key)) : std::nullopt;
        EXPECT_TRUE(sameValue(a, b)) << qPrintable(key) << ": CII " << qPrintable(a.value_or(u"<absent>"_qs))
                                     << ", UBL " << qPrintable(b.value_or(u"<absent>"_qs));
        ++agreed;
    }
    EXPECT_GT(agreed, 40);
}

// Examples 1 and 4 state one invoice each in both syntaxes, apart from a few terms the files write
// differently; examples 2 and 5 differ in more of their terms, so only their figures, parties and
// header are compared.
INSTANTIATE_TEST_SUITE_P(Examples, CIIUBLAgreement,
    ::testing::Values(
        Pair { "cii/CII_example1.xml", "ubl/ubl-tc434-example1.xml", ".*",
            R"(lines\[\d+\]\.unitCode|lines\[(1|12)\]\.item\.name|notes\[0\]\.(text|subjectCode)|payment\.creditTransfers\[1\]\.iban)" },
        Pair { "cii/CII_example4.xml", "ubl/ubl-tc434-example4.xml", ".*",
            R"(lines\[\d+\]\.unitCode|payment\.creditTransfers\[1\]\..*|seller\.contact\.email)" },
        Pair { "cii/CII_example2.xml", "ubl/ubl-tc434-example2.xml",
            R"(number|issueDate|currencyCode|totals\..*|vatBreakdown\[\d+\]\.(basisAmount|taxAmount|rate|categoryCode)|lines\[\d+\]\.(lineTotal|lineID|item\.name)|(seller|buyer)\.(name|vatID|address\..*)|allowances\[\d+\]\.amount|charges\[\d+\]\.amount)",
            "" },
        Pair { "cii/CII_example5.xml", "ubl/ubl-tc434-example5.xml",
            R"(number|issueDate|currencyCode|totals\..*|vatBreakdown\[\d+\]\.(basisAmount|taxAmount|rate|categoryCode)|lines\[\d+\]\.(lineTotal|lineID|item\.name)|(seller|buyer)\.(name|vatID|address\..*)|allowances\[\d+\]\.amount|charges\[\d+\]\.amount)",
            "" }));

} // namespace
