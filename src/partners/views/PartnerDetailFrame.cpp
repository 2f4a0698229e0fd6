// The frame of the partner details.
#include "partners/views/PartnerDetailFrame.h"

#include "store/LocalizedStrings.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/HeaderStat.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/UnsavedChangesGuard.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

PartnerDetailFrame::PartnerDetailFrame(
    ObjectContext& context, const QString& removeName, const QString& editName, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget;
    outer->addWidget(m_pages);

    m_main = new QWidget;
    auto* mainColumn = new QVBoxLayout(m_main);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    mainColumn->setSpacing(0);
    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(24, 12, 24, 12);
    toolbar->setSpacing(12);
    m_title = new StyledLabel(QString(), {TextStyle::Title2, QFont::Bold}, DesignTokens::primary());
    toolbar->addWidget(m_title, 1);
    m_remove = new ModernActionButton(QStringLiteral("Löschen"), QStringLiteral("trash"),
        ModernActionButton::ActionStyle::Destructive);
    m_remove->setObjectName(removeName);
    m_edit = new ModernActionButton(QStringLiteral("Bearbeiten"), QStringLiteral("pencil"),
        ModernActionButton::ActionStyle::Primary);
    m_edit->setObjectName(editName);
    toolbar->addWidget(m_remove);
    toolbar->addWidget(m_edit);
    mainColumn->addLayout(toolbar);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    mainColumn->addWidget(m_scroll, 1);
    m_pages->addWidget(m_main);

    connect(m_remove, &ModernActionButton::clicked, this, [this] { requestRemoval(); });
    connect(m_edit, &ModernActionButton::clicked, this, [this] { showEditor(); });
}

CardContainer* PartnerDetailFrame::card(const QString& name) const
{
    if (!m_content)
        return nullptr;
    for (CardContainer* candidate : m_content->findChildren<CardContainer*>()) {
        if (candidate->objectName() == name)
            return candidate;
    }
    return nullptr;
}

PartnerDetailFrame::Header PartnerDetailFrame::header(const QString& objectName, qreal fillOpacity, qreal borderOpacity)
{
    Header header;
    header.box = new RoundedBox(12);
    header.box->setObjectName(objectName);
    header.box->setFill(DesignTokens::withOpacity(DesignTokens::accent(), fillOpacity));
    header.box->setBorder(DesignTokens::withOpacity(DesignTokens::accent(), borderOpacity));
    header.row = new QHBoxLayout(header.box);
    header.row->setContentsMargins(24, 24, 24, 24);
    header.row->setSpacing(24);
    header.stats = new QHBoxLayout;
    header.stats->setSpacing(24);
    return header;
}

void PartnerDetailFrame::addStat(QHBoxLayout* stats, const QString& value, const char* label)
{
    auto* stat = new HeaderStat(value, LocalizedStrings::text(label));
    stat->setObjectName(QString::fromUtf8(label));
    stats->addWidget(stat);
}

void PartnerDetailFrame::showContent(QWidget* content, bool keepScrolled)
{
    const int scrolled = keepScrolled ? m_scroll->verticalScrollBar()->value() : 0;
    // The old content may be the sender of what led here, so it goes once control returns.
    if (m_content)
        m_content->deleteLater();
    m_scroll->takeWidget();
    m_scroll->setWidget(content);
    m_content = content;
    // A redraw for a changed document keeps the place; the range is known once the layout ran.
    if (scrolled > 0) {
        QPointer<QScrollArea> area(m_scroll);
        QTimer::singleShot(0, m_scroll, [area, scrolled] {
            if (area)
                area->verticalScrollBar()->setValue(scrolled);
        });
    }
}

void PartnerDetailFrame::showAlert(QMessageBox* alert)
{
    if (m_alert)
        m_alert->close();
    m_alert = alert;
}

void PartnerDetailFrame::openEditor(QWidget* editor)
{
    m_editor = editor;
    m_pages->addWidget(editor);
    m_pages->setCurrentWidget(editor);
}

void PartnerDetailFrame::closeEditor()
{
    m_pages->setCurrentWidget(m_main);
    if (m_editor) {
        m_pages->removeWidget(m_editor);
        m_editor->deleteLater();
        m_editor = nullptr;
    }
}

bool PartnerDetailFrame::editorHoldsInput() const
{
    return m_editor && UnsavedChangesGuard::holdsInput(m_editor);
}

void PartnerDetailFrame::modelChanged()
{
    // An editor holding input for the partner deleted elsewhere stays, says so and keeps the input;
    // once it is left (saved as new, or discarded), its dismissal asks here again.
    if (isGone() && editorHoldsInput())
        return;
    if (isGone()) {
        // Gone here or elsewhere: the screen leaves instead of drawing. A removal whose save failed
        // is rolled back before control returns, so the screen looks again then.
        if (!m_closing) {
            m_closing = true;
            QTimer::singleShot(0, this, [this] {
                m_closing = false;
                if (!isGone()) {
                    rebuild(false);
                    return;
                }
                if (editorHoldsInput())
                    return;
                m_closing = true;
                if (m_alert)
                    m_alert->close();
                Q_EMIT closeRequested();
            });
        }
        return;
    }
    // While the editor shows, the page is built anew when it comes back.
    if (m_pages->currentWidget() == m_main)
        rebuild(false);
}
