// The company, client and pictures the tests of the further document kinds share.
#include "PDFDocumentTestSupport.h"

#include <poppler-qt6.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimeZone>

// Adds a business client to the company of the base fixture and turns drawn PDFs into values a
// test can compare. bytes() stands first in that path: it unwraps the drawing result, and a failed
// drawing goes on as empty bytes, which the page count and text helpers then read. Keeping a PDF
// is a side output for the eye and changes no test result.
void PDFDocumentTest::SetUp()
{
    PDFCompanyTest::SetUp();
    client = view().insert<Client>();
    client->setIsCompany(true);
    client->setCompanyName(QStringLiteral("Kunde & Söhne KG"));
    client->setCustomerNumber(QStringLiteral("K-1007"));
}

QByteArray PDFDocumentTest::bytes(const Result<QByteArray>& pdf)
{
    EXPECT_TRUE(pdf.ok()) << (pdf.ok() ? "" : qPrintable(pdf.error().fullDescription()));
    return pdf.ok() ? *pdf : QByteArray();
}

void PDFDocumentTest::keep(const QByteArray& pdf, const QString& name)
{
    const QString folder = QStringLiteral(PDF_TEST_OUTPUT_DIR) + QStringLiteral("/documents");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".pdf");
    QFile file(path);
    // A file that cannot be opened is passed over without failing the test.
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(pdf);
    file.close();
    // Pictures for looking at the documents; a machine without pdftoppm simply has none.
    QProcess::execute(QStringLiteral("pdftoppm"),
        { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), path, folder + QLatin1Char('/') + name });
}

int PDFDocumentTest::pageCount(const QByteArray& pdf)
{
    // Bytes that do not load as a PDF count as zero pages, so allText() returns an empty text for
    // them.
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    return document ? document->numPages() : 0;
}

QString PDFDocumentTest::allText(const QByteArray& pdf)
{
    QString text;
    for (int page = 0; page < pageCount(pdf); ++page)
        text += PDFReadBack::text(pdf, page) + QLatin1Char('\n');
    return text.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' '));
}

Date PDFDocumentTest::day(int year, int month, int dayOfMonth, int hour)
{
    // With the default hour of noon, a shift of less than twelve hours leaves the calendar day as
    // it was.
    return Date::fromDateTime(
        QDateTime(QDate(year, month, dayOfMonth), QTime(hour, 0), QTimeZone::systemTimeZone()));
}
