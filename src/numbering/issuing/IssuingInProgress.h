// The one record of the process of the documents whose issuing is under way: the asynchronous
// issuing enters a document before it waits for its number and takes it out on every way out; the
// synchronous fallbacks only look.
#pragma once

#include <QObject>
#include <QSet>

class ManagedObject;

class IssuingInProgress : public QObject
{
    Q_OBJECT

public:
    // Created on first use, kept for the life of the process; nothing is persisted.
    static IssuingInProgress& shared();

    // Enters the document (by its object identity); false when it is in already.
    bool begin(const ManagedObject* document);
    // Takes the document out; an absent one changes nothing.
    void end(const ManagedObject* document);
    bool contains(const ManagedObject* document) const { return m_documents.contains(document); }
    const QSet<const ManagedObject*>& documents() const { return m_documents; }

Q_SIGNALS:
    void documentsChanged();

private:
    using QObject::QObject;

    QSet<const ManagedObject*> m_documents;
};
