// Picked photos: their names share the moment of the pick and are numbered when several, their type
// is the first image type, and one that cannot be read fails under its name while the others load.
#include "receipts/intake/ReceiptPhotoImport.h"

#include "receipts/FileTypes.h"
#include "store/LocalizedStrings.h"

#include "../ReceiptTestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A number in brackets appears only when there is more than one photo: item 2 of 3 becomes "Foto
// 2024-03-05 14.03.09 (2).jpeg", item 1 of 1 has none. The time is written with dots and two
// digits each, so 14:03:09 reads 14.03.09.
TEST(ReceiptPhotoImportTest, NamesShareTheMomentAndAreNumberedWhenSeveral)
{
    const QDateTime moment(QDate(2024, 3, 5), QTime(14, 3, 9));
    EXPECT_EQ(ReceiptPhotoImport::fileName(QStringLiteral("Foto"), moment, FileTypes::jpeg, 2, 3),
        QStringLiteral("Foto 2024-03-05 14.03.09 (2).jpeg"));
    EXPECT_EQ(ReceiptPhotoImport::fileName(QStringLiteral("Foto"), moment, FileTypes::heic, 1, 1),
        QStringLiteral("Foto 2024-03-05 14.03.09.heic"));
    // The order of the offered types decides, so HEIC wins here because it stands first. A list
    // without an image type, or an empty one, falls back to JPEG.
    EXPECT_EQ(ReceiptPhotoImport::contentType({ FileTypes::heic, FileTypes::jpeg }), FileTypes::heic);
    EXPECT_EQ(ReceiptPhotoImport::contentType({ FileTypes::pdf }), FileTypes::jpeg);
    EXPECT_EQ(ReceiptPhotoImport::contentType({}), FileTypes::jpeg);
}

TEST(ReceiptPhotoImportTest, AnUnreadablePhotoFailsUnderItsNumberedNameAndTheOthersLoad)
{
    QTemporaryDir dir;
    const QByteArray jpeg = ReceiptTestFiles::encoded(ReceiptTestFiles::quadrants(40, 30), "JPEG");
    const QString first = dir.filePath(QStringLiteral("IMG_0001.jpg"));
    const QString third = dir.filePath(QStringLiteral("IMG_0003.png"));
    {
        // The inner block ends the life of the QFile, which flushes and closes it before the
        // import reads the same path.
        QFile out(first);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(jpeg);
    }
    {
        QFile out(third);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(ReceiptTestFiles::encoded(ReceiptTestFiles::quadrants(40, 30), "PNG"));
    }
    ReceiptFileLoader::Reading reading;
    reading.recognizes = false;
    const QDateTime moment(QDate(2024, 3, 5), QTime(14, 3, 9));
    // The middle path is never written, so the failure sits between two good photos and shows
    // whether the numbering skips it.
    const ReceiptFileLoader::LoadResult result = ReceiptPhotoImport::load(
        { first, dir.filePath(QStringLiteral("fehlt.jpg")), third }, moment, reading);
    const QString prefix = LocalizedStrings::text(QStringLiteral("expense.file.photoPrefix"));
    // The counts are asserted, not merely expected, because the lines below index into both lists.
    ASSERT_EQ(result.files.size(), 2);
    ASSERT_EQ(result.failures.size(), 1);
    // The source was IMG_0001.jpg, yet the name ends in .jpeg: neither the picked name nor its
    // suffix is carried over.
    EXPECT_EQ(result.files[0].fileName, prefix + QStringLiteral(" 2024-03-05 14.03.09 (1).jpeg"));
    EXPECT_EQ(result.files[0].sourceKind, ExpenseSourceKind::image);
    // The number is the position in the pick, not among the photos loaded: the second file that
    // loads keeps (3).
    EXPECT_EQ(result.files[1].fileName, prefix + QStringLiteral(" 2024-03-05 14.03.09 (3).png"));
    EXPECT_EQ(result.failures[0].fileName, prefix + QStringLiteral(" 2024-03-05 14.03.09 (2).jpeg"));
    EXPECT_EQ(result.failures[0].error, ReceiptLoadError(ReceiptLoadError::Kind::missing));
    // The failure is listed under the numbered name, while its message quotes the name of the file
    // that was picked.
    EXPECT_TRUE(result.failures[0].error.message().contains(u"\u201Efehlt.jpg\u201C"_qs))
        << qPrintable(result.failures[0].error.message());
}
