// The letterhead card on screen: imports of letterhead PDFs made with cairo and qpdf through the
// card, with their failures; the composed files checked by qpdf and poppler's tools; the options;
// the zone editor with its buttons, drags and automatic continuation top. Pictures of the card and
// the editor are left in the build folder.
#include "settings/views/LetterheadSettingsSection.h"
#include "settings/views/LetterheadZoneCanvas.h"
#include "settings/views/LetterheadZoneEditor.h"

#include "pdf/design/LetterheadComposer.h"
#include "pdf/design/LetterheadRasterizer.h"
#include "pdf/design/PDFPageLayout.h"
#include "store/LocalizedStrings.h"
#include "ui/views/CardContainer.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/SegmentedPicker.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"

#include "TestSupport.h"
#include "TogglesAtRest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QRandomGenerator>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cairo-pdf.h>
#include <cairo.h>
#include <poppler-qt6.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr double mm = PDFPageLayout::pointsPerMM;
constexpr double a5Width = 419.53;
constexpr double a5Height = 595.28;

// Looks a message up by its key, so the checks compare labels with the same table the card reads
// and don't repeat its wording.
QString text(const char* key)
{
    return LocalizedStrings::text(QString::fromLatin1(key));
}

// ---- Fixture PDFs ----------------------------------------------------------------------------------

// A black box in millimetres from the page's top-left corner.
struct Box
{
    double leftMM;
    double topMM;
    double widthMM;
    double heightMM;
};

// Width and height are in points, unlike the millimetres of the boxes. Leaving them out gives an
// A4 page, and the A5 test sets both.
struct FixturePage
{
    QString words;
    QList<Box> boxes;
    double width = PDFPageLayout::a4Width;
    double height = PDFPageLayout::a4Height;
};

// Write callback for cairo's stream surface. The closure is the QByteArray being filled, and cairo
// may call this many times with small pieces, so the bytes are appended. Any status other than
// success would put the surface into an error state.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data), qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

// A PDF drawn by cairo: each page its words near the top and its black boxes, all as vectors.
QByteArray fixturePDF(const QList<FixturePage>& pages)
{
    // The surface holds a pointer to this array until it is finished, so the array must be
    // declared before it and stay in place while cairo writes.
    QByteArray pdf;
    // Needs at least one page, because the surface takes its first size from pages.first().
    cairo_surface_t* surface
        = cairo_pdf_surface_create_for_stream(&appendBytes, &pdf, pages.first().width, pages.first().height);
    cairo_t* cr = cairo_create(surface);
    for (const FixturePage& page : pages) {
        // The size has to be set before anything is drawn on the page. Setting it on each round
        // lets one file mix sizes, as an A5 sheet beside A4 pages.
        cairo_pdf_surface_set_size(surface, page.width, page.height);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (const Box& box : page.boxes)
            cairo_rectangle(cr, box.leftMM * mm, box.topMM * mm, box.widthMM * mm, box.heightMM * mm);
        // The rectangles gathered above form one path, filled in one go. Filling also clears the
        // path, so no box leaks onto the next page, and with no boxes it draws nothing.
        cairo_fill(cr);
        if (!page.words.isEmpty()) {
            cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, 11);
            // The baseline lies 30 mm from the left edge and 20 mm above the bottom edge, on A4
            // about 277 mm down. There the words stay clear of the boxes and of the points whose
            // grey value the tests read.
            cairo_move_to(cr, 30 * mm, page.height - 20 * mm);
            cairo_show_text(cr, page.words.toUtf8().constData());
        }
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes the rest of the file, including its cross-reference data, through
    // appendBytes. Returning the array before this would hand out a cut-off PDF.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return pdf;
}

// A page whose background is a photograph-like picture of random pixels, which no compression
// shrinks: about three bytes per pixel in the file.
QByteArray noisePDF(int side, quint32 seed)
{
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side);
    // A fixed seed gives the same picture in every run, and two different seeds give two different
    // pictures of about the same size.
    QRandomGenerator random(seed);
    unsigned char* pixels = cairo_image_surface_get_data(picture);
    // Rows are addressed by the stride that cairo reports and not by side times four, since cairo
    // decides how long a row is. Each RGB24 pixel takes one 32-bit word, which is why a row is
    // filled as side values of quint32.
    const int stride = cairo_image_surface_get_stride(picture);
    for (int row = 0; row < side; ++row)
        random.fillRange(reinterpret_cast<quint32*>(pixels + row * stride), side);
    // The pixels were changed behind cairo's back, so it must be told before the picture is used
    // as a source.
    cairo_surface_mark_dirty(picture);
    QByteArray pdf;
    cairo_surface_t* surface
        = cairo_pdf_surface_create_for_stream(&appendBytes, &pdf, PDFPageLayout::a4Width, PDFPageLayout::a4Height);
    cairo_t* cr = cairo_create(surface);
    // Scales the picture so that its side spans the page width. Being square, it covers the upper
    // 210 mm of the A4 page and leaves the rest white.
    cairo_scale(cr, PDFPageLayout::a4Width / side, PDFPageLayout::a4Width / side);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    cairo_surface_destroy(picture);
    return pdf;
}

// A stationery first page: a logo box at the top right and a footer line.
FixturePage stationery(const QString& words)
{
    // The logo covers 140 to 190 mm across and 12 to 34 mm down. The footer line runs from 20 to
    // 190 mm across at 270 mm down.
    return { words, { { 140, 12, 50, 22 }, { 20, 270, 170, 1 } } };
}

// A continuation sheet whose printed head ends the given millimetres below the top edge.
FixturePage continuationSheet(const QString& words, double headBottomMM)
{
    // The head starts 10 mm below the top edge, so headBottomMM must be greater than 10. For 30.2
    // the box is 20.2 mm high and ends at 30.2 mm.
    return { words, { { 30, 10, 150, headBottomMM - 10 } } };
}

// A PDF written by hand from its objects (numbered from 1, the first the catalog), with a classic
// cross-reference table.
QByteArray handWrittenPDF(const QList<QByteArray>& objects)
{
    QByteArray body = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, so it points at the object's number,
        // which is where a cross-reference entry has to lead.
        offsets << body.size();
        body += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = body.size();
    // The table begins with the free entry for object 0, which is why the count here and the
    // trailer's Size are one more than the number of objects.
    body += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // A classic entry is exactly 20 bytes long: ten digits, a space, five digits, a space, the
    // letter, a space and the line feed. Readers compute an entry's place from that length, so the
    // zero padding and the trailing space must stay.
    for (qsizetype offset : offsets)
        body += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    body += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return body;
}

// The smallest page tree without a kid; poppler opens it and counts no page.
QByteArray pdfWithoutPages()
{
    return handWrittenPDF({ "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>" });
}

// An A4 page with one black band 60 mm high whose top edge lies `topMM` below the page's top; the
// content lies far from the file's first and last 256 bytes, so files of bands at different
// heights differ only in their middle.
QByteArray bandPDF(int topMM)
{
    // 300 bytes are more than the 256 at either end that must match, so the differing content
    // stays outside both edges.
    const QByteArray padding(300, ' ');
    // PDF counts upwards from the bottom edge, so this is the lower edge of the band: about 671.81
    // for a band at the top and about 104.88 for one 200 mm down. The fixed width of seven
    // characters keeps the stream length, the offsets and the file size equal for different
    // heights.
    const QByteArray y = QByteArray::number(PDFPageLayout::a4Height - (topMM + 60) * mm, 'f', 2).rightJustified(7, '0');
    const QByteArray content = "0 0 0 rg 0 " + y + " 595.28 170.08 re f";
    // In the first object the padding stands behind a percent sign as a comment that ends with the
    // line. The last object is referred to by no other and just puts 300 equal bytes before the
    // cross-reference table.
    return handWrittenPDF({ "<< /Type /Catalog /Pages 2 0 R >> %" + padding,
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.28 841.89] /Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Padding (" + padding + ") >>" });
}

// Writes the files that the tests pick into a temporary folder. The folder and its files go when
// the object is destroyed, so a returned path is good just as long as the Fixtures object lives.
class Fixtures
{
public:
    Fixtures() { EXPECT_TRUE(m_folder.isValid()); }

    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        // Opening for writing empties an existing file, so a second write under the same name
        // replaces the first. The QFile closes when the function returns, before the path is used.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The file encrypted by the qpdf tool with the given user password (AES-256).
    QString encrypted(const QString& name, const QByteArray& bytes, const QString& userPassword) const
    {
        // The plain copy gets a name of its own because qpdf reads it while writing the encrypted
        // file beside it.
        const QString plain = write(QStringLiteral("plain-") + name, bytes);
        const QString path = m_folder.filePath(name);
        // The first password is the user's, needed to open the file, and the second is the
        // owner's. An empty user password therefore gives a file that opens freely but stays
        // encrypted. A tool that can't be started gives a negative result, which fails the check
        // below.
        const int exit = QProcess::execute(QStringLiteral("qpdf"),
            { QStringLiteral("--encrypt"), userPassword, QStringLiteral("Eigentümer"), QStringLiteral("256"),
                QStringLiteral("--"), plain, path });
        EXPECT_EQ(exit, 0);
        return path;
    }

    // A file of the given size without writing its bytes.
    QString sized(const QString& name, qint64 size) const
    {
        // The file has no PDF header either. The test that expects it to be refused as too large
        // thus also fixes that the size counts before the content.
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size));
        return path;
    }

    // Names a file without creating it, which is how the tests get a path that can't be read.
    QString path(const QString& name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
};

// ---- Reading PDFs back ----------------------------------------------------------------------------

int pageCountOf(const QByteArray& pdf)
{
    // A file that can't be parsed gives no document, and a locked one has no pages to count. Both
    // end as -1, which no expected page count equals.
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    return document && !document->isLocked() ? document->numPages() : -1;
}

// Page `index` at three times 72 dpi.
QImage pageRaster(const QByteArray& pdf, int index)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    // The page is declared after its document and so destroyed before it, as poppler needs. A
    // failed load or a missing page ends in a null image.
    const std::unique_ptr<Poppler::Page> page = document ? document->page(index) : nullptr;
    return page ? page->renderToImage(216, 216) : QImage();
}

int greyAt(const QImage& raster, double xMM, double yMM)
{
    // Turns millimetres into pixels at three pixels per point: 35 mm are 297.6 pixels, cut to 297.
    // The fixtures draw black on white, so a point inside a box reads 0 and one on bare paper 255.
    // Keep points about a millimetre away from a box's edge, where smoothing gives values in
    // between.
    return qGray(raster.pixel(int(xMM * mm * 3), int(yMM * mm * 3)));
}

// An exit code of -1 means that the tool crashed or was ended. The output joins both streams, so a
// failing check can print the tool's own complaint.
struct ToolRun
{
    int exitCode;
    QString output;
};

// A tool of the system on a file, in the C locale so that its numbers read the same everywhere.
ToolRun runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrules the other locale variables. Without it a German system could alter the
    // numbers that the expressions below match with a decimal point.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Waits up to a minute and blocks meanwhile, with no events handled. The tools run here work
    // on small files.
    process.waitForFinished(60000);
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()) };
}

// Unlike the files in Fixtures, these stay in the build folder after the run, so a composed
// letterhead can be opened by hand. The path is returned for the command line tools.
QString keptFile(const QString& name, const QByteArray& bytes)
{
    const QString path = QStringLiteral(SETTINGS_TEST_OUTPUT_DIR "/letterhead/") + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// ---- The host ----------------------------------------------------------------------------------------

// Stands in for the PDF design screen: holds the design and the letterhead bytes as unsaved state.
struct Host
{
    DesignSettings design = DesignSettings::standard();
    std::optional<QByteArray> data;
    // Counts the calls of the setter and not the changes, so a test also notices a write that
    // stores the value already there.
    int designWrites = 0;
    int dataWrites = 0;
    QList<LetterheadSettingsSection::ImportTarget> pickedFor;
    // The answer of the next file picking.
    std::optional<QString> nextPick;

    // The four functions capture this host by address. It must not move or go while a card uses
    // them. Assigning a new Host over the old one is fine, because the address stays the same.
    LetterheadSettingsSection::Binding binding()
    {
        return { [this] { return design; },
            [this](const DesignSettings& changed) {
                design = changed;
                ++designWrites;
            },
            [this] { return data; },
            [this](const std::optional<QByteArray>& changed) {
                data = changed;
                ++dataWrites;
            } };
    }
};

// Gives each test its own host, temporary folder and count of pickings. Cards are local to the
// test bodies, so they're destroyed before the host and the picker's captured fixture.
class LetterheadCardTest : public ::testing::Test
{
protected:
    // The design and the stored bytes should be set on the host before this call if the card is to
    // start with them. Later changes made directly on the host need a reload.
    std::unique_ptr<LetterheadSettingsSection> makeCard(bool swiss = false, int width = 560)
    {
        LetterheadSettingsSection::Services services;
        // Replaces the file dialog and answers before it returns, with the path in nextPick or
        // with nothing for a cancelled picking. So beginImport has already got its file when it
        // comes back.
        services.pickFile = [this](QWidget*, std::function<void(std::optional<QString>)> chosen) {
            ++picks;
            chosen(host.nextPick);
        };
        auto card = std::make_unique<LetterheadSettingsSection>(host.binding(), swiss, services);
        card->resize(width, 900);
        card->show();
        // Waits until the window is really on screen, since sizes and visibility are read and
        // pictures taken right after.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(card.get()));
        settle(*card, width);
        return card;
    }

    // Lays the card out at its height for the width, as a scrolling host would.
    static void settle(QWidget& widget, int width)
    {
        // The page pictures are read beside the interface.
        for (LetterheadZoneEditor* editor : widget.findChildren<LetterheadZoneEditor*>())
            EXPECT_TRUE(QTest::qWaitFor([&] { return !editor->isLoadingPictures(); }, 20000));
        // A new size can wrap texts differently and so change the height wanted. The events
        // between the rounds deliver that layout, and three rounds let the height follow it.
        for (int round = 0; round < 3; ++round) {
            QApplication::processEvents();
            // A widget whose height doesn't depend on its width gets -1 here, so its size hint
            // wins in the next line.
            const int height = widget.hasHeightForWidth() ? widget.heightForWidth(width) : -1;
            widget.resize(width, std::max(height, widget.sizeHint().height()));
        }
        QApplication::processEvents();
    }

    // Settles the widget first and then enlarges it if it is lower than minimumHeight. The height
    // is raised but never cut, so the picture shows the whole widget.
    static void keep(QWidget& widget, const QString& name, int width, int minimumHeight = 0)
    {
        settle(widget, width);
        if (widget.height() < minimumHeight)
            widget.resize(width, minimumHeight);
        // The switches move by animation. A picture taken too early would show them halfway and
        // differ from run to run.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::togglesAtRest(widget); })) << "the switches finish moving";
        const QString path = QStringLiteral(SETTINGS_TEST_OUTPUT_DIR "/letterhead/") + name + QStringLiteral(".png");
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
    }

    void import(LetterheadSettingsSection& card, LetterheadSettingsSection::ImportTarget target, const QString& path)
    {
        // The answer must be set before beginImport, because the picker reads it during that call.
        host.nextPick = path;
        card.beginImport(target);
        waitForCheck(card);
    }

    // The picked file is checked beside the interface.
    static void waitForCheck(LetterheadSettingsSection& card)
    {
        // A failed wait leaves just this helper and not the test that called it, so checks after
        // it still run and may fail as a consequence.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !card.isCheckingImport(); }, 20000));
        QApplication::processEvents();
    }

    // Asks whether the widget would be seen if its window were, so hidden parents count but the
    // window's own state doesn't. A null pointer counts as not shown.
    static bool shown(QWidget* widget) { return widget && widget->isVisibleTo(widget->window()); }

    static void waitForAutomaticTop(LetterheadZoneEditor& editor)
    {
        // The automatic top is worked out beside the interface. Reading the top field before this
        // ends could give a value that is about to change.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.isComputingAutomaticTop(); }, 20000));
        QApplication::processEvents();
    }

    Host host;
    Fixtures files;
    int picks = 0;
};

// The error alert shows the error's message; dismissing it clears the error.
void expectErrorShown(LetterheadSettingsSection& card, LetterheadImportError error)
{
    // The asserts come first because the lines after them use the alert's pointer. Rejecting it
    // stands for the user closing it, and the events let the card take the error back before the
    // last check.
    ASSERT_EQ(card.importError(), error);
    ASSERT_TRUE(card.errorAlert());
    EXPECT_EQ(card.errorAlert()->text(), text("letterhead.importError.title"));
    EXPECT_EQ(card.errorAlert()->informativeText(), PDFLetterhead::description(error));
    card.errorAlert()->reject();
    QApplication::processEvents();
    EXPECT_FALSE(card.importError());
}

} // namespace

// ---- Import ---------------------------------------------------------------------------------------------

TEST_F(LetterheadCardTest, ImportsAsFirstPageAndAsContinuationPage)
{
    const QByteArray twoPages = fixturePDF({ stationery(QStringLiteral("Musterfirma Erstseite")),
        continuationSheet(QStringLiteral("Musterfirma Folgeseite"), 30.2) });
    // 80 mm lies below the smallest top of 93 mm, so the check further down can see whether a
    // successful import corrected it.
    host.design.letterhead.contentTopMM = 80;
    auto card = makeCard();
    EXPECT_TRUE(shown(card->introduction()));
    EXPECT_FALSE(shown(card->options()));

    // Through the upload button: the picker offers a file for the first page.
    host.nextPick = files.write(QStringLiteral("zwei.pdf"), twoPages);
    card->uploadButton()->click();
    waitForCheck(*card);
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(card->importTarget(), LetterheadSettingsSection::ImportTarget::main);
    ASSERT_TRUE(host.data);
    EXPECT_EQ(*host.data, twoPages) << "a two-page file is kept whole";
    EXPECT_EQ(card->pageCount(), 2);
    ASSERT_TRUE(card->continuationPreview());
    // The width is compared in device-independent pixels, so the check holds on screens with
    // another scale factor too.
    EXPECT_EQ(card->continuationPreview()->deviceIndependentSize().width(), 88);
    // Success switches the letterhead on and normalises the zones.
    EXPECT_TRUE(host.design.letterhead.enabled);
    EXPECT_EQ(host.design.letterhead.contentTopMM, 93);
    EXPECT_FALSE(shown(card->introduction()));
    EXPECT_TRUE(shown(card->options()));
    EXPECT_TRUE(shown(card->zoneEditor()));

    // A one-page file over the two-page letterhead keeps the old second page.
    const QByteArray onePage = fixturePDF({ { QStringLiteral("Neue Erstseite"), { { 20, 20, 30, 30 } } } });
    import(*card, LetterheadSettingsSection::ImportTarget::main, files.write(QStringLiteral("eins.pdf"), onePage));
    // The result is put together from two files. Point 35, 35 lies in the new page's box from 20
    // to 50 mm. On page 2, 100, 20 lies in the old head, which ends at 30.2 mm, and 100, 35 just
    // below it.
    ASSERT_EQ(pageCountOf(*host.data), 2);
    EXPECT_EQ(greyAt(pageRaster(*host.data, 0), 35, 35), 0);
    EXPECT_EQ(greyAt(pageRaster(*host.data, 1), 100, 20), 0);
    EXPECT_EQ(greyAt(pageRaster(*host.data, 1), 100, 35), 255);
    const QByteArray kept = *host.data;

    // Of a three-page file only page 1 becomes the continuation page.
    const QByteArray threePages = fixturePDF({ { QStringLiteral("Blatt eins"), { { 10, 100, 20, 20 } } },
        { QStringLiteral("Blatt zwei"), { { 150, 100, 20, 20 } } }, { QStringLiteral("Blatt drei"), {} } });
    import(*card, LetterheadSettingsSection::ImportTarget::continuation,
        files.write(QStringLiteral("drei.pdf"), threePages));
    EXPECT_EQ(card->importTarget(), LetterheadSettingsSection::ImportTarget::continuation);
    ASSERT_EQ(pageCountOf(*host.data), 2);
    EXPECT_EQ(card->pageCount(), 2);
    EXPECT_EQ(greyAt(pageRaster(*host.data, 0), 35, 35), 0) << "the first page stays";
    // The box of the file's first page covers 10 to 30 mm across and 100 to 120 mm down, so this
    // point is black. The point at 160 mm would be black if the file's second page had been taken
    // instead.
    EXPECT_EQ(greyAt(pageRaster(*host.data, 1), 20, 110), 0);
    EXPECT_EQ(greyAt(pageRaster(*host.data, 1), 160, 110), 255);
    EXPECT_NE(*host.data, kept);
    EXPECT_FALSE(card->importError());

    // A cancelled picking changes nothing.
    const QByteArray before = *host.data;
    const int writes = host.designWrites;
    // Without a path the picker answers as if cancelled. No check starts then, so the test needn't
    // wait after the click.
    host.nextPick.reset();
    card->replaceButton()->click();
    EXPECT_EQ(*host.data, before);
    EXPECT_EQ(host.designWrites, writes);
    EXPECT_FALSE(card->errorAlert());
}

TEST_F(LetterheadCardTest, AFileIsCheckedBesideTheInterfaceWhileTheCardSaysSo)
{
    // Drawing this file's page takes the check its whole time before the refusal.
    host.data = fixturePDF({ stationery(QStringLiteral("Alt")) });
    // Kept so that the stored letterhead can be compared both while the file is being checked and
    // after its refusal.
    const QByteArray before = *host.data;
    auto card = makeCard();
    EXPECT_FALSE(shown(card->checkingNote()));
    host.nextPick = QStringLiteral(HOSTILE_FILES_DIR "/letterhead-operator-flood.pdf");
    card->replaceButton()->click();
    // The click has returned before the check ends: the card says it is checking and takes no other file.
    ASSERT_TRUE(card->isCheckingImport());
    EXPECT_TRUE(shown(card->checkingNote()));
    // These are the buttons that a one-page letterhead offers. The replace and remove buttons for
    // the continuation page belong to letterheads of two or more pages.
    for (QPushButton* button : { card->replaceButton(), card->removeButton(), card->continuationUploadButton() })
        EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(*host.data, before);
    keep(*card, QStringLiteral("checking"), 560);
    // Calls the import directly, past the disabled buttons, so the card itself has to turn the
    // request down. The picker's count stays at the one from the first click, and the target isn't
    // changed either.
    card->beginImport(LetterheadSettingsSection::ImportTarget::continuation);
    EXPECT_EQ(picks, 1) << "no picker opens while a file is checked";
    EXPECT_EQ(card->importTarget(), LetterheadSettingsSection::ImportTarget::main);
    waitForCheck(*card);
    expectErrorShown(*card, LetterheadImportError::tooSlowToDraw);
    EXPECT_EQ(*host.data, before);
    EXPECT_FALSE(shown(card->checkingNote()));
    EXPECT_TRUE(card->replaceButton()->isEnabled());
    keep(*card, QStringLiteral("checked"), 560);
}

TEST_F(LetterheadCardTest, ImportsAWholeLetterheadOverAOnePageOne)
{
    host.data = fixturePDF({ stationery(QStringLiteral("Alt")) });
    auto card = makeCard();
    EXPECT_EQ(card->pageCount(), 1);
    const QByteArray replacement = fixturePDF({ { QStringLiteral("Neu"), { { 20, 20, 30, 30 } } } });
    import(*card, LetterheadSettingsSection::ImportTarget::main, files.write(QStringLiteral("neu.pdf"), replacement));
    // The old letterhead had no second page to carry over, so the picked bytes are stored exactly
    // as they came and aren't composed anew.
    EXPECT_EQ(*host.data, replacement);
    EXPECT_EQ(card->pageCount(), 1);
    EXPECT_FALSE(card->continuationPreview());
}

TEST_F(LetterheadCardTest, AFailedImportShowsItsMessageAndChangesNothing)
{
    const QByteArray letterhead = fixturePDF({ stationery(QStringLiteral("Briefbogen")) });
    const QByteArray valid = fixturePDF({ { QStringLiteral("Gültig"), { { 20, 20, 30, 30 } } } });
    // Two files of about 12 MB each: either passes alone, together they exceed 20 MiB.
    const QByteArray heavyLetterhead = noisePDF(2000, 1);
    // 2000 by 2000 pixels at three bytes each make about 12,000,000 bytes. Two such pictures need
    // about 24 million, while 20 MiB are 20,971,520. Both must be present in a composed file,
    // which is what makes it too large.
    const QByteArray heavyPage = noisePDF(2000, 2);
    // The two asserts guard the premise of the case. If cairo wrote the noise smaller or larger,
    // the case would no longer test the size of the composed file.
    ASSERT_LT(heavyLetterhead.size(), PDFLetterhead::maximumBytes);
    ASSERT_GT(heavyLetterhead.size() + heavyPage.size(), PDFLetterhead::maximumBytes);
    struct Case
    {
        const char* name;
        QString path;
        LetterheadSettingsSection::ImportTarget target;
        // The letterhead in place before the import. It is empty where a continuation page is
        // added without a first page to put it behind.
        std::optional<QByteArray> stored;
        LetterheadImportError error;
    };
    // The files are written once, before the loop, and stay valid through it. The cases cover
    // refusals of the picked file itself as well as two that arise when it is joined with the
    // stored letterhead.
    const QList<Case> cases {
        { "not a PDF", files.write(QStringLiteral("text.pdf"), "Das ist kein PDF."),
            LetterheadSettingsSection::ImportTarget::main, letterhead, LetterheadImportError::notAPDF },
        { "unreadable", files.path(QStringLiteral("fehlt.pdf")), LetterheadSettingsSection::ImportTarget::main, letterhead,
            LetterheadImportError::unreadable },
        { "no pages", files.write(QStringLiteral("leer.pdf"), pdfWithoutPages()),
            LetterheadSettingsSection::ImportTarget::main, letterhead, LetterheadImportError::noPages },
        { "user password", files.encrypted(QStringLiteral("geschuetzt.pdf"), valid, QStringLiteral("geheim")),
            LetterheadSettingsSection::ImportTarget::main, letterhead, LetterheadImportError::encrypted },
        { "one byte over 20 MiB", files.sized(QStringLiteral("gross.pdf"), PDFLetterhead::maximumBytes + 1),
            LetterheadSettingsSection::ImportTarget::main, letterhead, LetterheadImportError::tooLarge },
        { "continuation without a letterhead", files.write(QStringLiteral("folge.pdf"), valid),
            LetterheadSettingsSection::ImportTarget::continuation, std::nullopt, LetterheadImportError::composeFailed },
        { "encrypted continuation page", files.encrypted(QStringLiteral("folge-geschuetzt.pdf"), valid, QStringLiteral("geheim")),
            LetterheadSettingsSection::ImportTarget::continuation, letterhead, LetterheadImportError::encrypted },
        { "composed letterhead over 20 MiB", files.write(QStringLiteral("schwer.pdf"), heavyPage),
            LetterheadSettingsSection::ImportTarget::continuation, heavyLetterhead, LetterheadImportError::tooLarge },
        { "a page too slow to draw", QStringLiteral(HOSTILE_FILES_DIR "/letterhead-operator-flood.pdf"),
            LetterheadSettingsSection::ImportTarget::main, letterhead, LetterheadImportError::tooSlowToDraw },
        { "a file whose repair takes seconds", QStringLiteral(HOSTILE_FILES_DIR "/receipt-trailer-repair.pdf"),
            LetterheadSettingsSection::ImportTarget::main, letterhead, LetterheadImportError::tooSlowToOpen },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new host, so no bytes, counts or corrected zones of the previous
        // case remain.
        host = Host();
        // The letterhead is off here and its top too small. An import that corrected the zones
        // before it failed would turn 80 into 93 and be caught by the comparison below.
        host.design.letterhead.contentTopMM = 80;
        host.data = c.stored;
        const Host before = host;
        auto card = makeCard();
        // The counts are taken after the card was built, so the comparison covers the writes of
        // the import alone.
        const int designWrites = host.designWrites;
        const int dataWrites = host.dataWrites;
        import(*card, c.target, c.path);
        // Pictures are taken while the alert is still open. The test for the pointer keeps a
        // missing alert from ending the run here, and expectErrorShown then reports it.
        if (c.error == LetterheadImportError::tooSlowToDraw && card->errorAlert())
            keep(*card->errorAlert(), QStringLiteral("import-error-too-slow"), card->errorAlert()->sizeHint().width());
        if (c.error == LetterheadImportError::tooSlowToOpen && card->errorAlert())
            keep(*card->errorAlert(), QStringLiteral("import-error-too-slow-to-open"),
                card->errorAlert()->sizeHint().width());
        EXPECT_EQ(host.data, before.data);
        EXPECT_EQ(host.design, before.design);
        EXPECT_EQ(host.designWrites, designWrites);
        EXPECT_EQ(host.dataWrites, dataWrites);
        // Comes last because it closes the alert, and the unchanged state has to be checked while
        // the error still stands.
        expectErrorShown(*card, c.error);
    }
}

TEST_F(LetterheadCardTest, SizeLimitAndPasswordWithoutUserPassword)
{
    // A PDF padded to exactly 20 MiB with a comment; the last cross-reference pointer stays valid.
    QByteArray exact = fixturePDF({ stationery(QStringLiteral("Genau zwanzig Mebibyte")) });
    // Finds the last pointer to the cross-reference table. Its number counts from the start of the
    // file, so it remains right when bytes are added behind it.
    const qsizetype startxref = exact.lastIndexOf("startxref");
    ASSERT_GT(startxref, 0);
    const QByteArray tail = exact.mid(startxref);
    exact += '%';
    // The size read here already includes the percent sign. The one byte taken off is for the line
    // feed and the rest for the tail, so the four additions end exactly on the limit. The line
    // feed closes the comment, without which the copied pointer would be part of it.
    exact += QByteArray(PDFLetterhead::maximumBytes - exact.size() - 1 - tail.size(), 'x');
    exact += '\n';
    exact += tail;
    ASSERT_EQ(exact.size(), PDFLetterhead::maximumBytes);

    auto card = makeCard();
    import(*card, LetterheadSettingsSection::ImportTarget::main, files.write(QStringLiteral("genau.pdf"), exact));
    EXPECT_FALSE(card->importError());
    ASSERT_TRUE(host.data);
    // Together with the case one byte over the limit, this fixes the edge: a file of exactly
    // maximumBytes is accepted.
    EXPECT_EQ(host.data->size(), PDFLetterhead::maximumBytes);

    // Locked only against changes: it opens without a password and is taken.
    host = Host();
    // The previous card lives until the new one has been built. Both use the same host, which was
    // reset in place just before.
    card = makeCard();
    const QByteArray valid = fixturePDF({ stationery(QStringLiteral("Nur Eigentümerpasswort")) });
    import(*card, LetterheadSettingsSection::ImportTarget::main,
        files.encrypted(QStringLiteral("offen.pdf"), valid, QString()));
    EXPECT_FALSE(card->importError());
    ASSERT_TRUE(host.data);
    EXPECT_EQ(card->pageCount(), 1);
}

TEST_F(LetterheadCardTest, ComposedLetterheadsPassTheCheckersAndStayVectors)
{
    host.data = fixturePDF({ stationery(QStringLiteral("Kanzlei Erstseite")) });
    auto card = makeCard();
    // A smaller sheet (A5) as continuation page: centred on A4, not enlarged.
    const QByteArray a5 = fixturePDF({ { QStringLiteral("Kanzlei Folgeseite"), { { 0, 0, 20, 20 } }, a5Width, a5Height } });
    import(*card, LetterheadSettingsSection::ImportTarget::continuation, files.write(QStringLiteral("a5.pdf"), a5));
    ASSERT_TRUE(host.data);
    ASSERT_FALSE(card->importError());
    const QByteArray composed = *host.data;
    const QString composedPath = keptFile(QStringLiteral("composed-with-continuation.pdf"), composed);

    // qpdf ends with 0 if it finds neither errors nor warnings, so this check also fails on a file
    // that merely draws a warning.
    const ToolRun check = runTool(QStringLiteral("qpdf"), { QStringLiteral("--check"), composedPath });
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
    const ToolRun boxes = runTool(QStringLiteral("pdfinfo"),
        { QStringLiteral("-box"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"), composedPath });
    const QRegularExpression a4(QStringLiteral("Page +(\\d) MediaBox: +0\\.00 +0\\.00 +595\\.28 +841\\.89"));
    // Two matches mean that both pages report exactly the A4 box, although the second came from an
    // A5 file.
    EXPECT_EQ(boxes.output.count(a4), 2) << boxes.output.toStdString();
    const ToolRun words = runTool(QStringLiteral("pdftotext"), { composedPath, QStringLiteral("-") });
    // Words that pdftotext can read out are still text on the page. Together with the absence of
    // an image entry below, this shows that composing didn't turn the pages into pictures.
    EXPECT_TRUE(words.output.contains(QStringLiteral("Kanzlei Erstseite"))) << words.output.toStdString();
    EXPECT_TRUE(words.output.contains(QStringLiteral("Kanzlei Folgeseite"))) << words.output.toStdString();
    EXPECT_FALSE(composed.contains("/Image"));

    // Centred: the A5 sheet's top-left box lies at half the size difference, 20 mm wide as drawn.
    const double leftMM = (PDFPageLayout::a4Width - a5Width) / 2 / mm;
    // The sheet starts (841.89 - 595.28) / 2 = 123.3 points or 43.5 mm down, and likewise 31 mm in
    // from the left. An enlarged sheet would begin at the page's corner with a box of about 28 mm,
    // so the points around the 20 mm box tell the two apart.
    const double topMM = (PDFPageLayout::a4Height - a5Height) / 2 / mm;
    const QImage second = pageRaster(composed, 1);
    EXPECT_EQ(greyAt(second, leftMM + 1, topMM + 1), 0);
    EXPECT_EQ(greyAt(second, leftMM + 19, topMM + 19), 0);
    EXPECT_EQ(greyAt(second, leftMM - 1, topMM + 10), 255);
    EXPECT_EQ(greyAt(second, leftMM + 21, topMM + 10), 255);
    EXPECT_EQ(greyAt(second, leftMM + 10, topMM + 21), 255);

    // Removing the continuation page leaves the first page as it was.
    const QImage firstBefore = pageRaster(composed, 0);
    // Removal works on the stored bytes at once, with no background check to wait for, so the
    // results are read right after the click.
    card->continuationRemoveButton()->click();
    EXPECT_FALSE(card->footerWarning());
    EXPECT_FALSE(card->errorAlert()) << "removing asks nothing";
    ASSERT_EQ(pageCountOf(*host.data), 1);
    EXPECT_EQ(card->pageCount(), 1);
    const QString firstOnlyPath = keptFile(QStringLiteral("first-page-only.pdf"), *host.data);
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), { QStringLiteral("--check"), firstOnlyPath }).exitCode, 0);
    EXPECT_EQ(runTool(QStringLiteral("pdfinfo"),
                  { QStringLiteral("-box"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                      QStringLiteral("1"), firstOnlyPath })
                  .output.count(a4),
        1);
    // The two pictures must agree in every pixel, which is stricter than comparing a few points.
    EXPECT_EQ(pageRaster(*host.data, 0), firstBefore);
    const ToolRun remaining = runTool(QStringLiteral("pdftotext"), { firstOnlyPath, QStringLiteral("-") });
    EXPECT_TRUE(remaining.output.contains(QStringLiteral("Kanzlei Erstseite")));
    EXPECT_FALSE(remaining.output.contains(QStringLiteral("Folgeseite")));
}

// ---- Options --------------------------------------------------------------------------------------------

TEST_F(LetterheadCardTest, OptionsWriteTheirFieldsAndTheFooterAsksFirst)
{
    host.data = fixturePDF({ stationery(QStringLiteral("Optionen")) });
    auto card = makeCard();
    // Stored bytes alone don't switch the letterhead on: the design's enabled flag decides, and it
    // is off by default.
    EXPECT_FALSE(card->useToggle()->isOn());
    EXPECT_FALSE(shown(card->zoneEditor()));
    EXPECT_FALSE(shown(card->hideLogoToggle()));

    // 12 mm is less than the 33.5 mm that a printed footer needs. The value goes straight into the
    // host, so the card has to be told by reload.
    host.design.letterhead.contentBottomMM = 12;
    card->reload();
    card->useToggle()->click();
    EXPECT_TRUE(host.design.letterhead.enabled);
    EXPECT_EQ(host.design.letterhead.contentBottomMM, 33.5) << "switching on normalises";
    EXPECT_TRUE(shown(card->zoneEditor()));
    EXPECT_FALSE(shown(card->swissNote()));

    card->hideLogoToggle()->click();
    card->hideSenderLineToggle()->click();
    EXPECT_TRUE(host.design.letterhead.hideLogo);
    EXPECT_TRUE(host.design.letterhead.hideSenderLine);
    EXPECT_EQ(host.design.letterhead.contentBottomMM, 33.5);

    // Hiding the footer first asks; cancelling leaves it shown.
    EXPECT_FALSE(shown(card->pageNumbersToggle()));
    card->hideFooterToggle()->click();
    ASSERT_TRUE(card->footerWarning());
    EXPECT_FALSE(host.design.letterhead.hideFooter);
    EXPECT_FALSE(card->hideFooterToggle()->isOn());
    EXPECT_EQ(card->footerWarning()->informativeText(), text("letterhead.footerWarning.message"));
    // The buttons are found by their roles, as their order in a message box differs between
    // platforms.
    QAbstractButton* cancel = nullptr;
    QAbstractButton* confirm = nullptr;
    for (QAbstractButton* button : card->footerWarning()->buttons()) {
        if (card->footerWarning()->buttonRole(button) == QMessageBox::RejectRole)
            cancel = button;
        if (card->footerWarning()->buttonRole(button) == QMessageBox::DestructiveRole)
            confirm = button;
    }
    ASSERT_TRUE(cancel && confirm);
    // Expects the German label, so the tests need German as their language. The same holds for the
    // decimal comma in the zone editor's fields.
    EXPECT_EQ(cancel->text(), QStringLiteral("Abbrechen"));
    cancel->click();
    QApplication::processEvents();
    EXPECT_FALSE(host.design.letterhead.hideFooter);
    EXPECT_FALSE(card->hideFooterToggle()->isOn());

    // After the cancelled warning a second click asks again. This time the destructive button is
    // pressed, and not until then is the option stored.
    card->hideFooterToggle()->click();
    ASSERT_TRUE(card->footerWarning());
    for (QAbstractButton* button : card->footerWarning()->buttons()) {
        if (card->footerWarning()->buttonRole(button) == QMessageBox::DestructiveRole)
            button->click();
    }
    QApplication::processEvents();
    EXPECT_TRUE(host.design.letterhead.hideFooter);
    EXPECT_EQ(host.design.letterhead.contentBottomMM, 33.5) << "only the lower limit changes";

    // The page numbers, indented under the footer option.
    ASSERT_TRUE(shown(card->pageNumbersToggle()));
    // Both positions are mapped into the card, since the two switches may have different parents.
    // The indent has to be at least 20 points.
    EXPECT_GE(card->pageNumbersToggle()->mapTo(card.get(), QPoint()).x(),
        card->hideFooterToggle()->mapTo(card.get(), QPoint()).x() + 20);
    // With the footer hidden 10 mm is allowed, but printed page numbers need 15, so switching them
    // on raises the value. Switching them off lowers just the limit, and the bottom stays at 15.
    host.design.letterhead.contentBottomMM = 10;
    card->reload();
    card->pageNumbersToggle()->click();
    EXPECT_TRUE(host.design.letterhead.showPageNumbers);
    EXPECT_EQ(host.design.letterhead.contentBottomMM, 15);
    card->pageNumbersToggle()->click();
    EXPECT_FALSE(host.design.letterhead.showPageNumbers);
    EXPECT_EQ(host.design.letterhead.contentBottomMM, 15);

    // Showing the footer again raises the bottom at once, without asking.
    host.design.letterhead.contentBottomMM = 12;
    card->reload();
    // Showing the footer brings back the limit of 33.5 mm, and the 12 mm set above would run into
    // it. Nothing is lost by this step, so no question comes first.
    card->hideFooterToggle()->click();
    EXPECT_FALSE(card->footerWarning());
    EXPECT_FALSE(host.design.letterhead.hideFooter);
    EXPECT_EQ(host.design.letterhead.contentBottomMM, 33.5);

    // Switching off hides the editor and the element options; their values stay.
    card->useToggle()->click();
    EXPECT_FALSE(host.design.letterhead.enabled);
    EXPECT_FALSE(shown(card->zoneEditor()));
    EXPECT_TRUE(host.design.letterhead.hideLogo);

    // Removing asks nothing: bytes gone, letterhead settings back to their defaults, the rest kept.
    host.design.repeatHeaderOnContinuationPages = true;
    // A set continuation top is one more value that differs from its default, so the comparison
    // after the removal proves more. The repeated header lies outside the letterhead settings and
    // has to survive.
    host.design.letterhead.continuationTopMM = 40;
    card->reload();
    card->removeButton()->click();
    EXPECT_FALSE(card->errorAlert());
    EXPECT_FALSE(host.data);
    EXPECT_EQ(host.design.letterhead, DesignSettings::Letterhead());
    EXPECT_TRUE(host.design.repeatHeaderOnContinuationPages);
    EXPECT_TRUE(shown(card->introduction()));
    EXPECT_EQ(card->pageCount(), 0);
}

TEST_F(LetterheadCardTest, ContinuationAreaAndPageNotes)
{
    struct Case
    {
        const char* name;
        int pages;
        bool repeatedHeader;
        const char* note;
        // The page picker needs a second page and a header that isn't repeated. With a repeated
        // header there is no separate top to edit for the continuation pages.
        bool pagePicker;
    };
    const Case cases[] = {
        { "one page", 1, false, "letterhead.continuation.none", false },
        { "one page, repeated header", 1, true, "letterhead.continuation.noneRepeatedHeader", false },
        { "two pages", 2, false, "letterhead.continuation.present", true },
        { "two pages, repeated header", 2, true, "letterhead.continuation.presentRepeatedHeader", false },
        { "three pages", 3, false, "letterhead.continuation.present", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host = Host();
        QList<FixturePage> pages;
        for (int page = 0; page < c.pages; ++page)
            pages << FixturePage { QStringLiteral("Seite %1").arg(page + 1), { { 20, 20, 20, 20 } } };
        host.data = fixturePDF(pages);
        host.design.letterhead.enabled = true;
        host.design.repeatHeaderOnContinuationPages = c.repeatedHeader;
        auto card = makeCard();
        EXPECT_EQ(card->pageCount(), c.pages);
        EXPECT_EQ(card->continuationNote()->text(), text(c.note));
        EXPECT_TRUE(shown(card->continuationNote()));
        // The upload button and the group of replace, remove and picture exclude each other: the
        // first belongs to one page, the group to two or more.
        EXPECT_EQ(shown(card->continuationUploadButton()), c.pages < 2);
        EXPECT_EQ(shown(card->continuationReplaceButton()), c.pages >= 2);
        EXPECT_EQ(shown(card->continuationRemoveButton()), c.pages >= 2);
        EXPECT_EQ(shown(card->continuationPicture()), c.pages >= 2);
        EXPECT_EQ(shown(card->morePagesNote()), c.pages >= 3);
        EXPECT_EQ(shown(card->zoneEditor()->pagePicker()), c.pagePicker);

        // The more-pages note shows whether or not the letterhead is on.
        host.design.letterhead.enabled = false;
        // With the letterhead off, the note about further pages must still tell that they exist,
        // because the stored file hasn't changed.
        card->reload();
        EXPECT_EQ(shown(card->morePagesNote()), c.pages >= 3);
    }
}

// ---- Zone editor ------------------------------------------------------------------------------------------

TEST_F(LetterheadCardTest, ZoneEditorButtonsResetAndCanvas)
{
    host.data = fixturePDF({ stationery(QStringLiteral("Zonen")) });
    // Set before the card is built, so the correction of the zones has to happen without an import
    // or a click.
    host.design.letterhead.enabled = true;
    host.design.letterhead.contentTopMM = 80;
    auto card = makeCard();
    EXPECT_EQ(host.design.letterhead.contentTopMM, 93) << "a card on screen with the letterhead on normalises";
    LetterheadZoneEditor* editor = card->zoneEditor();
    LetterheadZoneCanvas* canvas = editor->canvas();

    EXPECT_EQ(canvas->pageRect().width(), 420);
    // The scale is in points per millimetre: 420 points for 210 mm make 2. The picture is 840
    // pixels wide, two pixels per point of the canvas.
    EXPECT_NEAR(canvas->scale(), 2, 1e-9);
    ASSERT_TRUE(editor->previewImage());
    EXPECT_EQ(editor->previewImage()->width(), 840);
    EXPECT_FALSE(editor->continuationImage());
    EXPECT_FALSE(shown(editor->pagePicker()));
    EXPECT_TRUE(canvas->content().showsAddressWindow);
    EXPECT_EQ(editor->topValue()->text(), QStringLiteral("93 mm"));
    EXPECT_EQ(editor->bottomValue()->text(), QStringLiteral("33,5 mm"));
    EXPECT_EQ(editor->note()->text(), text("letterhead.zone.addressNote"));

    // The top already stands at its smallest value, so minus leaves 93 mm. Plus goes up by a whole
    // millimetre.
    editor->topMinus()->click();
    EXPECT_EQ(host.design.letterhead.contentTopMM, 93);
    editor->topPlus()->click();
    EXPECT_EQ(host.design.letterhead.contentTopMM, 94);
    EXPECT_EQ(editor->topValue()->text(), QStringLiteral("94 mm"));
    editor->bottomPlus()->click();
    EXPECT_EQ(host.design.letterhead.contentBottomMM, 34.5);
    // The first click goes back from 34.5 to 33.5 mm, and the second meets the limit and stays
    // there.
    editor->bottomMinus()->click();
    editor->bottomMinus()->click();
    EXPECT_EQ(host.design.letterhead.contentBottomMM, 33.5);
    // The top line is measured from the page's upper edge, 2 * 94 = 188 points. The bottom line is
    // measured from the lower edge, 594 - 67 = 527 points down.
    EXPECT_NEAR(canvas->topLineY(), 2 * 94, 1e-9);
    EXPECT_NEAR(canvas->bottomLineY(), canvas->pageRect().height() - 2 * 33.5, 1e-9);

    // 200 mm is the largest top, so plus must neither go past it nor change the field.
    host.design.letterhead.contentTopMM = 200;
    card->reload();
    editor->topPlus()->click();
    EXPECT_EQ(host.design.letterhead.contentTopMM, 200);
    EXPECT_EQ(editor->topValue()->text(), QStringLiteral("200 mm"));

    editor->resetButton()->click();
    EXPECT_EQ(host.design.letterhead.contentTopMM, 93);
    EXPECT_EQ(host.design.letterhead.contentBottomMM, 33.5);

    // A narrower host: A4 proportions within the width offered, the same scale rule.
    settle(*card, 380);
    EXPECT_LT(canvas->pageRect().width(), 420);
    EXPECT_NEAR(canvas->scale(), canvas->pageRect().height() / 297, 1e-9);
    EXPECT_NEAR(canvas->pageRect().height() / canvas->pageRect().width(), 297.0 / 210, 1e-9);
}

TEST_F(LetterheadCardTest, DraggingAHandleMovesOnlyItsDraftAndWritesOnce)
{
    host.data = fixturePDF({ stationery(QStringLiteral("Ziehen")) });
    host.design.letterhead.enabled = true;
    auto card = makeCard();
    LetterheadZoneEditor* editor = card->zoneEditor();
    LetterheadZoneCanvas* canvas = editor->canvas();
    // The distances dragged below are worked out for two points per millimetre. Another scale
    // would make the expected values wrong, so the test stops here.
    ASSERT_NEAR(canvas->scale(), 2, 1e-9);

    // 21 points down from 93 mm: 103.5 mm, a draft of 104, stored when the drag ends.
    const int writes = host.designWrites;
    const QPoint start(200, int(canvas->topLineY()));
    QTest::mousePress(canvas, Qt::LeftButton, {}, start);
    QTest::mouseMove(canvas, start + QPoint(0, 10));
    // The distance counts from the place of the press and not from the previous move: 21 points in
    // total and not 10 + 21. 21 / 2 gives 10.5 mm, and 103.5 is rounded up to 104.
    QTest::mouseMove(canvas, start + QPoint(0, 21));
    EXPECT_EQ(editor->draftTopMM(), 104);
    EXPECT_EQ(host.design.letterhead.contentTopMM, 93);
    EXPECT_EQ(host.designWrites, writes);
    EXPECT_EQ(editor->topValue()->text(), QStringLiteral("93 mm")) << "the field keeps the stored value";
    EXPECT_EQ(canvas->content().topMM, 104) << "the canvas follows the draft";
    // The picture is taken with the button still held. Laying the editor out anew for it must not
    // end the drag, or the release below would store nothing.
    keep(*editor, QStringLiteral("zone-editor-dragging-top"), 420);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, start + QPoint(0, 21));
    EXPECT_EQ(host.design.letterhead.contentTopMM, 104);
    // One write for the whole drag, however many moves it had. The host keeps the design as
    // unsaved state, so it sees a finished value and no steps in between.
    EXPECT_EQ(host.designWrites, writes + 1);
    EXPECT_FALSE(editor->draftTopMM());
    EXPECT_EQ(editor->topValue()->text(), QStringLiteral("104 mm"));

    // Dragging the bottom handle upwards raises the bottom, in half millimetres.
    const QPoint bottom(200, int(std::round(canvas->bottomLineY())));
    QTest::mousePress(canvas, Qt::LeftButton, {}, bottom);
    QTest::mouseMove(canvas, bottom - QPoint(0, 5));
    // 13 points upwards are 6.5 mm, which added to 33.5 give 40 mm. Moving up means a larger
    // bottom, the opposite direction to the top handle.
    QTest::mouseMove(canvas, bottom - QPoint(0, 13));
    EXPECT_EQ(editor->draftBottomMM(), 40);
    EXPECT_EQ(host.design.letterhead.contentBottomMM, 33.5);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, bottom - QPoint(0, 13));
    EXPECT_EQ(host.design.letterhead.contentBottomMM, 40);
    EXPECT_EQ(host.designWrites, writes + 2);

    // Beyond its limit the draft stops at it.
    const QPoint top(200, int(canvas->topLineY()));
    QTest::mousePress(canvas, Qt::LeftButton, {}, top);
    QTest::mouseMove(canvas, top - QPoint(0, 5));
    // 100 points upwards would be 50 mm less than the stored 104, thus 54 mm. The draft is held at
    // the limit during the drag and not corrected after it.
    QTest::mouseMove(canvas, top - QPoint(0, 100));
    EXPECT_EQ(editor->draftTopMM(), 93);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, top - QPoint(0, 100));
    EXPECT_EQ(host.design.letterhead.contentTopMM, 93);

    // A press that does not move writes nothing; one outside the handles starts no drag.
    const int still = host.designWrites;
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(200, int(canvas->topLineY())));
    // The top line now lies at 186 points and the bottom line at 594 - 80 = 514, so 400 is more
    // than 100 points from either handle.
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(200, 400));
    QTest::mouseMove(canvas, QPoint(200, 450));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(200, 450));
    EXPECT_EQ(host.designWrites, still);
}

TEST_F(LetterheadCardTest, ContinuationPageTopIsAutomaticUntilSet)
{
    struct Case
    {
        const char* name;
        double headBottomMM;
        const char* shown;
    };
    // The two heads lie on either side of the point where the standard top stops being enough. At
    // 20.5 mm the standard 25 mm clears the head, while 30.2 mm needs a top of its own.
    const Case cases[] = {
        { "head ends at 20.5 mm: the standard 25 mm", 20.5, "25 mm" },
        { "head ends at 30.2 mm: 34 mm", 30.2, "34 mm" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host = Host();
        host.design.letterhead.enabled = true;
        auto card = makeCard();
        import(*card, LetterheadSettingsSection::ImportTarget::main,
            files.write(QStringLiteral("zwei-%1.pdf").arg(c.headBottomMM),
                fixturePDF({ stationery(QStringLiteral("Erste Seite")),
                    continuationSheet(QStringLiteral("Folgeseite"), c.headBottomMM) })));
        LetterheadZoneEditor* editor = card->zoneEditor();
        ASSERT_TRUE(shown(editor->pagePicker()));
        // Segment 1 is the continuation page. From here on the buttons and the fields act on that
        // page's top.
        editor->pagePicker()->segment(1)->click();
        ASSERT_TRUE(editor->editsContinuationPage());
        waitForAutomaticTop(*editor);
        ASSERT_TRUE(editor->continuationImage());
        EXPECT_EQ(editor->continuationImage()->width(), 840);
        EXPECT_FALSE(editor->canvas()->content().showsAddressWindow);
        EXPECT_EQ(editor->topValue()->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(editor->note()->text(), text("letterhead.zone.continuationAuto"));
        EXPECT_FALSE(host.design.letterhead.continuationTopMM) << "the automatic top is never stored";

        // Plus stores the shown top plus one; reset makes it automatic again and touches nothing else.
        const double firstTop = host.design.letterhead.contentTopMM;
        editor->topPlus()->click();
        ASSERT_TRUE(host.design.letterhead.continuationTopMM);
        // The expected number is read from the shown text: "25 mm" gives 25, and one step up
        // stores 26. So plus starts from the automatic value on screen, although nothing was
        // stored until then.
        EXPECT_EQ(*host.design.letterhead.continuationTopMM, QString::fromLatin1(c.shown).split(' ').first().toDouble() + 1);
        EXPECT_EQ(editor->note()->text(), text("letterhead.zone.continuationNote"));
        EXPECT_EQ(host.design.letterhead.contentTopMM, firstTop);
        // Reset empties the stored value instead of writing the automatic one, so the top goes on
        // following the letterhead.
        editor->resetButton()->click();
        EXPECT_FALSE(host.design.letterhead.continuationTopMM);
        EXPECT_EQ(editor->topValue()->text(), QString::fromLatin1(c.shown));
    }
}

TEST_F(LetterheadCardTest, PicturesFollowEveryChangeOfTheBytes)
{
    host.design.letterhead.enabled = true;
    auto card = makeCard();
    const QByteArray band = bandPDF(0);
    import(*card, LetterheadSettingsSection::ImportTarget::main, files.write(QStringLiteral("oben.pdf"), band));
    LetterheadZoneEditor* editor = card->zoneEditor();
    waitForAutomaticTop(*editor);
    ASSERT_TRUE(editor->previewImage());
    // The picture has 840 / 210 = 4 pixels per millimetre, so this pixel lies 105 mm across and 5
    // mm down, inside the band from 0 to 60 mm. The bounds of 20 and 235 leave room for smoothing.
    EXPECT_LT(qGray(editor->previewImage()->pixel(420, 20)), 20);

    // Another file of the same size with the same first and last 256 bytes still redraws (a
    // fingerprint of size and edges would take it for the same letterhead).
    const QByteArray other = bandPDF(200);
    // These asserts fix the premise: same size, same edges, different middle. If bandPDF changed
    // so that one of them failed, the test would prove nothing about redrawing.
    ASSERT_EQ(other.size(), band.size());
    ASSERT_EQ(other.first(256), band.first(256));
    ASSERT_EQ(other.last(256), band.last(256));
    ASSERT_NE(other, band);
    // The fingerprint can't tell these two files apart. A picture kept under the fingerprint alone
    // would therefore still show the old band.
    EXPECT_EQ(LetterheadComposer::letterheadFingerprint(other), LetterheadComposer::letterheadFingerprint(band));
    import(*card, LetterheadSettingsSection::ImportTarget::main, files.write(QStringLiteral("unten.pdf"), other));
    EXPECT_EQ(host.data, other);
    waitForAutomaticTop(*editor);
    ASSERT_TRUE(editor->previewImage());
    EXPECT_GT(qGray(editor->previewImage()->pixel(420, 20)), 235);
    // 230 mm down is pixel row 920, inside the second band from 200 to 260 mm. The old picture
    // would be white there.
    EXPECT_LT(qGray(editor->previewImage()->pixel(420, int(230 * 840 / 210.0))), 20);
    EXPECT_FALSE(editor->continuationImage());
    EXPECT_FALSE(shown(editor->pagePicker()));

    // A continuation page added, then removed: the picker and the second picture come and go.
    import(*card, LetterheadSettingsSection::ImportTarget::continuation,
        files.write(QStringLiteral("folge.pdf"), fixturePDF({ continuationSheet(QStringLiteral("Folge"), 30) })));
    EXPECT_TRUE(shown(editor->pagePicker()));
    waitForAutomaticTop(*editor);
    EXPECT_TRUE(editor->continuationImage());
    EXPECT_TRUE(editor->automaticContinuationTopMM());
    // Both values have to go with the click itself, with no wait. Otherwise the editor could go on
    // showing a page that the letterhead no longer has.
    card->continuationRemoveButton()->click();
    EXPECT_FALSE(editor->continuationImage());
    EXPECT_FALSE(editor->automaticContinuationTopMM());
    EXPECT_FALSE(shown(editor->pagePicker()));
}

TEST_F(LetterheadCardTest, ASwissCompanyKeepsRoomForTheQRBill)
{
    host.design.letterhead.contentTopMM = 200;
    auto card = makeCard(true);
    import(*card, LetterheadSettingsSection::ImportTarget::main,
        files.write(QStringLiteral("schweiz.pdf"),
            fixturePDF({ stationery(QStringLiteral("Schweiz")), continuationSheet(QStringLiteral("Folge"), 30.2) })));
    // For a Swiss company the smallest bottom is 105 mm instead of 33.5. Importing raises the
    // bottom to it but leaves the top alone, even though 200 mm lies below the 297 - 105 = 192 mm
    // where the bottom area starts.
    EXPECT_EQ(host.design.letterhead.contentBottomMM, 105);
    EXPECT_EQ(host.design.letterhead.contentTopMM, 200);
    LetterheadZoneEditor* editor = card->zoneEditor();
    // One click goes from 200 straight to 132 and not to 199, because changing the top applies its
    // limit for the larger bottom area.
    editor->topMinus()->click();
    EXPECT_EQ(host.design.letterhead.contentTopMM, 132) << "the next top rule lowers the top";
    EXPECT_TRUE(shown(card->swissNote()));
    editor->bottomMinus()->click();
    EXPECT_EQ(host.design.letterhead.contentBottomMM, 105);
    // Reset goes back to the smallest values for this company: the top to 93 as elsewhere, the
    // bottom to 105 and not to 33.5.
    editor->resetButton()->click();
    EXPECT_EQ(host.design.letterhead.contentTopMM, 93);
    EXPECT_EQ(host.design.letterhead.contentBottomMM, 105);
    waitForAutomaticTop(*editor);
    keep(*card, QStringLiteral("card-swiss"), 560);
}

// ---- Pictures ---------------------------------------------------------------------------------------------

TEST_F(LetterheadCardTest, Pictures)
{
    // 360 is the narrow width for which the pictures are taken, and 560 the usual one. keep
    // resizes the same card, so no second one is needed.
    auto card = makeCard(false, 360);
    keep(*card, QStringLiteral("card-without-letterhead-minimum"), 360);
    keep(*card, QStringLiteral("card-without-letterhead-standard"), 560);

    host.design.letterhead.enabled = true;
    import(*card, LetterheadSettingsSection::ImportTarget::main,
        files.write(QStringLiteral("bild.pdf"),
            fixturePDF({ stationery(QStringLiteral("Musterfirma GmbH · Hauptstraße 1 · 10115 Berlin")),
                continuationSheet(QStringLiteral("Musterfirma GmbH"), 30.2) })));
    LetterheadZoneEditor* editor = card->zoneEditor();
    waitForAutomaticTop(*editor);
    keep(*card, QStringLiteral("card-with-letterhead-minimum"), 360);
    keep(*card, QStringLiteral("card-with-letterhead-standard"), 560);
    // Makes the card much taller than its content, so the picture shows where the spare height
    // goes.
    keep(*card, QStringLiteral("card-with-letterhead-tall"), 560, 2400);

    keep(*editor, QStringLiteral("zone-editor-first-page"), 420);
    // Changes the page directly instead of through the picker. keep then waits for the pictures
    // before it draws the editor.
    editor->setEditedPage(LetterheadZoneEditor::EditedPage::continuation);
    keep(*editor, QStringLiteral("zone-editor-continuation-page"), 420);

    // Set on the host and not by clicking, which would open the warning first. The reload brings
    // the card in line.
    host.design.letterhead.hideFooter = true;
    card->reload();
    keep(*card, QStringLiteral("card-footer-hidden"), 560);
}
