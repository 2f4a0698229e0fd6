// Logos stored as PDF or SVG by earlier versions: converted once, in one save, for the main profile
// and the further companies alike; a failed save leaves them as they were.
#include "../catalog/CatalogTestSupport.h"
#include "logic/StoreFixture.h"

#include "app/StoredLogoMigration.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

// Three times as wide as high, so the size expected after conversion shows that the proportions
// were kept.
const QByteArray svgLogo = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60\" height=\"20\">"
                           "<rect width=\"60\" height=\"20\" fill=\"#0a7\"/></svg>";

// The painter is ended before the bytes are returned, since the PDF is complete only once painting
// has ended.
QByteArray a4PDFLogo()
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    painter.fillRect(QRect(100, 100, 2000, 800), QColor(200, 30, 30));
    painter.end();
    return pdf;
}

QByteArray pngLogo()
{
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A Qt message handler is a plain function and cannot capture anything, so the messages go into
// this file-level list. The test clears it before use.
QStringList capturedLog;
void captureLog(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    capturedLog.append(QString::fromLatin1(context.category) + QStringLiteral(": ") + message);
}

} // namespace

class StoredLogoMigrationTest : public StoreFixture
{
protected:
    // The hook is added after the setup's own save, so the counter starts at 0 and counts only
    // what the migration saves.
    void SetUp() override
    {
        StoreFixture::SetUp();
        main = addMainProfile(QStringLiteral("Muster GmbH"));
        pdfCompany = addAdditionalCompany(QStringLiteral("Tochter KG"));
        pngCompany = addAdditionalCompany(QStringLiteral("Werkstatt OHG"));
        main->setLogoData(svgLogo);
        pdfCompany->setLogoData(a4PDFLogo());
        pngCompany->setLogoData(pngLogo());
        ASSERT_TRUE(view().saveIfChanged().ok());
        view().addWillSaveHook([this](ObjectContext&) { ++saves; });
    }

    CompanyProfile* main = nullptr;
    AdditionalCompany* pdfCompany = nullptr;
    AdditionalCompany* pngCompany = nullptr;
    int saves = 0;
};

TEST_F(StoredLogoMigrationTest, VectorLogosOfEveryCompanyBecomePNGInOneSave)
{
    // Copied before the run, to show afterwards that a logo that already is a PNG keeps its exact
    // bytes.
    const QByteArray png = *pngCompany->logoData();
    EXPECT_EQ(StoredLogoMigration::rasterizeStoredVectorLogos(view()), 2);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(view().hasChanges());
    for (CompanyProfile* converted : { main, static_cast<CompanyProfile*>(pdfCompany) }) {
        ASSERT_TRUE(converted->logoData());
        EXPECT_TRUE(converted->logoData()->startsWith("\x89PNG"));
    }
    // The longer side becomes 1024 and the other follows, with fractions dropped: 20 × 1024 / 60 =
    // 341.3 gives 341, and for the PDF 595 × 1024 / 842 = 723.6 gives 723.
    EXPECT_EQ(QImage::fromData(*main->logoData()).size(), QSize(1024, 341));
    // The written A4 page is 595 by 842 points.
    EXPECT_EQ(QImage::fromData(*pdfCompany->logoData()).size(), QSize(723, 1024));
    EXPECT_EQ(pngCompany->logoData(), png);

    // The converted logos are PNG by now, so a second run has nothing to pick up and can be
    // repeated at every start.
    EXPECT_EQ(StoredLogoMigration::rasterizeStoredVectorLogos(view()), 0);
    EXPECT_EQ(saves, 1) << "nothing left, nothing saved";
}

TEST_F(StoredLogoMigrationTest, AFailedSaveRollsBackLogsAndCountsNothing)
{
    // Logos live in the profiles' table of large values.
    CatalogTestSupport::failWritesTo(
        m_dir.filePath(QStringLiteral("Tallwick.sqlite")), QStringLiteral("CompanyProfile_ext"), QStringLiteral("INSERT"));
    capturedLog.clear();
    // Installed around this one call and put back before the checks, so the handler catches no
    // messages but those of the run, and later tests log as usual.
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    const int converted = StoredLogoMigration::rasterizeStoredVectorLogos(view());
    qInstallMessageHandler(previous);

    EXPECT_EQ(converted, 0);
    EXPECT_EQ(main->logoData(), svgLogo);
    EXPECT_TRUE(pdfCompany->logoData()->startsWith("%PDF"));
    // No changes stay pending after the rollback; otherwise the next save of the view, made for
    // another reason, would write the converted logos after all.
    EXPECT_FALSE(view().hasChanges());
    ASSERT_EQ(capturedLog.size(), 1);
    EXPECT_TRUE(capturedLog.first().contains(QStringLiteral("Vektor-Logo rastern nicht gespeichert: "))) << qPrintable(capturedLog.first());
}
