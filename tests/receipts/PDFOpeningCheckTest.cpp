// The opening check of received PDFs in the opener helper: the verdict each kind of file earns, the
// helper's memory limit, and a helper that is not there.
#include "receipts/opening/PDFOpeningCheck.h"
#include "receipts/opening/PDFPageTree.h"

#include "NestedPageTree.h"
#include "ReceiptTestFiles.h"

#include <QFile>

#include <gtest/gtest.h>

#include <poppler-qt6.h>

namespace {

using PDFOpeningCheck::Verdict;

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A PDF whose page tree holds no page, with a table poppler need not repair.
QByteArray pagelessPDF()
{
    QByteArray pdf = "%PDF-1.4\n";
    const qsizetype catalog = pdf.size();
    pdf += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    const qsizetype pages = pdf.size();
    pdf += "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
    const qsizetype table = pdf.size();
    pdf += "xref\n0 3\n0000000000 65535 f \n" + QByteArray::number(catalog).rightJustified(10, '0') + " 00000 n \n"
        + QByteArray::number(pages).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size 3 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    return pdf;
}

} // namespace

TEST(PDFOpeningCheck, EachFileGetsTheVerdictPopplerWouldGiveIt)
{
    const QByteArray slow = fileBytes(QStringLiteral(HOSTILE_FILES_DIR "/receipt-trailer-repair.pdf"));
    ASSERT_FALSE(slow.isEmpty());
    const QByteArray locked = fileBytes(QStringLiteral(PDF_FIXTURES_DIR "/user-password.pdf"));
    ASSERT_FALSE(locked.isEmpty());
    const struct
    {
        const char* what;
        QByteArray pdf;
        Verdict verdict;
    } cases[] = {
        { "three pages", ReceiptTestFiles::pdf(3), Verdict::opens },
        { "an owner password only", fileBytes(QStringLiteral(PDF_FIXTURES_DIR "/owner-password.pdf")), Verdict::opens },
        { "a user password", locked, Verdict::locked },
        { "no page", pagelessPDF(), Verdict::noPages },
        { "no PDF", QByteArray("%PDF-1.4 broken"), Verdict::damaged },
        { "a repair of seconds", slow, Verdict::tooSlow },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PDFOpeningCheck::check(c.pdf), c.verdict) << c.what;
        // Asked again, from the kept verdict.
        EXPECT_EQ(PDFOpeningCheck::check(c.pdf), c.verdict) << c.what;
        EXPECT_EQ(PDFOpeningCheck::open(c.pdf) != nullptr, c.verdict == Verdict::opens) << c.what;
    }
    // What the helper finds is what poppler finds in this process.
    EXPECT_EQ(PDFOpeningCheck::openedHere(locked), Verdict::locked);
    EXPECT_EQ(PDFOpeningCheck::openedHere(ReceiptTestFiles::pdf(3)), Verdict::opens);
}

TEST(PDFOpeningCheck, AFileBeyondTheHelpersMemoryIsTooLargeToOpen)
{
    // Thirty megabytes of comment behind a sound PDF: the helper must hold them to open the file.
    QByteArray large = ReceiptTestFiles::pdf(1);
    large += '%' + QByteArray(30 << 20, 'x') + '\n';
    PDFOpeningCheck::Limits limits;
    EXPECT_EQ(PDFOpeningCheck::check(large, limits), Verdict::opens);
    limits.memoryBytes = 40LL << 20;
    EXPECT_EQ(PDFOpeningCheck::check(large, limits), Verdict::tooMuchMemory);
    // The same limit leaves room for a small file.
    EXPECT_EQ(PDFOpeningCheck::check(ReceiptTestFiles::pdf(1), limits), Verdict::opens);
}

TEST(PDFOpeningCheck, WithoutTheHelperNothingIsChecked)
{
    PDFOpeningCheck::Limits limits;
    limits.helperPath = QStringLiteral("/nonexistent/tallwick-pdf-opener");
    EXPECT_EQ(PDFOpeningCheck::check(ReceiptTestFiles::pdf(1), limits), Verdict::notChecked);
}

// Poppler finds a page in time growing with the square of the tree's depth and cannot be stopped
// meanwhile: a tree nested 50,000 levels deep is refused before poppler or the helper sees it, a
// tree of a few levels opens.
TEST(PDFOpeningCheck, APageTreeNestedTooDeepIsTooSlowToOpen)
{
    const QByteArray shallow = NestedPageTree::pdf(12);
    EXPECT_TRUE(PDFPageTree::isWithinLimit(shallow));
    EXPECT_EQ(PDFOpeningCheck::check(shallow), PDFOpeningCheck::Verdict::opens);
    EXPECT_TRUE(PDFPageTree::isWithinLimit(NestedPageTree::pdf(PDFPageTree::maximumDepth - 1)));
    EXPECT_FALSE(PDFPageTree::isWithinLimit(NestedPageTree::pdf(PDFPageTree::maximumDepth)));

    const QByteArray deep = NestedPageTree::pdf(50'000);
    EXPECT_FALSE(PDFPageTree::isWithinLimit(deep));
    PDFOpeningCheck::Limits missingHelper;
    missingHelper.helperPath = QStringLiteral("/nonexistent/tallwick-pdf-opener");
    EXPECT_EQ(PDFOpeningCheck::check(deep, missingHelper), PDFOpeningCheck::Verdict::tooSlow)
        << "refused before any helper is asked";
    EXPECT_EQ(PDFOpeningCheck::open(deep), nullptr);
    // Pages before the chain, more than the check reads, do not hide it; many pages without a deep
    // chain open.
    EXPECT_FALSE(PDFPageTree::isWithinLimit(NestedPageTree::pdf(50'000, PDFPageTree::maximumExamined + 1)));
    EXPECT_TRUE(PDFPageTree::isWithinLimit(NestedPageTree::pdf(1, 3 * PDFPageTree::maximumExamined)));
    // A file qpdf cannot open is left to poppler's verdict.
    EXPECT_TRUE(PDFPageTree::isWithinLimit(QByteArray("%PDF-1.4 kaputt")));
}
