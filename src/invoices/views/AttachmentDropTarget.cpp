// The attachment drop target of the invoice editor.
#include "invoices/views/AttachmentDropTarget.h"

#include "invoices/attachments/InvoiceAttachmentLoader.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QVBoxLayout>
#include <QWidget>

// Watches the drag events of a widget through an event filter, without subclassing it, and shows
// an overlay while something is dragged over it. Entering and leaving set the targeted state,
// which together with the enabled state decides whether the overlay is visible. A drop passes both
// the enabled check and the loader's check before the owner's callback sees it, and the callback's
// answer decides whether the drop is accepted. The object and its overlay are children of the
// watched widget and go away with it.
AttachmentDropTarget::AttachmentDropTarget(QWidget* target, std::function<bool(const QMimeData&)> take)
    : QObject(target)
    , m_target(target)
    , m_take(std::move(take))
{
    target->setAcceptDrops(true);
    target->installEventFilter(this);
    m_overlay = new QWidget(target);
    m_overlay->setObjectName(QStringLiteral("attachmentDropOverlay"));
    // The overlay lies over the widget's content and must not catch mouse events meant for what is
    // below.
    m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_overlay->setStyleSheet(QStringLiteral("#attachmentDropOverlay { background: %1; border: 2px dashed %2; border-radius: 14px; }")
                                 .arg(DesignTokens::withOpacity(DesignTokens::accent(), 0.08).name(QColor::HexArgb),
                                     DesignTokens::accent().name()));
    auto* layout = new QVBoxLayout(m_overlay);
    layout->addStretch(1);
    layout->addWidget(new SymbolView(QStringLiteral("paperclip"), FontSpec(TextStyle::LargeTitle), DesignTokens::accent(), m_overlay),
        0, Qt::AlignHCenter);
    layout->addWidget(new StyledLabel(LocalizedStrings::text(QStringLiteral("attachment.drop.title")),
                          FontSpec(TextStyle::Title3, QFont::DemiBold), DesignTokens::primary(), m_overlay),
        0, Qt::AlignHCenter);
    layout->addWidget(new StyledLabel(LocalizedStrings::text(QStringLiteral("attachment.drop.message")),
                          FontSpec(TextStyle::Subheadline), DesignTokens::secondary(), m_overlay),
        0, Qt::AlignHCenter);
    layout->addStretch(1);
    m_overlay->hide();
}

// Applies the remembered drag state again, so disabling during a drag hides the overlay at once
// and enabling brings it back.
void AttachmentDropTarget::setEnabled(bool enabled)
{
    m_enabled = enabled;
    setTargeted(m_targeted);
}

void AttachmentDropTarget::setTargeted(bool targeted)
{
    m_targeted = targeted;
    const bool shown = m_targeted && m_enabled;
    if (shown) {
        // No layout manages the overlay, so it is fitted to the widget's present size at each
        // showing: 400 by 300 gives 384 by 284 at (8, 8). Raising it puts it above siblings added
        // later.
        m_overlay->setGeometry(m_target->rect().adjusted(8, 8, -8, -8));
        m_overlay->raise();
    }
    m_overlay->setVisible(shown);
}

bool AttachmentDropTarget::drop(const QMimeData& data)
{
    // A drop is not followed by a leave event, so the overlay has to be taken down here, also when
    // the drop is refused.
    setTargeted(false);
    if (!m_enabled || !InvoiceAttachmentLoader::acceptsDrop(data))
        return false;
    return m_take(data);
}

bool AttachmentDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_target)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        setTargeted(true);
        if (m_enabled && InvoiceAttachmentLoader::acceptsDrop(*drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Returning true keeps the event from the widget's own handlers; events of other kinds
        // pass on to them.
        return true;
    }
    case QEvent::DragLeave:
        setTargeted(false);
        return true;
    case QEvent::Drop: {
        auto* dropEvent = static_cast<QDropEvent*>(event);
        if (drop(*dropEvent->mimeData()))
            dropEvent->acceptProposedAction();
        else
            dropEvent->ignore();
        return true;
    }
    default:
        return false;
    }
}
