// Hands the process-wide record of documents being issued to the issuing controls, which know it
// only as an IssuingStateSource.
#pragma once

#include "ui/IssuingStateSource.h"

class IssuingStateBridge : public IssuingStateSource
{
    Q_OBJECT

public:
    explicit IssuingStateBridge(QObject* parent = nullptr);

    bool isIssuing(const ManagedObject* document) const override;
    // The claims waiting for the attached counter database.
    bool canCancelIssuing(const ManagedObject* document) const override;
    void cancelIssuing(const ManagedObject* document) override;
};
