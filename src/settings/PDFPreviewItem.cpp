// What the PDF preview sheet offers for a document.
#include "settings/PDFPreviewItem.h"

#include "store/LocalizedStrings.h"

#include <QFileInfo>

QString PDFPreviewItem::displayTitle() const
{
    return title ? *title : LocalizedStrings::text(QStringLiteral("PDF-Vorschau"));
}

bool PDFPreviewItem::showsActionBar() const
{
    // A document that can only be opened elsewhere (a draft's PDF) still gets the bar for that.
    return data && (fileName || printJobTitle || showsOpen());
}

bool PDFPreviewItem::showsExport() const
{
    return data && fileName;
}

bool PDFPreviewItem::showsMail(bool canComposeMail) const
{
    return showsExport() && email && canComposeMail;
}

std::optional<PDFPreviewItem::PrintJob> PDFPreviewItem::printJob() const
{
    if (!data)
        return std::nullopt;
    if (printJobTitle)
        return PrintJob { *data, *printJobTitle };
    if (fileName) {
        // Only the last extension goes: "Katalog.2026.pdf" prints as "Katalog.2026".
        const qsizetype dot = fileName->lastIndexOf(QLatin1Char('.'));
        return PrintJob { *data, dot > 0 ? fileName->left(dot) : *fileName };
    }
    return std::nullopt;
}

bool PDFPreviewItem::showsOpen() const
{
    return data && openFileName && !openFileName->isEmpty();
}

std::optional<QByteArray> PDFPreviewItem::bytesToOpen() const
{
    if (openData)
        return openData();
    return data;
}
