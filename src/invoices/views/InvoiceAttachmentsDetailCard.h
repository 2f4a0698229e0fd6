// The read-only "Anhänge" card of an invoice's detail screen: the attachments with preview and
// saving a copy, and the note whether they are part of the issued document.
#pragma once

#include "invoices/InvoiceAttachmentsDisplay.h"
#include "ui/views/CardContainer.h"

class AttachmentPreviewSheet;
class StyledLabel;

class InvoiceAttachmentsDetailCard : public CardContainer
{
    Q_OBJECT

public:
    explicit InvoiceAttachmentsDetailCard(const InvoiceAttachmentsDisplay& display, QWidget* parent = nullptr);

    // The preview without renaming or removing.
    AttachmentPreviewSheet* preview(int index);
    StyledLabel* captionLabel() const { return m_caption; }
    int rowCount() const { return int(m_display.attachments.size()); }

private:
    InvoiceAttachmentsDisplay m_display;
    StyledLabel* m_caption = nullptr;
};
