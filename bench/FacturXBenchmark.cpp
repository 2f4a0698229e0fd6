// The hybrid Factur-X invoice beside its npm peer @e-invoice-eu/core, on the same one-page invoice of
// five lines: our CII file written and embedded in the invoice PDF, 2,000 times, then the peer's
// writer (CII and embedding) and its public call in one node process, then ours again. Prints median,
// 95th percentile and worst in µs and how many times faster ours is. The peer is installed from npm
// into the build folder when it is missing, and the program says so.
#include "BenchFigures.h"

#include "einvoice/cii/ZUGFeRDGenerator.h"
#include "einvoice/parties/EInvoiceSellerValues.h"
#include "einvoice/pdf/FacturXPDFEmbedder.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/PersistenceController.h"
#include "pdf/render/PDFGenerator.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

// The loop in main runs twice into the same lists, so our figures rest on 4,000 samples. The
// peer's count goes to peer.js as its last argument.
constexpr int ourRuns = 2000;
constexpr int peerRuns = 300;

Date day(int year, int month, int dayOfMonth)
{
    // Noon local time leaves twelve hours on either side, so the calendar day survives a reading
    // in UTC. Midnight of 10 March in Berlin would be 23:00 UTC on the 9th, while noon is 11:00
    // UTC on the 10th.
    return Date::fromDateTime(QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0)));
}

// The company, client and lines of bench/facturx-peer/invoice.json.
CompanyProfile* makeCompany(ObjectContext& context)
{
    auto* company = context.insert<CompanyProfile>();
    company->setCompanyName(QStringLiteral("Studio Lind"));
    company->setOwnerFirstName(QStringLiteral("Anna"));
    company->setOwnerLastName(QStringLiteral("Lind"));
    company->setStreet(QStringLiteral("Lindenstraße 12"));
    company->setPostalCode(QStringLiteral("10115"));
    company->setCity(QStringLiteral("Berlin"));
    company->setCountry(QStringLiteral("DE"));
    company->setEmail(QStringLiteral("rechnung@studio-lind.de"));
    company->setVatID(QStringLiteral("DE136695976"));
    company->setBankName(QStringLiteral("Commerzbank"));
    company->setIban(QStringLiteral("DE02120300000000202051"));
    return company;
}

Invoice* makeInvoice(ObjectContext& context)
{
    auto* client = context.insert<Client>();
    client->setIsCompany(true);
    client->setCompanyName(QStringLiteral("Kunde & Söhne KG"));
    client->setStreet(QStringLiteral("Hauptstraße 5"));
    client->setPostalCode(QStringLiteral("80331"));
    client->setCity(QStringLiteral("München"));
    client->setCountry(QStringLiteral("DE"));
    client->setEmail(QStringLiteral("einkauf@kunde-soehne.de"));
    client->setVatID(QStringLiteral("DE987654321"));
    auto* invoice = context.insert<Invoice>();
    invoice->setInvoiceNumber(QStringLiteral("RE-2024-0042"));
    invoice->setInvoiceDate(day(2024, 3, 10));
    invoice->setDeliveryDate(day(2024, 3, 10));
    // The due date and the term are set separately and have to agree: 10 March plus 14 days is 24
    // March.
    invoice->setDueDate(day(2024, 3, 24));
    invoice->setPaymentTermDays(14);
    invoice->setLanguageCodeSnapshot(QStringLiteral("de"));
    invoice->setTaxModeRaw(QStringLiteral("regular"));
    invoice->setStatusRaw(QStringLiteral("sent"));
    invoice->setDocumentTypeRaw(QStringLiteral("standard"));
    invoice->setClient(client);
    invoice->setClientNameSnapshot(client->displayName());
    // Written out by hand, unlike the name and VAT ID, which are taken from the client: a change
    // to the address above has to be repeated here.
    invoice->setClientAddressSnapshot(QStringLiteral("Kunde & Söhne KG\nHauptstraße 5\n80331 München"));
    invoice->setClientVATIDSnapshot(client->vatID());
    // With quantities 1 to 5 the lines come to 19.99, 41.98, 65.97, 91.96 and 209.35, a net sum of
    // 429.25. A changed price has to be changed in invoice.json too, or the two sides no longer
    // write the same invoice.
    const double prices[] = { 19.99, 20.99, 21.99, 22.99, 41.87 };
    for (int i = 0; i < 5; ++i) {
        auto* item = context.insert<InvoiceLineItem>();
        item->setPosition(i + 1);
        item->setName(QStringLiteral("Position %1").arg(i + 1));
        item->setQuantity(i + 1);
        item->setUnitPrice(prices[i]);
        item->setVatRate(0.19);
        // Positions 2 and 4 are counted in hours, positions 1, 3 and 5 in pieces, so two units
        // occur.
        item->setUnit(i % 2 ? QStringLiteral("Stunden") : QStringLiteral("Stück"));
        item->setItemType(QStringLiteral("standard"));
        item->setInvoice(invoice);
    }
    return invoice;
}

// Both figures are later divided by ours, so peer.js has to print microseconds.
struct Peer
{
    BenchFigures::Figures api;
    BenchFigures::Figures writer;
};

// The peer's folder in the build tree, with the package installed; none (and why, on the error
// stream) when node or npm is missing or the installation failed.
std::optional<QString> preparedPeerFolder()
{
    // The path is known only once the application object exists, which main creates first.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/facturx-peer");
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty()) {
        std::fprintf(stderr, "node is not installed: the peer is left out (apt-get install nodejs npm)\n");
        return std::nullopt;
    }
    QDir().mkpath(folder);
    for (const char* name : { "peer.js", "invoice.json" }) {
        const QString target = folder + u'/' + QString::fromLatin1(name);
        // QFile::copy does not overwrite an existing file. Without the removal, an edited script
        // or invoice would never reach a build folder that has been used before.
        QFile::remove(target);
        QFile::copy(QStringLiteral(TALLWICK_BENCH_SOURCE_DIR "/facturx-peer/") + QString::fromLatin1(name), target);
    }
    // The presence of this one file counts as a finished installation, so later runs need neither
    // npm nor the network.
    if (QFile::exists(folder + QStringLiteral("/node_modules/@e-invoice-eu/core/package.json")))
        return folder;
    if (QStandardPaths::findExecutable(QStringLiteral("npm")).isEmpty()) {
        std::fprintf(stderr, "npm is not installed: the peer is left out (apt-get install npm)\n");
        return std::nullopt;
    }
    std::printf("Installing the peer @e-invoice-eu/core from npm into %s …\n", qPrintable(folder));
    // The wait for npm can last ten minutes, and a buffered message would appear only after it
    // when the output goes to a pipe.
    std::fflush(stdout);
    QProcess npm;
    npm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    npm.start(QStringLiteral("npm"),
        { QStringLiteral("install"), QStringLiteral("--no-audit"), QStringLiteral("--no-fund"),
            QStringLiteral("--prefix"), folder, QStringLiteral("@e-invoice-eu/core") });
    // The wait also returns false when npm could not be started, and the exit code is looked at
    // only after a finished run.
    if (!npm.waitForFinished(600000) || npm.exitCode() != 0) {
        std::fprintf(stderr, "installing @e-invoice-eu/core failed: the peer is left out\n");
        return std::nullopt;
    }
    return folder;
}

// Reads a name followed by three numbers: "api 1200.5 1500 2100" gives 1200.5, 1500 and 2100 in
// that order. Repeated spaces and further words are ignored, another name or too few words give
// none, and a word that is not a number becomes 0.
std::optional<BenchFigures::Figures> parsePeerLine(const QString& line, const QString& name)
{
    const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() < 4 || parts.first() != name)
        return std::nullopt;
    return BenchFigures::Figures { parts.at(1).toDouble(), parts.at(2).toDouble(), parts.at(3).toDouble() };
}

std::optional<Peer> runPeer(const QString& folder, const QString& pdfPath)
{
    QProcess node;
    node.setWorkingDirectory(folder);
    // Node's error messages go straight to our error stream and so do not mix with the lines
    // parsed below.
    node.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    node.start(QStringLiteral("node"),
        { folder + QStringLiteral("/peer.js"), folder + QStringLiteral("/invoice.json"), pdfPath,
            QString::number(peerRuns) });
    // Fifteen minutes for the whole run, both measurements included.
    if (!node.waitForFinished(900000) || node.exitCode() != 0) {
        std::fprintf(stderr, "the peer failed\n");
        return std::nullopt;
    }
    Peer peer;
    bool api = false;
    bool writer = false;
    // Lines that match neither name are skipped, and of two lines with the same name the last one
    // counts.
    for (const QString& line : QString::fromUtf8(node.readAllStandardOutput()).split(u'\n')) {
        if (const auto figures = parsePeerLine(line, QStringLiteral("api"))) {
            peer.api = *figures;
            api = true;
        } else if (const auto figures = parsePeerLine(line, QStringLiteral("writer"))) {
            peer.writer = *figures;
            writer = true;
        }
    }
    // Half an answer counts as none, since main prints and divides both figures.
    if (!api || !writer)
        return std::nullopt;
    return peer;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Declared before the defaults and the controller, so it is destroyed after them and the
    // settings file keeps its folder while they live. The controller holds a pointer to the
    // defaults, which therefore come before it.
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.ini")));
    PersistenceController controller(true, QString(), &defaults);
    ObjectContext& context = controller.viewContext();
    CompanyProfile* company = makeCompany(context);
    const Invoice* invoice = makeInvoice(context);
    const DesignSettings design = DesignSettings::standard();
    const PDFGenerator generator(
        PDFPageLayout::make(design, false), PDFStyleConfiguration::make(*company, design), company, design);
    // Drawn once and outside the clock: both of our rounds and the peer embed into these same
    // bytes, and no figure contains the drawing.
    const Result<QByteArray> pdf = generator.makeInvoicePDF(*invoice);
    if (!pdf) {
        std::fprintf(stderr, "%s\n", qPrintable(pdf.error().description()));
        return 1;
    }
    const EInvoiceSellerValues seller = EInvoiceSellerValues::fromCompany(*company);
    FacturXPDFEmbedder::Options options;
    options.invoiceTitle = invoice->invoiceNumber();
    options.timestamp = day(2024, 3, 10);

    // What the invoice's hybrid export does once its PDF is drawn: the CII file, then the embedding.
    qsizetype hybridBytes = 0;
    // Appends one sample per pass to each list. The hybrid time includes the embedding: with the
    // CII file ready after 40,000 ns and the end at 300,000 ns, the pass adds 300 µs to the first
    // list and 260 µs to the second.
    const auto ours = [&](std::vector<double>& hybrid, std::vector<double>& embedding) {
        QElapsedTimer clock;
        for (int i = 0; i < ourRuns; ++i) {
            clock.start();
            const QByteArray xml = ZUGFeRDGenerator().generate(*invoice, seller);
            const qint64 written = clock.nsecsElapsed();
            const Result<QByteArray, FacturXPDFEmbedder::EmbedError> embedded
                = FacturXPDFEmbedder().embed(*pdf, xml, options);
            // Read before the check and the appending, so that neither counts towards the sample.
            const qint64 done = clock.nsecsElapsed();
            // Ends the program, because a failed pass would otherwise enter the figures as a time
            // for work not done.
            if (!embedded)
                qFatal("embedding failed: %s", qPrintable(embedded.error().errorDescription()));
            hybridBytes = embedded->size();
            hybrid.push_back(double(done) / 1e3);
            embedding.push_back(double(done - written) / 1e3);
        }
    };
    std::vector<double> hybrid;
    std::vector<double> embedding;
    ours(hybrid, embedding);

    const QString pdfPath = folder.filePath(QStringLiteral("RE-2024-0042.pdf"));
    QFile pdfFile(pdfPath);
    if (!pdfFile.open(QIODevice::WriteOnly) || pdfFile.write(*pdf) != pdf->size())
        return 1;
    // Writes out what is still buffered before node opens the file by its path.
    pdfFile.close();
    // Stays empty when the peer is switched off, cannot be prepared or fails. The program then
    // prints our figures alone and still exits with 0.
    std::optional<Peer> peer;
    // --without-peer: our figures alone, for a profiler.
    if (!application.arguments().contains(QStringLiteral("--without-peer")))
        if (const std::optional<QString> peerFolder = preparedPeerFolder())
            peer = runPeer(*peerFolder, pdfPath);
    // Samples from before and after the peer's run are pooled, so a machine growing slower or
    // faster meanwhile does not weigh on one side only.
    ours(hybrid, embedding);

    std::printf("One-page invoice of 5 lines: PDF of %lld bytes, hybrid of %lld bytes; µs per file\n",
        qlonglong(pdf->size()), qlonglong(hybridBytes));
    const BenchFigures::Figures ourHybrid = BenchFigures::of(hybrid);
    BenchFigures::print("Quorvel: CII and embedding", ourHybrid, "µs");
    BenchFigures::print("Quorvel: embedding alone", BenchFigures::of(embedding), "µs");
    if (!peer)
        return 0;
    BenchFigures::print("@e-invoice-eu/core: its writer (CII, embedding)", peer->writer, "µs");
    BenchFigures::print("@e-invoice-eu/core: generate() with validation", peer->api, "µs");
    // Peer over ours, so values above 1 mean ours is faster: 9,000 µs against 300 µs prints 30.0×.
    std::printf("Quorvel faster than the peer's writer: %.1f× (medians), %.1f× (95th percentiles)\n",
        peer->writer.median / ourHybrid.median, peer->writer.p95 / ourHybrid.p95);
    std::printf("Quorvel faster than the peer's generate(): %.1f× (medians)\n", peer->api.median / ourHybrid.median);
    return 0;
}
