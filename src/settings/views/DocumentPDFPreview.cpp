// The PDF area of the preview sheet.
#include "settings/views/DocumentPDFPreview.h"

#include "settings/views/PDFPagesView.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"

#include <poppler-qt6.h>

#include <QLabel>
#include <QVBoxLayout>

DocumentPDFPreview::DocumentPDFPreview(QWidget* parent)
    : QStackedWidget(parent)
    , m_pages(new PDFPagesView(this))
    , m_empty(new QWidget(this))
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
    auto* description = new StyledLabel(LocalizedStrings::text(QStringLiteral("PDF wurde noch nicht generiert")),
        FontSpec(TextStyle::Body), DesignTokens::secondary(), m_empty);
    description->setAlignment(Qt::AlignCenter);
    layout->addWidget(description);
    layout->addStretch();
    addWidget(m_pages);
    addWidget(m_empty);
    setCurrentWidget(m_empty);
}

void DocumentPDFPreview::setPdfData(const std::optional<QByteArray>& data)
{
    std::shared_ptr<Poppler::Document> document;
    if (data && !data->isEmpty()) {
        document = Poppler::Document::loadFromData(*data);
        if (document && (document->isLocked() || document->numPages() == 0))
            document.reset();
    }
    m_pages->setDocument(document);
    setCurrentWidget(document ? static_cast<QWidget*>(m_pages) : m_empty);
}

bool DocumentPDFPreview::showsEmptyState() const
{
    return currentWidget() == m_empty;
}
