// The pictures of the design settings: a short and a long sample invoice drawn by the real document
// path with the design being edited. The samples live in a private in-memory store and never reach
// the user's data.
#pragma once

#include "pdf/design/PDFLetterhead.h"
#include "pdf/settings/DesignSettings.h"

#include "store/Result.h"
#include "tax/TaxRegion.h"

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class CompanyProfile;
class Invoice;
class ObjectContext;
class PersistenceController;

class DesignPreviewRenderer
{
public:
    static constexpr int shortSampleItems = 3;
    static constexpr int longSampleItems = 40;

    // Made on first use, on the main thread.
    static DesignPreviewRenderer& shared();
    // A renderer whose samples live in a context on a thread of its own, so that drawing keeps off
    // the interface's thread; made on first use and ended with the application.
    static DesignPreviewRenderer& beside();

    enum class Thread { caller, own };
    explicit DesignPreviewRenderer(Thread thread = Thread::caller);
    ~DesignPreviewRenderer();
    DesignPreviewRenderer(const DesignPreviewRenderer&) = delete;
    DesignPreviewRenderer& operator=(const DesignPreviewRenderer&) = delete;

    // The sample invoice's PDF in the company's documents with the edited design: an accent text
    // that is a colour wins over the profile's, given letterhead bytes over the stored ones. The
    // samples are made on first use and kept; their dates stay those of their making.
    Result<QByteArray> render(const CompanyProfile& company, const DesignSettings& design,
        const std::optional<QString>& accentColorHex, const std::optional<QByteArray>& letterheadData,
        bool longSample);
    // `render` on the renderer's own thread: the company's stored values are taken here, on the
    // thread of the company's context, and drawn from a copy in the renderer's context. The future
    // holds the PDF, or none when it could not be made. Only for a renderer with a thread of its own.
    QFuture<std::optional<QByteArray>> renderOnOwnThread(const CompanyProfile& company, const DesignSettings& design,
        const std::optional<QString>& accentColorHex, const std::optional<QByteArray>& letterheadData,
        bool longSample);
    // A new unsaved sample with the given number of items (at least one), cycling through three
    // kinds of line: two at the region's standard rate, one at its lowest reduced rate.
    Invoice* makeSampleInvoice(int itemCount, TaxRegion region = TaxRegion::germany);
    ObjectContext& context();

    // The letterhead as previews draw it: the rasterised pages reduced to `previewLetterheadWidth`
    // pixels, which a picture of at most twice 340 points cannot tell from the full raster, and
    // which the PDF embeds and the thumbnail decodes in a fraction of the time. Kept per content
    // digest; safe from any thread, so the reduction can happen before the drawing needs it.
    static constexpr int previewLetterheadWidth = 680;
    static std::optional<PDFLetterhead> previewLetterhead(const QByteArray& data);

    // The page (0-based) drawn at twice the display width for sharp screens; none when the bytes are
    // no PDF or the page does not exist.
    static std::optional<QImage> thumbnail(const QByteArray& pdf, int pageIndex, double displayWidth);

private:
    CompanyProfile& companyCopy(const std::vector<QVariant>& values);

    std::unique_ptr<PersistenceController> m_store;
    // The context of a renderer with a thread of its own, with the copy of the drawn profile.
    std::unique_ptr<ObjectContext> m_ownContext;
    CompanyProfile* m_companyCopy = nullptr;
    Invoice* m_sample = nullptr;
    Invoice* m_longSample = nullptr;
    // The region whose rates the kept samples carry.
    TaxRegion m_sampleRegion = TaxRegion::germany;
};
