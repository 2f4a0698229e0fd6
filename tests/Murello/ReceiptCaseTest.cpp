// Real receipts as the recognition read them, one case a file in fixtures/cases (its README gives the format
// and the source): the analysis of the words read must give each field the case expects. A new receipt is a
// new file, written by bench/ReceiptCaseWriter.cpp from its photo; tests/support/ReceiptCaseFile reads it.
#include "MurelloTestSupport.h"
#include "ReceiptCaseFile.h"
#include "TestSupport.h"

#include "Murello/Murello.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Murello;

// Named: the test sources are compiled together, and other tests have cases and helpers of their own.
namespace PhotoCases {

using ReceiptCaseFile::ExpectedTaxLine;
using ReceiptCaseFile::ReceiptCase;

QString caseDirectory()
{
    return QStringLiteral(MURELLO_FIXTURES_DIR "/cases");
}

QStringList caseFiles()
{
    return QDir(caseDirectory()).entryList({ QStringLiteral("*.tsv") }, QDir::Files, QDir::Name);
}

std::string taxLinesText(const QList<ReceiptTaxLine> &lines)
{
    QStringList texts;
    for (const ReceiptTaxLine &line : lines)
        texts.append(u"%1 %2 %3"_qs.arg(line.rate.toString(), line.net.toString(), line.tax.toString()));
    return texts.join(u" / "_qs).toStdString();
}

// Each expected field is read right, or, where the case marks it misread, still wrong.
void expectField(const ReceiptCase &receiptCase, const QString &field, bool right, const std::string &read)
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
    const std::optional<PhotoCases::ReceiptCase> receiptCase
        = ReceiptCaseFile::readFile(QDir(PhotoCases::caseDirectory()).filePath(GetParam()), &error);
    ASSERT_TRUE(receiptCase.has_value()) << error.toStdString();
    ASSERT_FALSE(receiptCase->pages.isEmpty());
    const ReceiptReading reading
        = analyzeLayout(receiptCase->pages, receiptCase->pageCount, receiptCase->codes, ReceiptCaseFile::analysisContext());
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
            reading.sellerName && ReceiptCaseFile::foldedName(reading.sellerName->value).contains(*receiptCase->seller),
            reading.sellerName ? reading.sellerName->value.toStdString() : "nothing");
    }
    if (receiptCase->currency) {
        PhotoCases::expectField(*receiptCase, u"currency"_qs,
            reading.currencyCode && reading.currencyCode->value == *receiptCase->currency,
            reading.currencyCode ? reading.currencyCode->value.toStdString() : "nothing");
    }
    // A paper that prints no rate gets no VAT line, and the draft asks for it.
    if (receiptCase->printedVAT == ReceiptCaseFile::PrintedVAT::none) {
        const bool right = !reading.amounts || (reading.amounts->taxLines.isEmpty() && !reading.amounts->isConsistent);
        PhotoCases::expectField(*receiptCase, u"vat"_qs, right, reading.amounts ? PhotoCases::taxLinesText(reading.amounts->taxLines) : "nothing");
    }
    if (!receiptCase->taxLines.isEmpty()) {
        // Read or computed from the total at the rate printed, the lines the draft books are the paper's.
        const bool right
            = reading.amounts && ReceiptCaseFile::sameTaxLines(reading.amounts->taxLines, receiptCase->taxLines);
        PhotoCases::expectField(*receiptCase, u"vat"_qs, right, reading.amounts ? PhotoCases::taxLinesText(reading.amounts->taxLines) : "nothing");
    }
}

// The marker is worth its colour only where it marks most of the right totals as sure: of the totals read right, at
// least four in five are shown consistent, whatever recognition the cases come from (each case holds a wrong total
// shown as consistent to fail on its own).
TEST(ReceiptCaseFilesTest, MostRightTotalsAreShownAsSure)
{
    int right = 0;
    int sure = 0;
    for (const QString &name : PhotoCases::caseFiles()) {
        QString error;
        const std::optional<ReceiptCaseFile::ReceiptCase> receiptCase
            = ReceiptCaseFile::readFile(QDir(PhotoCases::caseDirectory()).filePath(name), &error);
        ASSERT_TRUE(receiptCase.has_value()) << error.toStdString();
        if (!receiptCase->total)
            continue;
        const ReceiptReading reading = analyzeLayout(
            receiptCase->pages, receiptCase->pageCount, receiptCase->codes, ReceiptCaseFile::analysisContext());
        if (!reading.amounts || reading.amounts->gross != *receiptCase->total)
            continue;
        ++right;
        sure += reading.amounts->isConsistent;
    }
    ASSERT_GT(right, 0);
    EXPECT_GE(5 * sure, 4 * right) << sure << " of " << right << " right totals shown consistent";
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
