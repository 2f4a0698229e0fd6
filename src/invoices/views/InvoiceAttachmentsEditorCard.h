// The "Anhänge" card of the invoice editor: the attachments with preview, rename and remove, the
// menu that adds further files, and the count, total size and limit, or that the attachments can no
// longer change. Shown only while there is at least one attachment.
#pragma once

#include "invoices/attachments/AttachmentSource.h"
#include "ui/views/CardContainer.h"

#include <QPointer>

class AttachmentPreviewSheet;
class InvoiceEditorViewModel;
class QPushButton;
class QVBoxLayout;
class StyledLabel;
struct InvoiceAttachment;

class InvoiceAttachmentsEditorCard : public CardContainer
{
    Q_OBJECT

public:
    explicit InvoiceAttachmentsEditorCard(InvoiceEditorViewModel& model, QWidget* parent = nullptr);

    void setLoading(bool loading);
    void refresh();
    // "1 Anhang · 1,2 MB von 6 MB" style, by the string tables' formats.
    static QString summaryText(const QList<InvoiceAttachment>& attachments);

    // Opens the preview of an attachment; rename and remove only while attachments may change.
    AttachmentPreviewSheet* preview(const QUuid& id);
    QPushButton* addButton() const { return m_add; }
    StyledLabel* summaryLabel() const { return m_summary; }
    StyledLabel* noteLabel() const { return m_note; }
    int rowCount() const;

Q_SIGNALS:
    void sourceChosen(AttachmentSource source);

private:
    InvoiceEditorViewModel& m_model;
    QVBoxLayout* m_rows;
    QPushButton* m_add;
    StyledLabel* m_summary;
    StyledLabel* m_note;
    bool m_loading = false;
    QList<QString> m_shownDigests;
    bool m_shownEditable = false;
    bool m_built = false;
};
