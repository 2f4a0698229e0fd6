// What the issuing controls need of the process-wide record of documents being issued: whether a
// document is among them, and a signal when the record changes. The numbering subsystem's record
// derives from this and registers itself as the shared source.
#pragma once

#include <QObject>

class ManagedObject;

class IssuingStateSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isIssuing(const ManagedObject* document) const = 0;
    // Whether the issuing of the document waits for something it can give up (a number claimed
    // from a server); the progress notice then offers to cancel. Giving up ends the issuing as failed.
    virtual bool canCancelIssuing(const ManagedObject* document) const;
    virtual void cancelIssuing(const ManagedObject* document);

    // The source the controls use when none is handed to them; none until one is registered.
    static IssuingStateSource* shared();
    static void setShared(IssuingStateSource* source);

Q_SIGNALS:
    void issuingChanged();
};
