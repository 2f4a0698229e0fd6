// How the PDF design screen weighs on the interface: one refresh of the live preview of a design that
// draws on a two-page letterhead (its rasterising off the main thread, the main preview, the
// continuation page and the four template thumbnails), and the letterhead card's import of a picked
// file, a sound one and one whose page takes the check its whole drawing time, each timed as a
// whole and per main-thread step, a step being one event the main thread handles; beside the
// import, the same check run on the main thread, as the card did before. Run with
// QT_QPA_PLATFORM=offscreen where there is no screen.
#include "settings/views/PDFTemplateSettingsView.h"

#include "company/ActiveCompany.h"
#include "model/CompanyProfile.h"
#include "model/PersistenceController.h"
#include "pdf/design/LetterheadComposer.h"
#include "pdf/design/LetterheadRasterizer.h"
#include "settings/views/LetterheadSettingsSection.h"
#include "store/UserDefaults.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <vector>

namespace {

// Times every event the main thread handles while measuring.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        // Events of other threads (the preview renderer's, for one) are no steps of the interface.
        if (!measuring || depth > 0 || QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        ++depth;
        QElapsedTimer timer;
        timer.start();
        const bool handled = QApplication::notify(receiver, event);
        const double step = timer.nsecsElapsed() / 1e6;
        longestStep = std::max(longestStep, step);
        --depth;
        return handled;
    }
    bool measuring = false;
    double longestStep = 0;
    int depth = 0;
};

// A letterhead generated per run (a new digest each time, so nothing comes from the cache): a
// coloured head, a photo-like band and a footer on the first page, a head on the second.
QByteArray letterhead(int seed)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 0; page < 2; ++page) {
        if (page > 0)
            writer.newPage();
        painter.fillRect(QRectF(400, 30, 150, 60), QColor(20, 70, 140 + seed % 100));
        QImage band(600, 40, QImage::Format_RGB32);
        for (int y = 0; y < band.height(); ++y)
            for (int x = 0; x < band.width(); ++x)
                band.setPixel(x, y, qRgb((x * 7 + seed) % 256, (y * 13) % 256, (x + y) % 256));
        painter.drawImage(QRectF(0, 100, 595, 40), band);
        painter.drawText(QPointF(57, 800), QStringLiteral("Tischlerei Holzwerk · Lindenweg 4 · 79098 Freiburg · Seite %1").arg(page + 1));
    }
    painter.end();
    return pdf;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double worst(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}

// Imports of one picked file through the letterhead card: the time to its answer and the longest
// main-thread step meanwhile, and the same check on the main thread.
void measureImports(TimedApplication& app, QTextStream& out, const char* what, const QString& path, int runs)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out << what << ": missing " << path << "\n";
        return;
    }
    const QByteArray bytes = file.readAll();
    DesignSettings design = DesignSettings::standard();
    std::optional<QByteArray> data;
    LetterheadSettingsSection::Binding binding { [&] { return design; },
        [&](const DesignSettings& changed) { design = changed; }, [&] { return data; },
        [&](const std::optional<QByteArray>& changed) { data = changed; } };
    LetterheadSettingsSection::Services services;
    services.pickFile = [path](QWidget*, std::function<void(std::optional<QString>)> chosen) { chosen(path); };
    LetterheadSettingsSection card(binding, false, services);
    card.resize(560, 900);
    card.show();
    std::vector<double> answers;
    std::vector<double> steps;
    std::vector<double> onMainThread;
    for (int run = 0; run < runs; ++run) {
        data.reset();
        card.reload();
        app.longestStep = 0;
        app.measuring = true;
        QElapsedTimer timer;
        timer.start();
        card.beginImport(LetterheadSettingsSection::ImportTarget::main);
        while (card.isCheckingImport())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        answers.push_back(timer.nsecsElapsed() / 1e6);
        app.measuring = false;
        steps.push_back(app.longestStep);
        if (card.errorAlert())
            card.errorAlert()->reject();
        QCoreApplication::processEvents();
        timer.restart();
        (void)LetterheadComposer::importMainLetterhead(bytes, std::nullopt);
        onMainThread.push_back(timer.nsecsElapsed() / 1e6);
    }
    out << what << " (" << runs << " imports, " << (data ? "taken" : "refused") << "): answer median "
        << QString::number(median(answers), 'f', 1) << " / worst " << QString::number(worst(answers), 'f', 1)
        << " ms; longest main-thread step median " << QString::number(median(steps), 'f', 1) << " / worst "
        << QString::number(worst(steps), 'f', 1) << " ms; the check on the main thread median "
        << QString::number(median(onMainThread), 'f', 1) << " / worst " << QString::number(worst(onMainThread), 'f', 1)
        << " ms\n";
}

} // namespace

int main(int argc, char** argv)
{
    TimedApplication app(argc, argv);
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
    PersistenceController store(false, dir.filePath(QStringLiteral("Tallwick.sqlite")), &defaults);
    ObjectContext& context = store.viewContext();
    auto* profile = context.insert<CompanyProfile>();
    profile->setCompanyName(QStringLiteral("Tischlerei Holzwerk"));
    profile->setCountry(QStringLiteral("DE"));
    DesignSettings design = DesignSettings::standard();
    design.letterhead.enabled = true;
    design.repeatHeaderOnContinuationPages = true;
    profile->setDesignSettings(design);
    (void)context.saveIfChanged();
    ActiveCompany active(defaults);
    active.refresh(context);

    std::vector<double> totals;
    std::vector<double> steps;
    constexpr int runs = 10;
    for (int run = 0; run < runs; ++run) {
        profile->setLetterheadPDFData(letterhead(run));
        (void)context.saveIfChanged();
        PDFTemplateSettingsView screen(context, active);
        screen.resize(1100, 900);
        app.longestStep = 0;
        app.measuring = true;
        QElapsedTimer timer;
        timer.start();
        screen.show();
        while (screen.finishedRefreshCount() < 1)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // From the end of the debounce to the last thumbnail.
        totals.push_back(timer.nsecsElapsed() / 1e6 - PDFTemplateSettingsView::previewDebounceMilliseconds);
        app.measuring = false;
        steps.push_back(app.longestStep);
        if (screen.renderCount() != 6)
            QTextStream(stderr) << "unexpected render count " << screen.renderCount() << "\n";
    }
    QTextStream out(stdout);
    out << "One refresh of a two-page letterhead design (6 renders, letterhead rasterised off the main thread), "
        << runs << " runs, each with a new letterhead\n";
    out << "refresh after the debounce: median " << QString::number(median(totals), 'f', 1) << " ms, worst "
        << QString::number(*std::max_element(totals.begin(), totals.end()), 'f', 1) << " ms\n";
    out << "longest main-thread step: median " << QString::number(median(steps), 'f', 1) << " ms, worst "
        << QString::number(*std::max_element(steps.begin(), steps.end()), 'f', 1) << " ms\n";
    out.flush();

    QFile sound(dir.filePath(QStringLiteral("briefpapier.pdf")));
    if (sound.open(QIODevice::WriteOnly))
        sound.write(letterhead(1000));
    sound.close();
    measureImports(app, out, "sound two-page letterhead", sound.fileName(), runs);
    measureImports(app, out, "letterhead-operator-flood.pdf",
        QStringLiteral(HOSTILE_FILES_DIR "/letterhead-operator-flood.pdf"), runs);
    return 0;
}
