// One attachment as a row: a thumbnail (PDFs and images) or the kind's icon, the display name, the
// file extension and the size. The whole row is a button.
#pragma once

#include "model/InvoiceAttachment.h"

#include <QImage>
#include <QPushButton>

class QFutureWatcherBase;

class AttachmentRow : public QPushButton
{
    Q_OBJECT

public:
    static constexpr int thumbnailPixels = 120;

    explicit AttachmentRow(const InvoiceAttachment& attachment, QWidget* parent = nullptr);

    const InvoiceAttachment& attachment() const { return m_attachment; }
    // The thumbnail is drawn beside the interface; the kind's icon shows until it comes.
    bool isDrawingThumbnail() const { return m_thumbnailTask != nullptr; }
    // The icon of a kind: "doc.richtext", "photo", "tablecells", or "doc" for any other MIME code.
    static QString kindIcon(const QString& mimeCode);
    // "PDF · 1,2 MB".
    static QString detailText(const InvoiceAttachment& attachment);
    // The first page of a PDF or the image, at most `maxPixels` on the longer side; null for any
    // other kind and for data that cannot be read.
    static QImage thumbnail(const InvoiceAttachment& attachment, int maxPixels);

private:
    InvoiceAttachment m_attachment;
    QFutureWatcherBase* m_thumbnailTask = nullptr;
};
