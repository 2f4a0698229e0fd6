// The attachments card of the invoice editor.
#include "invoices/views/InvoiceAttachmentsEditorCard.h"

#include "format/ByteCountText.h"
#include "invoices/InvoiceEditorViewModel.h"
#include "invoices/views/AddAttachmentChip.h"
#include "invoices/views/AttachmentPreviewSheet.h"
#include "invoices/views/AttachmentRow.h"
#include "model/InvoiceAttachmentList.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"

#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// Shows the editor model's attachments and passes changes back to that model, keeping no list of
// its own beyond a fingerprint of what the rows show. The constructor lays out the fixed parts
// once, and refresh then fills them from the model and has to be called again whenever the
// attachments or their editability change. Rows and preview callbacks refer to attachments by id,
// so they still hit the right one after the list has shifted. Adding a file is only announced
// through a signal; the card loads nothing itself.
InvoiceAttachmentsEditorCard::InvoiceAttachmentsEditorCard(InvoiceEditorViewModel& model, QWidget* parent)
    : CardContainer(QStringLiteral("Anhänge"), QStringLiteral("paperclip"))
    , m_model(model)
{
    setParent(parent);
    setObjectName(QStringLiteral("Anhänge"));
    QVBoxLayout* content = contentLayout();
    content->setSpacing(0);
    // The rows get a layout of their own so that refresh can empty it without touching the button
    // and labels below.
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(0);
    content->addLayout(m_rows);
    m_add = new QPushButton(LocalizedStrings::text(QStringLiteral("Weiteren Anhang hinzufügen")), this);
    m_add->setObjectName(QStringLiteral("addAttachmentMenu"));
    m_add->setFlat(true);
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setFont(ScaledFont::font(FontSpec(TextStyle::Body, QFont::Medium)));
    m_add->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; padding: 12px 0; color: %1; } "
                                        "QPushButton::menu-indicator { image: none; width: 0; }")
                             .arg(DesignTokens::primary().name()));
    auto* menu = new QMenu(m_add);
    AddAttachmentChip::addSourceEntries(*menu, [this](AttachmentSource source) { Q_EMIT sourceChosen(source); });
    m_add->setMenu(menu);
    content->addWidget(m_add);
    m_summary = new StyledLabel(QString(), FontSpec(TextStyle::Caption), DesignTokens::secondary(), this);
    m_note = new StyledLabel(QString(), FontSpec(TextStyle::Caption), DesignTokens::secondary(), this);
    m_summary->setWordWrap(true);
    m_note->setWordWrap(true);
    content->addWidget(m_summary);
    content->addSpacing(4);
    content->addWidget(m_note);
    // Has to come last: refresh uses the row layout, the button and both labels, and those
    // pointers have no value before they are assigned above.
    refresh();
}

void InvoiceAttachmentsEditorCard::setLoading(bool loading)
{
    // Remembered so that refresh can apply the same state again.
    m_loading = loading;
    m_add->setEnabled(!loading);
    m_add->setIcon(SymbolIcon::icon(loading ? QStringLiteral("hourglass") : QStringLiteral("plus.circle"), DesignTokens::accent()));
}

QString InvoiceAttachmentsEditorCard::summaryText(const QList<InvoiceAttachment>& attachments)
{
    // Summed in 64 bits and formatted together with the limit. Files of 100000, 250000 and 50000
    // bytes give a count of 3 and a total of 400000. The count also selects the singular or plural
    // text.
    qint64 total = 0;
    for (const InvoiceAttachment& attachment : attachments)
        total += attachment.byteSize;
    const QString totalText = ByteCountText::fileStyle(total);
    const QString limitText = ByteCountText::fileStyle(InvoiceAttachmentList::totalLimit);
    return LocalizedStrings::plural(QStringLiteral("attachment.summary %lld %@ %@"), attachments.size(),
        { qint64(attachments.size()), totalText, limitText });
}

void InvoiceAttachmentsEditorCard::refresh()
{
    const QList<InvoiceAttachment>& items = m_model.attachmentList().items;
    setVisible(!items.isEmpty());
    const bool editable = m_model.attachmentsAreEditable();
    QList<QString> digests;
    // The name is part of the key because a rename keeps both id and content hash, yet the row
    // must change. The order of the list counts too, so a reordering also rebuilds.
    for (const InvoiceAttachment& attachment : items)
        digests.append(attachment.id.toString() + attachment.name + attachment.sha256);
    // Rows are rebuilt only when something they show has changed; otherwise the existing widgets
    // stay. The flag forces the first pass, since an empty list that is not editable would equal
    // the initial members. Editability is compared because it decides whether a row has a remove
    // entry.
    if (!m_built || digests != m_shownDigests || editable != m_shownEditable) {
        m_built = true;
        m_shownDigests = digests;
        m_shownEditable = editable;
        while (QLayoutItem* item = m_rows->takeAt(0)) {
            if (QWidget* widget = item->widget()) {
                // Hidden at once because the old row remains a child of the card until its
                // deferred deletion. Deferring also keeps a row alive if this runs from within its
                // own click or menu action.
                widget->hide();
                widget->deleteLater();
            }
            // Taking the item out of the layout hands it to the caller; deleting it does not
            // delete the widget it held.
            delete item;
        }
        for (const InvoiceAttachment& attachment : items) {
            auto* row = new AttachmentRow(attachment, this);
            const QUuid id = attachment.id;
            connect(row, &QPushButton::clicked, this, [this, id] { preview(id); });
            row->setContextMenuPolicy(Qt::ActionsContextMenu);
            auto* show = new QAction(SymbolIcon::icon(QStringLiteral("eye")), LocalizedStrings::text(QStringLiteral("Vorschau")), row);
            connect(show, &QAction::triggered, this, [this, id] { preview(id); });
            row->addAction(show);
            if (editable) {
                auto* remove = new QAction(
                    SymbolIcon::icon(QStringLiteral("trash"), DesignTokens::red()), LocalizedStrings::text(QStringLiteral("Entfernen")), row);
                connect(remove, &QAction::triggered, this, [this, id] { m_model.removeAttachment(id); });
                row->addAction(remove);
            }
            // Each row is followed by a line, the last one included, which sets it off from what
            // comes below. Three attachments therefore put six widgets into this layout.
            m_rows->addWidget(row);
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            line->setStyleSheet(QStringLiteral("color: %1;").arg(DesignTokens::border().name(QColor::HexArgb)));
            m_rows->addWidget(line);
        }
    }
    m_add->setVisible(editable);
    setLoading(m_loading);
    m_summary->setText(summaryText(items));
    // With the add button hidden, the summary needs a top margin of its own to keep its distance
    // from the last line.
    m_summary->setContentsMargins(0, editable ? 0 : 10, 0, 0);
    m_note->setText(LocalizedStrings::text(editable ? QStringLiteral("attachment.caption") : QStringLiteral("attachment.notEditable")));
}

int InvoiceAttachmentsEditorCard::rowCount() const
{
    int count = 0;
    for (int i = 0; i < m_rows->count(); ++i) {
        // Separator lines share the layout, so only attachment rows count: six widgets for three
        // attachments yield 3. Rows waiting for deletion have already left the layout and are not
        // counted.
        if (qobject_cast<AttachmentRow*>(m_rows->itemAt(i)->widget()))
            ++count;
    }
    return count;
}

AttachmentPreviewSheet* InvoiceAttachmentsEditorCard::preview(const QUuid& id)
{
    for (const InvoiceAttachment& attachment : m_model.attachmentList().items) {
        if (attachment.id != id)
            continue;
        // Decided when the sheet opens: without callbacks it offers neither renaming nor removing.
        if (!m_model.attachmentsAreEditable())
            return AttachmentPreviewSheet::present(attachment, {}, {}, this);
        // The callbacks hold the model and the id, not the card or the list element, because a
        // rename or removal can change the list while the sheet is open. The model has to outlive
        // the sheet.
        InvoiceEditorViewModel* model = &m_model;
        return AttachmentPreviewSheet::present(
            attachment, [model, id](const QString& name) { model->renameAttachment(id, name); },
            [model, id] { model->removeAttachment(id); }, this);
    }
    // Reached when the id is no longer in the list, for instance after a removal; no sheet opens.
    return nullptr;
}
