// The attachments card of the invoice detail screen.
#include "invoices/views/InvoiceAttachmentsDetailCard.h"

#include "invoices/views/AttachmentPreviewSheet.h"
#include "invoices/views/AttachmentRow.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"

#include <QAction>
#include <QFrame>
#include <QVBoxLayout>

// Lists the attachments of a display value copied at construction, one clickable row each, with an
// optional caption below. A click, the preview entry and the save entry of a row's context menu
// all go through the same preview method, which opens a sheet for the attachment at that index.
// The copy is not changed after construction, so the indexes held by the handlers stay valid.
InvoiceAttachmentsDetailCard::InvoiceAttachmentsDetailCard(const InvoiceAttachmentsDisplay& display, QWidget* parent)
    : CardContainer(QStringLiteral("Anhänge"), QStringLiteral("paperclip"))
    , m_display(display)
{
    setParent(parent);
    QVBoxLayout* content = contentLayout();
    content->setSpacing(0);
    for (int i = 0; i < m_display.attachments.size(); ++i) {
        auto* row = new AttachmentRow(m_display.attachments[i], this);
        connect(row, &QPushButton::clicked, this, [this, i] { preview(i); });
        // Makes a right click show the actions added to the row below as its menu.
        row->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto* show = new QAction(SymbolIcon::icon(QStringLiteral("eye")), LocalizedStrings::text(QStringLiteral("Vorschau")), row);
        connect(show, &QAction::triggered, this, [this, i] { preview(i); });
        row->addAction(show);
        auto* save = new QAction(
            SymbolIcon::icon(QStringLiteral("square.and.arrow.down")), LocalizedStrings::text(QStringLiteral("Sichern …")), row);
        connect(save, &QAction::triggered, this, [this, i] {
            // Saving goes through the sheet, so it opens the preview first and then starts the
            // copy from there.
            if (AttachmentPreviewSheet* sheet = preview(i))
                sheet->saveCopy();
        });
        row->addAction(save);
        content->addWidget(row);
        // Lines stand only between rows: three attachments get two.
        if (i + 1 < m_display.attachments.size()) {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            line->setStyleSheet(QStringLiteral("color: %1;").arg(DesignTokens::border().name(QColor::HexArgb)));
            content->addWidget(line);
        }
    }
    // Without a caption the label is never created, and its accessor returns null.
    if (!m_display.caption.isEmpty()) {
        content->addSpacing(8);
        m_caption = new StyledLabel(m_display.caption, FontSpec(TextStyle::Caption), DesignTokens::secondary(), this);
        m_caption->setWordWrap(true);
        content->addWidget(m_caption);
    }
}

AttachmentPreviewSheet* InvoiceAttachmentsDetailCard::preview(int index)
{
    // An index outside the list opens nothing and yields null. The two empty arguments below stand
    // where the editor's card passes its rename and remove callbacks.
    if (index < 0 || index >= m_display.attachments.size())
        return nullptr;
    return AttachmentPreviewSheet::present(m_display.attachments[index], {}, {}, this);
}
