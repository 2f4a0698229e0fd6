// The original preview.
#include "expenses/views/ExpenseOriginalPreview.h"

#include "receipts/ExpenseOriginalRendering.h"
#include "receipts/FileTypes.h"
#include "receipts/ReceiptFileLoader.h"
#include "settings/views/PDFPagesView.h"
#include "store/LocalizedStrings.h"
#include "ui/views/ActivityIndicator.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/SegmentedPicker.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <poppler-qt6.h>

#include <QFrame>
#include <QFutureWatcher>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrent>

using LocalizedStrings::text;

// Reads an original's bytes on a worker thread, turns them into an e-invoice reading, a PDF
// document or both, and shows the page of the stack that fits. load() raises m_generation, clears
// the previous result and starts the worker, which fills one Loaded and touches no widget. Back on
// the interface thread, the result is dropped if m_generation has moved on; otherwise apply()
// copies it into the members. showContent() then rebuilds the content views from those members
// alone, so they must be set before it is called.
struct ExpenseOriginalPreview::Loaded
{
    // Stays false when the reader returned no bytes; the key is then not recorded as loaded.
    bool hasBytes = false;
    ExpenseEInvoiceSupport::Reading reading;
    // The reader's refusal of an e-invoice that could not be read.
    QString eInvoiceFailure;
    // Why a PDF was not opened, where that is more than that it cannot be read (a password, the
    // opener helper's limits).
    QString pdfFailure;
    // Null when the bytes gave no document, and also for an XML e-invoice whose reading returned
    // early.
    std::shared_ptr<Poppler::Document> document;
};

ExpenseOriginalPreview::ExpenseOriginalPreview(const ExpenseOriginalSource& source,
    const std::optional<PDFHighlight>& highlight, ExpenseEInvoiceSupport eInvoice, QWidget* parent)
    : QStackedWidget(parent)
    , m_source(source)
    , m_highlight(highlight)
    , m_eInvoice(std::move(eInvoice))
{
    m_spinner = new QWidget(this);
    auto* spinning = new QVBoxLayout(m_spinner);
    spinning->addWidget(new ActivityIndicator(20, m_spinner), 0, Qt::AlignCenter);
    addWidget(m_spinner);

    m_noPreview = new QWidget(this);
    m_noPreview->setObjectName(QStringLiteral("noPreview"));
    auto* empty = new QVBoxLayout(m_noPreview);
    empty->setSpacing(8);
    empty->addStretch(1);
    // Created without a parent: adding them to the layout hands them to m_noPreview, which then
    // owns them.
    empty->addWidget(new SymbolView(QStringLiteral("doc"), FontSpec(TextStyle::LargeTitle), DesignTokens::secondary()),
        0, Qt::AlignHCenter);
    empty->addWidget(
        new StyledLabel(text("Keine Vorschau"), FontSpec(TextStyle::Title3, QFont::DemiBold), DesignTokens::primary()),
        0, Qt::AlignHCenter);
    m_noPreviewReason = new StyledLabel(
        text("expense.original.noPreview"), FontSpec(TextStyle::Subheadline), DesignTokens::secondary());
    m_noPreviewReason->setObjectName(QStringLiteral("noPreviewReason"));
    m_noPreviewReason->setAlignment(Qt::AlignCenter);
    m_noPreviewReason->setWordWrap(true);
    empty->addWidget(m_noPreviewReason);
    empty->addStretch(1);
    addWidget(m_noPreview);
    setCurrentWidget(m_spinner);
    // Comes last because load() calls showContent(), which needs both the spinner and the page
    // without preview.
    load();
}

ExpenseOriginalPreview::~ExpenseOriginalPreview() = default;

void ExpenseOriginalPreview::setSource(const ExpenseOriginalSource& source)
{
    m_source = source;
    load();
}

void ExpenseOriginalPreview::load()
{
    const QString key = m_source.id();
    if (m_loadedKey == key)
        return;
    // Whatever an earlier load still delivers belongs to another original.
    const quint64 generation = ++m_generation;
    // Cleared before showContent(): with no document, no reading and no failure it falls through
    // to its last branch and shows the spinner.
    m_document.reset();
    m_reading.reset();
    m_failed = false;
    showContent();

    // Everything the worker needs is copied out here, since setSource() may replace m_source on
    // the interface thread while the worker still runs.
    const ExpenseOriginalSource::BytesReader readBytes = m_source.bytesReader();
    const bool carriesEInvoice = m_source.carriesEInvoice();
    const bool isXML = m_source.isXML();
    const std::optional<QString> fileName = m_source.fileName();
    const std::optional<QString> contentType = m_source.contentType();
    const auto read = m_eInvoice.read;
    // Owned by the preview, so deleting the preview deletes the watcher and no result is delivered
    // to it. The worker may run on, which is why its lambda captures values and not `this`.
    auto* watcher = new QFutureWatcher<Loaded>(this);
    connect(watcher, &QFutureWatcher<Loaded>::finished, this, [this, watcher, generation, key] {
        watcher->deleteLater();
        // Two quick setSource() calls start loads 1 and 2; if load 1 finishes last, it finds 2 in
        // m_generation and is dropped. stopLoading() uses the same check by raising the number.
        if (generation != m_generation)
            return;
        const Loaded loaded = watcher->result();
        // Bytes that could not be read are tried again the next time this original is given.
        if (loaded.hasBytes)
            m_loadedKey = key;
        apply(loaded);
    });
    // The future is set only after finished is connected, so that a worker that ends at once is
    // still noticed.
    watcher->setFuture(QtConcurrent::run([readBytes, carriesEInvoice, isXML, fileName, contentType, read] {
        Loaded loaded;
        const std::optional<QByteArray> bytes = readBytes();
        if (!bytes)
            return loaded;
        loaded.hasBytes = true;
        if (carriesEInvoice && read) {
            ExpenseEInvoiceSupport::Outcome outcome = read(*bytes, fileName);
            if (auto* reading = std::get_if<ExpenseEInvoiceSupport::Reading>(&outcome))
                loaded.reading = std::move(*reading);
            else
                loaded.eInvoiceFailure = std::get<QString>(outcome);
            // Once the reader has run, an XML original is done, whether it was read or refused;
            // the PDF step below is for originals with pages.
            if (isXML)
                return loaded;
        }
        loaded.document = ExpenseOriginalRendering::pdfDocument(*bytes, contentType);
        // A reason is looked up only for bytes that count as a PDF and still gave no document.
        // Other content that cannot be shown keeps the general text.
        if (!loaded.document && ExpenseOriginalRendering::isPDF(*bytes, contentType)) {
            // The opener helper's verdict is kept: asking again starts no helper.
            const std::optional<ReceiptLoadError> refusal = ReceiptFileLoader::validateContent(*bytes, FileTypes::pdf);
            // A damaged file keeps the preview's own text.
            if (refusal && refusal->kind() != ReceiptLoadError::Kind::unreadable
                && refusal->kind() != ReceiptLoadError::Kind::damaged)
                loaded.pdfFailure = refusal->message();
        }
        return loaded;
    }));
}

void ExpenseOriginalPreview::apply(const Loaded& loaded)
{
    m_reading = loaded.reading;
    m_document = loaded.document;
    // Either result alone is enough to show something. A PDF whose e-invoice was refused has a
    // document but no reading: m_failed is false and the pages appear, while the refusal text is
    // set on a label that stays hidden.
    m_failed = !m_document && !m_reading;
    // An e-invoice the reader refused says why, in the reader's own words.
    m_noPreviewReason->setText(!loaded.eInvoiceFailure.isEmpty() ? loaded.eInvoiceFailure
            : !loaded.pdfFailure.isEmpty()                       ? loaded.pdfFailure
                                                                 : text("expense.original.noPreview"));
    showContent();
}

void ExpenseOriginalPreview::showContent()
{
    // The views of an earlier original go.
    for (QWidget* old : { static_cast<QWidget*>(m_pages), m_readable, m_both }) {
        // With both views present, pages and readable view sit in the inner stack, so
        // removeWidget() finds nothing for them here and only m_both leaves this stack. Deletion
        // is deferred, and the children are queued ahead of their parent, so none is deleted
        // twice.
        if (old) {
            removeWidget(old);
            old->deleteLater();
        }
    }
    m_pages = nullptr;
    m_readable = nullptr;
    m_both = nullptr;
    // Picker and inner stack are children of m_both and go with it; only the pointers need
    // clearing.
    m_picker = nullptr;
    m_bothStack = nullptr;

    const auto pagesOf = [this](const std::optional<PDFHighlight>& highlight, QWidget* parent) {
        auto* pages = new PDFPagesView(parent);
        pages->setDocument(m_document);
        pages->setHighlight(highlight);
        return pages;
    };
    // The order of cases matters: a reading alone, then a reading with a document, then a document
    // alone. The last also takes a PDF with a reading when no readableView is set.
    if (m_reading && !m_document && m_eInvoice.readableView) {
        m_readable = m_eInvoice.readableView(*m_reading, this);
        addWidget(m_readable);
        setCurrentWidget(m_readable);
    } else if (m_reading && m_document && m_eInvoice.readableView) {
        m_both = new QWidget(this);
        auto* column = new QVBoxLayout(m_both);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_picker = new SegmentedPicker({ text("PDF"), text("E-Rechnung") }, m_both);
        auto* pickerRow = new QHBoxLayout;
        pickerRow->setContentsMargins(14, 8, 14, 8);
        pickerRow->addWidget(m_picker);
        column->addLayout(pickerRow);
        auto* line = new QFrame(m_both);
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color: %1;").arg(DesignTokens::border().name(QColor::HexArgb)));
        column->addWidget(line);
        m_bothStack = new QStackedWidget(m_both);
        // The PDF of an e-invoice is shown without the highlight: the marks belong to recognised text.
        m_pages = pagesOf(std::nullopt, m_bothStack);
        m_readable = m_eInvoice.readableView(*m_reading, m_bothStack);
        // Added in the order of the picker's segments, because the chosen index is used directly:
        // 0 is the PDF, 1 the readable view. The first one added is also the one shown first.
        m_bothStack->addWidget(m_pages);
        m_bothStack->addWidget(m_readable);
        column->addWidget(m_bothStack, 1);
        // The inner stack is the connection's context, so the captured pointer is not used after
        // the stack is gone.
        connect(m_picker, &SegmentedPicker::segmentChosen, m_bothStack,
            [stack = m_bothStack](int index) { stack->setCurrentIndex(index); });
        addWidget(m_both);
        setCurrentWidget(m_both);
    } else if (m_document) {
        m_pages = pagesOf(m_highlight, this);
        addWidget(m_pages);
        setCurrentWidget(m_pages);
    } else {
        setCurrentWidget(m_failed ? m_noPreview : m_spinner);
    }
}

void ExpenseOriginalPreview::setHighlight(const std::optional<PDFHighlight>& highlight)
{
    if (m_highlight == highlight)
        return;
    // Kept even while there are no pages yet; showContent() passes it to the view it builds after
    // loading.
    m_highlight = highlight;
    // The PDF of an e-invoice stays unmarked, as when it was first shown.
    if (m_pages && !m_both)
        m_pages->setHighlight(highlight);
}

bool ExpenseOriginalPreview::isLoading() const
{
    return currentWidget() == m_spinner;
}

bool ExpenseOriginalPreview::showsNoPreview() const
{
    return currentWidget() == m_noPreview;
}

QString ExpenseOriginalPreview::noPreviewText() const
{
    return m_noPreviewReason->text();
}

bool ExpenseOriginalPreview::showsPDF() const
{
    // The outer stack only knows m_both as its page, so which half is visible has to be asked of
    // the inner stack.
    if (m_both)
        return currentWidget() == m_both && m_bothStack->currentWidget() == m_pages;
    return m_pages && currentWidget() == m_pages;
}

bool ExpenseOriginalPreview::showsReading() const
{
    if (m_both)
        return currentWidget() == m_both && m_bothStack->currentWidget() == m_readable;
    return m_readable && currentWidget() == m_readable;
}
