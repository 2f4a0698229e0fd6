// The pictures of the design settings.
#include "pdf/design/DesignPreviewRenderer.h"

#include "pdf/design/LetterheadRasterizer.h"
#include "pdf/render/PDFGenerator.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/Invoice.h"
#include "model/CompanyProfile.h"
#include "model/InvoiceLineItem.h"
#include "model/PersistenceController.h"
#include "store/LocalizedStrings.h"

#include <poppler-qt6.h>

#include <QCache>
#include <QCoreApplication>
#include <QMutex>
#include <QPromise>
#include <QStringList>

#include <algorithm>

namespace {

using LocalizedStrings::text;

// The region's standard rate and its lowest rate above zero; zero for a region without rates.
std::pair<double, double> sampleRates(TaxRegion region)
{
    // Keeps the preset order, because the first rate above zero is taken as the standard one.
    // Presets of 19, 7 and 0 would give 19 and 7; with a single positive rate both results are the
    // same.
    QList<double> positive;
    for (const VATRate& rate : region.presetRates(DocumentLanguage::german)) {
        if (rate.rate > 0)
            positive.append(rate.rate);
    }
    if (positive.isEmpty())
        return { 0, 0 };
    return { positive.first(), *std::min_element(positive.cbegin(), positive.cend()) };
}

} // namespace

DesignPreviewRenderer& DesignPreviewRenderer::shared()
{
    // Built with the default `Thread::caller`, so `context()` returns the store's view context and
    // `render` works on the calling thread.
    static DesignPreviewRenderer renderer;
    return renderer;
}

DesignPreviewRenderer& DesignPreviewRenderer::beside()
{
    // Held by pointer because a plain static object could not be ended by the post routine below.
    static std::unique_ptr<DesignPreviewRenderer> renderer;
    if (!renderer) {
        renderer = std::make_unique<DesignPreviewRenderer>(Thread::own);
        // Its thread ends while the application still stands, not among the static destructors.
        qAddPostRoutine([] { renderer.reset(); });
    }
    return *renderer;
}

// Each renderer has its own store, so the samples of `shared()` and `beside()` are separate
// objects and never cross between their threads.
DesignPreviewRenderer::DesignPreviewRenderer(Thread thread)
    : m_store(std::make_unique<PersistenceController>(true))
{
    if (thread == Thread::own) {
        m_ownContext = m_store->container().newBackgroundContext();
        m_ownContext->setName(QStringLiteral("designPreview"));
    }
}

// Defined here because the header only forward-declares the store and the context, and
// `unique_ptr` needs the complete types to delete them. Members are destroyed in reverse order, so
// the context goes before the store it came from.
DesignPreviewRenderer::~DesignPreviewRenderer() = default;

ObjectContext& DesignPreviewRenderer::context()
{
    return m_ownContext ? *m_ownContext : m_store->viewContext();
}

// One copy serves every drawing. All attributes are written each time, empty ones included, so
// nothing of a previously drawn profile is left over. It belongs to `context()` and is filled
// inside the job that `renderOnOwnThread` queues.
CompanyProfile& DesignPreviewRenderer::companyCopy(const std::vector<QVariant>& values)
{
    if (!m_companyCopy)
        m_companyCopy = context().insert<CompanyProfile>();
    const std::vector<PropertyDescription>& properties = m_companyCopy->entity().properties();
    // Values are matched to properties by position alone, so the list must follow the order of the
    // entity's properties.
    for (size_t index = 0; index < properties.size() && index < values.size(); ++index) {
        if (properties[index].isAttribute())
            m_companyCopy->setValue(properties[index], values[index]);
    }
    return *m_companyCopy;
}

QFuture<std::optional<QByteArray>> DesignPreviewRenderer::renderOnOwnThread(const CompanyProfile& company,
    const DesignSettings& design, const std::optional<QString>& accentColorHex,
    const std::optional<QByteArray>& letterheadData, bool longSample)
{
    Q_ASSERT(m_ownContext);
    // Stored values only: the profile has no relationships, and its objects stay on their thread.
    std::vector<QVariant> values;
    values.reserve(company.entity().properties().size());
    // A property that is not an attribute still takes a slot with an empty value; skipping it
    // would shift all later values onto the wrong property in `companyCopy`.
    for (const PropertyDescription& property : company.entity().properties())
        values.push_back(property.isAttribute() ? company.value(property) : QVariant());
    // `QPromise` can only be moved. Sharing it keeps the lambda copyable and the promise alive
    // until the job has finished it.
    auto promise = std::make_shared<QPromise<std::optional<QByteArray>>>();
    QFuture<std::optional<QByteArray>> future = promise->future();
    promise->start();
    // Design, accent and letterhead are captured by value, since the caller's references may be
    // gone when the job runs. `company` is left out on purpose: only the values read above cross
    // the thread.
    m_ownContext->perform([this, promise, values = std::move(values), design, accentColorHex, letterheadData, longSample] {
        const Result<QByteArray> pdf = render(companyCopy(values), design, accentColorHex, letterheadData, longSample);
        promise->addResult(pdf.ok() ? std::optional<QByteArray>(pdf.value()) : std::nullopt);
        promise->finish();
    });
    return future;
}

// The texts come from the localisation at the time of making. A kept sample therefore retains its
// wording until a change of region replaces it.
Invoice* DesignPreviewRenderer::makeSampleInvoice(int itemCount, TaxRegion region)
{
    const auto [standardRate, reducedRate] = sampleRates(region);
    ObjectContext& sampleContext = context();
    auto* invoice = sampleContext.insert<Invoice>();
    const Date now = Date::now();
    invoice->setInvoiceNumber(QStringLiteral("RE-2026-0042"));
    invoice->setStatusRaw(QStringLiteral("sent"));
    invoice->setInvoiceDate(now);
    invoice->setDueDate(now.addingDays(14));
    invoice->setPaymentTermDays(14);
    invoice->setClientNameSnapshot(text("design.sample.clientName"));
    invoice->setClientAddressSnapshot(QStringList { text("design.sample.clientName"),
        text("design.sample.clientStreet"), text("design.sample.clientCity") }
            .join(QLatin1Char('\n')));
    const QString unit = text("Stück");
    // A count of zero or below still gives one item.
    for (int position = 1; position <= std::max(1, itemCount); ++position) {
        auto* item = sampleContext.insert<InvoiceLineItem>();
        item->setPosition(position);
        item->setUnit(unit);
        // Positions start at 1, so position 1 falls into case 0. The long sample's 40 items split
        // into 14, 13 and 13 of the three kinds.
        switch ((position - 1) % 3) {
        case 0:
            item->setName(text("design.sample.item1"));
            item->setItemDescription(text("design.sample.item1Desc"));
            item->setQuantity(6);
            item->setUnitPrice(90);
            item->setVatRate(standardRate);
            break;
        case 1:
            item->setName(text("design.sample.item2"));
            item->setQuantity(1);
            item->setUnitPrice(148.5);
            item->setVatRate(standardRate);
            break;
        default:
            item->setName(text("design.sample.item3"));
            item->setQuantity(2);
            item->setUnitPrice(45);
            item->setVatRate(reducedRate);
            break;
        }
        item->setInvoice(invoice);
    }
    // Computed only after all items are linked, because the totals are derived from the invoice.
    // For the short sample the lines come to 6 × 90 + 1 × 148.50 + 2 × 45 = 778.50 before tax.
    const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(*invoice);
    invoice->setNetTotal(amounts.taxBasisTotal());
    invoice->setVatTotal(amounts.taxTotal());
    invoice->setGrossTotal(amounts.taxBasisTotal() + amounts.taxTotal());
    return invoice;
}

Result<QByteArray> DesignPreviewRenderer::render(const CompanyProfile& company, const DesignSettings& design,
    const std::optional<QString>& accentColorHex, const std::optional<QByteArray>& letterheadData, bool longSample)
{
    // The samples carry the rates of the company's country; another country makes them anew.
    const TaxRegion region = TaxRegion::fromCompanyCountry(company.companyCountry());
    if (region != m_sampleRegion) {
        // Both samples go, not just the one asked for: `m_sampleRegion` speaks for the two
        // together, and a remaining one would later be drawn with the old region's rates. The
        // pointers are cleared so that neither refers to a deleted invoice.
        for (Invoice** kept : { &m_sample, &m_longSample }) {
            if (*kept)
                context().deleteObject(*kept);
            *kept = nullptr;
        }
        m_sampleRegion = region;
    }
    // A reference to the member itself, so that a newly made sample is kept for the next call.
    Invoice*& sample = longSample ? m_longSample : m_sample;
    if (!sample)
        sample = makeSampleInvoice(longSample ? longSampleItems : shortSampleItems, region);
    std::optional<PDFLetterhead> letterhead;
    if (design.letterhead.enabled) {
        // Letterhead bytes that are given but empty do not fall back to the stored ones; they mean
        // no letterhead.
        const QByteArray data = letterheadData ? *letterheadData : company.letterheadPDFData().value_or(QByteArray());
        if (!data.isEmpty())
            letterhead = previewLetterhead(data);
    }
    return PDFGenerator::forCompanyOnLetterhead(company, design, accentColorHex, std::move(letterhead)).makeInvoicePDF(*sample);
}

std::optional<PDFLetterhead> DesignPreviewRenderer::previewLetterhead(const QByteArray& data)
{
    // The mutex guards the cache only. Rasterising and scaling run unlocked, so a slow letterhead
    // does not hold up other threads. Two threads may then prepare the same content at once, and
    // the later insert simply replaces the earlier entry.
    static QMutex mutex;
    // Each entry is inserted at the default cost of 1, so the cache holds up to four letterheads.
    static QCache<QString, PDFLetterhead> cache(4);
    const QString key = LetterheadRasterizer::digestKey(data);
    {
        const QMutexLocker lock(&mutex);
        // Copied while the lock is held, because an insert from another thread could evict and
        // delete the cached object.
        if (const PDFLetterhead* kept = cache.object(key))
            return *kept;
    }
    std::optional<PDFLetterhead> letterhead = LetterheadRasterizer::shared().letterhead(data);
    // A failure is not cached, so the next call with the same bytes tries again.
    if (!letterhead)
        return std::nullopt;
    // Only the width is set and the height follows the page's proportions: an A4 page becomes
    // about 680 × 962 pixels.
    const auto reduced = [](const QImage& page) {
        return page.scaledToWidth(previewLetterheadWidth, Qt::SmoothTransformation);
    };
    letterhead->firstPage = reduced(letterhead->firstPage);
    if (letterhead->continuationPage)
        letterhead->continuationPage = reduced(*letterhead->continuationPage);
    const QMutexLocker lock(&mutex);
    cache.insert(key, new PDFLetterhead(*letterhead));
    return letterhead;
}

std::optional<QImage> DesignPreviewRenderer::thumbnail(const QByteArray& pdf, int pageIndex, double displayWidth)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    // The index is checked before the page is requested; a locked document counts as not drawable.
    if (!document || document->isLocked() || pageIndex < 0 || pageIndex >= document->numPages())
        return std::nullopt;
    const std::unique_ptr<Poppler::Page> page = document->page(pageIndex);
    if (!page)
        return std::nullopt;
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    const QSizeF size = page->pageSizeF();
    if (size.width() <= 0 || displayWidth <= 0)
        return std::nullopt;
    // Twice the display size, for high-density screens.
    const double dpi = 72.0 * displayWidth / size.width() * 2;
    QImage image = page->renderToImage(dpi, dpi);
    if (image.isNull())
        return std::nullopt;
    return image;
}
