// A container that disables its content while a document is being issued.
#include "ui/views/DisabledWhileIssuing.h"

#include "ui/IssuingStateSource.h"

#include <QVBoxLayout>

DisabledWhileIssuing::DisabledWhileIssuing(
    QWidget* content, const ManagedObject* document, IssuingStateSource* source, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
    , m_document(document)
    , m_source(source ? source : IssuingStateSource::shared())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    if (m_source)
        connect(m_source, &IssuingStateSource::issuingChanged, this, &DisabledWhileIssuing::follow);
    follow();
}

void DisabledWhileIssuing::follow()
{
    // Disabling this container leaves the content's own enabled state untouched, so Qt restores
    // exactly that state when the container is enabled again.
    setEnabled(!(m_source && m_source->isIssuing(m_document)));
}

DisabledWhileIssuing* disabledWhileIssuing(QWidget* content, const ManagedObject* document, IssuingStateSource* source)
{
    return new DisabledWhileIssuing(content, document, source);
}
