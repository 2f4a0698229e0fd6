// Received files loaded into pending originals: limits, types, validity, names, e-invoices, the
// recognition switch, digests and the temporary files that hold the bytes.
#include "receipts/FileTypes.h"
#include "receipts/ReceiptFileLoader.h"
#include "receipts/ReceiptRecognition.h"
#include "receipts/ReceiptTempFile.h"

#include "store/LocalizedStrings.h"
#include "store/UserDefaults.h"

#include "HostileFiles.h"
#include "ReceiptTestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Kind = ReceiptLoadError::Kind;
using ReceiptFileLoader::Reading;

// Recognition is on in a default Reading, so it is switched off here: most tests look at loading
// alone and should neither wait for text extraction nor depend on what it finds.
Reading withoutRecognition()
{
    Reading reading;
    reading.recognizes = false;
    return reading;
}

// Puts the bytes on disk and hands back the path. The QFile goes out of scope on return, which
// flushes and closes it, so the whole content can be read by the time a caller loads the path.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(data);
    return path;
}

// Shortcut to the entry that takes bytes instead of a path. No file system is involved on the way
// in, so the outcome hangs on the bytes, the name, the declared type and the kind alone.
ReceiptFileLoader::Loaded make(const QByteArray& data, const QString& name,
    const std::optional<QString>& declared = std::nullopt, const std::optional<ExpenseSourceKind>& kind = std::nullopt)
{
    return ReceiptFileLoader::makePendingOriginal(data, name, declared, kind, withoutRecognition());
}

// Points the temporary location at a folder of the test's own while it lives.
class TemporaryLocation
{
public:
    // The old value is read in the initialiser list, before the body overwrites the variable. The
    // environment belongs to the whole process, so nothing else may rely on the temporary location
    // while such an object lives.
    explicit TemporaryLocation(const QString& path)
        : m_previous(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    // Where TMPDIR was not set before, it is left set but empty, which Qt's temporary path treats
    // like an unset one.
    ~TemporaryLocation() { qputenv("TMPDIR", m_previous); }

private:
    QByteArray m_previous;
};

} // namespace

// Each row pairs a raw name and the resolved type with the name the user gets to see. The type
// decides the extension, and the base name survives as far as it can.
TEST(ReceiptFileLoader, CleanedNames)
{
    struct Case
    {
        QString name;
        QString type;
        QString expected;
    };
    // Looked up instead of written out, so the rows for nameless files hold in whichever language
    // the strings are loaded.
    const QString fallback = LocalizedStrings::text(QStringLiteral("expense.file.defaultName"));
    // A known document extension that contradicts the type is replaced: scan.pdf holding a PNG
    // becomes scan.png. An ending that is no such extension counts as part of the name, so
    // scan.2024 becomes scan.2024.pdf. Slash and colon turn into hyphens, spelling variants such
    // as JPG stay as they are, and a text ending is accepted for XML.
    const QList<Case> cases {
        { QStringLiteral("scan.pdf"), FileTypes::png, QStringLiteral("scan.png") },
        { QStringLiteral("a/b:c.pdf"), FileTypes::pdf, QStringLiteral("a-b-c.pdf") },
        { QStringLiteral("scan.2024"), FileTypes::pdf, QStringLiteral("scan.2024.pdf") },
        { QStringLiteral("Rechnung"), FileTypes::pdf, QStringLiteral("Rechnung.pdf") },
        { QStringLiteral("photo.jpeg"), FileTypes::jpeg, QStringLiteral("photo.jpeg") },
        { QStringLiteral("photo.JPG"), FileTypes::jpeg, QStringLiteral("photo.JPG") },
        { QStringLiteral("bild.heic"), FileTypes::heif, QStringLiteral("bild.heic") },
        { QStringLiteral("  Beleg.xml \n"), FileTypes::xml, QStringLiteral("Beleg.xml") },
        { QStringLiteral("Tabelle.txt"), FileTypes::xml, QStringLiteral("Tabelle.txt") },
        { QStringLiteral(".pdf"), FileTypes::pdf, fallback + QStringLiteral(".pdf") },
        { QString(), FileTypes::pdf, fallback + QStringLiteral(".pdf") },
        { QStringLiteral("Angebot.doc"), FileTypes::pdf, QStringLiteral("Angebot.pdf") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReceiptFileLoader::normalizedFileName(c.name, c.type), c.expected) << qPrintable(c.name);
    // The time is written with dots because a colon would not survive the cleaning above, and
    // every part is padded: 5 March, 14:07:09 gives 2024-03-05 14.07.09.
    EXPECT_EQ(ReceiptFileLoader::timestampedFileName(QStringLiteral("Foto"),
                  QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), FileTypes::jpeg),
        QStringLiteral("Foto 2024-03-05 14.07.09.jpeg"));
}

// Chooses between the name of a delivered file and the name suggested beside it. The suggestion
// wins only where the file's own name looks machine-made.
TEST(ReceiptFileLoader, ProvidedNames)
{
    const std::optional<QString> suggested = QStringLiteral("Tankbeleg.jpg");
    // A bare UUID tells the user nothing, so the suggested name takes its place, along with the
    // suggestion's own extension.
    EXPECT_EQ(ReceiptFileLoader::providedFileName(QStringLiteral("6F9619FF-8B86-D011-B42D-00CF4FC964FF.jpeg"), suggested),
        *suggested);
    EXPECT_EQ(ReceiptFileLoader::providedFileName(QStringLiteral(".hidden.jpeg"), suggested), *suggested);
    EXPECT_EQ(ReceiptFileLoader::providedFileName(QStringLiteral("TMP1234.jpeg"), suggested), *suggested);
    // A name that somebody evidently gave is kept even though a suggestion is at hand.
    EXPECT_EQ(ReceiptFileLoader::providedFileName(QStringLiteral("Quittung.jpeg"), suggested),
        QStringLiteral("Quittung.jpeg"));
    // With nothing to fall back on, even a temporary-looking name is better than none.
    EXPECT_EQ(ReceiptFileLoader::providedFileName(QStringLiteral("tmp.jpeg"), std::nullopt), QStringLiteral("tmp.jpeg"));
}

// Walks along the size limit from both sides and then through the ways in which a path or its
// bytes can fail, each with a kind of its own so that the message can name the cause.
TEST(ReceiptFileLoader, SizeLimitAndUnreadableFiles)
{
    QTemporaryDir dir;
    const QByteArray pdf = ReceiptTestFiles::pdf();
    // Padded before its end, where the cross-reference table still points right: the file is sound,
    // and opens without a repair of twenty megabytes.
    QByteArray exact = pdf;
    // The filler is the limit minus the original size, so the sum is exactly the limit whatever
    // size the test PDF has.
    exact.insert(exact.lastIndexOf("startxref"), QByteArray(ReceiptFileLoader::maximumFileSize - pdf.size(), '\n'));
    // 20 MiB is 20 * 1024 * 1024 = 20,971,520 bytes. A file of exactly this size is still
    // accepted; the limit is inclusive.
    ASSERT_EQ(exact.size(), 20'971'520);
    const ReceiptFileLoader::Loaded taken = ReceiptFileLoader::load(write(dir, QStringLiteral("genau.pdf"), exact),
        withoutRecognition());
    ASSERT_TRUE(taken.ok());
    EXPECT_EQ(taken.value().byteSize, 20'971'520);

    // One byte more than the accepted file, so 20,971,521 bytes, is already refused.
    const ReceiptFileLoader::Loaded tooLarge = ReceiptFileLoader::load(
        write(dir, QStringLiteral("gross.pdf"), exact + '\n'), withoutRecognition());
    ASSERT_FALSE(tooLarge.ok());
    EXPECT_EQ(tooLarge.error(), ReceiptLoadError(Kind::tooLarge));
    // The message gives the limit in whole MiB, hence 20 and not the number of bytes.
    EXPECT_EQ(tooLarge.error().message(),
        LocalizedStrings::format(QStringLiteral("expense.error.fileTooLarge %lld"), { 20 }));
    EXPECT_TRUE(tooLarge.error().message().contains(QStringLiteral("20")));
    // Bytes that never were a file meet the same limit, so it cannot be passed by by handing over
    // data instead of a path.
    EXPECT_EQ(make(exact + '\n', QStringLiteral("gross.pdf")).error(), ReceiptLoadError(Kind::tooLarge));

    EXPECT_EQ(ReceiptFileLoader::load(write(dir, QStringLiteral("leer.pdf"), {}), withoutRecognition()).error(),
        ReceiptLoadError(Kind::empty));
    // A folder exists and is no missing file; it is reported as a type that cannot be taken.
    EXPECT_EQ(ReceiptFileLoader::load(dir.path(), withoutRecognition()).error(), ReceiptLoadError(Kind::unsupported));
    EXPECT_EQ(ReceiptFileLoader::load(dir.filePath(QStringLiteral("fehlt.pdf")), withoutRecognition()).error(),
        ReceiptLoadError(Kind::missing));
    EXPECT_EQ(make(ReceiptTestFiles::pdf(0), QStringLiteral("leer.pdf")).error(), ReceiptLoadError(Kind::damaged))
        << "a PDF without pages";
    // The signature is enough to settle the type as PDF, so the broken rest counts as damage and
    // not as an unsupported type.
    EXPECT_EQ(make(QByteArray("%PDF-1.4 kaputt"), QStringLiteral("kaputt.pdf")).error(),
        ReceiptLoadError(Kind::damaged));
    // These kinds are built by hand to check their texts. A message starting with "expense." would
    // be the lookup key itself, shown to the user in place of a sentence.
    for (const ReceiptLoadError& error : { ReceiptLoadError(Kind::unreadable), ReceiptLoadError(Kind::unsupported),
             ReceiptLoadError(Kind::passwordProtected), ReceiptLoadError(Kind::invalidXML),
             ReceiptLoadError(Kind::notAnEInvoice) }) {
        EXPECT_FALSE(error.message().isEmpty());
        EXPECT_FALSE(error.message().startsWith(QStringLiteral("expense."))) << qPrintable(error.message());
    }
    EXPECT_EQ(ReceiptLoadError::notSaved(QStringLiteral("Platte voll")).message(), QStringLiteral("Platte voll"));
    // For this kind the text takes part in the comparison: two failures to save with different
    // reasons are different errors.
    EXPECT_NE(ReceiptLoadError::notSaved(QStringLiteral("a")), ReceiptLoadError::notSaved(QStringLiteral("b")));
}

// A password needed for opening is a reason to refuse a PDF, while restrictions that only the
// owner can lift are not.
TEST(ReceiptFileLoader, EncryptedPDFs)
{
    // The helper returns no output when the tool cannot be run. The encrypted files are made on
    // the spot, so without qpdf there is nothing to test.
    if (ReceiptTestFiles::run(QStringLiteral("qpdf"), { QStringLiteral("--version") }).isEmpty())
        GTEST_SKIP() << "qpdf is not installed";
    QTemporaryDir dir;
    const QString plain = write(dir, QStringLiteral("offen.pdf"), ReceiptTestFiles::pdf());
    const QString ownerOnly = dir.filePath(QStringLiteral("rechte.pdf"));
    const QString withUser = dir.filePath(QStringLiteral("geheim.pdf"));
    // qpdf expects the user password first, the owner password second and then the key length in
    // bits. The lone "--" ends the encryption options; the two paths after it are input and
    // output.
    ReceiptTestFiles::run(QStringLiteral("qpdf"), { QStringLiteral("--encrypt"), QString(), QStringLiteral("chef"),
        QStringLiteral("256"), QStringLiteral("--"), plain, ownerOnly });
    ReceiptTestFiles::run(QStringLiteral("qpdf"), { QStringLiteral("--encrypt"), QStringLiteral("kunde"),
        QStringLiteral("chef"), QStringLiteral("256"), QStringLiteral("--"), plain, withUser });
    // The output of the two qpdf runs is not looked at, so their files are checked here. Otherwise
    // a failed run would show up further down as a missing file and point to the wrong cause.
    ASSERT_TRUE(QFileInfo::exists(ownerOnly));
    ASSERT_TRUE(QFileInfo::exists(withUser));
    const ReceiptFileLoader::Loaded opened = ReceiptFileLoader::load(ownerOnly, withoutRecognition());
    ASSERT_TRUE(opened.ok()) << qPrintable(opened.error().message());
    EXPECT_EQ(opened.value().contentType, FileTypes::pdf);
    EXPECT_EQ(ReceiptFileLoader::load(withUser, withoutRecognition()).error(), ReceiptLoadError(Kind::passwordProtected));
}

// Three sources can speak about the type: the leading bytes, the declaration and the name. The
// cases set them against each other to fix which one wins.
TEST(ReceiptFileLoader, TypesFromBytesAndDeclarations)
{
    const QImage picture = ReceiptTestFiles::quadrants(40, 30);
    const QByteArray png = ReceiptTestFiles::encoded(picture, "PNG");
    const QByteArray jpeg = ReceiptTestFiles::encoded(picture, "JPEG");

    // Name and declaration both say PDF, yet the bytes are a PNG. The bytes win, and extension and
    // source kind follow the resolved type instead of the declared one.
    const ReceiptFileLoader::Loaded scan = make(png, QStringLiteral("scan.pdf"), FileTypes::pdf);
    ASSERT_TRUE(scan.ok());
    EXPECT_EQ(scan.value().contentType, FileTypes::png);
    EXPECT_EQ(scan.value().fileName, QStringLiteral("scan.png"));
    EXPECT_EQ(scan.value().sourceKind, ExpenseSourceKind::image);

    EXPECT_EQ(ReceiptFileLoader::resolveContentType(jpeg, FileTypes::heic), FileTypes::heic)
        << "a declared concrete image type wins over the sniffed one";
    // The general image type says nothing about the format, so here the sniffed one is taken.
    EXPECT_EQ(ReceiptFileLoader::resolveContentType(jpeg, FileTypes::image), FileTypes::jpeg);
    // A PDF signature beats even a concrete image declaration. The rule that a declared image type
    // wins applies only among images.
    EXPECT_EQ(ReceiptFileLoader::resolveContentType(ReceiptTestFiles::pdf(), FileTypes::png), FileTypes::pdf);
    EXPECT_FALSE(ReceiptFileLoader::resolveContentType(QByteArray("Rechnung"), FileTypes::pdf))
        << "a declared PDF never counts without its signature";
    EXPECT_EQ(make(QByteArray("Kaffee 3,50"), QStringLiteral("notiz.txt"), FileTypes::text).error(),
        ReceiptLoadError(Kind::unsupported));
    EXPECT_EQ(make(QByteArray("kein Bild"), QStringLiteral("bild.png"), FileTypes::png).error(),
        ReceiptLoadError(Kind::unsupported));
    // A PNG starts with 8 bytes of signature and a header chunk of 25, together 33. The first 40
    // bytes therefore still identify the format and the picture's size, but hold no complete
    // picture data: truncated, not unsupported.
    EXPECT_EQ(make(png.left(40), QStringLiteral("halb.png")).error(), ReceiptLoadError(Kind::truncated));

    const QByteArray icon = ReceiptTestFiles::encoded(picture, "ICO");
    const ReceiptFileLoader::Loaded iconFile
        = make(icon, QStringLiteral("symbol.ico"), FileTypes::typeForExtension(QStringLiteral("ico")));
    EXPECT_FALSE(iconFile.ok()) << "an icon is no type of the table, so it is no concrete image type";

    // The name has no extension and no type is declared, so both the type and the added .pdf come
    // from the bytes. The given kind is kept, since a plain PDF has nothing to say against a scan.
    const ReceiptFileLoader::Loaded scanned
        = make(ReceiptTestFiles::pdf(), QStringLiteral("Scan"), std::nullopt, ExpenseSourceKind::scan);
    ASSERT_TRUE(scanned.ok());
    EXPECT_EQ(scanned.value().sourceKind, ExpenseSourceKind::scan);
    EXPECT_EQ(scanned.value().fileName, QStringLiteral("Scan.pdf"));
    // An ordinary PDF has neither an invoice nor the flag. The flag is for PDFs that do carry
    // invoice data which could not be read.
    EXPECT_FALSE(scanned.value().eInvoice);
    EXPECT_FALSE(scanned.value().hasUnreadableEInvoiceData);
}

// XML is taken only as an e-invoice. Well-formed XML of another sort and broken XML are refused
// with different kinds.
TEST(ReceiptFileLoader, EInvoicesAndOtherXML)
{
    for (const QString& path : ReceiptTestFiles::exampleInvoices()) {
        // The kind is deliberately given as scan, to show that a recognised e-invoice overrides
        // what the caller says.
        const ReceiptFileLoader::Loaded loaded = ReceiptFileLoader::load(path, withoutRecognition(), std::nullopt,
            ExpenseSourceKind::scan);
        ASSERT_TRUE(loaded.ok()) << qPrintable(path);
        EXPECT_EQ(loaded.value().contentType, FileTypes::xml);
        EXPECT_EQ(loaded.value().sourceKind, ExpenseSourceKind::eInvoiceXML) << "an e-invoice decides the kind";
        ASSERT_TRUE(loaded.value().eInvoice) << qPrintable(path);
        EXPECT_TRUE(loaded.value().eInvoice->number) << qPrintable(path);
        EXPECT_FALSE(loaded.value().recognition);
    }
    // This document is well-formed, only its root element belongs to no invoice. The next one has
    // an invoice root but leaves an inner element open, so it already fails as XML.
    EXPECT_EQ(make(QByteArray("<?xml version=\"1.0\"?><Bestellung/>"), QStringLiteral("b.xml")).error(),
        ReceiptLoadError(Kind::notAnEInvoice));
    EXPECT_EQ(make(QByteArray("<?xml version=\"1.0\"?><Invoice><kaputt></Invoice>"), QStringLiteral("k.xml")).error(),
        ReceiptLoadError(Kind::invalidXML));
}

TEST(ReceiptFileLoader, RefusedEInvoicesSayWhyInTheReadersOwnWords)
{
    // The line of a broken file and the name of a foreign format reach the user, not only the kind.
    const ReceiptFileLoader::Loaded broken
        = make(QByteArray("<?xml version=\"1.0\"?>\n<Invoice>\n\n<kaputt>\n</Invoice>\n"), QStringLiteral("k.xml"));
    ASSERT_FALSE(broken.ok());
    // The comparison holds although this error carries a reason of its own and the one on the
    // right does not: for this kind the reason plays no part in equality.
    EXPECT_EQ(broken.error(), ReceiptLoadError(Kind::invalidXML));
    EXPECT_TRUE(broken.error().message().startsWith(u"Die XML-Datei ist fehlerhaft: XML-Fehler in Zeile 5: "_qs))
        << qPrintable(broken.error().message());

    const ReceiptFileLoader::Loaded foreign
        = make(QByteArray("<?xml version=\"1.0\"?><FatturaElettronica/>"), QStringLiteral("f.xml"));
    ASSERT_FALSE(foreign.ok());
    // The root element is all there is in this document, so it alone is enough to name the foreign
    // format.
    EXPECT_TRUE(foreign.error().message().startsWith(u"Das Format \u201EFatturaPA\u201C wird nicht unterstützt."_qs))
        << qPrintable(foreign.error().message());

    const ReceiptFileLoader::Loaded entities = make(
        QByteArray("<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\">]><Invoice>&e;</Invoice>"), QStringLiteral("e.xml"));
    ASSERT_FALSE(entities.ok());
    // The declared entity is a harmless single letter. The mere declaration leads to the refusal,
    // not what the entity would expand to.
    EXPECT_TRUE(entities.error().message().contains(u"vereinbart Entitäten"_qs)) << qPrintable(entities.error().message());

    // Without a reason of its own a kind keeps its general text.
    EXPECT_EQ(ReceiptLoadError(Kind::invalidXML).message(),
        LocalizedStrings::text(QStringLiteral("expense.error.invalidXML")));
}

TEST(ReceiptFileLoader, APDFWhoseEInvoiceCannotBeReadKeepsTheReason)
{
    // A PDF whose embedded invoice is too large is taken as a plain PDF, and says why its e-invoice
    // data was not read.
    QFile bomb(QStringLiteral(HOSTILE_FILES_DIR "/embedded-file-bomb.pdf"));
    // Checked first because a file that did not open would yield no bytes, and the loader would
    // then report an empty file instead of what is tested here.
    ASSERT_TRUE(bomb.open(QIODevice::ReadOnly));
    const ReceiptFileLoader::Loaded loaded = make(bomb.readAll(), QStringLiteral("rechnung.pdf"));
    ASSERT_TRUE(loaded.ok()) << qPrintable(loaded.error().message());
    // Three things together describe this state: the flag is set, there is no invoice, and the
    // reason names the attachment and the limit. The load itself still succeeds, so the receipt is
    // not lost.
    EXPECT_TRUE(loaded.value().hasUnreadableEInvoiceData);
    EXPECT_FALSE(loaded.value().eInvoice);
    EXPECT_EQ(loaded.value().unreadableEInvoiceReason,
        u"Die eingebettete E-Rechnung \u201Efactur-x.xml\u201C ist größer als 20 MiB und wird deshalb nicht gelesen."_qs);
}

TEST(ReceiptFileLoader, ADamagedPDFThatNoRepairOpensIsRefusedAsDamaged)
{
    // Poppler would spend seconds repairing this one before giving up; qpdf refuses it at once.
    QFile damaged(QStringLiteral(HOSTILE_FILES_DIR "/receipt-xref-rebuild.pdf"));
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    const ReceiptFileLoader::Loaded loaded = make(damaged.readAll(), QStringLiteral("beleg.pdf"));
    ASSERT_FALSE(loaded.ok());
    // The same kind as for a PDF without pages; the message does not tell the two apart.
    EXPECT_EQ(loaded.error(), ReceiptLoadError(Kind::damaged));
    // A PDF that only needs its table rebuilt still opens.
    QByteArray withoutTable = ReceiptTestFiles::pdf();
    // The last "xref" in the file is the tail of the word startxref, so the cut falls inside it.
    // What came before stays, but the offset that leads to the table is gone, and the PDF opens
    // only if the reader finds its way without it.
    withoutTable.truncate(withoutTable.lastIndexOf("xref"));
    EXPECT_TRUE(make(withoutTable, QStringLiteral("ohne-tabelle.pdf")).ok());
}

// Runs the shared collection of hostile files through the intake. Only entries meant for this
// reader and carrying an expected refusal count; that refusal is a piece of the text the user must
// see.
TEST(ReceiptFileLoader, EveryHostileReceiptIsRefusedWithItsReason)
{
    int refused = 0;
    for (const HostileFiles::File& file : HostileFiles::all()) {
        if (file.reader != HostileFiles::Reader::receiptIntake || QByteArray(file.refusal).isEmpty())
            continue;
        ++refused;
        const ReceiptFileLoader::Loaded loaded = make(HostileFiles::bytes(file), QString::fromLatin1(file.name));
        ASSERT_FALSE(loaded.ok()) << file.name;
        EXPECT_TRUE(loaded.error().message().contains(QString::fromUtf8(file.refusal)))
            << file.name << ": " << qPrintable(loaded.error().message());
    }
    // The count keeps the loop from passing without having tested anything, should the filter
    // match no entry. It has to change along with the collection when such a file is added or
    // removed.
    EXPECT_EQ(refused, 2);
}

TEST(ReceiptFileLoader, APDFWhoseRepairTakesSecondsIsRefusedAsTooSlowToOpen)
{
    // qpdf opens this one at once; poppler would spend seconds on its trailers.
    QFile slow(QStringLiteral(HOSTILE_FILES_DIR "/receipt-trailer-repair.pdf"));
    ASSERT_TRUE(slow.open(QIODevice::ReadOnly));
    const ReceiptFileLoader::Loaded loaded = make(slow.readAll(), QStringLiteral("rechnung.pdf"));
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error(), ReceiptLoadError(Kind::tooSlowToOpen));
    // The whole text is compared, not only the kind, because it asks the user to do something:
    // have the file sent again.
    EXPECT_EQ(loaded.error().message(),
        u"Die PDF-Datei lässt sich nicht in angemessener Zeit öffnen: Sie ist vermutlich beschädigt. Bitte lassen "
        "Sie sich die Datei erneut schicken."_qs);
    // No file here provokes this kind; the error is built directly and only its text is checked.
    EXPECT_EQ(ReceiptLoadError(Kind::tooLargeToOpen).message(),
        u"Die PDF-Datei braucht zum Öffnen mehr als 256 MiB Speicher: Sie ist vermutlich beschädigt. Bitte lassen "
        "Sie sich die Datei erneut schicken."_qs);
}

// Paths handed over from outside (the desktop's Open, a second start) may name pipes and FIFOs.
TEST(ReceiptFileLoader, APipeIsReadToItsEndAndAFIFOWithoutWriterHoldsNothingUp)
{
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("beleg.pdf")));
    // The name ends in .pdf like an ordinary receipt, so nothing but the file's nature tells the
    // loader that it has a FIFO before it.
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // Opening it for reading would wait for a writer that never comes.
    const ReceiptFileLoader::Loaded nobody = ReceiptFileLoader::load(QString::fromLocal8Bit(fifo), withoutRecognition());
    ASSERT_FALSE(nobody.ok());
    // With no writer at the other end, reading ends at once without a byte, so the result is the
    // same as for an empty file.
    EXPECT_EQ(nobody.error(), ReceiptLoadError(Kind::empty));

    // A picture larger than a pipe's buffer arrives in pieces; all of them make the file.
    const QByteArray picture = ReceiptTestFiles::encoded(ReceiptTestFiles::quadrants(600, 600), "BMP");
    // Makes sure that the picture is well above the 64 KiB a Linux pipe holds by default. A
    // smaller one could fit in a single piece and the test would prove nothing.
    ASSERT_GT(picture.size(), 256 * 1024);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // The writer needs a thread of its own: once the pipe is full, write blocks until somebody
    // reads, and the reading is done by the load on this thread.
    std::thread writer([&] {
        for (qsizetype at = 0; at < picture.size();) {
            // A write may take fewer bytes than offered, so the position moves on by what was
            // really written. No piece is larger than 50,000 bytes, and the last is whatever
            // remains.
            const ssize_t written = ::write(ends[1], picture.constData() + at, size_t(std::min<qsizetype>(50'000, picture.size() - at)));
            if (written <= 0)
                break;
            at += written;
        }
        ::close(ends[1]);
    });
    // On Linux this path opens the pipe behind the descriptor. Its last part is only a number, so
    // the file name is passed separately.
    const ReceiptFileLoader::Loaded piped
        = ReceiptFileLoader::load(QStringLiteral("/proc/self/fd/%1").arg(ends[0]), withoutRecognition(), QStringLiteral("beleg.bmp"));
    // Joined before the read end is closed, since a write into a pipe without a reader would raise
    // SIGPIPE. It also has to come before the assertions: one that fails leaves the function, and
    // destroying a thread not yet joined ends the process.
    writer.join();
    ::close(ends[0]);
    ASSERT_TRUE(piped.ok()) << qPrintable(piped.error().message());
    EXPECT_EQ(piped.value().byteSize, picture.size());
    // An equal size would not reveal pieces in the wrong order, so the content is compared as
    // well.
    EXPECT_EQ(piped.value().readData().value(), picture);
}

// Loads several paths in one call and compares the stored digests with those of an independent
// tool. One path is a plain text file, to show that a failure does not stop the others.
TEST(ReceiptFileLoader, DigestsAgreeWithSha256sum)
{
    QTemporaryDir dir;
    const QStringList paths { write(dir, QStringLiteral("a.pdf"), ReceiptTestFiles::pdf()),
        write(dir, QStringLiteral("b.png"), ReceiptTestFiles::encoded(ReceiptTestFiles::quadrants(9, 9), "PNG")),
        write(dir, QStringLiteral("c.txt"), QByteArray("nichts")), ReceiptTestFiles::exampleInvoices().first() };
    int progress = 0;
    const ReceiptFileLoader::LoadResult result
        = ReceiptFileLoader::load(paths, withoutRecognition(), std::nullopt, [&progress] { ++progress; });
    // Progress counts files dealt with, not files taken: three loaded and one refused make four
    // steps.
    EXPECT_EQ(progress, 4);
    ASSERT_EQ(result.files.size(), 3);
    ASSERT_EQ(result.failures.size(), 1);
    EXPECT_EQ(result.failures.first().fileName, QStringLiteral("c.txt"));
    EXPECT_EQ(result.failures.first().error, ReceiptLoadError(Kind::unsupported));
    // Maps loaded files back to their paths. The text file at index 2 went to the failures and the
    // rest kept their order, so the third loaded file belongs to path 3.
    const QList<int> loadedPaths { 0, 1, 3 };
    for (int index = 0; index < 3; ++index) {
        const QByteArray sum = ReceiptTestFiles::run(QStringLiteral("sha256sum"), { paths.at(loadedPaths.at(index)) });
        if (sum.isEmpty())
            GTEST_SKIP() << "sha256sum is not installed";
        // sha256sum prints the digest as 64 hexadecimal digits followed by the file name; only the
        // digits are compared.
        EXPECT_EQ(result.files.at(index).sha256, QString::fromLatin1(sum.left(64)));
        EXPECT_EQ(result.files.at(index).readData().value(), ReceiptTestFiles::readFile(paths.at(loadedPaths.at(index))));
    }
    const ReceiptFileLoader::LoadResult none = ReceiptFileLoader::load(QStringList(), withoutRecognition(), std::nullopt,
        [&progress] { ++progress; });
    EXPECT_TRUE(none.files.isEmpty() && none.failures.isEmpty());
    // Still at four from the first call: an empty list never calls the progress function.
    EXPECT_EQ(progress, 4);
}

// The temporary file is owned jointly by all copies of a pending original and by whoever asked for
// it. It goes with its last owner.
TEST(ReceiptFileLoader, TemporaryFilesLiveWithTheirLastCopy)
{
    QTemporaryDir base;
    // Declared after the folder and so destroyed before it: the environment is restored while the
    // folder still exists.
    const TemporaryLocation location(base.path());
    // Held in an optional so that each copy can be dropped at a chosen moment.
    std::optional<PendingOriginal> first = make(ReceiptTestFiles::pdf(), QStringLiteral("beleg.pdf")).value();
    const std::shared_ptr<const ReceiptTempFile> file = first->temporaryFile();
    ASSERT_TRUE(file);
    const QString path = file->path();
    EXPECT_TRUE(path.startsWith(*ReceiptTempFile::folder()));
    EXPECT_TRUE(ReceiptTempFile::folder()->endsWith(QStringLiteral("/IncomingReceipts")));
    EXPECT_TRUE(path.endsWith(QStringLiteral(".pdf")));
    // Looks at the folder around the file: neither the group nor others may read it, as receipts
    // are private.
    EXPECT_EQ(QFileInfo(QFileInfo(path).path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0)
        << "a folder of this user alone";
    std::optional<PendingOriginal> second = first;
    // Copying an original shares the file, it does not write a second one.
    EXPECT_EQ(second->temporaryFile(), file);
    EXPECT_EQ(second->readData().value(), first->readData().value());
    first.reset();
    EXPECT_TRUE(QFileInfo::exists(path));
    second.reset();
    EXPECT_TRUE(QFileInfo::exists(path)) << "the test still holds the file";
    const QString kept = path;
    const_cast<std::shared_ptr<const ReceiptTempFile>&>(file).reset();
    // Both originals and the test's own share are gone by now, so the file has left the disk.
    EXPECT_FALSE(QFileInfo::exists(kept));

    // A failing file leaves nothing behind.
    EXPECT_FALSE(make(QByteArray("<a><b></a>"), QStringLiteral("x.xml")).ok());
    EXPECT_TRUE(QDir(*ReceiptTempFile::folder()).isEmpty());

    ReceiptFileLoader::clearTemporaryFolder();
    // Clearing takes away the folder itself, not only what is in it.
    EXPECT_FALSE(QFileInfo::exists(*ReceiptTempFile::folder()));
}

TEST(ReceiptFileLoader, BytesStayInMemoryWhenNoTemporaryFileCanBeWritten)
{
    QTemporaryDir base;
    // An ordinary file stands where the temporary location should be a folder. Nothing can be
    // created below it, not even by root, whom missing permissions would not stop.
    const QString blocked = write(base, QStringLiteral("keinOrdner"), QByteArray("x"));
    const TemporaryLocation location(blocked);
    const QByteArray pdf = ReceiptTestFiles::pdf();
    const ReceiptFileLoader::Loaded loaded = make(pdf, QStringLiteral("beleg.pdf"));
    ASSERT_TRUE(loaded.ok());
    // No temporary file is no failure: the original keeps its bytes itself, and readData returns
    // them the same way for the caller.
    EXPECT_FALSE(loaded.value().temporaryFile());
    EXPECT_EQ(loaded.value().readData().value(), pdf);
}

// Only a stored boolean false switches recognition off. An absent value and values of another type
// leave it on, even the number 0, which a plain conversion would turn into false.
TEST(ReceiptFileLoader, RecognitionSwitch)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* name;
        std::optional<QVariant> stored;
        bool recognizes;
    };
    const std::vector<Case> cases {
        { "absent", std::nullopt, true },
        { "false", QVariant(false), false },
        { "true", QVariant(true), true },
        { "a text", QVariant(QStringLiteral("nein")), true },
        { "a number", QVariant(0), true },
    };
    for (const Case& c : cases) {
        // A file for each case, so that no value stored by one case is seen by the next.
        const QString file = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".ini"));
        {
            // The inner scope ends the writing object before the file is read again, so the value
            // has to survive the way through the file, including its type.
            UserDefaults defaults(file);
            if (c.stored)
                defaults.setValue(QString::fromLatin1(ReceiptRecognition::recognizeReceiptsKey), *c.stored);
            defaults.sync();
        }
        const UserDefaults reread(file);
        EXPECT_EQ(ReceiptRecognition::recognizesReceipts(reread), c.recognizes) << c.name;
    }
}

TEST(ReceiptFileLoader, RecognitionRunsOnlyWhenAllowedAndNotForEInvoices)
{
    Reading reading;
    // A working extraction is set even while the switch is off. The missing recognition is then
    // owed to the switch and not to a lack of means.
    reading.extraction = Murello::TextExtraction::inProcess();
    reading.recognizes = false;
    const QByteArray pdf = ReceiptTestFiles::pdf();
    const ReceiptFileLoader::Loaded off
        = ReceiptFileLoader::makePendingOriginal(pdf, QStringLiteral("a.pdf"), std::nullopt, std::nullopt, reading);
    ASSERT_TRUE(off.ok());
    EXPECT_FALSE(off.value().recognition);
    reading.recognizes = true;
    const QByteArray xml = ReceiptTestFiles::readFile(ReceiptTestFiles::exampleInvoices().first());
    // Recognition is allowed now, yet the invoice's own data makes a reading of its text
    // pointless, and none is attached.
    const ReceiptFileLoader::Loaded eInvoice
        = ReceiptFileLoader::makePendingOriginal(xml, QStringLiteral("r.xml"), std::nullopt, std::nullopt, reading);
    ASSERT_TRUE(eInvoice.ok());
    EXPECT_TRUE(eInvoice.value().eInvoice);
    EXPECT_FALSE(eInvoice.value().recognition);
}

TEST(ReceiptFileLoader, DropsOfFilesAndOfBytes)
{
    QTemporaryDir dir;
    QMimeData files;
    // A drop of one good file and one folder: the file is taken, and the folder becomes a failure
    // instead of spoiling the whole drop.
    files.setUrls({ QUrl::fromLocalFile(write(dir, QStringLiteral("a.pdf"), ReceiptTestFiles::pdf())),
        QUrl::fromLocalFile(dir.path()) });
    const ReceiptFileLoader::LoadResult fromFiles = ReceiptFileLoader::load(files, withoutRecognition());
    ASSERT_EQ(fromFiles.files.size(), 1);
    ASSERT_EQ(fromFiles.failures.size(), 1);
    EXPECT_EQ(fromFiles.failures.first().error, ReceiptLoadError(Kind::unsupported));

    QMimeData picture;
    // Dropped bytes come without a file name, so the result gets the default name with the
    // extension of its type.
    picture.setData(QStringLiteral("image/png"), ReceiptTestFiles::encoded(ReceiptTestFiles::quadrants(8, 8), "PNG"));
    EXPECT_EQ(ReceiptFileLoader::preferredReceiptType(picture), FileTypes::png);
    const ReceiptFileLoader::LoadResult fromBytes = ReceiptFileLoader::load(picture, withoutRecognition());
    ASSERT_EQ(fromBytes.files.size(), 1);
    EXPECT_EQ(fromBytes.files.first().fileName,
        LocalizedStrings::text(QStringLiteral("expense.file.defaultName")) + QStringLiteral(".png"));

    QMimeData text;
    text.setText(QStringLiteral("Rechnung"));
    const ReceiptFileLoader::LoadResult nothing = ReceiptFileLoader::load(text, withoutRecognition());
    // A drop with nothing usable gives one failure under the default name and not an empty result,
    // so the user learns that it was refused.
    ASSERT_EQ(nothing.failures.size(), 1);
    EXPECT_EQ(nothing.failures.first().error, ReceiptLoadError(Kind::unreadable));
    EXPECT_EQ(nothing.failures.first().fileName, LocalizedStrings::text(QStringLiteral("expense.file.defaultName")));
}

TEST(ReceiptFileLoader, APhotoWithoutReadableTextSaysSoAndIsReadOncePerImport)
{
    int extractions = 0;
    const Murello::TextExtraction inProcess = Murello::TextExtraction::inProcess();
    Reading reading;
    reading.extraction = inProcess;
    // Replaces only the extract function and passes each call on to the real one, so the count
    // comes from genuine readings. Both captures are references and must outlive every use of the
    // reading.
    reading.extraction.extract = [&extractions, &inProcess](const QByteArray& data, const Murello::MurelloContext& c) {
        ++extractions;
        return inProcess.extract(data, c);
    };
    // A photo of an empty sheet: recognition reads nothing, and the expense still carries a reading that
    // says no text was recognised, instead of opening as if the photo had never been looked at.
    QImage blank(600, 800, QImage::Format_RGB32);
    // A new QImage has undefined pixels; without the fill the sheet would not be reliably blank.
    blank.fill(Qt::white);
    const QByteArray photo = ReceiptTestFiles::encoded(blank, "PNG");
    const ReceiptFileLoader::Loaded loaded = ReceiptFileLoader::makePendingOriginal(
        photo, QStringLiteral("leer.png"), std::nullopt, std::nullopt, reading);
    ASSERT_TRUE(loaded.ok());
    ASSERT_TRUE(loaded.value().recognition);
    EXPECT_EQ(loaded.value().recognition->source, ReceiptTextSource::ocr);
    EXPECT_TRUE(loaded.value().recognition->isNothingRead());
    EXPECT_EQ(extractions, 1);
    // The editor reading the same photo later, without the intake's cache, says the same.
    const std::optional<ReceiptRecognitionDraft> later = ReceiptRecognition::recognize(photo, reading.identity, inProcess);
    ASSERT_TRUE(later);
    EXPECT_TRUE(later->isNothingRead());
    // A photo always went through recognition, so an empty reading is worth reporting. For a PDF
    // without text the result is no reading at all.
    EXPECT_FALSE(ReceiptRecognition::recognize(ReceiptTestFiles::pdf(), reading.identity, inProcess))
        << "a PDF without text is no photo: it gives no reading at all";

}

TEST(ReceiptFileLoader, AnImportRecognisesEachPhotoOnceAndEachCarriesItsOwnReading)
{
    // Counted by the bytes of the photo, which is why no two photos may be encoded alike.
    QHash<QByteArray, int> extractions;
    Reading reading;
    reading.extraction = Murello::TextExtraction::inProcess();
    // Stands in for the real recognition with a fixed answer. The label and the amount have the
    // same box except for the first value, 0.1 against 0.7, and from this pair the draft takes its
    // gross amount.
    reading.extraction.extract = [&extractions](const QByteArray& data, const Murello::MurelloContext&) {
        ++extractions[data];
        Murello::ExtractedText text;
        text.pageCount = 1;
        text.pages.append(Murello::TextPage { 0,
            { Murello::TextWord { QStringLiteral("SUMME"), Murello::Rect { 0.1, 0.5, 0.2, 0.02 }, 0.9f, 0 },
                Murello::TextWord { QStringLiteral("12,30"), Murello::Rect { 0.7, 0.5, 0.2, 0.02 }, 0.9f, 0 } },
            Murello::ReceiptTextSource::ocr, 3.0 });
        return std::optional<Murello::ExtractedText>(text);
    };
    // Photos of one import, each a file of its own.
    const int photoCount = 45;
    QList<ReceiptFileLoader::Loaded> imported;
    QList<QByteArray> photos;
    for (int i = 0; i < photoCount; ++i) {
        QImage image(60, 180, QImage::Format_RGB32);
        // The colour depends on the index, from (0, 255, 128) for the first photo to (44, 211,
        // 128) for the last, so every photo has bytes of its own.
        image.fill(QColor(i, 255 - i, 128));
        photos.append(ReceiptTestFiles::encoded(image, "PNG"));
        imported.append(ReceiptFileLoader::makePendingOriginal(
            photos.last(), QStringLiteral("beleg-%1.png").arg(i), std::nullopt, std::nullopt, reading));
        ASSERT_TRUE(imported.last().ok());
        ASSERT_TRUE(imported.last().value().recognition);
        // The word was recognised with a decimal comma and arrives as the number 12.30.
        EXPECT_EQ(imported.last().value().recognition->gross, Murello::Decimal::parse(QStringLiteral("12.30")));
    }
    // Each photo is read once, its draft going with its own pending original to the batch, the review and the
    // editor.
    EXPECT_EQ(extractions.size(), photoCount);
    for (auto it = extractions.cbegin(); it != extractions.cend(); ++it)
        EXPECT_EQ(it.value(), 1);
}
