// Real receipts as the recognition read them, one case a file in fixtures/cases (its README gives the format
// and the source): the analysis of the words read must give each field the case expects. A new receipt is a
// new file, written by bench/ReceiptCaseWriter.cpp from its photo.
#include "MurelloTestSupport.h"
#include "TestSupport.h"

#include "Murello/Murello.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Murello;

// Named: the test sources are compiled together, and other tests have cases and helpers of their own.
namespace PhotoCases {

struct ExpectedTaxLine
{
    Decimal rate;
    Decimal net;
    Decimal tax;
};

struct PhotoCase
{
    QList<TextPage> pages;
    int64_t pageCount = 0;
    QList<DetectedCode> codes;
    std::optional<Decimal> total;
    std::optional<ReceiptDay> date;
    // Letters and digits the seller's name holds, lower case ("mediamarkt" for "MEDIA MARKT").
    std::optional<QString> seller;
    std::optional<QString> currency;
    QList<ExpectedTaxLine> taxLines;
    // The fields this reading is known to get wrong.
    QStringList misread;
};

QString caseDirectory()
{
    return QStringLiteral(MURELLO_FIXTURES_DIR "/cases");
}

QStringList caseFiles()
{
    return QDir(caseDirectory()).entryList({ QStringLiteral("*.tsv") }, QDir::Files, QDir::Name);
}

std::optional<Decimal> decimalField(const QString &text)
{
    return Decimal::parse(text);
}

Rect rectOf(const QStringList &fields, qsizetype from)
{
    return Rect { fields[from].toDouble(), fields[from + 1].toDouble(), fields[from + 2].toDouble(),
        fields[from + 3].toDouble() };
}

// Nothing when a line does not follow the format; the error names it.
std::optional<PhotoCase> readCase(const QString &name, QString *error)
{
    QFile file(QDir(caseDirectory()).filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"unreadable"_qs;
        return std::nullopt;
    }
    PhotoCase result;
    int lineNumber = 0;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        const QString &kind = fields[0];
        bool valid = true;
        if (kind == u"expect"_qs && fields.size() == 3 && fields[1] == u"total"_qs) {
            result.total = decimalField(fields[2]);
            valid = result.total.has_value();
        } else if (kind == u"expect"_qs && fields.size() == 3 && fields[1] == u"date"_qs) {
            const QDate day = QDate::fromString(fields[2], Qt::ISODate);
            result.date = ReceiptDay { day.year(), day.month(), day.day() };
            valid = day.isValid();
        } else if (kind == u"expect"_qs && fields.size() == 3 && fields[1] == u"seller"_qs) {
            result.seller = fields[2];
        } else if (kind == u"expect"_qs && fields.size() == 3 && fields[1] == u"currency"_qs) {
            result.currency = fields[2];
        } else if (kind == u"expect"_qs && fields.size() == 5 && fields[1] == u"vat"_qs) {
            const auto rate = decimalField(fields[2]), net = decimalField(fields[3]), tax = decimalField(fields[4]);
            valid = rate && net && tax;
            if (valid)
                result.taxLines.append({ *rate, *net, *tax });
        } else if (kind == u"misread"_qs && fields.size() == 2) {
            result.misread.append(fields[1]);
        } else if (kind == u"pages"_qs && fields.size() == 2) {
            result.pageCount = fields[1].toLongLong();
        } else if (kind == u"page"_qs && fields.size() == 9) {
            TextPage page;
            page.index = fields[1].toLongLong();
            page.source = fields[2] == u"pdfText"_qs ? ReceiptTextSource::pdfText : ReceiptTextSource::ocr;
            page.aspectRatio = fields[3].toDouble();
            page.quarterTurns = fields[4].toInt();
            page.paper = rectOf(fields, 5);
            result.pages.append(page);
        } else if (kind == u"word"_qs && fields.size() == 8 && !result.pages.isEmpty()) {
            result.pages.last().words.append(TextWord { fields[1], rectOf(fields, 2), fields[6].toFloat(),
                fields[7] == u"-"_qs ? std::nullopt : std::optional<int64_t>(fields[7].toLongLong()) });
        } else if (kind == u"code"_qs && fields.size() == 7) {
            result.codes.append(DetectedCode { QUrl::fromPercentEncoding(fields[6].toLatin1()),
                fields[1].toLongLong(), rectOf(fields, 2) });
        } else {
            valid = false;
        }
        if (!valid) {
            *error = u"line %1 is not a case's line: %2"_qs.arg(lineNumber).arg(line);
            return std::nullopt;
        }
    }
    return result;
}

// The analysis context of the intake for a German company, at a fixed day.
MurelloContext intakeContext()
{
    return MurelloContext({}, {}, {}, {}, QDateTime(QDate(2026, 6, 1), QTime(12, 0)),
        QCalendar(QCalendar::System::Gregorian), u"DE"_qs, { u"de-DE"_qs, u"en-US"_qs, u"fr-FR"_qs, u"it-IT"_qs },
        true, 4, false);
}

QString foldedName(const QString &text)
{
    QString result;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.isLetterOrNumber() && c.unicode() < 0x300)
            result += c.toLower();
    }
    return result;
}

bool sameTaxLines(const QList<ReceiptTaxLine> &read, const QList<ExpectedTaxLine> &expected)
{
    if (read.size() != expected.size())
        return false;
    return std::all_of(expected.cbegin(), expected.cend(), [&read](const ExpectedTaxLine &line) {
        return std::any_of(read.cbegin(), read.cend(), [&line](const ReceiptTaxLine &candidate) {
            return candidate.rate.rounded(4) == line.rate && candidate.net.rounded(2) == line.net
                && candidate.tax.rounded(2) == line.tax;
        });
    });
}

std::string taxLinesText(const QList<ReceiptTaxLine> &lines)
{
    QStringList texts;
    for (const ReceiptTaxLine &line : lines)
        texts.append(u"%1 %2 %3"_qs.arg(line.rate.toString(), line.net.toString(), line.tax.toString()));
    return texts.join(u" / "_qs).toStdString();
}

// Each expected field is read right, or, where the case marks it misread, still wrong.
void expectField(const PhotoCase &receiptCase, const QString &field, bool right, const std::string &read)
{
    if (receiptCase.misread.contains(field))
        EXPECT_FALSE(right) << field.toStdString() << " is read right now (" << read << "): drop its misread mark";
    else
        EXPECT_TRUE(right) << field.toStdString() << " read as " << read;
}

} // namespace PhotoCases

class ReceiptCaseTest : public testing::TestWithParam<QString>
{
};

TEST_P(ReceiptCaseTest, TheAnalysisGivesTheFieldsTheReceiptPrints)
{
    QString error;
    const std::optional<PhotoCases::PhotoCase> receiptCase = PhotoCases::readCase(GetParam(), &error);
    ASSERT_TRUE(receiptCase.has_value()) << error.toStdString();
    ASSERT_FALSE(receiptCase->pages.isEmpty());
    const ReceiptReading reading
        = analyzeLayout(receiptCase->pages, receiptCase->pageCount, receiptCase->codes, PhotoCases::intakeContext());
    const std::optional<Decimal> gross = reading.amounts ? std::optional(reading.amounts->gross) : std::nullopt;
    if (receiptCase->total) {
        PhotoCases::expectField(*receiptCase, u"total"_qs, gross == receiptCase->total,
            gross ? gross->toString().toStdString() : "nothing");
        // The doubt marker is off wherever the total is wrong.
        if (reading.amounts && reading.amounts->isConsistent) {
            EXPECT_EQ(gross, receiptCase->total) << "a wrong total shown as consistent";
        }
    }
    if (receiptCase->date) {
        PhotoCases::expectField(*receiptCase, u"date"_qs, reading.invoiceDate && reading.invoiceDate->value == *receiptCase->date,
            reading.invoiceDate ? reading.invoiceDate->value.description().toStdString() : "nothing");
    }
    if (receiptCase->seller) {
        PhotoCases::expectField(*receiptCase, u"seller"_qs,
            reading.sellerName && PhotoCases::foldedName(reading.sellerName->value).contains(*receiptCase->seller),
            reading.sellerName ? reading.sellerName->value.toStdString() : "nothing");
    }
    if (receiptCase->currency) {
        PhotoCases::expectField(*receiptCase, u"currency"_qs,
            reading.currencyCode && reading.currencyCode->value == *receiptCase->currency,
            reading.currencyCode ? reading.currencyCode->value.toStdString() : "nothing");
    }
    if (!receiptCase->taxLines.isEmpty()) {
        const bool right = reading.amounts && !reading.amounts->taxLinesAreDerived
            && PhotoCases::sameTaxLines(reading.amounts->taxLines, receiptCase->taxLines);
        PhotoCases::expectField(*receiptCase, u"vat"_qs, right, reading.amounts ? PhotoCases::taxLinesText(reading.amounts->taxLines) : "nothing");
    }
}

TEST(ReceiptCaseFilesTest, TheFolderHoldsCases)
{
    EXPECT_FALSE(PhotoCases::caseFiles().isEmpty()) << PhotoCases::caseDirectory().toStdString();
}

INSTANTIATE_TEST_SUITE_P(RealReceipts, ReceiptCaseTest, testing::ValuesIn(PhotoCases::caseFiles()),
    [](const testing::TestParamInfo<QString> &info) {
        QString name = info.param.chopped(4);
        for (QChar &c : name) {
            if (!c.isLetterOrNumber() || c.unicode() > 0x7f)
                c = u'_';
        }
        return name.toStdString();
    });
