// The PDF area of the preview sheet.
#include "settings/views/DocumentPDFPreview.h"

#include "settings/views/PDFPagesView.h"

#include "receipts/opening/PDFOpeningCheck.h"
#include "store/LocalizedStrings.h"
#include "ui/views/ActivityIndicator.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"

#include <poppler-qt6.h>

#include <QLabel>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

// Switches between three stacked areas: the pages, the empty state with its reason, and a spinner.
// setPdfData() starts an opening on a worker thread and shows the spinner; the finished watcher
// then leads to the pages or to showEmpty(), and openingFinished reports which. m_opening holds
// the watcher of the current opening and is null otherwise, so a newer call can set an older
// opening aside.
DocumentPDFPreview::DocumentPDFPreview(QWidget* parent)
    : QStackedWidget(parent)
    , m_pages(new PDFPagesView(this))
    , m_empty(new QWidget(this))
    , m_spinner(new QWidget(this))
{
    auto* layout = new QVBoxLayout(m_empty);
    layout->setSpacing(8);
    layout->addStretch();
    auto* symbol = new QLabel(m_empty);
    symbol->setPixmap(SymbolIcon::icon(QStringLiteral("doc"), DesignTokens::secondary()).pixmap(48, 48));
    symbol->setAlignment(Qt::AlignCenter);
    layout->addWidget(symbol);
    auto* title = new StyledLabel(LocalizedStrings::text(QStringLiteral("Keine Vorschau")),
        FontSpec(TextStyle::Title2, QFont::Bold), DesignTokens::primary(), m_empty);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    m_reason = new StyledLabel(LocalizedStrings::text(QStringLiteral("PDF wurde noch nicht generiert")),
        FontSpec(TextStyle::Body), DesignTokens::secondary(), m_empty);
    m_reason->setAlignment(Qt::AlignCenter);
    m_reason->setWordWrap(true);
    layout->addWidget(m_reason);
    layout->addStretch();
    auto* waiting = new QVBoxLayout(m_spinner);
    waiting->addStretch();
    waiting->addWidget(new ActivityIndicator(24, m_spinner), 0, Qt::AlignCenter);
    waiting->addStretch();
    addWidget(m_pages);
    addWidget(m_empty);
    addWidget(m_spinner);
    setCurrentWidget(m_empty);
}

DocumentPDFPreview::~DocumentPDFPreview() = default;

void DocumentPDFPreview::setPdfData(const std::optional<QByteArray>& data)
{
    // An opening of earlier bytes ends unseen.
    if (QFutureWatcher<PDFPreviewOpening::Result>* old = std::exchange(m_opening, nullptr)) {
        // Cutting the connection keeps a late result from replacing the newer document. The work
        // itself isn't stopped; the watcher deletes itself once it ends.
        old->disconnect(this);
        connect(old, &QFutureWatcherBase::finished, old, &QObject::deleteLater);
    }
    m_pages->setDocument(nullptr);
    if (!data || data->isEmpty()) {
        showEmpty(LocalizedStrings::text(QStringLiteral("PDF wurde noch nicht generiert")));
        // Without bytes the signal comes before setPdfData() returns, so a listener must be
        // connected before the call.
        Q_EMIT openingFinished(false);
        return;
    }
    setCurrentWidget(m_spinner);
    m_opening = new QFutureWatcher<PDFPreviewOpening::Result>(this);
    connect(m_opening, &QFutureWatcherBase::finished, this, [this] {
        // Cleared before anything is shown or signalled: isOpening() is already false for a slot
        // of openingFinished, and such a slot may call setPdfData() again.
        QFutureWatcher<PDFPreviewOpening::Result>* watcher = std::exchange(m_opening, nullptr);
        watcher->deleteLater();
        const PDFPreviewOpening::Result result = watcher->result();
        if (const auto* failure = std::get_if<PDFPreviewOpening::Failure>(&result)) {
            showEmpty(failureText(*failure));
            Q_EMIT openingFinished(false);
            return;
        }
        const auto& opened = std::get<PDFPreviewOpening::Opened>(result);
        m_pages->setDocument(opened.document, opened.pages);
        setCurrentWidget(m_pages);
        Q_EMIT openingFinished(true);
    });
    // Set after the connection, so a quick end isn't missed. The worker gets its own copy of the
    // bytes and doesn't depend on this widget.
    m_opening->setFuture(QtConcurrent::run([bytes = *data] { return PDFPreviewOpening::open(bytes); }));
}

bool DocumentPDFPreview::showsEmptyState() const
{
    return currentWidget() == m_empty;
}

// Keeps the last reason even while pages or the spinner show, so it has a meaning only together
// with showsEmptyState().
QString DocumentPDFPreview::emptyReason() const
{
    return m_reason->text();
}

QString DocumentPDFPreview::failureText(PDFPreviewOpening::Failure failure)
{
    using Failure = PDFPreviewOpening::Failure;
    switch (failure) {
    case Failure::unreadable:
        return LocalizedStrings::text(QStringLiteral("pdf.preview.unreadable"));
    case Failure::locked:
        return LocalizedStrings::text(QStringLiteral("pdf.preview.locked"));
    case Failure::tooSlow:
        return LocalizedStrings::text(QStringLiteral("pdf.preview.tooSlow"));
    case Failure::tooLarge:
        // Shifting by 20 turns bytes into whole mebibytes: 268435456 becomes 256. The cast matches
        // the %lld in the key.
        return LocalizedStrings::format(
            QStringLiteral("pdf.preview.tooLarge %lld"), { qint64(PDFOpeningCheck::Limits().memoryBytes >> 20) });
    case Failure::notChecked:
        return LocalizedStrings::text(QStringLiteral("pdf.preview.notChecked"));
    }
    return {};
}

void DocumentPDFPreview::showEmpty(const QString& reason)
{
    m_reason->setText(reason);
    setCurrentWidget(m_empty);
}
