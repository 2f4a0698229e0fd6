// A container that disables its content while a document is being issued. The content keeps any
// disabling of its own: when the issuing ends, a control that was disabled for another reason
// stays disabled.
#pragma once

#include <QPointer>
#include <QWidget>

class IssuingStateSource;
class ManagedObject;

class DisabledWhileIssuing : public QWidget
{
    Q_OBJECT

public:
    // Takes ownership of the content; the source defaults to the shared one.
    DisabledWhileIssuing(QWidget* content, const ManagedObject* document, IssuingStateSource* source = nullptr,
        QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }

private:
    void follow();

    QWidget* m_content;
    const ManagedObject* m_document;
    QPointer<IssuingStateSource> m_source;
};

// Wraps a view so that it is disabled while the document is being issued.
DisabledWhileIssuing* disabledWhileIssuing(
    QWidget* content, const ManagedObject* document, IssuingStateSource* source = nullptr);
