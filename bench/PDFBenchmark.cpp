// Renders the first-page head and the footer of an invoice (no body) many times and reports the
// time per document; the figure the page renderer is held to is under 5 ms.
#include "model/CompanyProfile.h"
#include "model/PersistenceController.h"
#include "store/UserDefaults.h"
#include "pdf/render/PDFTemplateRenderer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Times the drawing of a letterhead page, once with a logo and once without, to show what the logo
// costs. main sets up one company, header and metadata block shared by both runs, while the run
// lambda builds the layout, style and renderer anew for each document. A document goes through a
// fixed sequence: begin the document, begin the page, draw head and footer, end the page, end the
// document. An error when beginning or ending a document stops the benchmark with exit code 1.
constexpr int documentCount = 1000;

// Noon rather than midnight, so that converting between local time and UTC does not move the date
// to a neighbouring day for offsets of less than twelve hours.
Date day(int year, int month, int dayOfMonth)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0)));
}

void fillCompany(CompanyProfile& company)
{
    company.setCompanyName(QStringLiteral("Bäckerei Sonnenschein"));
    company.setOwnerFirstName(QStringLiteral("Anna"));
    company.setOwnerLastName(QStringLiteral("Sommer"));
    company.setStreet(QStringLiteral("Lindenstraße 12"));
    company.setPostalCode(QStringLiteral("10115"));
    company.setCity(QStringLiteral("Berlin"));
    company.setLegalFormID(QStringLiteral("gmbh"));
    company.setRegisterCourt(QStringLiteral("Amtsgericht Charlottenburg"));
    company.setRegisterNumber(QStringLiteral("HRB 123456 B"));
    company.setFurtherManagers(QStringLiteral("Ben Berg"));
    company.setPhone(QStringLiteral("030 1234567"));
    company.setEmail(QStringLiteral("info@sonnenschein.de"));
    company.setWebsite(QStringLiteral("www.sonnenschein.de"));
    company.setTaxNumber(QStringLiteral("27/123/45678"));
    company.setVatID(QStringLiteral("DE123456789"));
    company.setBankName(QStringLiteral("Berliner Sparkasse"));
    company.setIban(QStringLiteral("DE89 3704 0044 0532 0130 00"));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // The settings live in the temporary folder, so a run starts without the user's own.
    // Destruction runs in reverse order: the controller, which is given a pointer to the settings,
    // goes first and the folder last.
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
    PersistenceController controller(true, QString(), &defaults);
    CompanyProfile* company = controller.viewContext().insert<CompanyProfile>();
    fillCompany(*company);
    const DesignSettings design = DesignSettings::standard();

    QImage logo(600, 200, QImage::Format_ARGB32);
    logo.fill(QColor(30, 90, 160));
    PDFHeaderComponent header;
    header.company = company;
    header.clientAddress
        = QStringLiteral("Müller Haustechnik GmbH\nz. Hd. Herrn Jörg Müller\nAm Markt 3\n80331 München");
    header.logoImage = logo;
    PDFMetadataBlock metadata;
    metadata.title = QStringLiteral("RECHNUNG");
    metadata.documentNumber = QStringLiteral("RE-2026-0042");
    metadata.documentDate = day(2026, 3, 2);
    metadata.deliveryDate = day(2026, 2, 27);
    metadata.customerNumber = QStringLiteral("K-1001");
    metadata.dueDate = day(2026, 3, 16);
    metadata.language = DocumentLanguage::german;

    // Captures by reference and overwrites the header's logo, so the image passed in decides what
    // is drawn, whatever the header held before.
    const auto run = [&](const char* label, const std::optional<QImage>& image) {
        header.logoImage = image;
        std::vector<double> times;
        times.reserve(documentCount);
        qint64 bytes = 0;
        QElapsedTimer total;
        total.start();
        const std::clock_t cpuStart = std::clock();
        for (int i = 0; i < documentCount; ++i) {
            QElapsedTimer one;
            one.start();
            // Everything a caller builds per document: layout, style, footer, renderer.
            const PDFPageLayout layout = PDFPageLayout::make(design, false);
            const PDFStyleConfiguration style = PDFStyleConfiguration::make(*company, design);
            PDFTemplateRenderer renderer(layout, style, PDFFooterComponent(company, DocumentLanguage::german));
            // The result wraps a pointer, which is why drawHead below gets it dereferenced twice:
            // once to open the result and once to reach the canvas.
            Result<PDFCanvas*> canvas = renderer.beginDocument();
            if (!canvas) {
                std::fprintf(stderr, "%s\n", qPrintable(canvas.error().description()));
                return false;
            }
            renderer.beginPage();
            (void)renderer.drawHead(header, metadata, **canvas);
            renderer.drawFooter();
            renderer.endPage();
            const Result<QByteArray> pdf = renderer.endDocument();
            if (!pdf) {
                std::fprintf(stderr, "%s\n", qPrintable(pdf.error().description()));
                return false;
            }
            bytes = pdf->size();
            times.push_back(double(one.nsecsElapsed()) / 1e6);
        }
        // Converts clock ticks to milliseconds for the whole loop: with 1,000,000 ticks per
        // second, 2,000,000 ticks are 2000 ms, or 2 ms per document.
        const double cpuMs = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
        const double totalMs = double(total.nsecsElapsed()) / 1e6;
        // Has to be read before the sort, which loses the order of the runs. The first document is
        // shown separately because it can carry one-time setup.
        const double first = times.front();
        std::sort(times.begin(), times.end());
        std::printf("%s: %d documents of %lld bytes\n", label, documentCount, bytes);
        // The mean comes from the time around the whole loop, the other figures from the single
        // documents. With 1000 values, index 950 is the 951st smallest.
        std::printf("  per document: mean %.3f ms, median %.3f ms, 95th percentile %.3f ms, worst %.3f ms, first %.3f ms\n",
            totalMs / documentCount, times[times.size() / 2], times[times.size() * 95 / 100], times.back(), first);
        std::printf("  processor time per document: %.3f ms\n", cpuMs / documentCount);
        return true;
    };
    // The run with the logo goes first, so work done once per process falls into its first
    // document. If it fails, the second run is skipped.
    if (!run("head and footer with a 600 x 200 px logo", logo) || !run("head and footer without logo", std::nullopt))
        return 1;
    return 0;
}
