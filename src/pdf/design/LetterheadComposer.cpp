// Letterhead files composed from pages of others with qpdf.
#include "pdf/design/LetterheadComposer.h"

#include "pdf/design/LetterheadRasterizer.h"
#include "pdf/design/PDFPageLayout.h"
#include "receipts/opening/PDFOpeningCheck.h"
#include "receipts/opening/PDFPageTree.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <poppler-qt6.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <clocale>
#include <exception>
#include <memory>
#include <vector>

namespace {

// The page count of data that opens as a PDF without a password; none otherwise.
std::optional<int> openPageCount(const QByteArray& data)
{
    if (!PDFPageTree::isWithinLimit(data))
        return std::nullopt;
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(data);
    if (!document || document->isLocked())
        return std::nullopt;
    return document->numPages();
}

// qpdf reads and writes real numbers with the C library's locale functions: under a German numeric
// locale 595.28 became 595 and page boxes came out wrong. Within its scope this thread uses the C
// locale; the process locale stays as it is.
class CNumericLocale
{
public:
    CNumericLocale()
        : m_locale(newlocale(LC_ALL_MASK, "C", locale_t(nullptr)))
    {
        if (m_locale)
            m_previous = uselocale(m_locale);
    }
    ~CNumericLocale()
    {
        if (m_locale) {
            uselocale(m_previous);
            freelocale(m_locale);
        }
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t m_locale;
    locale_t m_previous = nullptr;
};

} // namespace

std::optional<QByteArray> LetterheadComposer::composeLetterheadPDF(const QList<std::pair<QByteArray, int>>& pages)
{
    const CNumericLocale cLocale;
    // qpdf reports damage by exceptions; none leaves this function.
    try {
        QPDF output;
        output.emptyPDF();
        QPDFPageDocumentHelper outputPages(output);
        // Copied streams read their data from the source files until the output is written.
        std::vector<std::shared_ptr<QPDF>> sources;
        std::vector<QByteArray> sourceBytes;
        sourceBytes.reserve(size_t(pages.size()));
        for (const auto& [data, index] : pages) {
            const std::optional<int> count = openPageCount(data);
            if (!count || index < 0 || index >= *count)
                return std::nullopt;
            sourceBytes.push_back(data);
            auto source = std::make_shared<QPDF>();
            source->setSuppressWarnings(true);
            source->processMemoryFile("letterhead", sourceBytes.back().constData(), size_t(sourceBytes.back().size()));
            sources.push_back(source);
            std::vector<QPDFPageObjectHelper> sourcePages = QPDFPageDocumentHelper(*source).getAllPages();
            if (size_t(index) >= sourcePages.size())
                return std::nullopt;
            QPDFObjectHandle form = output.copyForeignObject(sourcePages[size_t(index)].getFormXObjectForPage());

            QPDFObjectHandle page = QPDFObjectHandle::parse(
                "<< /Type /Page /MediaBox [0 0 595.28 841.89] /Resources << /XObject << >> >> >>");
            page.getKey("/Resources").getKey("/XObject").replaceKey("/Fx0", form);
            QPDFPageObjectHelper pageHelper(page);
            const std::string content = pageHelper.placeFormXObject(form, "/Fx0",
                QPDFObjectHandle::Rectangle(0, 0, PDFPageLayout::a4Width, PDFPageLayout::a4Height), true, true, false);
            page.replaceKey("/Contents", QPDFObjectHandle::newStream(&output, content));
            outputPages.addPage(QPDFPageObjectHelper(output.makeIndirectObject(page)), false);
        }
        QPDFWriter writer(output);
        // Lossless filters only, as qpdf's default is: a letterhead is outside input, and an image
        // decoder's failure on a decrypted stream has sent qpdf's decryption into a crash. Images stay
        // as they are encoded.
        writer.setDecodeLevel(qpdf_dl_generalized);
        writer.setOutputMemory();
        writer.setStaticID(false);
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<QByteArray> LetterheadComposer::mergedLetterhead(
    const QByteArray& newMain, const std::optional<QByteArray>& existing)
{
    const std::optional<int> count = openPageCount(newMain);
    if (!count || *count < 1)
        return std::nullopt;
    if (*count == 1 && existing) {
        const std::optional<int> existingCount = openPageCount(*existing);
        if (existingCount && *existingCount > 1)
            return composeLetterheadPDF({ { newMain, 0 }, { *existing, 1 } });
    }
    return newMain;
}

std::optional<QByteArray> LetterheadComposer::removingContinuationPage(const QByteArray& data)
{
    const std::optional<int> count = openPageCount(data);
    if (!count)
        return std::nullopt;
    if (*count < 2)
        return data;
    return composeLetterheadPDF({ { data, 0 } });
}

Result<QByteArray, LetterheadImportError> LetterheadComposer::readLetterheadFile(const QString& path)
{
    // Pipes and devices report no size of their own.
    const QFileInfo info(path);
    std::optional<qint64> knownSize;
    if (info.isFile())
        knownSize = info.size();
    if (knownSize && *knownSize > PDFLetterhead::maximumBytes)
        return LetterheadImportError::tooLarge;
    QFile file(path);
    // Unbuffered, so that a stream is not read ahead beyond the limit.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return LetterheadImportError::unreadable;
    if (file.isSequential())
        knownSize.reset();
    return readLetterheadFile(file, knownSize);
}

Result<QByteArray, LetterheadImportError> LetterheadComposer::readLetterheadFile(
    QIODevice& device, std::optional<qint64> knownSize)
{
    if (knownSize && *knownSize > PDFLetterhead::maximumBytes)
        return LetterheadImportError::tooLarge;
    const qint64 limit = qint64(PDFLetterhead::maximumBytes) + 1;
    QByteArray data;
    if (knownSize)
        data.reserve(qsizetype(std::min(*knownSize + 1, limit)));
    std::vector<char> buffer(64 * 1024);
    while (data.size() < limit) {
        const qint64 read = device.read(buffer.data(), std::min(qint64(buffer.size()), limit - data.size()));
        if (read < 0)
            return LetterheadImportError::unreadable;
        if (read == 0) {
            if (device.atEnd() || !device.waitForReadyRead(30000))
                break;
            continue;
        }
        data.append(buffer.data(), qsizetype(read));
    }
    if (data.size() > PDFLetterhead::maximumBytes)
        return LetterheadImportError::tooLarge;
    return data;
}

bool LetterheadComposer::pagesDrawInTime(const QByteArray& letterhead)
{
    // The file opens and is not locked: a page that is not drawn now took longer than it may, and
    // would be left off every document. Drawn here, the pages are also in the cache for the first
    // document.
    if (!PDFPageTree::isWithinLimit(letterhead))
        return false;
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(letterhead);
    if (!document)
        return false;
    const QString key = LetterheadRasterizer::digestKey(letterhead);
    for (int page = 0; page < std::min(2, document->numPages()); ++page) {
        if (!LetterheadRasterizer::shared().pageImage(letterhead, page, key))
            return false;
    }
    return true;
}

namespace {

// Why a picked file is refused before anything is composed of it; none picked reads as unreadable.
std::optional<LetterheadImportError> pickedFileRefusal(const std::optional<QByteArray>& fileData)
{
    if (!fileData)
        return LetterheadImportError::unreadable;
    if (fileData->size() > PDFLetterhead::maximumBytes)
        return LetterheadImportError::tooLarge;
    // Poppler's repair of some damaged files takes seconds, here and at every document drawn over the
    // letterhead: the helper opens the file first, within its limits.
    switch (PDFOpeningCheck::check(*fileData)) {
    case PDFOpeningCheck::Verdict::opens:
        break;
    case PDFOpeningCheck::Verdict::damaged:
        return LetterheadImportError::notAPDF;
    case PDFOpeningCheck::Verdict::locked:
        return LetterheadImportError::encrypted;
    case PDFOpeningCheck::Verdict::noPages:
        return LetterheadImportError::noPages;
    case PDFOpeningCheck::Verdict::tooSlow:
        return LetterheadImportError::tooSlowToOpen;
    case PDFOpeningCheck::Verdict::tooMuchMemory:
        return LetterheadImportError::tooLargeToOpen;
    case PDFOpeningCheck::Verdict::notChecked:
        return LetterheadImportError::notCheckable;
    }
    const Result<int, LetterheadImportError> checked = PDFLetterhead::validate(*fileData);
    if (!checked)
        return checked.error();
    return std::nullopt;
}

// The letterhead composed of the picked file, as it is stored once it fits and draws in time.
Result<QByteArray, LetterheadImportError> storedComposition(const std::optional<QByteArray>& composed)
{
    if (!composed)
        return LetterheadImportError::composeFailed;
    if (composed->size() > PDFLetterhead::maximumBytes)
        return LetterheadImportError::tooLarge;
    if (!LetterheadComposer::pagesDrawInTime(*composed))
        return LetterheadImportError::tooSlowToDraw;
    return *composed;
}

} // namespace

Result<QByteArray, LetterheadImportError> LetterheadComposer::importMainLetterhead(
    const std::optional<QByteArray>& fileData, const std::optional<QByteArray>& existing)
{
    if (const std::optional<LetterheadImportError> refusal = pickedFileRefusal(fileData))
        return *refusal;
    return storedComposition(mergedLetterhead(*fileData, existing));
}

Result<QByteArray, LetterheadImportError> LetterheadComposer::importContinuationPage(
    const std::optional<QByteArray>& fileData, const std::optional<QByteArray>& existing)
{
    if (const std::optional<LetterheadImportError> refusal = pickedFileRefusal(fileData))
        return *refusal;
    if (!existing)
        return LetterheadImportError::composeFailed;
    return storedComposition(composeLetterheadPDF({ { *existing, 0 }, { *fileData, 0 } }));
}

size_t LetterheadComposer::letterheadFingerprint(const QByteArray& data)
{
    const qsizetype edge = std::min<qsizetype>(256, data.size());
    return qHashMulti(0, data.size(), QByteArrayView(data).first(edge), QByteArrayView(data).last(edge));
}
