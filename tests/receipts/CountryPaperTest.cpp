// Supplier PDFs of Swiss and Austrian companies, made by an office program, and till receipts of both
// countries scanned, through the intake a dropped file takes (the loader, the text analysis, the draft) for
// a company of that country: currency, gross, invoice date and every VAT line to the cent. The cases are
// the table beside the files.
#include "receipts/ReceiptFileLoader.h"

#include "ReceiptTestFiles.h"
#include "StoreTestSupport.h"

#include "model/CompanyProfile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

QString fixtures()
{
    return QStringLiteral(COUNTRY_PAPER_DIR);
}

// An amount or rate written in the table ("1379.28", "0.081").
Murello::Decimal exact(const QJsonValue& value)
{
    return Murello::Decimal::parse(value.toString()).value_or(Murello::Decimal(-999999));
}

class CountryPaperTest : public StoreTest
{
protected:
    // The identity the intake reads for: a stored company of the country, through the application's own
    // assembly (its rates and currency come from its country).
    ReceiptRecognition::OwnIdentity companyOf(const QString& country)
    {
        auto* profile = view().insert<CompanyProfile>();
        profile->setCompanyName(QStringLiteral("Muster Handels AG"));
        profile->setCountry(country);
        profile->setTaxRegionRaw(country);
        return ReceiptRecognition::ownIdentity(profile, { profile });
    }
};

} // namespace

TEST_F(CountryPaperTest, EachCountrysPaperReadsForACompanyOfThatCountry)
{
    const QJsonArray cases
        = QJsonDocument::fromJson(ReceiptTestFiles::readFile(QDir(fixtures()).filePath(QStringLiteral("cases.json"))))
              .array();
    ASSERT_GE(cases.size(), 5);
    for (const QJsonValue& entry : cases) {
        const QJsonObject c = entry.toObject();
        const QString name = c.value(QStringLiteral("file")).toString();
        SCOPED_TRACE(name.toStdString());
        ReceiptFileLoader::Reading reading;
        reading.identity = companyOf(c.value(QStringLiteral("country")).toString());
        EXPECT_EQ(reading.identity.baseCurrencyCode, c.value(QStringLiteral("currency")).toString());
        reading.extraction = Murello::TextExtraction::inProcess();
        const QByteArray pdf = ReceiptTestFiles::readFile(QDir(fixtures()).filePath(name));
        ASSERT_FALSE(pdf.isEmpty());
        const ReceiptFileLoader::Loaded loaded
            = ReceiptFileLoader::makePendingOriginal(pdf, name, std::nullopt, std::nullopt, reading);
        ASSERT_TRUE(loaded.ok());
        const std::optional<ReceiptRecognitionDraft>& draft = loaded.value().recognition;
        ASSERT_TRUE(draft);
        EXPECT_EQ(draft->currencyCode.value_or(QString()), c.value(QStringLiteral("currency")).toString());
        ASSERT_TRUE(draft->gross);
        EXPECT_EQ(draft->gross->toString(), exact(c.value(QStringLiteral("gross"))).toString());
        ASSERT_TRUE(draft->invoiceDate);
        EXPECT_EQ(draft->invoiceDate->toDateTime().toTimeZone(QTimeZone::systemTimeZone()).date(),
            QDate::fromString(c.value(QStringLiteral("date")).toString(), Qt::ISODate));
        // Each line as rate, net and VAT in ten-thousandths and cents, in the order of their rates.
        QList<std::array<qint64, 3>> expected;
        for (const QJsonValue& line : c.value(QStringLiteral("lines")).toArray()) {
            const QJsonArray l = line.toArray();
            expected.append({ qRound64(exact(l.at(0)).toDouble() * 10000), qRound64(exact(l.at(1)).toDouble() * 100),
                qRound64(exact(l.at(2)).toDouble() * 100) });
        }
        QList<std::array<qint64, 3>> read;
        for (const DraftVATLine& line : draft->vatLines)
            read.append({ qRound64(line.rate * 10000), line.netCents, line.vatCents });
        std::sort(expected.begin(), expected.end());
        std::sort(read.begin(), read.end());
        EXPECT_EQ(read, expected);
        // Paper that prints its tax agrees with it; a total alone leaves the rate to the company's default,
        // never to 0 % while the seller names a VAT number.
        const bool derived = c.value(QStringLiteral("derived")).toBool();
        EXPECT_EQ(draft->vatLinesAreDerived, derived);
        EXPECT_EQ(draft->amountsAreConsistent, !derived);
    }
}
