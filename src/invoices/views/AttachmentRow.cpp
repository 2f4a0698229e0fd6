// The attachment row of the attachment cards.
#include "invoices/views/AttachmentRow.h"

#include "format/ByteCountText.h"
#include "receipts/ExpenseOriginalRendering.h"
#include "receipts/FileTypes.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>


// Lays out one attachment as a clickable row and swaps the kind's icon for a thumbnail once a
// worker thread has drawn it. The constructor builds the row from kindIcon and detailText and
// hands thumbnail to QtConcurrent with a copy of the attachment. The watcher's finished signal
// brings the image back to the interface thread. m_thumbnailTask is set from the start of the
// drawing until that signal, which is what isDrawingThumbnail reports.
AttachmentRow::AttachmentRow(const InvoiceAttachment& attachment, QWidget* parent)
    : QPushButton(parent)
    , m_attachment(attachment)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("AttachmentRow { border: none; text-align: left; }"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(12);
    // The kind's icon stands where the thumbnail comes: that is drawn beside the interface, since the
    // bytes came from outside and the opener helper checks a PDF before poppler opens it.
    auto* icon = new SymbolView(kindIcon(attachment.mimeCode), FontSpec(TextStyle::Body), DesignTokens::accent(), this);
    icon->setFixedSize(32, 40);
    layout->addWidget(icon);
    if (attachment.isPreviewable()) {
        // A child of the row: if the row goes first, the watcher goes with it and the handler
        // below does not run, while the worker finishes on its own copy.
        auto* drawing = new QFutureWatcher<QImage>(this);
        m_thumbnailTask = drawing;
        // Connected before setFuture, so that a drawing that finishes at once is not missed.
        connect(drawing, &QFutureWatcherBase::finished, this, [this, drawing, icon, layout] {
            // Deferred, because the watcher is still emitting the signal that runs this handler
            // and its result is read below.
            drawing->deleteLater();
            m_thumbnailTask = nullptr;
            const QImage preview = drawing->result();
            // A null image means nothing could be drawn; the icon stays.
            if (preview.isNull())
                return;
            auto* image = new QLabel(this);
            image->setFixedSize(32, 40);
            image->setAlignment(Qt::AlignCenter);
            image->setPixmap(QPixmap::fromImage(preview.scaled(32 * devicePixelRatio(), 40 * devicePixelRatio(),
                Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            image->setStyleSheet(QStringLiteral("border: 1px solid %1; border-radius: 3px;")
                                     .arg(DesignTokens::withOpacity(DesignTokens::secondary(), 0.12).name(QColor::HexArgb)));
            // replaceWidget hands back the layout item of the icon, which the caller owns, but
            // leaves the icon widget itself alive; hence the two deletions.
            delete layout->replaceWidget(icon, image);
            icon->deleteLater();
        });
        drawing->setFuture(QtConcurrent::run([attachment] { return thumbnail(attachment, thumbnailPixels); }));
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new StyledLabel(attachment.name, FontSpec(TextStyle::Body, QFont::Medium), DesignTokens::primary(), this);
    name->setObjectName(QStringLiteral("attachmentName"));
    name->setMinimumWidth(40);
    // Cut in the middle, so that the start of a long name and its extension both stay readable.
    // The width is fixed here and does not follow a later resize.
    name->setText(name->fontMetrics().elidedText(attachment.name, Qt::ElideMiddle, 260));
    texts->addWidget(name);
    texts->addWidget(new StyledLabel(detailText(attachment), FontSpec(TextStyle::Subheadline), DesignTokens::secondary(), this));
    layout->addLayout(texts, 1);
    layout->addWidget(new SymbolView(QStringLiteral("chevron.right"), FontSpec(TextStyle::Caption, QFont::DemiBold),
        DesignTokens::quaternary(), this));
    // A push button's own size hint counts its text and icon, not a layout inside it, so the
    // height comes from the layout once all children are in.
    setMinimumHeight(layout->sizeHint().height());
}

QString AttachmentRow::kindIcon(const QString& mimeCode)
{
    // A MIME code without a kind gives no value here and ends at the plain "doc" icon.
    const std::optional<InvoiceAttachment::Kind> kind = InvoiceAttachment::Kind::fromMimeCode(mimeCode);
    if (!kind)
        return QStringLiteral("doc");
    switch (*kind) {
    case InvoiceAttachment::Kind::pdf:
        return QStringLiteral("doc.richtext");
    case InvoiceAttachment::Kind::jpeg:
    case InvoiceAttachment::Kind::png:
        return QStringLiteral("photo");
    case InvoiceAttachment::Kind::csv:
    case InvoiceAttachment::Kind::xlsx:
    case InvoiceAttachment::Kind::ods:
        return QStringLiteral("tablecells");
    }
    return QStringLiteral("doc");
}

QString AttachmentRow::detailText(const InvoiceAttachment& attachment)
{
    return attachment.fileExtension().toUpper() + QStringLiteral(" · ") + ByteCountText::fileStyle(attachment.byteSize);
}

// Runs on a worker thread when called from the constructor, so it works from its arguments alone
// and touches no widget.
QImage AttachmentRow::thumbnail(const InvoiceAttachment& attachment, int maxPixels)
{
    if (!attachment.isPreviewable())
        return {};
    const std::optional<FileType> type = FileTypes::fromMIMEType(attachment.mimeCode);
    // A MIME type that FileTypes does not know is passed on as "no identifier" and does not stop
    // the drawing.
    return ExpenseOriginalRendering::thumbnailImage(
        attachment.data, type ? std::optional<QString>(type->identifier) : std::nullopt, maxPixels);
}
